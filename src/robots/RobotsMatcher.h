#pragma once
// What robots.txt lets one crawler fetch, read as crawlers read it:
// - the groups that apply are those one of whose User-agent values has the
//   crawler's product token, letter case ignored; only when none has it, the
//   groups of "*"; all groups that apply count as one;
// - a rule matches a URL when its path, both in one form (UrlPathNormal.h),
//   matches from the URL path's first octet on, "*" standing for any octets
//   and a "$" at the rule's end for the end of the URL;
// - of the rules that match, the longest decides (octets of the rule in that
//   form, "*" and "$" one each); between an Allow and a Disallow rule of one
//   length, Allow; no rule that matches allows, and so does "/robots.txt".
// Literal rules are found along a tree of their paths, and a rule with
// wildcards is only tried on the URLs that start with its part before the
// first "*": a hundred thousand URLs against two thousand rules take
// milliseconds.

#include "robots/RobotsGroups.h"

#include <QByteArrayView>
#include <vector>

// The product token a crawler reads from a User-agent value: the letters,
// "_" and "-" it starts with, after blanks ("Googlebot/2.1" is read as
// "Googlebot"); "*" for the value that names every crawler ("*" alone or
// followed by a blank); empty when the value names no crawler ("/bot").
QByteArray UserAgentToken(QByteArrayView value);

struct RobotsVerdict {
    bool allowed = true;
    const RobotsRule *rule = nullptr;  // the rule that decided, if one matched; the matcher's own
};

class RobotsMatcher {
public:
    // For the crawler whose User-agent value is `userAgent` (read as its
    // token); "*" stands for a crawler that no group names.
    RobotsMatcher(const QList<RobotsGroup> &groups, QByteArrayView userAgent);

    // `urlPath` is the path and query of a URL as requested, from its "/" on
    // and without the fragment.
    RobotsVerdict Check(QByteArrayView urlPath) const;
    bool Allowed(QByteArrayView urlPath) const { return Check(urlPath).allowed; }

    // Whether a group names the crawler; when none does, the groups of "*"
    // apply, if there are any.
    bool NamesAgent() const { return namesAgent_; }
    // The rules of the groups that apply, in file order.
    const QList<RobotsRule> &Rules() const { return rules_; }

    // The Disallow rule that blocks the whole site ("/", "/*", "*"), unless
    // an Allow rule opens some of it again: none then.
    const RobotsRule *WholeSiteDisallow() const;

private:
    struct Pattern {
        std::vector<QByteArray> parts;  // in one form; the first before the first "*", one more after each
        bool anchored = false;  // ends in "$"
        qsizetype length = 0;
        bool allow = false;
        int rule = 0;
    };
    struct Node {
        int edgesBegin = 0, edgesCount = 0;
        // The patterns without "*" whose first part ends here: the one that
        // decides among them, for a prefix and for a whole path ("$").
        int prefix = -1, exact = -1;
        int wildcardsBegin = 0, wildcardsCount = 0;
    };
    void BuildTree();
    int Child(int node, unsigned char byte) const;
    bool Matches(const Pattern &pattern, QByteArrayView path) const;

    QList<RobotsRule> rules_;
    bool namesAgent_ = false;
    std::vector<Pattern> patterns_;  // of the rules that can match anything
    // The tree of the patterns' first parts: node 0 is the empty part, and
    // each edge adds one octet.
    std::vector<Node> nodes_;
    std::vector<unsigned char> edgeBytes_;  // each node's edges sorted by octet, one node's after another's
    std::vector<int> edgeTargets_;
    std::vector<int> wildcards_;  // the patterns with a "*", by node, longest first
};
