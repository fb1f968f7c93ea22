#include "robots/AgentRules.h"

#include "robots/RobotsTxtLines.h"

#include <algorithm>

AgentRules::AgentRules(const RobotsTxtFile &file, const QString &userAgent) : AgentRules(file, QStringList{userAgent})
{
}

AgentRules::AgentRules(const RobotsTxtFile &file, const QStringList &agents) : file_(file)
{
    // Each agent as a crawler reads it from the line written for it: a "#"
    // typed in the agent starts a comment there, and blanks around it go.
    QByteArrayList names;
    for (const QString &agent : agents.isEmpty() ? QStringList{QString()} : agents) {
        agentLines_.append(UserAgentLine(agent));
        names.append(RobotsTxtFile(agentLines_.back()).Line(0).value.toByteArray());
    }

    const std::vector<RobotsTxtGroup> &groups = file.Groups();
    own_.assign(groups.size(), false);
    std::vector<bool> named(size_t(names.size()));
    for (size_t at = 0; at < groups.size(); ++at) {
        const RobotsTxtGroup &group = groups[at];
        std::fill(named.begin(), named.end(), false);
        bool othersNamed = false;
        for (const qsizetype line : group.agentLines) {
            bool namesOne = false;
            for (qsizetype agent = 0; agent < names.size(); ++agent) {
                if (NamesAgent(file.Value(line), names[agent])) {
                    named[size_t(agent)] = true;
                    namesOne = true;
                }
            }
            othersNamed |= !namesOne;
        }
        if (!std::all_of(named.begin(), named.end(), [](bool is) { return is; }))
            continue;
        const bool own = !othersNamed;
        own_[at] = own;
        if (own && firstOwn_ < 0)
            firstOwn_ = qsizetype(at);
        for (const qsizetype line : group.ruleLines) {
            const RobotsTxtLineKind kind = file.Kind(line);
            PathTable<Holding> &table = kind == RobotsTxtLineKind::Disallow ? disallowed_ : allowed_;
            Holding &holding = table[file.Value(line)];
            (own ? holding.own : holding.shared) = true;
        }
    }
}

RuleState AgentRules::StateOf(QByteArrayView path) const
{
    if (Held(path))
        return RuleState::Disallow;
    const Holding allow = HoldsAllow(path);
    return allow.own || allow.shared ? RuleState::Allow : RuleState::None;
}
