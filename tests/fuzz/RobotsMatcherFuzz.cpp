// The matcher over any rules a robots.txt on the server may hold and any
// path: each line "A…" is an Allow rule, "D…" a Disallow rule, any other a
// URL path to check. Beside not crashing, its index must decide as the rules
// tried one and two at a time do.

#include "FuzzInput.h"
#include "robots/RobotsMatcher.h"
#include "robots/UrlPathNormal.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RobotsGroup group{{"*"}, {}};
    QByteArrayList paths;
    for (const QByteArray &line : FuzzBytes(data, size).split('\n')) {
        if ((line.startsWith('A') || line.startsWith('D')) && group.rules.size() < 32)
            group.rules.append({line.startsWith('A'), line.mid(1), int(group.rules.size()) + 1, 0});
        else if (paths.size() < 4)
            paths.append(line);
    }
    const RobotsMatcher matcher({group}, "bot");
    std::vector<RobotsMatcher> alone;
    for (const RobotsRule &rule : group.rules)
        alone.emplace_back(QList<RobotsGroup>{{{"*"}, {rule}}}, "bot");
    for (const QByteArray &path : paths) {
        if (NormalisedUrlPath(path) == "/robots.txt")
            continue;  // allowed whatever the rules
        const RobotsVerdict verdict = matcher.Check(path);
        FuzzCheck(verdict.allowed || verdict.rule, "a path is disallowed by a rule");
        FuzzCheck(!verdict.rule || verdict.allowed == verdict.rule->allow, "the deciding rule's kind is the verdict");
        const int decider = verdict.rule ? verdict.rule->line - 1 : -1;
        FuzzCheck(decider < 0 || alone[decider].Check(path).rule, "the deciding rule matches on its own");
        for (int other = 0; other < int(alone.size()); ++other) {
            if (!alone[other].Check(path).rule)
                continue;
            FuzzCheck(decider >= 0, "a rule that matches decides something");
            if (other == decider)
                continue;
            RobotsGroup pair{{"*"}, {group.rules[std::min(decider, other)], group.rules[std::max(decider, other)]}};
            FuzzCheck(RobotsMatcher({pair}, "bot").Check(path).allowed == verdict.allowed,
                      "no other rule that matches beats the deciding one");
        }
    }
    return 0;
}
