#include "robots/RobotsMatcher.h"

#include "robots/UrlPathNormal.h"

#include <QVarLengthArray>
#include <algorithm>
#include <map>

namespace {
bool Blank(char byte) { return byte == ' ' || byte == '\t'; }

bool TokenByte(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' || byte == '-';
}

// The lead of two matching rules: the longer, and Allow between equals.
struct Lead {
    qsizetype length = -1;
    bool allow = false;
    int pattern = -1;
    bool LostTo(qsizetype otherLength, bool otherAllow) const
    {
        return otherLength > length || (otherLength == length && otherAllow && !allow);
    }
};
}  // namespace

QByteArray UserAgentToken(QByteArrayView value)
{
    qsizetype start = 0;
    while (start < value.size() && Blank(value[start]))
        ++start;
    if (start < value.size() && value[start] == '*')
        return start + 1 == value.size() || Blank(value[start + 1]) ? QByteArray("*") : QByteArray();
    qsizetype end = start;
    while (end < value.size() && TokenByte(value[end]))
        ++end;
    return value.sliced(start, end - start).toByteArray();
}

RobotsMatcher::RobotsMatcher(const QList<RobotsGroup> &groups, QByteArrayView userAgent)
{
    const QByteArray token = UserAgentToken(userAgent);
    const bool named = !token.isEmpty() && token != "*";
    const auto names = [&](const RobotsGroup &group, QByteArrayView wanted) {
        return std::any_of(group.userAgents.begin(), group.userAgents.end(), [&](const QByteArray &value) {
            return UserAgentToken(value).compare(wanted, Qt::CaseInsensitive) == 0;
        });
    };
    namesAgent_ = named && std::any_of(groups.begin(), groups.end(), [&](const RobotsGroup &group) {
                      return names(group, token);
                  });
    for (const RobotsGroup &group : groups)
        if (names(group, namesAgent_ ? QByteArrayView(token) : QByteArrayView("*")))
            rules_ += group.rules;

    for (int rule = 0; rule < rules_.size(); ++rule) {
        QByteArrayView value = rules_[rule].path;
        if (value.isEmpty())
            continue;  // "Disallow:" alone blocks nothing
        Pattern pattern;
        pattern.allow = rules_[rule].allow;
        pattern.rule = rule;
        pattern.anchored = value.endsWith('$');
        if (pattern.anchored)
            value.chop(1);
        qsizetype from = 0;
        for (;;) {
            const qsizetype star = value.indexOf('*', from);
            const QByteArrayView part = value.sliced(from, (star < 0 ? value.size() : star) - from);
            pattern.parts.push_back(NormalisedUrlPath(part));
            pattern.length += pattern.parts.back().size();
            if (star < 0)
                break;
            ++pattern.length;
            from = star + 1;
        }
        pattern.length += pattern.anchored ? 1 : 0;
        patterns_.push_back(std::move(pattern));
    }
    BuildTree();
}

void RobotsMatcher::BuildTree()
{
    std::vector<std::map<unsigned char, int>> children(1);
    std::vector<std::vector<int>> wildcardsAt(1);
    nodes_.assign(1, Node());
    // Among patterns of one length and kind, Allow decides, else the first.
    const auto keep = [&](int &kept, int pattern) {
        if (kept < 0 || (patterns_[pattern].allow && !patterns_[kept].allow))
            kept = pattern;
    };
    for (int at = 0; at < int(patterns_.size()); ++at) {
        const Pattern &pattern = patterns_[at];
        int node = 0;
        for (const char byte : pattern.parts.front()) {
            const auto [child, added] =
                children[node].try_emplace(static_cast<unsigned char>(byte), int(nodes_.size()));
            if (added) {
                nodes_.emplace_back();
                children.emplace_back();
                wildcardsAt.emplace_back();
            }
            node = child->second;
        }
        if (pattern.parts.size() > 1)
            wildcardsAt[node].push_back(at);
        else
            keep(pattern.anchored ? nodes_[node].exact : nodes_[node].prefix, at);
    }
    for (size_t node = 0; node < nodes_.size(); ++node) {
        Node &indexed = nodes_[node];
        indexed.edgesBegin = int(edgeBytes_.size());
        indexed.edgesCount = int(children[node].size());
        for (const auto &[byte, child] : children[node]) {
            edgeBytes_.push_back(byte);
            edgeTargets_.push_back(child);
        }
        std::vector<int> &here = wildcardsAt[node];
        // Longest first, and Allow before Disallow of its length: the first
        // that cannot take the lead ends the search.
        std::stable_sort(here.begin(), here.end(), [&](int a, int b) {
            const Pattern &first = patterns_[a], &second = patterns_[b];
            return first.length != second.length ? first.length > second.length : first.allow && !second.allow;
        });
        indexed.wildcardsBegin = int(wildcards_.size());
        indexed.wildcardsCount = int(here.size());
        wildcards_.insert(wildcards_.end(), here.begin(), here.end());
    }
}

