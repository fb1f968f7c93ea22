#include "robots/RobotsTxtMerge.h"

#include "files/LineBuffer.h"
#include "robots/AgentRules.h"
#include "robots/PathTable.h"
#include "robots/RobotsTxtLines.h"

#include <algorithm>

namespace {
// The new file as it is written, line by line, with its diff.
class Output {
public:
    Output(const RobotsTxtFile &current, MergedRobotsTxt &result, qsizetype addedBytes)
        : current_(current), result_(result)
    {
        result_.bytes.reserve(current.Bytes().size() + addedBytes);
        result_.diff.reserve(size_t(current.LineCount()));
    }

    // Bytes that are no line of their own: the byte-order mark.
    void WriteRaw(QByteArrayView bytes) { Append(bytes); }

    void Keep(qsizetype line, qsizetype skip = 0)
    {
        const qsizetype start = result_.bytes.size();
        Append(current_.LineBytes(line).sliced(skip));
        lastEnd_ = current_.LineEnd(line);
        lastBlank_ = current_.Kind(line) == RobotsTxtLineKind::Blank;
        Written({RobotsTxtDiffLine::Kept, line, start, result_.bytes.size() - start});
    }

    void Remove(qsizetype line) { result_.diff.push_back({RobotsTxtDiffLine::Removed, line}); }

    // A line of `text` and `more`, ended by `end`.
    void Add(QByteArrayView text, QByteArrayView more, QByteArrayView end)
    {
        const qsizetype start = result_.bytes.size();
        Append(text);
        Append(more);
        Append(end);
        lastEnd_ = end;
        lastBlank_ = text.isEmpty() && more.isEmpty();
        Written({RobotsTxtDiffLine::Added, -1, start, result_.bytes.size() - start});
    }

    // Lines go after the last one written: a last line without an end gets
    // the file's usual one first.
    void EndOpenLine()
    {
        if (lastWritten_ >= 0 && lastEnd_.isEmpty()) {
            lastEnd_ = current_.CommonLineEnd();
            Append(lastEnd_);
            result_.diff[size_t(lastWritten_)].size += lastEnd_.size();
        }
    }

    // A group of the agents' own after what was written, after one blank
    // line; one more blank line when another group follows.
    void AddGroup(const QByteArrayList &agentLines, const std::vector<QByteArrayView> &allows,
                  const std::vector<QByteArrayView> &disallows, bool groupFollows)
    {
        const QByteArrayView end = StartBlock();
        for (const QByteArray &agentLine : agentLines)
            Add(agentLine, {}, end);
        AddRules(allows, disallows, end);
        if (groupFollows)
            Add({}, {}, end);
    }

    void AddRules(const std::vector<QByteArrayView> &allows, const std::vector<QByteArrayView> &disallows,
                  QByteArrayView end)
    {
        for (const QByteArrayView path : allows)
            Add(AllowPrefix, path, end);
        for (const QByteArrayView path : disallows)
            Add(DisallowPrefix, path, end);
    }

    // A line of its own at the end, after one blank line.
    void AddLast(QByteArrayView text, QByteArrayView more) { Add(text, more, StartBlock()); }

private:
    // Ends what was written with a blank line, unless it is empty or ends
    // with one already; gives the end of the lines to come.
    QByteArrayView StartBlock()
    {
        EndOpenLine();
        const QByteArrayView end = lastWritten_ >= 0 ? lastEnd_ : current_.CommonLineEnd();
        if (lastWritten_ >= 0 && !lastBlank_)
            Add({}, {}, end);
        return end;
    }

    // Into the room reserved: no reallocation, and cheaper than QByteArray's
    // append for a hundred thousand short lines.
    void Append(QByteArrayView bytes)
    {
        const qsizetype at = result_.bytes.size();
        result_.bytes.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), result_.bytes.data() + at);
    }

    void Written(const RobotsTxtDiffLine &line)
    {
        lastWritten_ = qsizetype(result_.diff.size());
        result_.diff.push_back(line);
    }

    const RobotsTxtFile &current_;
    MergedRobotsTxt &result_;
    QByteArrayView lastEnd_;
    bool lastBlank_ = false;
    qsizetype lastWritten_ = -1;  // the diff's entry of the last line written
};

enum class LineChange : quint8 { Keep, Remove, EmptyRuleInstead };
}  // namespace

namespace {
// What the entries of one path want (two entries may share a path).
struct PathWant {
    bool disallow = false;
    bool allow = false;
};

// The rules to add and to take out, from what the entries want and what the
// agents' groups hold.
struct RuleChanges {
    std::vector<QByteArrayView> disallowsToAdd, allowsToAdd;
    PathTable<bool> disallowsToDrop, allowsToDrop;
    qsizetype addedBytes = 0;
};

RuleChanges ChangesFor(const AgentRules &agents, const ManagedRules &rules, const RobotsTxtChoices &choices,
                       QByteArrayList &sharedRulesKept)
{
    const bool wholeSite = choices.wholeSite.value_or(false);
    PathTable<PathWant> wanted;
    std::vector<QByteArrayView> paths;  // each once, in list order
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        const QByteArrayView path = rules.Path(at);
        if (!wanted.Find(path))
            paths.push_back(path);
        PathWant &want = wanted[path];
        want.disallow |= rules.State(at) == RuleState::Disallow;
        want.allow |= rules.State(at) == RuleState::Allow;
    }

