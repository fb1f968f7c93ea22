#pragma once
// The entries of the check list on page 4: each keeps the server's bytes of
// its name (which go into robots.txt unchanged), whether it is a folder, and a
// tick; the text for
// display is decoded from the name when asked for, so that a long list holds
// no second copy of every name. Rows stay in the order added. Bulk changes
// send one signal each, so lists of a hundred thousand entries stay quick.

#include "robots/EntryStatus.h"
#include "robots/LogSlots.h"
#include "robots/ManagedRules.h"

#include <QAbstractListModel>
#include <QByteArrayList>
#include <vector>

// A row as it is added: the name, and whether the listing showed a folder.
// As an entry that robots.txt disallows, `name` is its path from the site
// folder, and its own name starts at `nameStart`.
struct CheckListEntry {
    QByteArray name;
    bool folder = false;
    qsizetype nameStart = 0;
    bool link = false;  // the listing showed a symbolic link
};

class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int Count() const { return static_cast<int>(items_.size()); }
    void Append(const QList<CheckListEntry> &entries);  // unticked, after the last row
    void ReplaceAll(const QList<CheckListEntry> &entries);  // every row replaced, unticked
    void ReplaceAll(const QByteArrayList &names);  // the same, none a folder
    void Clear();
    // The first row from the top whose name equals `name`, ASCII letter case
    // ignored; -1 when there is none.
    int FindCaseInsensitive(const QByteArray &name) const;
    void Remove(int row);

    const QByteArray &Name(int row) const { return items_[row].name; }
    bool Folder(int row) const { return items_[row].folder; }
    // Whether the row is a folder that can be opened: a name that holds a
    // slash (an odd or hostile server's "a/b") is no path to a folder.
    bool CanOpen(int row) const { return Folder(row) && !Name(row).contains('/'); }
    // The tooltip of a folder that cannot be opened, in the language shown.
    void SetCannotOpenTip(const QString &tip);
    QString Text(int row) const;
    bool Checked(int row) const { return items_[row].checked; }
    void SetChecked(int row, bool checked);
    void SetAllChecked(bool checked);
    // An entry let through although a folder above it is ticked: the tick's
    // second state, written as an Allow rule. A row is ticked or allowed,
    // never both; ticking it takes the Allow back.
    bool Allowed(int row) const { return items_[row].allowed; }
    void SetAllowed(int row, bool allowed);
    RuleState State(int row) const;
    // While the whole site is chosen, the rows' ticks take no clicks or keys.
    void SetTicksEnabled(bool enabled);
    bool TicksEnabled() const { return ticksEnabled_; }
    // The tooltip of an allowed row, in the language shown.
    void SetAllowedTip(const QString &tip);
    bool AllChecked() const;  // false for an empty list
    QByteArrayList CheckedNames() const;  // in list order, duplicates kept
    QList<CheckListEntry> CheckedEntries() const;  // the same, with whether each is a folder

    // Every row with its tick, to be shown again later as it was.
    struct Row {
        QByteArray name;
        bool folder = false;
        bool checked = false;
        bool allowed = false;  // never together with checked
        bool link = false;
    };
    const std::vector<Row> &Rows() const { return items_; }
    void SetRows(std::vector<Row> rows);

    // What robots.txt will do to each row, as the window last worked it out
    // (EntryMarker), one mark per row in row order; the rows' tooltips name
    // the rule of a row that is not as ticked. Rows added, replaced or
    // removed take the marks away: a row then shows as Free until set again.
    static constexpr int StatusRole = Qt::UserRole + 1;  // data(): the row's EntryStatus, as an int
    void SetMarks(std::vector<EntryMark> marks);
    EntryStatus Status(int row) const;
    // The tooltips' texts, in the language shown.
    void SetMarkTips(const LogMessages &messages);

    // What each row is, for its icon: data() gives the RowKind as an int.
    // A name-only listing tells no kind: its rows are files.
    enum class RowKind { File, Folder, Link };
    static constexpr int KindRole = Qt::UserRole + 2;
    static constexpr int AllowedRole = Qt::UserRole + 3;  // data(): whether an Allow rule lets the row through
    RowKind Kind(int row) const;

    // Which rows are folders opened before that hold ticks, there or further
    // down, one flag per row in row order: such a row that is not ticked
    // itself shows a partial tick, and a click ticks the folder itself. Rows
    // added, replaced or removed take the flags away.
    void SetTicksWithin(std::vector<bool> ticksWithin);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    using Item = Row;
    void AddItems(const QList<CheckListEntry> &entries);  // unticked, without signals
    QString MarkTip(int row) const;
    std::vector<Item> items_;
    QString cannotOpenTip_, allowedRowTip_;
    bool ticksEnabled_ = true;
    std::vector<EntryMark> marks_;  // empty, or one for each row
    std::vector<bool> ticksWithin_;  // empty, or one for each row
    QString blockedTip_, allowedTip_, notBlockedTip_;
};
