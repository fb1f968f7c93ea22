#pragma once
// Page 5: the activity log of the work done, a new listing or the end.

#include "app/pages/WizardPage.h"

class QAbstractItemModel;
class QListView;

class ResultsPage : public WizardPage {
public:
    // `log` holds the lines the log view shows.
    ResultsPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &log);

    // What was done, above the log, and the folder of the robots.txt saved,
    // which openFolderButton opens; an empty folder hides the button.
    void showSummary(const QString &summary, const QString &folder);
    const QString &summaryFolder() const { return summaryFolder_; }

    QListView *logView;
    QPushButton *openFolderButton;
    QPushButton *newListingButton, *closeButton;

private:
    QLabel *summaryLabel_;
    QString summaryFolder_;
};