int RobotsMatcher::Child(int node, unsigned char byte) const
{
    const Node &parent = nodes_[node];
    const auto begin = edgeBytes_.begin() + parent.edgesBegin, end = begin + parent.edgesCount;
    const auto found = std::lower_bound(begin, end, byte);
    return found != end && *found == byte ? edgeTargets_[found - edgeBytes_.begin()] : -1;
}

// The first part is known to start the path; each further part is taken
// where it first occurs after the one before, which leaves the most room for
// the parts after it.
bool RobotsMatcher::Matches(const Pattern &pattern, QByteArrayView path) const
{
    qsizetype at = pattern.parts.front().size();
    const size_t last = pattern.parts.size() - 1;
    for (size_t part = 1; part < last; ++part) {
        const qsizetype found = path.indexOf(pattern.parts[part], at);
        if (found < 0)
            return false;
        at = found + pattern.parts[part].size();
    }
    const QByteArray &end = pattern.parts[last];
    if (pattern.anchored)
        return path.size() - end.size() >= at && path.endsWith(end);
    return path.indexOf(end, at) >= 0;
}

RobotsVerdict RobotsMatcher::Check(QByteArrayView urlPath) const
{
    QByteArray scratch;
    const QByteArrayView path = NormalisedUrlPath(urlPath.isEmpty() ? QByteArrayView("/") : urlPath, scratch);
    if (path == QByteArrayView("/robots.txt"))
        return {};
    Lead lead;
    const auto consider = [&](int pattern) {
        if (pattern >= 0 && lead.LostTo(patterns_[pattern].length, patterns_[pattern].allow))
            lead = {patterns_[pattern].length, patterns_[pattern].allow, pattern};
    };
    QVarLengthArray<int, 16> withWildcards;
    int node = 0;
    for (qsizetype depth = 0;; ++depth) {
        const Node &here = nodes_[node];
        consider(here.prefix);
        if (depth == path.size())
            consider(here.exact);
        if (here.wildcardsCount > 0)
            withWildcards.append(node);
        if (depth == path.size() || (node = Child(node, static_cast<unsigned char>(path[depth]))) < 0)
            break;
    }
    for (const int at : withWildcards) {
        const Node &here = nodes_[at];
        for (int i = here.wildcardsBegin; i < here.wildcardsBegin + here.wildcardsCount; ++i) {
            const Pattern &pattern = patterns_[wildcards_[i]];
            if (!lead.LostTo(pattern.length, pattern.allow))
                break;
            if (Matches(pattern, path))
                lead = {pattern.length, pattern.allow, wildcards_[i]};
        }
    }
    if (lead.pattern < 0)
        return {};
    const Pattern &decided = patterns_[lead.pattern];
    return {decided.allow, &rules_[decided.rule]};
}

const RobotsRule *RobotsMatcher::WholeSiteDisallow() const
{
    const Pattern *widest = nullptr;
    for (const Pattern &pattern : patterns_) {
        const bool everyPath = !pattern.anchored && (pattern.parts.front().isEmpty() || pattern.parts.front() == "/")
                               && std::all_of(pattern.parts.begin() + 1, pattern.parts.end(),
                                              [](const QByteArray &part) { return part.isEmpty(); });
        if (!pattern.allow && everyPath && (!widest || pattern.length > widest->length))
            widest = &pattern;
    }
    if (!widest)
        return nullptr;
    const bool reopened = std::any_of(patterns_.begin(), patterns_.end(), [&](const Pattern &pattern) {
        return pattern.allow && pattern.length >= widest->length;
    });
    return reopened ? nullptr : &rules_[widest->rule];
}
