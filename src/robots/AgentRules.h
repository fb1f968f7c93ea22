#pragma once
// The Disallow rules that the groups naming one agent hold in a robots.txt,
// found by path: the entries whose rule is there start ticked on page 4.
//
// A group names the agent when one of its User-agent lines does (equal
// product tokens, letter case ignored); it is the agent's own when every one
// of its User-agent lines does, and shared when others are named as well. A
// rule matches a path byte for byte, as the program writes it.

#include "robots/PathTable.h"
#include "robots/RobotsTxtFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

class AgentRules {
public:
    // `userAgent` as typed on page 2; the agent is what crawlers read from
    // the User-agent line the program writes for it. Keeps views into
    // `file`, which must outlive this.
    AgentRules(const RobotsTxtFile &file, const QString &userAgent);

    struct Holding {
        bool own = false;  // a group that names the agent alone holds the rule
        bool shared = false;  // a group that names other agents as well holds it
    };
    // Where "Disallow: <path>" stands among the agent's groups.
    Holding Holds(QByteArrayView path) const
    {
        const Holding *holding = disallowed_.Find(path);
        return holding ? *holding : Holding{};
    }
    bool Held(QByteArrayView path) const
    {
        const Holding holding = Holds(path);
        return holding.own || holding.shared;
    }

    bool Own(qsizetype group) const { return own_[group]; }
    // The first group that names the agent alone; -1 when there is none.
    qsizetype FirstOwnGroup() const { return firstOwn_; }
    // The line a group of the agent's starts with ("User-agent: Googlebot").
    const QByteArray &AgentLine() const { return agentLine_; }
    const RobotsTxtFile &File() const { return file_; }

private:
    const RobotsTxtFile &file_;
    QByteArray agentLine_;
    std::vector<bool> own_;  // by group
    qsizetype firstOwn_ = -1;
    PathTable<Holding> disallowed_;
};
