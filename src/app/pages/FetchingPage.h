#pragma once
// Page 3: shown while the listing is fetched, with what has arrived so far
// and Cancel.

#include "app/pages/WizardPage.h"

class FetchingPage : public WizardPage {
public:
    FetchingPage(QWidget *parent, DesignGeometry &geometry);

    // The lines and bytes received so far, in the log's words.
    void showProgress(const QString &text);

    QPushButton *cancelButton;

private:
    QLabel *progressLabel_;
};
