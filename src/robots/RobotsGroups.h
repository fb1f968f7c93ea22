#pragma once
// The groups of a robots.txt as the matcher takes them: the User-agent values
// that start each group and its Allow and Disallow rules, in file order.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

struct RobotsRule {
    bool allow = false;
    QByteArray path;  // the value after "Allow:" or "Disallow:", without blanks around it
    int line = 0;  // its line in the file, from 1; 0 when it comes from no file
    qsizetype end = 0;  // how many bytes of the file a crawler reads to have the whole rule
};

struct RobotsGroup {
    QByteArrayList userAgents;  // the values of its User-agent lines, as written
    QList<RobotsRule> rules;
};

class RobotsTxtFile;

// The groups of a parsed robots.txt, in file order, for the matcher.
QList<RobotsGroup> RobotsGroupsOf(const RobotsTxtFile &file);
