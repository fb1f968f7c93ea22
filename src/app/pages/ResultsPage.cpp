#include "app/pages/ResultsPage.h"

#include "app/pages/PageControls.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

ResultsPage::ResultsPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &log)
    : WizardPage(parent, "Panel5", geometry)
{
    fixedLabel(this, "Label5", 8, 8, 225, 26);  // the page's caption
    logView = geometry_.Place(Named(new QListView(this), "naplo"), 8, 40, 225, 193);
    logView->setModel(&log);  // before the rows' delegate, which follows the model
    ShowWholeRows(logView);
    newListingButton = button(this, "Button6", 64, 240, 81, 25);
    closeButton = button(this, "Button5", 152, 240, 81, 25);
}
