#pragma once
// Page 4's rows, each shown whole, with the platform style's icon of what it
// is: a folder, a file or a link.

#include "app/widgets/WidestRowDelegate.h"

class EntryRowDelegate : public WidestRowDelegate {
    Q_OBJECT
public:
    using WidestRowDelegate::WidestRowDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
