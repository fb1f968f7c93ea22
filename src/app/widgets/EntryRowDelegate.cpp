#include "app/widgets/EntryRowDelegate.h"

#include "robots/CheckListModel.h"

#include <QApplication>
#include <QStyle>

namespace {
QStyle::StandardPixmap IconOf(CheckListModel::RowKind kind)
{
    switch (kind) {
    case CheckListModel::RowKind::Folder:
        return QStyle::SP_DirIcon;
    case CheckListModel::RowKind::Link:
        return QStyle::SP_FileLinkIcon;
    case CheckListModel::RowKind::File:
        break;
    }
    return QStyle::SP_FileIcon;
}
}  // namespace

void EntryRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    WidestRowDelegate::initStyleOption(option, index);
    const QVariant kind = index.data(CheckListModel::KindRole);
    if (!kind.isValid())
        return;
    const QStyle *style = option->widget ? option->widget->style() : QApplication::style();
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon =
        style->standardIcon(IconOf(static_cast<CheckListModel::RowKind>(kind.toInt())), nullptr, option->widget);
    option->decorationSize = option->icon.actualSize(option->decorationSize).boundedTo(option->decorationSize);
}
