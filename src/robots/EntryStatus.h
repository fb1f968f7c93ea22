#pragma once
// What the new robots.txt does to each listed entry, for the chosen crawler:
// whether a crawler may fetch it, and whether that is what its tick says.
// An entry blocked although it is not ticked (a wildcard, a parent folder's
// rule, a rule of the current file) and one ticked that stays allowed (an
// Allow rule wins) each come with the rule that decided, so page 4 can name
// its line. The matcher is built once for the file; each entry is then one
// lookup, so a hundred thousand entries take milliseconds.

#include "robots/ManagedRules.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsMatcher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <vector>

enum class EntryStatus : quint8 {
    Free,  // not ticked, and allowed
    Ticked,  // ticked, and blocked
    BlockedByOther,  // not ticked, yet a rule blocks it
    TickedButAllowed,  // ticked, yet allowed: an Allow rule wins, or no rule matches
};

struct EntryMark {
    EntryStatus status = EntryStatus::Free;
    RobotsRule rule;  // the rule that decided; line 0 when none matched
};

// The rule as its line reads: "Disallow: /images/", "Allow: /*.css$".
QByteArray RuleLine(const RobotsRule &rule);

class EntryMarker {
public:
    // `groups`: the new file's (RobotsGroupsOf its bytes); `userAgent` as
    // typed on page 2, read as crawlers read the line written for it.
    EntryMarker(const QList<RobotsGroup> &groups, QByteArrayView userAgent);

    // `urlPath`: the entry's rule path (RulePath), which is the path a
    // crawler requests for it.
    EntryMark Mark(QByteArrayView urlPath, bool ticked) const;
    // The rules' entries in their order: `count` from `first` on, every one
    // from there when `count` is negative.
    std::vector<EntryMark> Marks(const ManagedRules &rules, qsizetype first = 0, qsizetype count = -1) const;

private:
    RobotsMatcher matcher_;
};
