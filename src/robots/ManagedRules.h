#pragma once
// The rules the program manages in robots.txt: one for each entry of the
// folders listed, the path it writes for the entry (RulePath: "/images/",
// "/my%20page.html"), with the rule the entry has now: none, a Disallow (the
// tick) or an Allow (an entry let through inside a disallowed folder). The paths lie one
// after another in one buffer, so that a hundred thousand of them cost no
// allocation each.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

enum class RuleState : quint8 { None, Disallow, Allow };

class ManagedRules {
public:
    // Room for `rules` rules whose paths take `pathBytes` together.
    void Reserve(qsizetype rules, qsizetype pathBytes);
    // The rule of an entry, named by its path from the site folder, its own
    // name starting at `nameStart` (as CheckListEntry has them).
    void AddEntry(const QByteArray &entryPath, bool folder, qsizetype nameStart, RuleState state);
    void AddEntry(const QByteArray &entryPath, bool folder, qsizetype nameStart, bool ticked)
    {
        AddEntry(entryPath, folder, nameStart, ticked ? RuleState::Disallow : RuleState::None);
    }
    // A path as it is written; it starts with "/", as every entry's does.
    void AddPath(QByteArrayView path, RuleState state);
    void AddPath(QByteArrayView path, bool ticked) { AddPath(path, ticked ? RuleState::Disallow : RuleState::None); }

    qsizetype Count() const { return qsizetype(ends_.size()); }
    // Valid until the next rule is added.
    QByteArrayView Path(qsizetype index) const
    {
        const qsizetype start = index == 0 ? 0 : ends_[index - 1];
        return QByteArrayView(paths_).sliced(start, ends_[index] - start);
    }
    RuleState State(qsizetype index) const { return states_[size_t(index)]; }
    // Whether the entry's rule is a Disallow.
    bool Ticked(qsizetype index) const { return State(index) == RuleState::Disallow; }

private:
    QByteArray paths_;
    std::vector<qsizetype> ends_;  // where each path ends in paths_
    std::vector<RuleState> states_;
};
