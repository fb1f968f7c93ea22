// The controls of the main window in their design state: positions and sizes
// in design units, design texts, tab order.

#include "app/AppIcon.h"
#include "app/LanguageTable.h"
#include "app/MainWindow.h"
#include "app/pages/ConnectionPage.h"
#include "app/pages/FetchingPage.h"
#include "app/pages/OptionsPage.h"
#include "app/pages/PageControls.h"
#include "app/pages/ResultsPage.h"
#include "app/pages/ReviewPage.h"
#include "app/pages/SelectionPage.h"
#include "app/widgets/KeyHookLineEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>

void MainWindow::createControls()
{
    setWindowTitle(QStringLiteral("Pembrook"));
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    auto *client = Named(new QWidget(this), "ClientArea");
    setCentralWidget(client);

    // Created in stacking order: each later page lies above the earlier ones.
    fetchingPage = new FetchingPage(client, language_.Geometry());
    connectionPage = new ConnectionPage(client, language_.Geometry());
    optionsPage = new OptionsPage(client, language_.Geometry());
    selectionPage = new SelectionPage(client, language_.Geometry(), checkList);
    reviewPage = new ReviewPage(client, language_.Geometry());
    resultsPage = new ResultsPage(client, language_.Geometry(), session_.Log().Model());
    connectionPage->show();

    // Menu bar
    QMenuBar *bar = Named(menuBar(), "MainMenu1");
    bar->installEventFilter(this);
    fileMenu = Named(bar->addMenu(BuiltInText("Fjl1")), "Fjl1");
    exitAction = Named(fileMenu->addAction(BuiltInText("Kilps1")), "Kilps1");
    languageMenu = Named(bar->addMenu(BuiltInText("Nyelv1")), "Nyelv1");
    // One language at a time, shown as radio items like the Connection menu's
    // choices; the handlers set the mark to the language stored.
    languageActions = new QActionGroup(this);
    connectionMenu = Named(bar->addMenu(BuiltInText("Kapcsolat1")), "Kapcsolat1");
    // One checkable item per choice, in an exclusive group; an item's data is
    // the choice it stands for.
    struct Choice {
        QAction **action;
        const char *name;
        int value;
    };
    auto addChoices = [&](QActionGroup *group, std::initializer_list<Choice> choices) {
        for (const Choice &choice : choices) {
            QAction *item = Named(connectionMenu->addAction(BuiltInText(choice.name)), choice.name);
            item->setCheckable(true);
            item->setData(choice.value);
            group->addAction(item);
            *choice.action = item;
        }
    };
    transferModeActions = new QActionGroup(this);
    addChoices(transferModeActions,
               {{&automaticModeAction, "Automatikus1", static_cast<int>(FtpTransferMode::Automatic)},
                {&activeModeAction, "Aktiv1", static_cast<int>(FtpTransferMode::Active)},
                {&passiveModeAction, "Passziv1", static_cast<int>(FtpTransferMode::Passive)}});
    connectionMenu->addSeparator();
    encryptionActions = new QActionGroup(this);
    addChoices(encryptionActions,
               {{&encryptionIfAvailableAction, "TitkositasHaVan1", static_cast<int>(FtpEncryption::IfAvailable)},
                {&encryptionRequiredAction, "TitkositasKell1", static_cast<int>(FtpEncryption::Required)},
                {&encryptionNoneAction, "TitkositasNelkul1", static_cast<int>(FtpEncryption::None)}});
    websiteAction = Named(bar->addAction(BuiltInText("Honlap1")), "Honlap1");

    fetchingTimer = Named(new QTimer(this), "Timer1");
    fetchingTimer->setInterval(1000);
    fetchingTimer->setTimerType(Qt::PreciseTimer);  // a coarse one may tick 5 % early
    progressTimer = new QTimer(this);
    progressTimer->setInterval(100);
    marksTimer = new QTimer(this);
    marksTimer->setSingleShot(true);
    marksTimer->setInterval(60);

    optionsPage->reset();
    setTabOrder();
}

void MainWindow::setTabOrder()
{
    const QList<QWidget *> order = {
        connectionPage->nextButton,
        connectionPage->userNameEdit,
        connectionPage->passwordEdit,
        connectionPage->hostEdit,
        connectionPage->portEdit,
        connectionPage->siteFolderEdit,  // page 1
        optionsPage->nextButton,
        optionsPage->saveRobotsTxtCheckBox,
        optionsPage->uploadCheckBox,
        optionsPage->filesAndDirsRadio,
        optionsPage->onlyFilesRadio,
        optionsPage->onlyDirsRadio,  // page 2
        optionsPage->backButton,
        optionsPage->saveLogCheckBox,
        optionsPage->keepCurrentRulesCheckBox,
        optionsPage->sitemapEdit,
        optionsPage->userAgentEdit,
        optionsPage->presetComboBox,
        optionsPage->overwriteCheckBox,
        fetchingPage->cancelButton,  // page 3
        selectionPage->entryList,
        selectionPage->nextButton,
        selectionPage->upButton,
        selectionPage->selectAllCheckBox,
        selectionPage->wholeSiteCheckBox,
        selectionPage->backButton,  // page 4
        reviewPage->fileView,
        reviewPage->noticeList,
        reviewPage->folderRulesCheckBox,
        reviewPage->backButton,
        reviewPage->nextButton,  // the review page
        resultsPage->closeButton,
        resultsPage->openFolderButton,
        resultsPage->logView,
        resultsPage->newListingButton,  // page 5
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
