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
// The rules' parts before their first "*" are kept sorted, each with the
// longest other one it starts with: a binary search finds the longest that
// starts a URL, and the chain from it all others that do. Only the rules of
// those parts are looked at, so a hundred thousand URLs against two thousand
// rules take milliseconds.

#include "robots/RobotsGroups.h"

#include <QByteArrayView>
#include <array>
#include <string_view>
#include <vector>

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
    // Octets, one bit each: a path in one form is ASCII.
    using Octets = std::array<quint64, 2>;
    struct Pattern {
        std::vector<QByteArray> parts;  // in one form; the first before the first "*", one more after each
        Octets partsHold{};  // the octets of the parts after the first: a path lacking one is no match
        bool anchored = false;  // ends in "$"
        qsizetype length = 0;
        bool allow = false;
        int rule = 0;
    };
    // A distinct first part of the patterns.
    struct Stem {
        qsizetype begin = 0, size = 0;  // its octets in stemTexts_
        int shorter = -1;  // the longest other stem that this one starts with
        // The patterns without "*" whose first part this is: the one that
        // decides among them, for a prefix and for a whole path ("$").
        int prefix = -1, exact = -1;
        int wildcardsBegin = 0, wildcardsCount = 0;
    };
    void IndexStems();
    QByteArrayView TextOf(const Stem &stem) const { return QByteArrayView(stemTexts_).sliced(stem.begin, stem.size); }
    int FirstStemNotBefore(std::string_view text) const;
    int LongestStemOf(QByteArrayView path) const;
    bool Matches(const Pattern &pattern, QByteArrayView path) const;

    QList<RobotsRule> rules_;
    bool namesAgent_ = false;
    std::vector<Pattern> patterns_;  // of the rules that can match anything
    std::vector<Stem> stems_;  // sorted by their octets
    QByteArray stemTexts_;  // the stems' octets, side by side
    // For each ASCII octet, the first stem not before "/" and it: most stems
    // start with "/", and a path's second octet leaves a few to search.
    std::array<int, 129> slashStems_{};
    std::vector<int> wildcards_;  // the patterns with a "*", by stem, longest first
};
