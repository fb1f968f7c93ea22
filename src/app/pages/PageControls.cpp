#include "app/pages/PageControls.h"

#include "app/widgets/WidestRowDelegate.h"

#include <QListView>

void ShowWholeRows(QListView *list, WidestRowDelegate *delegate)
{
    list->setUniformItemSizes(true);
    list->setItemDelegate(delegate ? delegate : new WidestRowDelegate(list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideNone);
}
