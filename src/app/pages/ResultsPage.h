#pragma once
// Page 5: the activity log of the work done, a new listing or the end.

#include "app/pages/WizardPage.h"

class QAbstractItemModel;
class QListView;

class ResultsPage : public WizardPage {
public:
    // `log` holds the lines the log view shows.
    ResultsPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &log);

    QListView *logView;
    QPushButton *newListingButton, *closeButton;
};
