#pragma once
// The new robots.txt made from the one on the server: only the chosen
// agents' Allow and Disallow rules for the listed entries change, and every
// other byte stays as it was. The chosen agents share one group (see
// AgentRules for which groups are theirs).
//
// - A rule whose entry no longer has it (unticked, or its Allow taken back,
//   see RobotsTxtChoices::allowRules) is taken out of every group of the agents' own. A group that names other
//   agents as well is never changed: its Disallow rules are reported instead.
// - A rule an entry has and that none of the agents' groups holds yet is
//   added to the first group of their own: Disallow rules after its last
//   rule, Allow rules before its first (crawlers that take the first rule
//   that matches then still let the entry through), or both after its
//   User-agent lines when it has no rule. When they have no group, a new one
//   is added at the end of the file, after one blank line (none when the
//   file ends with one or is empty): a User-agent line for each agent in the
//   order given, then the Allow rules, then the Disallow rules.
// - The whole site, when chosen, is "Disallow: /" in that group in place of
//   the entries' Disallow rules, which are taken out; their Allow rules stay.
//   When it is chosen against, "Disallow: /" is taken out of the agents'
//   own groups; when it is not chosen at all, it is left as any other rule.
// - A sitemap address gets a Sitemap line at the end of the file, after one
//   blank line, unless a Sitemap line of the file holds that address.
// - Added lines end as the line they follow does; after a last line without
//   an end, which then gets one, as most of the file's lines do (CR LF when
//   none has an end).
// - Rules that are no listed entry's (wildcards, folders not opened, other
//   agents), and everything else, stay.
// With nothing ticked or unticked the bytes are the current file's.
//
// Two cases keep the groups as crawlers read them: a group of the agents'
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
#include <QStringList>
#include <optional>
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
    qsizetype added = 0;  // Allow and Disallow rules added
    qsizetype removed = 0;  // Allow and Disallow lines taken out
    bool sitemapAdded = false;
    qsizetype kept = 0;  // Allow and Disallow lines of the current file that stay
    // Unticked entries' rules that stay because a group that names other
    // agents as well holds them; each path once, in the order given.
    QByteArrayList sharedRulesKept;
    // The new file line by line, with the removed lines where they stood.
    std::vector<RobotsTxtDiffLine> diff;
};

// What is chosen for the agents' group beside the entries' rules.
struct RobotsTxtChoices {
    // true: the whole site is disallowed; false: "Disallow: /" is taken out;
    // nothing: it is left as it is.
    std::optional<bool> wholeSite;
    QByteArray sitemap;  // an address SitemapUrl gave, or empty for none
    // Whether the entries' Allow rules are the program's: an Allow of a listed
    // entry whose rule is no longer one is taken out. When not (the form for
    // one agent as typed, whose ticks know no Allow), Allow lines stay as
    // rules no entry has.
    bool allowRules = true;
};

// `userAgent`: one agent as typed on page 2; `rules`: the rule of every entry
// of the folders listed, in list order. Allow lines are left as they are.
MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QString &userAgent, const ManagedRules &rules);
// `agents`: the names chosen for one group, in the order typed.
MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QStringList &agents, const ManagedRules &rules,
                               const RobotsTxtChoices &choices = {});
// The same with the agents' rules in the current file already found (as
// page 4 finds them to tick the entries they hold).
MergedRobotsTxt MergeRobotsTxt(const AgentRules &agents, const ManagedRules &rules,
                               const RobotsTxtChoices &choices = {});
// The file when the site has none, each line ended by CR LF, as robots.txt
// is built without a current file: a User-agent line for each agent, an
// Allow line for each allowed rule and a Disallow line for each ticked one
// in order ("Disallow: /" alone for the whole site), then the Sitemap line
// after a blank line.
MergedRobotsTxt NewRobotsTxt(const QString &userAgent, const ManagedRules &rules);
MergedRobotsTxt NewRobotsTxt(const QStringList &agents, const ManagedRules &rules,
                             const RobotsTxtChoices &choices = {});
