#include "robots/ManagedRules.h"

#include "robots/RobotsTxtLines.h"

void ManagedRules::Reserve(qsizetype rules, qsizetype pathBytes)
{
    paths_.reserve(paths_.size() + pathBytes);
    ends_.reserve(ends_.size() + size_t(rules));
    ticked_.reserve(ticked_.size() + size_t(rules));
}

void ManagedRules::AddEntry(const QByteArray &entryPath, bool folder, qsizetype nameStart, bool ticked)
{
    AppendRulePath(paths_, entryPath, folder, nameStart);
    ends_.push_back(paths_.size());
    ticked_.push_back(ticked);
}

void ManagedRules::AddPath(QByteArrayView path, bool ticked)
{
    paths_.append(path);
    ends_.push_back(paths_.size());
    ticked_.push_back(ticked);
}
