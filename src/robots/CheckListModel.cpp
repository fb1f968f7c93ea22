/*
 * Holds the check list's rows in one vector and presents them to Qt views as a flat list model.
 * Each change to the set of rows (Append, ReplaceAll, SetRows, Clear, Remove) drops the per-row
 * marks and ticks-within flags, because those vectors are only used while they hold exactly one
 * entry per row; SetMarks and SetTicksWithin must be called again afterwards. Tick changes keep a
 * row's checked and allowed flags apart and send one dataChanged for the roles they affect. data()
 * works out the display text, check state, status and tooltip from the row together with those
 * optional vectors.
 */
#include "robots/CheckListModel.h"

#include "platform/AnsiText.h"
#include "platform/SameName.h"

#include <algorithm>

// Row indices shift here, so the marks and flags are dropped before rows are added. Each new row
// starts neither ticked nor allowed. No signals are sent, so callers must wrap the call in
// begin/end notifications.
void CheckListModel::AddItems(const QList<CheckListEntry> &entries)
{
    marks_.clear();
    ticksWithin_.clear();
    items_.reserve(items_.size() + entries.size());
    for (const CheckListEntry &entry : entries)
        items_.push_back(Item{entry.name, entry.folder, false, false, entry.link});
}

void CheckListModel::Append(const QList<CheckListEntry> &entries)
{
    if (entries.isEmpty())
        return;
    // The inserted range runs from Count() to Count()+n-1 (5 rows plus 3 gives 5..7), so it must
    // be taken before AddItems grows Count(). The empty check above keeps the last index from
    // falling below the first.
    beginInsertRows({}, Count(), Count() + static_cast<int>(entries.size()) - 1);
    AddItems(entries);
    endInsertRows();
}

void CheckListModel::ReplaceAll(const QList<CheckListEntry> &entries)
{
    beginResetModel();
    items_.clear();
    AddItems(entries);
    endResetModel();
}

// Each name becomes an entry with folder, link and nameStart left at their defaults.
void CheckListModel::ReplaceAll(const QByteArrayList &names)
{
    QList<CheckListEntry> entries;
    entries.reserve(names.size());
    for (const QByteArray &name : names)
        entries.append({name});
    ReplaceAll(entries);
}

// The rows are taken as they are, ticks and Allow states included, and nothing checks that a row
// is not both checked and allowed.
void CheckListModel::SetRows(std::vector<Row> rows)
{
    beginResetModel();
    marks_.clear();
    ticksWithin_.clear();
    items_ = std::move(rows);
    endResetModel();
}

// Only name and folder are carried over, so nameStart stays 0 and link stays false in the result.
QList<CheckListEntry> CheckListModel::CheckedEntries() const
{
    QList<CheckListEntry> entries;
    for (const Item &item : items_)
        if (item.checked)
            entries.append({item.name, item.folder});
    return entries;
}

void CheckListModel::Clear()
{
    beginResetModel();
    marks_.clear();
    ticksWithin_.clear();
    items_.clear();
    endResetModel();
}

// The name is decoded again on every call, and the row is not bounds-checked.
QString CheckListModel::Text(int row) const { return AnsiText::Decode(items_[row].name); }

// A linear scan over every row, so the first match from the top wins.
int CheckListModel::FindCaseInsensitive(const QByteArray &name) const
{
    for (int row = 0; row < Count(); ++row)
        if (SameName(items_[row].name, name))
            return row;
    return -1;
}

// The row must be valid: nothing checks it before the begin/erase pair.
void CheckListModel::Remove(int row)
{
    beginRemoveRows({}, row, row);
    marks_.clear();
    ticksWithin_.clear();
    items_.erase(items_.begin() + row);
    endRemoveRows();
}

namespace {
// These are the roles a tick change affects: the check box, Status (which follows Checked), and
// the tooltip (the allowed tip and the mark tip).
const QList<int> RowStateRoles = {Qt::CheckStateRole, CheckListModel::StatusRole, Qt::ToolTipRole};
}

