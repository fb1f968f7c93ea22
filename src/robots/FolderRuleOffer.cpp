#include "robots/FolderRuleOffer.h"

#include "robots/FolderSelection.h"
#include "robots/RobotsTxtLines.h"
#include "robots/ServerConnection.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace {
// Which opened folders have their whole content ticked, worked out once
// for each, deepest first as the recursion reaches them.
class WhollyTicked {
public:
    WhollyTicked(const FolderSelection &folders, const CheckListModel &checkList)
        : folders_(folders), checkList_(checkList), known_(size_t(folders.FolderCount()), Known::Unknown)
    {
        for (qsizetype folder = 0; folder < folders.FolderCount(); ++folder)
            opened_.insert(folders.FolderPath(folder), folder);
    }

    // Whether every entry listed in the folder is ticked or is a folder
    // whose whole content is; an empty folder's is not.
    bool Wholly(qsizetype folder)
    {
        Known &known = known_[size_t(folder)];
        if (known == Known::Unknown) {
            const auto &rows = folders_.FolderRows(folder, checkList_);
            const bool wholly = !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const auto &row) {
                if (row.checked)
                    return true;
                const qsizetype inner = row.folder ? Opened(ChildPath(folders_.FolderPath(folder), row.name)) : -1;
                return inner >= 0 && Wholly(inner);
            });
            known = wholly ? Known::Yes : Known::No;
        }
        return known == Known::Yes;
    }

    qsizetype Opened(const QByteArray &path) const { return opened_.value(path, -1); }

    // Whether the folder's own row, in the folder it lies in, is ticked.
    bool TickedItself(qsizetype folder) const
    {
        const QByteArray &path = folders_.FolderPath(folder);
        const qsizetype parent = Opened(ParentPath(path));
        if (path.isEmpty() || parent < 0)
            return false;
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        for (const CheckListModel::Row &row : folders_.FolderRows(parent, checkList_))
            if (row.folder && row.name == name)
                return row.checked;
        return false;
    }

private:
    const FolderSelection &folders_;
    const CheckListModel &checkList_;
    QHash<QByteArray, qsizetype> opened_;
    enum class Known : quint8 { Unknown, Yes, No };
    std::vector<Known> known_;
};
}  // namespace

QList<FolderRuleOffer> FolderRuleOffers(const FolderSelection &folders, const CheckListModel &checkList)
{
    WhollyTicked wholly(folders, checkList);
    const auto offered = [&](qsizetype folder) {
        return !folders.FolderPath(folder).isEmpty() && wholly.Wholly(folder) && !wholly.TickedItself(folder);
    };
    QList<FolderRuleOffer> offers;
    for (qsizetype folder = 0; folder < folders.FolderCount(); ++folder) {
        if (!offered(folder))
            continue;
        // The outermost: a folder it lies in that is offered stands for it.
        bool outermost = true;
        for (QByteArray path = ParentPath(folders.FolderPath(folder)); outermost && !path.isEmpty();
             path = ParentPath(path)) {
            const qsizetype outer = wholly.Opened(path);
            outermost = outer < 0 || !offered(outer);
        }
        if (!outermost)
            continue;
        const QByteArray &path = folders.FolderPath(folder);
        const QByteArray inside = path + '/';
        qsizetype entryRules = 0;
        for (qsizetype below = 0; below < folders.FolderCount(); ++below)
            if (folders.FolderPath(below) == path || folders.FolderPath(below).startsWith(inside))
                for (const CheckListModel::Row &row : folders.FolderRows(below, checkList))
                    entryRules += row.checked ? 1 : 0;
        offers.append({path, RulePath(path, true, path.lastIndexOf('/') + 1), entryRules});
    }
    return offers;
}

ManagedRules WithFolderRules(const ManagedRules &rules, const QByteArrayList &folderRules)
{
    const QSet<QByteArray> folders(folderRules.begin(), folderRules.end());
    QSet<QByteArray> seen;
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < rules.Count(); ++at)
        bytes += rules.Path(at).size();
    ManagedRules changed;
    changed.Reserve(rules.Count() + folderRules.size(), bytes);
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        const QByteArrayView path = rules.Path(at);
        const auto accepted = [&](qsizetype size) {
            return folders.contains(QByteArray::fromRawData(path.data(), size));
        };
        // Below a folder when the path up to one of its slashes is the folder's rule.
        bool below = false;
        for (qsizetype slash = path.indexOf('/', 1); !below && slash >= 0 && slash + 1 < path.size();
             slash = path.indexOf('/', slash + 1))
            below = accepted(slash + 1);
        const bool folder = accepted(path.size());
        if (folder)
            seen.insert(path.toByteArray());
        // Below the folder only an Allow rule still says something: the
        // folder's rule disallows the rest.
        const RuleState state = rules.State(at);
        changed.AddPath(path, below    ? (state == RuleState::Allow ? state : RuleState::None)
                              : folder ? RuleState::Disallow
                                       : state);
    }
    for (const QByteArray &folder : folderRules)
        if (!seen.contains(folder))
            changed.AddPath(folder, true);
    return changed;
}