    RuleChanges changes;
    const auto add = [&](std::vector<QByteArrayView> &to, QByteArrayView prefix, QByteArrayView path) {
        to.push_back(path);
        changes.addedBytes += prefix.size() + path.size() + 2;
    };
    // A Disallow the entries no longer want goes from the agents' own groups;
    // a shared group keeps it, and says so.
    const auto disallow = [&](QByteArrayView path, bool wants) {
        const AgentRules::Holding holding = agents.Holds(path);
        if (!holding.own && !holding.shared) {
            if (wants)
                add(changes.disallowsToAdd, DisallowPrefix, path);
        } else if (!wants) {
            changes.disallowsToDrop[path] = true;
            if (holding.shared)
                sharedRulesKept.append(path.toByteArray());
        }
    };
    if (choices.wholeSite)
        disallow("/", wholeSite);
    for (const QByteArrayView path : paths) {
        const PathWant want = *wanted.Find(path);
        disallow(path, want.disallow && !wholeSite);
        if (!choices.allowRules)
            continue;
        const bool wantsAllow = want.allow && !want.disallow;
        const AgentRules::Holding allowed = agents.HoldsAllow(path);
        if (!allowed.own && !allowed.shared) {
            if (wantsAllow)
                add(changes.allowsToAdd, AllowPrefix, path);
        } else if (!wantsAllow) {
            changes.allowsToDrop[path] = true;
        }
    }
    return changes;
}

bool HasSitemap(const RobotsTxtFile &file, QByteArrayView url)
{
    for (qsizetype line = 0; line < file.LineCount(); ++line)
        if (file.Kind(line) == RobotsTxtLineKind::Sitemap && file.Value(line) == url)
            return true;
    return false;
}
}  // namespace

MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QString &userAgent, const ManagedRules &rules)
{
    RobotsTxtChoices choices;
    choices.allowRules = false;
    return MergeRobotsTxt(AgentRules(current, userAgent), rules, choices);
}

MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QStringList &agents, const ManagedRules &rules,
                               const RobotsTxtChoices &choices)
{
    return MergeRobotsTxt(AgentRules(current, agents), rules, choices);
}

MergedRobotsTxt MergeRobotsTxt(const AgentRules &agents, const ManagedRules &rules, const RobotsTxtChoices &choices)
{
    const RobotsTxtFile &current = agents.File();
    MergedRobotsTxt result;
    const RuleChanges rulesChange = ChangesFor(agents, rules, choices, result.sharedRulesKept);
    const std::vector<QByteArrayView> &toAdd = rulesChange.disallowsToAdd, &allowsToAdd = rulesChange.allowsToAdd;
    const bool adding = !toAdd.empty() || !allowsToAdd.empty();
    const auto dropped = [&](qsizetype line) {
        const RobotsTxtLineKind kind = current.Kind(line);
        const bool *drop =
            (kind == RobotsTxtLineKind::Disallow ? rulesChange.disallowsToDrop : rulesChange.allowsToDrop)
                .Find(current.Value(line));
        return drop && *drop;
    };

    const std::vector<RobotsTxtGroup> &groups = current.Groups();
    const qsizetype firstOwn = agents.FirstOwnGroup();
    std::vector<LineChange> changes(size_t(current.LineCount()), LineChange::Keep);
    for (size_t at = 0; at < groups.size(); ++at) {
        if (!agents.Own(qsizetype(at)))
            continue;
        const RobotsTxtGroup &group = groups[at];
        qsizetype left = qsizetype(group.ruleLines.size());
        for (const qsizetype line : group.ruleLines) {
            if (dropped(line)) {
                changes[line] = LineChange::Remove;
                ++result.removed;
                --left;
            }
        }
        const bool getsRules = qsizetype(at) == firstOwn && adding;
        if (left == 0 && !group.ruleLines.empty() && at + 1 < groups.size() && !getsRules)
            changes[group.ruleLines.back()] = LineChange::EmptyRuleInstead;
    }

    qsizetype insertAfter = -1, allowsBefore = -1, newGroupBefore = -1;
    if (adding) {
        if (firstOwn >= 0) {
            insertAfter = groups[firstOwn].lastLine;
            if (!groups[firstOwn].ruleLines.empty())
                allowsBefore = groups[firstOwn].ruleLines.front();
        } else if (!groups.empty() && groups.back().ruleLines.empty()) {
            newGroupBefore = groups.back().agentLines.front();
        } else {
            newGroupBefore = current.LineCount();
        }
    }
    const bool addSitemap = !choices.sitemap.isEmpty() && !HasSitemap(current, choices.sitemap);
    const std::vector<QByteArrayView> none;

    qsizetype agentBytes = 0;
    for (const QByteArray &line : agents.AgentLines())
        agentBytes += line.size() + 2;
    Output out(current, result, rulesChange.addedBytes + agentBytes + choices.sitemap.size() + 24);
    // The byte-order mark stays the file's first bytes, whatever line
    // follows it; the diff's lines lie after it.
    out.WriteRaw(current.Bytes().first(current.ByteOrderMarkSize()));
    for (qsizetype line = 0; line < current.LineCount(); ++line) {
        if (line == newGroupBefore)
            out.AddGroup(agents.AgentLines(), allowsToAdd, toAdd, true);
        if (line == allowsBefore)
            out.AddRules(allowsToAdd, none, current.LineEnd(line - 1));  // a User-agent line comes before
        switch (changes[line]) {
        case LineChange::Keep:
            out.Keep(line, line == 0 ? current.ByteOrderMarkSize() : 0);
            break;
        case LineChange::Remove:
            out.Remove(line);
            break;
        case LineChange::EmptyRuleInstead:
            out.Remove(line);
            out.Add("Disallow:", {}, current.LineEnd(line));  // a later group follows, so the line has an end
            break;
        }
        if (line == insertAfter) {
            out.EndOpenLine();
            const QByteArrayView end =
                current.LineEnd(line).isEmpty() ? current.CommonLineEnd() : current.LineEnd(line);
            out.AddRules(allowsBefore < 0 ? allowsToAdd : none, toAdd, end);
        }
    }
    if (newGroupBefore == current.LineCount())
        out.AddGroup(agents.AgentLines(), allowsToAdd, toAdd, false);
    if (addSitemap) {
        out.AddLast(SitemapPrefix, choices.sitemap);
        result.sitemapAdded = true;
    }

    result.added = qsizetype(toAdd.size() + allowsToAdd.size());
    qsizetype ruleLines = 0;
    for (qsizetype line = 0; line < current.LineCount(); ++line) {
        const RobotsTxtLineKind kind = current.Kind(line);
        ruleLines += kind == RobotsTxtLineKind::Allow || kind == RobotsTxtLineKind::Disallow ? 1 : 0;
    }
    result.kept = ruleLines - result.removed;
    return result;
}

