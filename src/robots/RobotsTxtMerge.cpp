#include "robots/RobotsTxtMerge.h"

#include "files/LineBuffer.h"
#include "robots/AgentRules.h"
#include "robots/RobotsTxtLines.h"

#include <QHash>
#include <QSet>

namespace {
QByteArray RuleLine(QByteArrayView path)
{
    QByteArray line;
    line.reserve(DisallowPrefix.size() + path.size());
    return line.append(DisallowPrefix).append(path);
}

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
    void WriteRaw(QByteArrayView bytes) { result_.bytes += bytes; }

    void Keep(qsizetype line, qsizetype skip = 0)
    {
        result_.bytes += current_.LineBytes(line).sliced(skip);
        lastEnd_ = current_.LineEnd(line);
        lastBlank_ = current_.Kind(line) == RobotsTxtLineKind::Blank;
        wroteLine_ = true;
        result_.diff.push_back({RobotsTxtDiffLine::Kept, line});
    }

    void Remove(qsizetype line) { result_.diff.push_back({RobotsTxtDiffLine::Removed, line}); }

    void Add(const QByteArray &content, QByteArrayView end)
    {
        result_.bytes += content;
        result_.bytes += end;
        lastEnd_ = end;
        lastBlank_ = content.isEmpty();
        wroteLine_ = true;
        result_.addedLines.append(content);
        result_.diff.push_back({RobotsTxtDiffLine::Added, result_.addedLines.size() - 1});
    }

    // Lines go after the last one written: a last line without an end gets
    // the file's usual one first.
    void EndOpenLine()
    {
        if (wroteLine_ && lastEnd_.isEmpty()) {
            lastEnd_ = current_.CommonLineEnd();
            result_.bytes += lastEnd_;
        }
    }

    // A group of the agent's own after what was written, after one blank
    // line; one more blank line when another group follows.
    void AddGroup(const QByteArray &agentLine, const std::vector<QByteArrayView> &paths, bool groupFollows)
    {
        EndOpenLine();
        const QByteArrayView end = wroteLine_ ? lastEnd_ : current_.CommonLineEnd();
        if (wroteLine_ && !lastBlank_)
            Add({}, end);
        Add(agentLine, end);
        for (const QByteArrayView path : paths)
            Add(RuleLine(path), end);
        if (groupFollows)
            Add({}, end);
    }

private:
    const RobotsTxtFile &current_;
    MergedRobotsTxt &result_;
    QByteArrayView lastEnd_;
    bool lastBlank_ = false;
    bool wroteLine_ = false;
};

enum class LineChange : quint8 { Keep, Remove, EmptyRuleInstead };
}  // namespace

MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QString &userAgent, const QList<ManagedRule> &rules)
{
    const AgentRules agent(current, userAgent);
    MergedRobotsTxt result;

    // For each path the agent's groups hold, whether an entry with it is
    // ticked (two entries may share a path); the ticked paths they do not
    // hold, each once, in order.
    QHash<QByteArrayView, bool> heldTicked;
    QSet<QByteArrayView> adding;
    std::vector<QByteArrayView> toAdd;
    std::vector<QByteArrayView> sharedHeld;  // the paths a shared group holds, in order
    qsizetype addedBytes = 0;
    for (const ManagedRule &rule : rules) {
        const AgentRules::Holding holding = agent.Holds(rule.path);
        if (holding.own || holding.shared) {
            heldTicked[rule.path] |= rule.ticked;
            if (holding.shared)
                sharedHeld.push_back(rule.path);
        } else if (rule.ticked && !adding.contains(rule.path)) {
            adding.insert(rule.path);
            toAdd.push_back(rule.path);
            addedBytes += DisallowPrefix.size() + rule.path.size() + 2;
        }
    }
    const auto unticked = [&](QByteArrayView path) { return !heldTicked.value(path, true); };
    QSet<QByteArrayView> reported;
    for (const QByteArrayView path : sharedHeld) {
        if (unticked(path) && !reported.contains(path)) {
            reported.insert(path);
            result.sharedRulesKept.append(path.toByteArray());
        }
    }

    const std::vector<RobotsTxtGroup> &groups = current.Groups();
    const qsizetype firstOwn = agent.FirstOwnGroup();
    std::vector<LineChange> changes(size_t(current.LineCount()), LineChange::Keep);
    for (size_t at = 0; at < groups.size(); ++at) {
        if (!agent.Own(qsizetype(at)))
            continue;
        const RobotsTxtGroup &group = groups[at];
        qsizetype left = qsizetype(group.ruleLines.size());
        for (const qsizetype line : group.ruleLines) {
            if (current.Kind(line) == RobotsTxtLineKind::Disallow && unticked(current.Line(line).value)) {
                changes[line] = LineChange::Remove;
                ++result.removed;
                --left;
            }
        }
        const bool getsRules = qsizetype(at) == firstOwn && !toAdd.empty();
        if (left == 0 && !group.ruleLines.empty() && at + 1 < groups.size() && !getsRules)
            changes[group.ruleLines.back()] = LineChange::EmptyRuleInstead;
    }

    qsizetype insertAfter = -1, newGroupBefore = -1;
    if (!toAdd.empty()) {
        if (firstOwn >= 0)
            insertAfter = groups[firstOwn].lastLine;
        else if (!groups.empty() && groups.back().ruleLines.empty())
            newGroupBefore = groups.back().agentLines.front();
        else
            newGroupBefore = current.LineCount();
    }

    Output out(current, result, addedBytes + agent.AgentLine().size() + 8);
    for (qsizetype line = 0; line < current.LineCount(); ++line) {
        qsizetype skip = 0;
        if (line == newGroupBefore) {
            // The byte-order mark stays the file's first bytes.
            if (line == 0 && current.ByteOrderMarkSize() > 0) {
                skip = current.ByteOrderMarkSize();
                out.WriteRaw(current.Bytes().first(skip));
            }
            out.AddGroup(agent.AgentLine(), toAdd, true);
        }
        switch (changes[line]) {
        case LineChange::Keep:
            out.Keep(line, skip);
            break;
        case LineChange::Remove:
            out.Remove(line);
            break;
        case LineChange::EmptyRuleInstead:
            out.Remove(line);
            out.Add("Disallow:", current.LineEnd(line));  // a later group follows, so the line has an end
            break;
        }
        if (line == insertAfter) {
            out.EndOpenLine();
            const QByteArrayView end =
                current.LineEnd(line).isEmpty() ? current.CommonLineEnd() : current.LineEnd(line);
            for (const QByteArrayView path : toAdd)
                out.Add(RuleLine(path), end);
        }
    }
    if (newGroupBefore == current.LineCount())
        out.AddGroup(agent.AgentLine(), toAdd, false);

    result.added = qsizetype(toAdd.size());
    qsizetype ruleLines = 0;
    for (qsizetype line = 0; line < current.LineCount(); ++line) {
        const RobotsTxtLineKind kind = current.Kind(line);
        ruleLines += kind == RobotsTxtLineKind::Allow || kind == RobotsTxtLineKind::Disallow ? 1 : 0;
    }
    result.kept = ruleLines - result.removed;
    return result;
}

MergedRobotsTxt NewRobotsTxt(const QString &userAgent, const QList<ManagedRule> &rules)
{
    MergedRobotsTxt result;
    LineBuffer lines;
    const auto add = [&](const QByteArray &line) {
        lines.AddLine(line);
        result.addedLines.append(line);
        result.diff.push_back({RobotsTxtDiffLine::Added, result.addedLines.size() - 1});
    };
    add(UserAgentLine(userAgent));
    for (const ManagedRule &rule : rules) {
        if (rule.ticked) {
            add(RuleLine(rule.path));
            ++result.added;
        }
    }
    result.bytes = lines.Text();
    return result;
}
