#include "app/pages/SelectionPage.h"

#include "app/pages/PageControls.h"
#include "app/widgets/EntryStatusDelegate.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

SelectionPage::SelectionPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &entries)
    : WizardPage(parent, "Panel4", geometry)
{
    fixedLabel(this, "Label8", 8, 8, 225, 26);  // the page's caption
    upButton = button(this, "Button8", 8, 36, 65, 21);
    upButton->setEnabled(false);
    selectAllCheckBox = checkBox(this, "CheckBox4", 134, 38, 99, 17);
    // The path of the folder shown, set by the window, never by a language.
    pathLabel_ = geometry_.Place(Named(new QLabel(QStringLiteral("/"), this), "Label13"), 8, 60, 225, 13);
    pathLabel_->setTextFormat(Qt::PlainText);
    // In the path's place while work runs from page 4: the step under way.
    stageLabel_ = geometry_.Place(Named(new QLabel(this), "Label15"), 8, 60, 225, 13);
    stageLabel_->setTextFormat(Qt::PlainText);
    stageLabel_->hide();
    entryList = geometry_.Place(Named(new QListView(this), "CheckListBox1"), 8, 76, 225, 157);
    entryList->setModel(&entries);  // before the rows' delegate, which follows the model
    ShowWholeRows(entryList, new EntryStatusDelegate(entryList));  // greyed or flagged as robots.txt treats them
    backButton = button(this, "Button7", 64, 240, 81, 25);
    nextButton = button(this, "Button4", 152, 240, 81, 25);
}

void SelectionPage::showFolderPath(const QString &path)
{
    pathLabel_->setText(path);
    upButton->setEnabled(path != QLatin1String("/"));
}

void SelectionPage::showWorkUnderWay(bool underWay)
{
    stageLabel_->clear();
    stageLabel_->setVisible(underWay);
    pathLabel_->setVisible(!underWay);
}

void SelectionPage::showStage(const QString &stage) { stageLabel_->setText(stage); }
