// robots.txt over any bytes: its lines put together again are the file, a
// merge whose ticks are what the agent's groups hold changes no byte, and a
// merge that changes rules leaves the agent's own groups holding exactly the
// ticked ones, every shared group as it was, and nothing for a second merge.

#include "FuzzInput.h"
#include "robots/AgentRules.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtMerge.h"

#include <QString>

namespace {
constexpr qsizetype MaxRules = 64;

// The first User-agent line's agent, so that the file's groups are often
// the agent's; every agent when there is none.
QString AgentOf(const RobotsTxtFile &file)
{
    return file.Groups().empty() ? QString()
                                 : QString::fromUtf8(file.Line(file.Groups().front().agentLines.front()).value);
}

// The file's own Disallow paths that the program could have written (a
// path starts with "/"), and two it does not hold, each ticked or not by the
// input's bytes.
ManagedRules RulesOf(const RobotsTxtFile &file, const QByteArray &input, bool asHeld, const AgentRules &agent)
{
    QByteArrayList paths;
    for (qsizetype line = 0; line < file.LineCount() && paths.size() < MaxRules; ++line)
        if (file.Kind(line) == RobotsTxtLineKind::Disallow && file.Line(line).value.startsWith('/'))
            paths << file.Line(line).value.toByteArray();
    paths << "/fuzz-new/"
          << "/fuzz-new.html";
    ManagedRules rules;
    for (qsizetype at = 0; at < paths.size(); ++at) {
        const bool ticked =
            !input.isEmpty() && (static_cast<unsigned char>(input[(at * 7) % input.size()]) >> (at % 8)) & 1;
        rules.AddPath(paths[at], asHeld ? agent.Held(paths[at]) : ticked);
    }
    return rules;
}

bool TickedSomewhere(const ManagedRules &rules, QByteArrayView path)
{
    for (qsizetype at = 0; at < rules.Count(); ++at)
        if (rules.Path(at) == path && rules.Ticked(at))
            return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzBytes(data, size);
    const RobotsTxtFile file(input);
    QByteArray joined;
    for (qsizetype line = 0; line < file.LineCount(); ++line) {
        const RobotsTxtLine read = file.Line(line);
        FuzzCheck(read.kind == file.Kind(line), "a line's kind is the same when read again");
        FuzzCheck(read.end.isEmpty()
                      == (line == file.LineCount() - 1 && !input.endsWith('\n') && !input.endsWith('\r')),
                  "only a last line may lack its end");
        joined += read.bytes;
    }
    FuzzCheck(joined == input, "the lines put together are the file");

    const QString agent = AgentOf(file);
    const AgentRules before(file, agent);
    const ManagedRules asHeld = RulesOf(file, input, true, before);
    FuzzCheck(MergeRobotsTxt(file, agent, asHeld).bytes == input, "ticks as held change no byte");

    const ManagedRules rules = RulesOf(file, input, false, before);
    const MergedRobotsTxt merged = MergeRobotsTxt(file, agent, rules);
    const RobotsTxtFile result(merged.bytes);
    const AgentRules after(result, agent);
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        const QByteArrayView path = rules.Path(at);
        const AgentRules::Holding was = before.Holds(path), is = after.Holds(path);
        FuzzCheck(is.own == (TickedSomewhere(rules, path) && !(was.shared && !was.own)),
                  "the own groups hold exactly the ticked rules");
        FuzzCheck(is.shared == was.shared, "shared groups hold what they held");
    }
    // The diff's lines lie one after another after the byte-order mark and
    // give every line of the current file once, in order.
    qsizetype at = file.ByteOrderMarkSize(), currentLine = 0;
    for (const RobotsTxtDiffLine &line : merged.diff) {
        if (line.change != RobotsTxtDiffLine::Added)
            FuzzCheck(line.currentLine == currentLine++, "the current file's lines in order");
        if (line.change == RobotsTxtDiffLine::Removed)
            continue;
        FuzzCheck(line.start == at && (line.size > 0 || line.change == RobotsTxtDiffLine::Kept),
                  "the new file's lines one after another");
        at += line.size;
    }
    FuzzCheck(at == merged.bytes.size() && currentLine == file.LineCount(), "the diff covers both files");
    FuzzCheck(merged.kept + merged.removed >= 0 && merged.added <= rules.Count(), "counts within bounds");
    const MergedRobotsTxt again = MergeRobotsTxt(result, agent, rules);
    FuzzCheck(again.bytes == merged.bytes, "a second merge with the same ticks changes nothing");
    return 0;
}
