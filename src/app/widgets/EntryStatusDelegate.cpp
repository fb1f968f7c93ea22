#include "app/widgets/EntryStatusDelegate.h"

#include "robots/CheckListModel.h"

void EntryStatusDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    EntryRowDelegate::initStyleOption(option, index);
    // Let through by an Allow rule: the half-filled box, and the name in green.
    if (index.data(CheckListModel::AllowedRole).toBool())
        option->palette.setColor(QPalette::Text, QColor(0, 128, 0));
    switch (static_cast<EntryStatus>(index.data(CheckListModel::StatusRole).toInt())) {
    case EntryStatus::BlockedByOther:
        option->checkState = Qt::PartiallyChecked;
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Disabled, QPalette::Text));
        break;
    case EntryStatus::TickedButAllowed:
        option->backgroundBrush = QColor(0xff, 0xe8, 0xa8);
        break;
    case EntryStatus::Free:
    case EntryStatus::Ticked:
        break;
    }
}
