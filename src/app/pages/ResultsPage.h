#pragma once
// Page 5: the activity log of the work done, a new listing or the end.

#include "app/pages/WizardPage.h"

class QListView;

class ResultsPage : public WizardPage {
public:
    ResultsPage(QWidget *parent, DesignGeometry &geometry);

    QListView *logView;
    QPushButton *newListingButton, *closeButton;
};
