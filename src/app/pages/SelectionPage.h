#pragma once
// Page 4: the entries of the folder shown, to be ticked or let through, with
// the way into folders and back up, or the whole site at once.

#include "app/pages/WizardPage.h"

class QAbstractItemModel;
class QAction;
class QListView;

class SelectionPage : public WizardPage {
public:
    // `entries` are the rows the list shows.
    SelectionPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &entries);

    // The folder shown, as a path from the site folder ("/" for the site
    // folder itself); Up leads out of any other.
    void showFolderPath(const QString &path);
    // While work runs from this page, its path line gives way to the step
    // under way; `underWay` false shows the path again.
    void showWorkUnderWay(bool underWay);
    void showStage(const QString &stage);

    QPushButton *upButton;
    QCheckBox *selectAllCheckBox;
    QCheckBox *wholeSiteCheckBox;
    QListView *entryList;
    // In the list's context menu and on its A key: the current entry let
    // through by an Allow rule, or no longer.
    QAction *allowAction;
    QPushButton *backButton, *nextButton;

private:
    void showWhetherEmpty();

    QAbstractItemModel &entries_;
    QLabel *pathLabel_, *stageLabel_, *emptyLabel_;
};
