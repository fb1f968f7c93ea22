#pragma once
// The folders opened on page 4, each with its rows and their ticks, in the
// order in which they were listed. The check list shows one of them; the
// others wait here until the user comes back to them.

#include "robots/CheckListModel.h"
#include "robots/ManagedRules.h"

#include <QByteArray>
#include <QList>
#include <utility>
#include <vector>

class FolderSelection {
public:
    // Only the site folder, shown in the check list.
    void Reset();
    // The path of the folder shown, from the site folder ("images/private");
    // empty for the site folder.
    const QByteArray &Shown() const { return shown_; }
    // "/" for the site folder, "/images/private/" below it.
    QString ShownAsPath() const { return AsPath(shown_); }
    static QString AsPath(const QByteArray &path);
    bool Opened(const QByteArray &path) const;

    // `path` was just listed into `listed`: the check list shows it now,
    // after the folder it showed is kept with its ticks.
    void Listed(const QByteArray &path, const CheckListModel &listed, CheckListModel &checkList);
    // Shows a folder opened before, with its ticks as they were left.
    void Show(const QByteArray &path, CheckListModel &checkList);

    // The ticked entries of every folder, each with its path from the site
    // folder, folder by folder in the order they were listed.
    QList<CheckListEntry> Disallowed(const CheckListModel &checkList) const;
    // The rule of every entry of every folder, ticked or not, in the same
    // order.
    ManagedRules Rules(const CheckListModel &checkList) const;

    // For each row of the folder shown: whether it is a folder opened before
    // that holds ticks, in it or in a folder opened below it.
    std::vector<bool> TicksWithin(const CheckListModel &checkList) const;

    // The folders opened, in the order they were listed: each one's path and
    // its rows with their ticks as they are now.
    qsizetype FolderCount() const { return qsizetype(folders_.size()); }
    const QByteArray &FolderPath(qsizetype folder) const { return folders_[size_t(folder)].first; }
    const std::vector<CheckListModel::Row> &FolderRows(qsizetype folder, const CheckListModel &checkList) const;

private:
    void KeepShown(const CheckListModel &checkList);

    std::vector<std::pair<QByteArray, std::vector<CheckListModel::Row>>> folders_{{QByteArray(), {}}};
    QByteArray shown_;
};
