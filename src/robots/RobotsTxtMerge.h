#pragma once
// The new robots.txt made from the one on the server: only the chosen
// agent's Disallow rules for the listed entries change, and every other byte
// stays as it was.
//
// - A rule whose entry was unticked is taken out of every group that names
//   the agent alone. A group that names other agents as well is never
//   changed: its rules are reported instead.
// - A rule whose entry was ticked and that none of the agent's groups holds
//   yet is added at the end of the first group that names the agent alone
//   (after its last rule, or after its User-agent lines when it has no
//   rule); when there is none, a new group is added at the end of the file,
//   after one blank line (none when the file ends with one or is empty).
// - Added lines end as the line they follow does; after a last line without
//   an end, which then gets one, as most of the file's lines do (CR LF when
//   none has an end).
// - Rules that are no listed entry's (wildcards, folders not opened, Allow,
//   other agents), and everything else, stay.
// With nothing ticked or unticked the bytes are the current file's.
//
// Two cases keep the groups as crawlers read them: a group of the agent's
// whose rules are all taken out keeps an empty "Disallow:" in the place of
// its last one when another group follows, which its User-agent lines would
// join otherwise ("Disallow:" with no path disallows nothing); and when the
// file ends with User-agent lines that no rule follows yet, the new group
// goes before them rather than after, where it would share their group.

#include "robots/AgentRules.h"
#include "robots/ManagedRules.h"
#include "robots/RobotsTxtFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <vector>

// A line of the new file, or one taken out of the current file.
struct RobotsTxtDiffLine {
    enum Change : quint8 { Kept, Added, Removed };
    Change change = Kept;
    qsizetype currentLine = -1;  // Kept and Removed: the line in the current file
    // Kept and Added: where the line lies in the new file's bytes, its end
    // included (a kept last line may have gained one), a byte-order mark not.
    qsizetype start = 0, size = 0;
};

struct MergedRobotsTxt {
    QByteArray bytes;  // the new file
    qsizetype added = 0;  // Disallow rules added for ticked entries
    qsizetype removed = 0;  // Disallow lines taken out for unticked entries
    qsizetype kept = 0;  // Allow and Disallow lines of the current file that stay
    // Unticked entries' rules that stay because a group that names other
    // agents as well holds them; each path once, in the order given.
    QByteArrayList sharedRulesKept;
    // The new file line by line, with the removed lines where they stood.
    std::vector<RobotsTxtDiffLine> diff;
};

// `userAgent` as typed on page 2; `rules`: the rule of every entry of the
// folders listed, in list order.
MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QString &userAgent, const ManagedRules &rules);
// The same with the agent's rules in the current file already found (as
// page 4 finds them to tick the entries they hold).
MergedRobotsTxt MergeRobotsTxt(const AgentRules &agent, const ManagedRules &rules);
// The file when the site has none: the User-agent line and a Disallow line
// for each ticked rule in order, each ended by CR LF, as robots.txt is
// built without a current file.
MergedRobotsTxt NewRobotsTxt(const QString &userAgent, const ManagedRules &rules);
