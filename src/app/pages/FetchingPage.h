#pragma once
// Page 3: shown while the listing is fetched, with what has arrived so far
// and Cancel.

#include "app/pages/WizardPage.h"

class FetchingPage : public WizardPage {
public:
    FetchingPage(QWidget *parent, DesignGeometry &geometry);

    // The lines and bytes received so far, in the log's words, and then
    // the entries read from them.
    void showProgress(const QString &text);
    // The folder being listed, in the language's words.
    void showFolder(const QString &text);

    QPushButton *cancelButton;

private:
    QLabel *progressLabel_, *folderLabel_;
};