MergedRobotsTxt NewRobotsTxt(const QString &userAgent, const ManagedRules &rules)
{
    return NewRobotsTxt(QStringList{userAgent}, rules);
}

MergedRobotsTxt NewRobotsTxt(const QStringList &agents, const ManagedRules &rules, const RobotsTxtChoices &choices)
{
    MergedRobotsTxt result;
    LineBuffer lines;
    const QStringList written = agents.isEmpty() ? QStringList{QString()} : agents;
    // Room for every line at once: a hundred thousand lines then cost no
    // move of the file or of the diff while they are written.
    QByteArrayList agentLines;
    qsizetype lineCount = 0, bytes = 0;
    for (const QString &agent : written) {
        agentLines.append(UserAgentLine(agent));
        bytes += agentLines.back().size() + 2;
        ++lineCount;
    }
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        if (rules.State(at) != RuleState::None) {
            ++lineCount;
            bytes += std::max(DisallowPrefix.size(), AllowPrefix.size()) + rules.Path(at).size() + 2;
        }
    }
    bytes += SitemapPrefix.size() + choices.sitemap.size() + 6;
    lines.Reserve(bytes);
    result.diff.reserve(size_t(lineCount) + 3);
    const auto added = [&] {
        const qsizetype start = result.diff.empty() ? 0 : result.diff.back().start + result.diff.back().size;
        result.diff.push_back({RobotsTxtDiffLine::Added, -1, start, lines.Text().size() - start});
    };
    const auto addLine = [&](QByteArrayView prefix, QByteArrayView rest) {
        lines.AddLine(prefix.size() + rest.size(), [&](char *out) {
            std::copy(rest.begin(), rest.end(), std::copy(prefix.begin(), prefix.end(), out));
        });
        added();
    };
    for (const QByteArray &agentLine : agentLines) {
        lines.AddLine(agentLine);
        added();
    }
    const auto addRules = [&](QByteArrayView prefix, RuleState state) {
        for (qsizetype at = 0; at < rules.Count(); ++at) {
            if (rules.State(at) == state) {
                addLine(prefix, rules.Path(at));
                ++result.added;
            }
        }
    };
    addRules(AllowPrefix, RuleState::Allow);
    if (choices.wholeSite.value_or(false)) {
        addLine(DisallowPrefix, "/");
        ++result.added;
    } else {
        addRules(DisallowPrefix, RuleState::Disallow);
    }
    if (!choices.sitemap.isEmpty()) {
        addLine({}, {});
        addLine(SitemapPrefix, choices.sitemap);
        result.sitemapAdded = true;
    }
    result.bytes = lines.Text();
    return result;
}
