#include "robots/ManagedRules.h"

#include "robots/RobotsTxtLines.h"

void ManagedRules::Reserve(qsizetype rules, qsizetype pathBytes)
{
    paths_.reserve(paths_.size() + pathBytes);
    ends_.reserve(ends_.size() + size_t(rules));
    states_.reserve(states_.size() + size_t(rules));
}

void ManagedRules::AddEntry(const QByteArray &entryPath, bool folder, qsizetype nameStart, RuleState state)
{
    AppendRulePath(paths_, entryPath, folder, nameStart);
    ends_.push_back(paths_.size());
    states_.push_back(state);
}

void ManagedRules::AddPath(QByteArrayView path, RuleState state)
{
    paths_.append(path);
    ends_.push_back(paths_.size());
    states_.push_back(state);
}
