#include "robots/EntryStatus.h"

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
    if (ticked)
        mark.status = verdict.allowed ? EntryStatus::TickedButAllowed : EntryStatus::Ticked;
    else
        mark.status = verdict.allowed ? EntryStatus::Free : EntryStatus::BlockedByOther;
    if (verdict.rule)
        mark.rule = *verdict.rule;
    return mark;
}

std::vector<EntryMark> EntryMarker::Marks(const ManagedRules &rules) const
{
    std::vector<EntryMark> marks;
    marks.reserve(size_t(rules.Count()));
    for (qsizetype at = 0; at < rules.Count(); ++at)
        marks.push_back(Mark(rules.Path(at), rules.Ticked(at)));
    return marks;
}
