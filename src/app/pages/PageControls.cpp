#include "app/pages/PageControls.h"

#include "app/widgets/WidestRowDelegate.h"

#include <QListView>

void ShowWholeRows(QListView *list)
{
    list->setUniformItemSizes(true);
    list->setItemDelegate(new WidestRowDelegate(list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideNone);
}
