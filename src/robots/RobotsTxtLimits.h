#pragma once
// How much of a robots.txt crawlers take in: the largest reads the first
// 500 KiB and ignores the rest, another reports an error past 2 048 rules.
// Rules past either limit silently do nothing for that crawler.

#include "robots/RobotsGroups.h"

inline constexpr qsizetype RobotsTxtByteLimit = 500 * 1024;
inline constexpr qsizetype RobotsTxtRuleLimit = 2048;
// How much of a robots.txt on the server the program reads: more than
// crawlers read, so that a file they read in part is still seen whole.
inline constexpr qsizetype RobotsTxtReadLimit = 1024 * 1024;

struct RobotsTxtSize {
    qsizetype bytes = 0;
    qsizetype rules = 0;
    // The rules that do not end within the first RobotsTxtByteLimit bytes
    // (a rule cut short is another rule, most often a wider one).
    qsizetype rulesPastByteLimit = 0;
    qsizetype rulesPastRuleLimit = 0;  // the rules after the RobotsTxtRuleLimit-th
    bool OverByteLimit() const { return bytes > RobotsTxtByteLimit; }
    bool OverRuleLimit() const { return rules > RobotsTxtRuleLimit; }
};

// The size of a file of `fileBytes` bytes whose groups are `groups`.
RobotsTxtSize MeasureRobotsTxt(qsizetype fileBytes, const QList<RobotsGroup> &groups);