void CheckListModel::SetChecked(int row, bool checked)
{
    Item &item = items_[row];
    // Returns early when the tick is unchanged. The one exception is ticking a row that is flagged
    // both checked and allowed, which goes on so that allowed is cleared.
    if (item.checked == checked && !(checked && item.allowed))
        return;
    item.checked = checked;
    // Ticking always clears allowed, and unticking leaves it as it was. For example, an allowed
    // row that gets ticked ends with checked true and allowed false.
    item.allowed = item.allowed && !checked;
    emit dataChanged(index(row), index(row), RowStateRoles);
}

void CheckListModel::SetAllowed(int row, bool allowed)
{
    Item &item = items_[row];
    // This mirrors SetChecked: the call goes on to clear the tick of a row that is somehow both
    // checked and allowed.
    if (item.allowed == allowed && !(allowed && item.checked))
        return;
    item.allowed = allowed;
    item.checked = item.checked && !allowed;
    emit dataChanged(index(row), index(row), RowStateRoles);
}

RuleState CheckListModel::State(int row) const
{
    const Item &item = items_[row];
    // A tick outranks an Allow, so a row that carried both flags would read as Disallow.
    return item.checked ? RuleState::Disallow : item.allowed ? RuleState::Allow : RuleState::None;
}

// This applies the SetChecked rule to every row. One signal covers the whole range, rows that did
// not change included.
void CheckListModel::SetAllChecked(bool checked)
{
    if (items_.empty())
        return;
    for (Item &item : items_) {
        item.checked = checked;
        item.allowed = item.allowed && !checked;
    }
    emit dataChanged(index(0), index(Count() - 1), RowStateRoles);
}

void CheckListModel::SetTicksEnabled(bool enabled)
{
    if (ticksEnabled_ == enabled)
        return;
    ticksEnabled_ = enabled;
    // With no role list, dataChanged means every role, which is what makes views ask for flags()
    // again.
    if (!items_.empty())
        emit dataChanged(index(0), index(Count() - 1));  // the flags
}

void CheckListModel::SetAllowedTip(const QString &tip)
{
    allowedRowTip_ = tip;
    if (!items_.empty())
        emit dataChanged(index(0), index(Count() - 1), {Qt::ToolTipRole});
}

bool CheckListModel::AllChecked() const
{
    // std::all_of is true for an empty range, so an empty list is ruled out first.
    return !items_.empty() && std::all_of(items_.begin(), items_.end(), [](const Item &item) { return item.checked; });
}

void CheckListModel::SetCannotOpenTip(const QString &tip)
{
    cannotOpenTip_ = tip;
    if (!items_.empty())
        emit dataChanged(index(0), index(Count() - 1), {Qt::ToolTipRole});
}

QByteArrayList CheckListModel::CheckedNames() const
{
    QByteArrayList names;
    for (const Item &item : items_)
        if (item.checked)
            names.append(item.name);
    return names;
}

// A flat list: a valid parent has no children.
int CheckListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    // The row check turns a stale index from before a removal into an empty value.
    if (!index.isValid() || index.row() >= Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A folder reads as one, also where its icon is not told apart.
        return Folder(index.row()) ? Text(index.row()) + QLatin1Char('/') : Text(index.row());
    case Qt::CheckStateRole:
        if (Checked(index.row()))
            return Qt::Checked;
        // An allowed entry, and an opened folder that holds ticks further down.
        if (Allowed(index.row()) || (!ticksWithin_.empty() && ticksWithin_[size_t(index.row())]))
            return Qt::PartiallyChecked;
        return Qt::Unchecked;
    case KindRole:
        return static_cast<int>(Kind(index.row()));
    case AllowedRole:
        return Allowed(index.row());
    case Qt::ToolTipRole: {
        // The parts are joined by newlines in this order: allowed, cannot open, mark. When there
        // is none, a null QVariant is returned, so no tooltip shows.
        QStringList tips;
        if (Allowed(index.row()))
            tips << allowedRowTip_;
        if (Folder(index.row()) && !CanOpen(index.row()))
            tips << cannotOpenTip_;
        if (const QString tip = MarkTip(index.row()); !tip.isEmpty())
            tips << tip;
        return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
    }
    case StatusRole:
        return static_cast<int>(Status(index.row()));
    default:
        return {};
    }
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only check-state edits are accepted, and only while ticks are enabled. Any value other than
    // Qt::Checked, PartiallyChecked included, unticks the row.
    if (!index.isValid() || index.row() >= Count() || role != Qt::CheckStateRole || !ticksEnabled_)
        return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without ItemIsUserCheckable, views do not toggle the box, yet data() still reports the check
    // state.
    return ticksEnabled_ ? flags | Qt::ItemIsUserCheckable : flags;
}

