#include "robots/AgentRules.h"

#include "robots/RobotsTxtLines.h"

#include <algorithm>

AgentRules::AgentRules(const RobotsTxtFile &file, const QString &userAgent)
    : file_(file), agentLine_(UserAgentLine(userAgent))
{
    // The agent as a crawler reads it from the line written for it: a "#"
    // typed in the agent starts a comment there, and blanks around it go.
    const RobotsTxtFile written(agentLine_);
    const QByteArrayView agent = written.Line(0).value;

    const std::vector<RobotsTxtGroup> &groups = file.Groups();
    own_.assign(groups.size(), false);
    for (size_t at = 0; at < groups.size(); ++at) {
        const RobotsTxtGroup &group = groups[at];
        const auto naming = std::count_if(group.agentLines.begin(), group.agentLines.end(),
                                          [&](qsizetype line) { return NamesAgent(file.Value(line), agent); });
        if (naming == 0)
            continue;
        const bool own = naming == qsizetype(group.agentLines.size());
        own_[at] = own;
        if (own && firstOwn_ < 0)
            firstOwn_ = qsizetype(at);
        for (const qsizetype line : group.ruleLines) {
            if (file.Kind(line) != RobotsTxtLineKind::Disallow)
                continue;
            Holding &holding = disallowed_[file.Value(line)];
            (own ? holding.own : holding.shared) = true;
        }
    }
}
