#include "app/pages/FetchingPage.h"

#include "app/pages/PageControls.h"

#include <QLabel>
#include <QPushButton>

FetchingPage::FetchingPage(QWidget *parent, DesignGeometry &geometry) : WizardPage(parent, "Panel3", geometry)
{
    fixedLabel(this, "Label7", 9, 9, 223, 168, Qt::AlignHCenter)->setAlignment(Qt::AlignCenter);
    // Set by the window: the folder named on page 1, or the one it agreed to.
    folderLabel_ = geometry_.Place(Named(new QLabel(this), "Label20"), 9, 182, 223, 13);
    folderLabel_->setTextFormat(Qt::PlainText);
    folderLabel_->setAlignment(Qt::AlignCenter);
    // Set by the window from the log's progress text.
    progressLabel_ = geometry_.Place(Named(new QLabel(this), "Label14"), 9, 200, 223, 13);
    progressLabel_->setAlignment(Qt::AlignCenter);
    cancelButton = button(this, "Button9", 152, 240, 81, 25);
}

void FetchingPage::showProgress(const QString &text) { progressLabel_->setText(text); }

void FetchingPage::showFolder(const QString &text)
{
    folderLabel_->setText(text);
    folderLabel_->setToolTip(text);  // a long path is cut by the page's edge
}
