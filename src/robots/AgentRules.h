#pragma once
// The rules that the groups naming the chosen agents hold in a robots.txt,
// found by path: the entries whose rule is there start ticked on page 4.
//
// The chosen agents are one or more names that share one group. A group is
// theirs (own) when its User-agent lines name exactly the chosen agents, as a
// set: every line names one of them and each of them is named (equal product
// tokens, letter case ignored). It is shared when it names every chosen agent
// and others as well; its rules apply to them all, but it is never edited. A
// group that names only some of the chosen agents is another agents' group.
// With one agent, a group is its own when every User-agent line names it and
// shared when others are named as well. A rule matches a path byte for byte,
// as the program writes it.

#include "robots/ManagedRules.h"
#include "robots/PathTable.h"
#include "robots/RobotsTxtFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

class AgentRules {
public:
    // One agent as typed in the user-agent field; the agent is what crawlers
    // read from the User-agent line the program writes for it. Keeps views
    // into `file`, which must outlive this.
    AgentRules(const RobotsTxtFile &file, const QString &userAgent);
    // The names chosen for one group, in the order typed (as ParseAgentNames
    // gives them), each read as above.
    AgentRules(const RobotsTxtFile &file, const QStringList &agents);

    struct Holding {
        bool own = false;  // a group of the chosen agents' own holds the rule
        bool shared = false;  // a group that names other agents as well holds it
    };
    // Where "Disallow: <path>" stands among the agents' groups.
    Holding Holds(QByteArrayView path) const { return Find(disallowed_, path); }
    // Where "Allow: <path>" stands among them.
    Holding HoldsAllow(QByteArrayView path) const { return Find(allowed_, path); }
    bool Held(QByteArrayView path) const
    {
        const Holding holding = Holds(path);
        return holding.own || holding.shared;
    }
    // The rule page 4 shows for an entry of that path: a Disallow before an
    // Allow, when the agents' groups hold both.
    RuleState StateOf(QByteArrayView path) const;
    // Whether the agents' groups keep them out of the whole site ("Disallow: /").
    bool WholeSite() const { return Held("/"); }

    bool Own(qsizetype group) const { return own_[size_t(group)]; }
    // The first group of the agents' own: the one edited; -1 when there is none.
    qsizetype FirstOwnGroup() const { return firstOwn_; }
    // The lines a group of the agents' starts with, one for each agent in
    // order ("User-agent: GPTBot", "User-agent: CCBot").
    const QByteArrayList &AgentLines() const { return agentLines_; }
    const RobotsTxtFile &File() const { return file_; }

private:
    static Holding Find(const PathTable<Holding> &table, QByteArrayView path)
    {
        const Holding *holding = table.Find(path);
        return holding ? *holding : Holding{};
    }

    const RobotsTxtFile &file_;
    QByteArrayList agentLines_;
    std::vector<bool> own_;  // by group
    qsizetype firstOwn_ = -1;
    PathTable<Holding> disallowed_, allowed_;
};
