#include "app/pages/SelectionPage.h"

#include "app/pages/PageControls.h"
#include "app/widgets/EntryStatusDelegate.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

SelectionPage::SelectionPage(QWidget *parent, DesignGeometry &geometry, QAbstractItemModel &entries)
    : WizardPage(parent, "Panel4", geometry), entries_(entries)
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
    // Above the list, which gives up its top rows' room to it.
    wholeSiteCheckBox = checkBox(this, "CheckBox7", 8, 76, 120, 17);
    entryList = geometry_.Place(Named(new QListView(this), "CheckListBox1"), 8, 94, 225, 139);
    entryList->setModel(&entries);  // before the rows' delegate, which follows the model
    // Each row with its kind's icon, greyed or flagged as robots.txt treats it.
    ShowWholeRows(entryList, new EntryStatusDelegate(entryList));
    allowAction = new QAction(entryList);
    allowAction->setCheckable(true);
    allowAction->setShortcut(QKeySequence(Qt::Key_A));
    allowAction->setShortcutContext(Qt::WidgetShortcut);
    entryList->addAction(allowAction);
    entryList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A folder without entries says so, greyed, in the list's first line;
    // clicks go through it to the list.
    emptyLabel_ = label(this, "Label22", 12, 97, 217, 13);
    emptyLabel_->setEnabled(false);
    emptyLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&entries, &QAbstractItemModel::modelReset, emptyLabel_, [this] { showWhetherEmpty(); });
    connect(&entries, &QAbstractItemModel::rowsInserted, emptyLabel_, [this] { showWhetherEmpty(); });
    connect(&entries, &QAbstractItemModel::rowsRemoved, emptyLabel_, [this] { showWhetherEmpty(); });
    showWhetherEmpty();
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

void SelectionPage::showWhetherEmpty() { emptyLabel_->setVisible(entries_.rowCount() == 0); }
