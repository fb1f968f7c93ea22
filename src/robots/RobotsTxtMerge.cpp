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

    // A group of the agent's own after what was written, after one blank
    // line; one more blank line when another group follows.
    void AddGroup(QByteArrayView agentLine, const std::vector<QByteArrayView> &paths, bool groupFollows)
    {
        EndOpenLine();
        const QByteArrayView end = lastWritten_ >= 0 ? lastEnd_ : current_.CommonLineEnd();
        if (lastWritten_ >= 0 && !lastBlank_)
            Add({}, {}, end);
        Add(agentLine, {}, end);
        for (const QByteArrayView path : paths)
            Add(DisallowPrefix, path, end);
        if (groupFollows)
            Add({}, {}, end);
    }

private:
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

MergedRobotsTxt MergeRobotsTxt(const RobotsTxtFile &current, const QString &userAgent, const ManagedRules &rules)
{
    return MergeRobotsTxt(AgentRules(current, userAgent), rules);
}

MergedRobotsTxt MergeRobotsTxt(const AgentRules &agent, const ManagedRules &rules)
{
    const RobotsTxtFile &current = agent.File();
    MergedRobotsTxt result;

    // For each path the agent's groups hold, whether an entry with it is
    // ticked (two entries may share a path); the ticked paths they do not
    // hold, each once, in order.
    PathTable<bool> heldTicked, adding;
    std::vector<QByteArrayView> toAdd;
    std::vector<QByteArrayView> sharedHeld;  // the paths a shared group holds, in order
    qsizetype addedBytes = 0;
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        const QByteArrayView path = rules.Path(at);
        const AgentRules::Holding holding = agent.Holds(path);
        if (holding.own || holding.shared) {
            heldTicked[path] |= rules.Ticked(at);
            if (holding.shared)
                sharedHeld.push_back(path);
        } else if (rules.Ticked(at)) {
            bool &seen = adding[path];
            if (!seen) {
                seen = true;
                toAdd.push_back(path);
                addedBytes += DisallowPrefix.size() + path.size() + 2;
            }
        }
    }
    const auto unticked = [&](QByteArrayView path) {
        const bool *ticked = heldTicked.Find(path);
        return ticked && !*ticked;
    };
    PathTable<bool> reported;
    for (const QByteArrayView path : sharedHeld) {
        bool &done = reported[path];
        if (unticked(path) && !done) {
            done = true;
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
            if (current.Kind(line) == RobotsTxtLineKind::Disallow && unticked(current.Value(line))) {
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
    // The byte-order mark stays the file's first bytes, whatever line
    // follows it; the diff's lines lie after it.
    out.WriteRaw(current.Bytes().first(current.ByteOrderMarkSize()));
    for (qsizetype line = 0; line < current.LineCount(); ++line) {
        if (line == newGroupBefore)
            out.AddGroup(agent.AgentLine(), toAdd, true);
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
            for (const QByteArrayView path : toAdd)
                out.Add(DisallowPrefix, path, end);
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

MergedRobotsTxt NewRobotsTxt(const QString &userAgent, const ManagedRules &rules)
{
    MergedRobotsTxt result;
    LineBuffer lines;
    const QByteArray agentLine = UserAgentLine(userAgent);
    // Room for every line at once: a hundred thousand lines then cost no
    // move of the file or of the diff while they are written.
    qsizetype ticked = 0, bytes = agentLine.size() + 2;
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        if (rules.Ticked(at)) {
            ++ticked;
            bytes += DisallowPrefix.size() + rules.Path(at).size() + 2;
        }
    }
    lines.Reserve(bytes);
    result.diff.reserve(size_t(ticked) + 1);
    const auto added = [&] {
        const qsizetype start = result.diff.empty() ? 0 : result.diff.back().start + result.diff.back().size;
        result.diff.push_back({RobotsTxtDiffLine::Added, -1, start, lines.Text().size() - start});
    };
    lines.AddLine(agentLine);
    added();
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        if (rules.Ticked(at)) {
            const QByteArrayView path = rules.Path(at);
            lines.AddLine(DisallowPrefix.size() + path.size(), [&](char *out) {
                std::copy(path.begin(), path.end(), std::copy(DisallowPrefix.begin(), DisallowPrefix.end(), out));
            });
            added();
            ++result.added;
        }
    }
    result.bytes = lines.Text();
    return result;
}
