#include "app/pages/ResultsPage.h"

#include "app/pages/PageControls.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

ResultsPage::ResultsPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &log)
    : WizardPage(parent, "Panel5", geometry)
{
    fixedLabel(this, "Label5", 8, 8, 225, 26);  // the page's caption
    // Set by the window once the work has ended.
    summaryLabel_ = geometry_.Place(Named(new QLabel(this), "Label21"), 8, 36, 225, 78);
    summaryLabel_->setTextFormat(Qt::PlainText);
    summaryLabel_->setWordWrap(true);
    summaryLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    openFolderButton = button(this, "Button12", 120, 116, 113, 21);
    openFolderButton->hide();
    logView = geometry_.Place(Named(new QListView(this), "naplo"), 8, 142, 225, 91);
    logView->setModel(&log);  // before the rows' delegate, which follows the model
    ShowWholeRows(logView);
    newListingButton = button(this, "Button6", 64, 240, 81, 25);
    closeButton = button(this, "Button5", 152, 240, 81, 25);
}

void ResultsPage::showSummary(const QString &summary, const QString &folder)
{
    summaryLabel_->setText(summary);
    summaryLabel_->setToolTip(summary);  // a long path is cut by the label's edge
    summaryFolder_ = folder;
    openFolderButton->setVisible(!folder.isEmpty());
}
