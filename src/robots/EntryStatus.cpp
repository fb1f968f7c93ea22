/*
 * Builds the robots matcher once from the new file's groups and user agent, then marks each entry
 * with one lookup of its path. The verdict and the entry's tick together give one of four
 * statuses.
 */
#include "robots/EntryStatus.h"

#include <algorithm>

#include "robots/RobotsTxtLines.h"

QByteArray RuleLine(const RobotsRule &rule)
{
    return (rule.allow ? QByteArrayView("Allow: ") : DisallowPrefix).toByteArray() + rule.path;
}

EntryMarker::EntryMarker(const QList<RobotsGroup> &groups, QByteArrayView userAgent) : matcher_(groups, userAgent) {}

EntryMark EntryMarker::Mark(QByteArrayView urlPath, bool ticked) const
{
    const RobotsVerdict verdict = matcher_.Check(urlPath);
    EntryMark mark;
    // Ticked plus allowed gives TickedButAllowed and ticked plus blocked gives Ticked; unticked
    // plus allowed gives Free and unticked plus blocked gives BlockedByOther.
    if (ticked)
        mark.status = verdict.allowed ? EntryStatus::TickedButAllowed : EntryStatus::Ticked;
    else
        mark.status = verdict.allowed ? EntryStatus::Free : EntryStatus::BlockedByOther;
    if (verdict.rule)
        mark.rule = *verdict.rule;
    return mark;
}

std::vector<EntryMark> EntryMarker::Marks(const ManagedRules &rules, qsizetype first, qsizetype count) const
{
    // end is clamped to Count(), and a negative count runs to the last rule. A first past end
    // gives an empty vector, because the reserve size is floored at 0 and the loop does not run.
    const qsizetype end = count < 0 ? rules.Count() : std::min(first + count, rules.Count());
    std::vector<EntryMark> marks;
    marks.reserve(size_t(std::max<qsizetype>(end - first, 0)));
    for (qsizetype at = first; at < end; ++at)
        marks.push_back(Mark(rules.Path(at), rules.Ticked(at)));
    return marks;
}
