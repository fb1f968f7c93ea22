/*
 * Keeps each opened folder's path with a saved copy of its rows, starting with the site folder
 * under the empty path. While a folder is shown, the user ticks in the check list, so its saved
 * copy goes stale. FolderRows therefore returns the live check-list rows for the shown folder, and
 * KeepShown copies them back before another folder is shown. Disallowed, Rules and TicksWithin all
 * read through FolderRows and so see the current ticks.
 */
#include "robots/FolderSelection.h"

#include "robots/ServerConnection.h"

#include <QSet>
#include <algorithm>

void FolderSelection::Reset()
{
    // The site folder's saved rows stay empty until KeepShown first copies the check list into
    // them.
    folders_ = {{QByteArray(), {}}};
    shown_.clear();
}

QString FolderSelection::AsPath(const QByteArray &path)
{
    // "" gives "/", and "images" gives "/images/".
    return path.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + QString::fromUtf8(path) + QLatin1Char('/');
}

bool FolderSelection::Opened(const QByteArray &path) const
{
    return std::any_of(folders_.begin(), folders_.end(), [&](const auto &folder) { return folder.first == path; });
}

void FolderSelection::KeepShown(const CheckListModel &checkList)
{
    // Every entry whose path equals the shown one gets the live rows.
    for (auto &[path, rows] : folders_)
        if (path == shown_)
            rows = checkList.Rows();
}

void FolderSelection::Listed(const QByteArray &path, const CheckListModel &listed, CheckListModel &checkList)
{
    // The folder being left is saved before the check list is replaced with the new listing.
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

namespace {
// Where an entry's own name starts in its path from the site folder.
qsizetype NameStart(const QByteArray &folderPath) { return folderPath.isEmpty() ? 0 : folderPath.size() + 1; }
}  // namespace

QList<CheckListEntry> FolderSelection::Disallowed(const CheckListModel &checkList) const
{
    // The ticked rows are counted first, so the result is allocated once.
    qsizetype ticked = 0;
    for (qsizetype folder = 0; folder < FolderCount(); ++folder)
        for (const CheckListModel::Row &row : FolderRows(folder, checkList))
            ticked += row.checked ? 1 : 0;
    QList<CheckListEntry> disallowed;
    disallowed.reserve(ticked);
    for (qsizetype folder = 0; folder < FolderCount(); ++folder) {
        const QByteArray &path = FolderPath(folder);
        for (const CheckListModel::Row &row : FolderRows(folder, checkList))
            if (row.checked)
                disallowed.append({ChildPath(path, row.name), row.folder, NameStart(path)});
    }
    return disallowed;
}

const std::vector<CheckListModel::Row> &FolderSelection::FolderRows(qsizetype folder,
                                                                    const CheckListModel &checkList) const
{
    const auto &[path, kept] = folders_[size_t(folder)];
    // The shown folder is read from the check list, because its saved copy may be out of date.
    return path == shown_ ? checkList.Rows() : kept;
}

ManagedRules FolderSelection::Rules(const CheckListModel &checkList) const
{
    qsizetype count = 0, bytes = 0;
    for (qsizetype folder = 0; folder < FolderCount(); ++folder) {
        const auto &rows = FolderRows(folder, checkList);
        count += qsizetype(rows.size());
        for (const CheckListModel::Row &row : rows)
            bytes += FolderPath(folder).size() + row.name.size() + 3;
    }
    ManagedRules rules;
    rules.Reserve(count, bytes);
    for (qsizetype folder = 0; folder < FolderCount(); ++folder) {
        const QByteArray &path = FolderPath(folder);
        for (const CheckListModel::Row &row : FolderRows(folder, checkList))
            rules.AddEntry(ChildPath(path, row.name), row.folder, NameStart(path),
                           row.checked   ? RuleState::Disallow
                           : row.allowed ? RuleState::Allow
                                         : RuleState::None);
    }
    return rules;
}

std::vector<bool> FolderSelection::TicksWithin(const CheckListModel &checkList) const
{
    // Every folder that holds a tick, and each folder above it.
    QSet<QByteArray> holding;
    for (qsizetype folder = 0; folder < FolderCount(); ++folder) {
        const auto &rows = FolderRows(folder, checkList);
        if (!std::any_of(rows.begin(), rows.end(), [](const CheckListModel::Row &row) { return row.checked; }))
            continue;
        // The walk climbs from a folder with ticks through each parent in turn. It stops at a path
        // already in the set, since that path's parents are in it too. The empty site-folder path
        // is never added.
        for (QByteArray path = FolderPath(folder); !path.isEmpty() && !holding.contains(path); path = ParentPath(path))
            holding.insert(path);
    }
    std::vector<bool> within(size_t(checkList.Count()), false);
    // With no ticks anywhere, every flag stays false and the row scan is skipped.
    if (holding.isEmpty())
        return within;
    for (int row = 0; row < checkList.Count(); ++row)
        within[size_t(row)] = checkList.Folder(row) && holding.contains(ChildPath(shown_, checkList.Name(row)));
    return within;
}
