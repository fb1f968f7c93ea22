#include "MatchTiming.h"

#include "BenchError.h"
#include "Timing.h"
#include "robots/EntryStatus.h"
#include "robots/ManagedRules.h"
#include "robots/RobotsMatcher.h"
#include "robots/RobotsTxtLimits.h"
#include "robots/RobotsTxtLines.h"
#include "robots/UrlPathNormal.h"

#include <array>

namespace {
// Wildcard rules as sites write them, all shorter than any entry's own rule,
// so that an entry's rule decides it.
constexpr std::array<std::pair<bool, const char *>, 16> WildcardRules{{
    {false, "/*.pdf$"},
    {false, "/*.bak"},
    {false, "/*?"},
    {false, "/*draft*"},
    {false, "/*.zip$"},
    {false, "/*print"},
    {false, "/*/old/"},
    {false, "/*.JPG"},
    {false, "/*backup"},
    {false, "/*%20Old"},
    {false, "/tmp*"},
    {false, "/*.txt$"},
    {true, "/*.css$"},
    {true, "/*.js$"},
    {true, "/*.gif$"},
    {true, "/*.png$"},
}};

QByteArray UrlPathOf(const ListingEntry &entry) { return RulePath(entry.name, entry.kind == EntryKind::Directory, 0); }

// The file: the wildcard rules, then one Disallow rule for entries spread
// over the listing, and for files no longer there when the listing has
// fewer entries than that.
RobotsGroup Rules(const QList<ListingEntry> &entries, std::vector<bool> &ticked)
{
    RobotsGroup group{{"*"}, {}};
    for (const auto &[allow, path] : WildcardRules)
        group.rules.append({allow, path, int(group.rules.size()) + 2, 0});
    const qsizetype own = RobotsTxtRuleLimit - group.rules.size();
    const qsizetype step = std::max<qsizetype>(1, entries.size() / own);
    ticked.assign(entries.size(), false);
    for (qsizetype at = 0; at < entries.size() && group.rules.size() < RobotsTxtRuleLimit; at += step) {
        ticked[at] = true;
        group.rules.append({false, UrlPathOf(entries[at]), int(group.rules.size()) + 2, 0});
    }
    for (int gone = 0; group.rules.size() < RobotsTxtRuleLimit; ++gone)
        group.rules.append({false, "/gone-" + QByteArray::number(gone) + ".html", int(group.rules.size()) + 2, 0});
    return group;
}

// A rule's length as crawlers count it: its octets in the one form paths are
// compared in, "*" and the final "$" one each.
qsizetype RuleLength(QByteArrayView rule)
{
    const bool anchored = rule.endsWith('$');
    const QByteArrayView pattern = anchored ? rule.chopped(1) : rule;
    return NormalisedUrlPath(pattern).size() - 2 * pattern.count('*') + (anchored ? 1 : 0);
}

// A ticked entry is blocked by its own rule; a sample of the others gets the
// verdict that trying every rule on its own gives.
void Check(const QList<ListingEntry> &entries, const RobotsGroup &group, const std::vector<bool> &ticked,
           const std::vector<bool> &blocked)
{
    const RobotsMatcher matcher({group}, "Pembrook-Bench");
    std::vector<RobotsMatcher> alone;
    for (const RobotsRule &rule : group.rules)
        alone.emplace_back(QList<RobotsGroup>{{{"*"}, {rule}}}, "Pembrook-Bench");
    const auto fail = [&](qsizetype at) {
        throw BenchError(
            QStringLiteral("The matcher's verdict on %1 is wrong").arg(QString::fromUtf8(entries[at].name)));
    };
    const qsizetype sampleStep = std::max<qsizetype>(1, entries.size() / 200);
    for (qsizetype at = 0; at < entries.size(); ++at) {
        const QByteArray path = UrlPathOf(entries[at]);
        const RobotsVerdict verdict = matcher.Check(path);
        if (verdict.allowed == blocked[at])
            fail(at);
        if (ticked[at] && (!verdict.rule || verdict.rule->path != path))
            fail(at);
        if (at % sampleStep != 0)
            continue;
        qsizetype longest = -1;
        bool allowed = true;
        for (size_t rule = 0; rule < alone.size(); ++rule) {
            const RobotsVerdict single = alone[rule].Check(path);
            const qsizetype length = RuleLength(group.rules[qsizetype(rule)].path);
            if (single.rule && (length > longest || (length == longest && single.allowed))) {
                longest = length;
                allowed = single.allowed;
            }
        }
        if (allowed != verdict.allowed)
            fail(at);
    }
}
}  // namespace

double TimeStatuses(const QList<ListingEntry> &entries)
{
    std::vector<bool> ticked;
    const RobotsGroup group = Rules(entries, ticked);
    std::vector<EntryMark> marks;
    const double milliseconds = TimeMilliseconds([&] {
        ManagedRules rules;
        rules.Reserve(entries.size(), 0);
        for (qsizetype at = 0; at < entries.size(); ++at)
            rules.AddEntry(entries[at].name, entries[at].kind == EntryKind::Directory, 0, ticked[size_t(at)]);
        marks = EntryMarker({group}, "Pembrook-Bench").Marks(rules);
    });
    const RobotsMatcher matcher({group}, "Pembrook-Bench");
    for (qsizetype at = 0; at < entries.size(); ++at) {
        const QByteArray path = UrlPathOf(entries[at]);
        const bool blocked = !matcher.Allowed(path);
        const EntryMark &mark = marks[size_t(at)];
        const EntryStatus expected = ticked[size_t(at)]
                                         ? (blocked ? EntryStatus::Ticked : EntryStatus::TickedButAllowed)
                                         : (blocked ? EntryStatus::BlockedByOther : EntryStatus::Free);
        if (mark.status != expected || (ticked[size_t(at)] && mark.rule.path != path))
            throw BenchError(QStringLiteral("The status of %1 is wrong").arg(QString::fromUtf8(entries[at].name)));
    }
    return milliseconds;
}

double TimeMarking(const QList<ListingEntry> &entries)
{
    std::vector<bool> ticked;
    const RobotsGroup group = Rules(entries, ticked);
    std::vector<bool> blocked(entries.size());
    const double milliseconds = TimeMilliseconds([&] {
        const RobotsMatcher matcher({group}, "Pembrook-Bench");
        for (qsizetype at = 0; at < entries.size(); ++at)
            blocked[at] = !matcher.Allowed(UrlPathOf(entries[at]));
    });
    Check(entries, group, ticked, blocked);
    return milliseconds;
}