CheckListModel::RowKind CheckListModel::Kind(int row) const
{
    // A folder flag outranks the link flag, so a linked folder shows as Folder.
    if (items_[row].folder)
        return RowKind::Folder;
    return items_[row].link ? RowKind::Link : RowKind::File;
}

void CheckListModel::SetTicksWithin(std::vector<bool> ticksWithin)
{
    ticksWithin_ = std::move(ticksWithin);
    // A vector of the wrong size is thrown away, so a flag is never read for a row it was not made
    // for.
    if (ticksWithin_.size() != items_.size())
        ticksWithin_.clear();
    if (!items_.empty())
        emit dataChanged(index(0), index(Count() - 1), {Qt::CheckStateRole});
}

void CheckListModel::SetMarks(std::vector<EntryMark> marks)
{
    marks_ = std::move(marks);
    // As with the flags, marks of the wrong length are discarded, so marks_ stays empty or one per
    // row.
    if (marks_.size() != items_.size())
        marks_.clear();
    if (!items_.empty())
        emit dataChanged(index(0), index(Count() - 1), {StatusRole, Qt::ToolTipRole});
}

EntryStatus CheckListModel::Status(int row) const
{
    // With no marks, the status follows the tick alone.
    if (marks_.empty())
        return Checked(row) ? EntryStatus::Ticked : EntryStatus::Free;
    const EntryStatus marked = marks_[size_t(row)].status;
    // Example: a row was marked Ticked and has been unticked since. markedTicked is true and
    // Checked is false, so the row reads Free until the marks are set again.
    const bool markedTicked = marked == EntryStatus::Ticked || marked == EntryStatus::TickedButAllowed;
    // A tick changed since: what the tick says, until the marks are set again.
    if (markedTicked != Checked(row))
        return Checked(row) ? EntryStatus::Ticked : EntryStatus::Free;
    return marked;
}

void CheckListModel::SetMarkTips(const LogMessages &messages)
{
    // Each tip is picked from the messages by its LogSlot's enumerator value.
    blockedTip_ = messages[static_cast<int>(LogSlot::EntryBlockedByRule)];
    allowedTip_ = messages[static_cast<int>(LogSlot::EntryAllowedByRule)];
    notBlockedTip_ = messages[static_cast<int>(LogSlot::EntryNotBlocked)];
    if (!items_.empty())
        emit dataChanged(index(0), index(Count() - 1), {Qt::ToolTipRole});
}

QString CheckListModel::MarkTip(int row) const
{
    const EntryStatus status = Status(row);
    // Only these two statuses carry a tip. Status returns one of them only when marks_ holds one
    // entry per row, so the lookup below is in range.
    if (status != EntryStatus::BlockedByOther && status != EntryStatus::TickedButAllowed)
        return {};
    const RobotsRule &rule = marks_[size_t(row)].rule;
    if (rule.line == 0)
        return notBlockedTip_;
    // Two values are filled in: the rule's line number and its text, for example 12 and "Disallow:
    // /images/".
    const QStringList values{QString::number(rule.line), QString::fromUtf8(RuleLine(rule))};
    return WithValues(status == EntryStatus::BlockedByOther ? blockedTip_ : allowedTip_, values);
}
