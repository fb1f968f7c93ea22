#include "robots/FolderSelection.h"

#include "robots/ServerConnection.h"

#include <algorithm>

void FolderSelection::Reset()
{
    folders_ = {{QByteArray(), {}}};
    shown_.clear();
}

QString FolderSelection::ShownAsPath() const
{
    return shown_.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + QString::fromUtf8(shown_) + QLatin1Char('/');
}

bool FolderSelection::Opened(const QByteArray &path) const
{
    return std::any_of(folders_.begin(), folders_.end(), [&](const auto &folder) { return folder.first == path; });
}

void FolderSelection::KeepShown(const CheckListModel &checkList)
{
    for (auto &[path, rows] : folders_)
        if (path == shown_)
            rows = checkList.Rows();
}

void FolderSelection::Listed(const QByteArray &path, const CheckListModel &listed, CheckListModel &checkList)
{
    KeepShown(checkList);
    folders_.push_back({path, listed.Rows()});
    checkList.SetRows(listed.Rows());
    shown_ = path;
}

void FolderSelection::Show(const QByteArray &path, CheckListModel &checkList)
{
    KeepShown(checkList);
    for (const auto &[opened, rows] : folders_)
        if (opened == path)
            checkList.SetRows(rows);
    shown_ = path;
}

template <typename Visit>
void FolderSelection::ForEachRow(const CheckListModel &checkList, Visit &&visit) const
{
    for (const auto &[path, kept] : folders_)
        for (const CheckListModel::Row &row : path == shown_ ? checkList.Rows() : kept)
            visit(path, row);
}

namespace {
// Where an entry's own name starts in its path from the site folder.
qsizetype NameStart(const QByteArray &folderPath) { return folderPath.isEmpty() ? 0 : folderPath.size() + 1; }
}  // namespace

QList<CheckListEntry> FolderSelection::Disallowed(const CheckListModel &checkList) const
{
    qsizetype ticked = 0;
    ForEachRow(checkList, [&](const QByteArray &, const CheckListModel::Row &row) { ticked += row.checked ? 1 : 0; });
    QList<CheckListEntry> disallowed;
    disallowed.reserve(ticked);
    ForEachRow(checkList, [&](const QByteArray &path, const CheckListModel::Row &row) {
        if (row.checked)
            disallowed.append({ChildPath(path, row.name), row.folder, NameStart(path)});
    });
    return disallowed;
}

ManagedRules FolderSelection::Rules(const CheckListModel &checkList) const
{
    // "/", the folder's path and "/", the name and a folder's "/", as long
    // as nothing needs encoding.
    qsizetype count = 0, pathBytes = 0;
    ForEachRow(checkList, [&](const QByteArray &path, const CheckListModel::Row &row) {
        ++count;
        pathBytes += path.size() + row.name.size() + 3;
    });
    ManagedRules rules;
    rules.Reserve(count, pathBytes);
    ForEachRow(checkList, [&](const QByteArray &path, const CheckListModel::Row &row) {
        rules.AddEntry(ChildPath(path, row.name), row.folder, NameStart(path), row.checked);
    });
    return rules;
}
