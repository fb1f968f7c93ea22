#pragma once
// Page 4's rows, each with its kind's icon, as robots.txt will treat them: an entry that another rule
// blocks although it is not ticked shows a greyed, partial tick; one that is
// ticked yet stays allowed shows its tick on a warning colour; one let
// through by an Allow rule shows its name in green. Each keeps the
// tooltip its model gives, which names the rule.

#include "app/widgets/EntryRowDelegate.h"

class EntryStatusDelegate : public EntryRowDelegate {
    Q_OBJECT
public:
    using EntryRowDelegate::EntryRowDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
