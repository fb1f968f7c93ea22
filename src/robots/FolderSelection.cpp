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

QList<CheckListEntry> FolderSelection::Disallowed(const CheckListModel &checkList) const
{
    const auto rowsOf = [&](const QByteArray &path, const std::vector<CheckListModel::Row> &kept)
        -> const std::vector<CheckListModel::Row> & { return path == shown_ ? checkList.Rows() : kept; };
    qsizetype ticked = 0;
    for (const auto &[path, kept] : folders_)
        for (const CheckListModel::Row &row : rowsOf(path, kept))
            ticked += row.checked ? 1 : 0;
    QList<CheckListEntry> disallowed;
    disallowed.reserve(ticked);
    for (const auto &[path, kept] : folders_) {
        for (const CheckListModel::Row &row : rowsOf(path, kept))
            if (row.checked)
                disallowed.append({ChildPath(path, row.name), row.folder, path.isEmpty() ? 0 : path.size() + 1});
    }
    return disallowed;
}
