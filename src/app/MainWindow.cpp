#include "app/MainWindow.h"

#include "app/EncryptionPrompts.h"
#include "app/ReadmeFile.h"
#include "app/pages/ConnectionPage.h"
#include "app/pages/FetchingPage.h"
#include "app/pages/OptionsPage.h"
#include "app/pages/ResultsPage.h"
#include "app/pages/ReviewPage.h"
#include "app/pages/SelectionPage.h"
#include "app/widgets/ErrorDisplay.h"
#include "app/widgets/KeyHookLineEdit.h"
#include "files/ProfileFile.h"
#include "robots/AgentNames.h"
#include "robots/AgentPresets.h"
#include "robots/LogSlots.h"
#include "robots/SitemapUrl.h"

#include "app/widgets/QuestionBox.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <limits>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    createControls();
    connectHandlers();
    session_.OfferSiteFolder = [this](const QByteArray &folder) { return offerSiteFolder(folder); };
    ErrorDisplay::Guard([this] { startUp(); });
}

// The session ends with the window: a listing still under way stops at once,
// and the connection is closed on the thread its sockets belong to.
MainWindow::~MainWindow() = default;

void MainWindow::connectHandlers()
{
    // Every handler runs inside the guard that shows what it throws.
    auto guarded = [](auto handler) { return [handler] { ErrorDisplay::Guard(handler); }; };

    for (KeyHookLineEdit *field : {connectionPage->userNameEdit, connectionPage->passwordEdit, connectionPage->hostEdit,
                                   connectionPage->portEdit})
        connect(field, &QLineEdit::textChanged, this, guarded([this] { connectionPage->updateNextEnabled(); }));
    for (KeyHookLineEdit *field : {connectionPage->userNameEdit, connectionPage->passwordEdit, connectionPage->hostEdit,
                                   connectionPage->portEdit, connectionPage->siteFolderEdit})
        connect(field, &KeyHookLineEdit::keyReleased, this,
                [this](int keyCode) { ErrorDisplay::Guard([&] { nextOnEnter(keyCode); }); });

    connect(connectionPage->nextButton, &QPushButton::clicked, this, guarded([this] { acceptConnection(); }));
    connect(optionsPage->nextButton, &QPushButton::clicked, this, guarded([this] { startListing(); }));
    connect(fetchingTimer, &QTimer::timeout, this, guarded([this] { fetchingTimerTicked(); }));
    connect(progressTimer, &QTimer::timeout, this, guarded([this] { showProgress(); }));
    connect(&session_.Log().Model(), &QAbstractItemModel::rowsInserted, this, guarded([this] { showStage(); }));
    connect(optionsPage->backButton, &QPushButton::clicked, this, guarded([this] { backToConnection(); }));
    connect(selectionPage->backButton, &QPushButton::clicked, this, guarded([this] { backToOptions(); }));
    // Select all acts when the user changes it; the window sets it to show
    // whether every entry of the folder shown is ticked.
    connect(selectionPage->selectAllCheckBox, &QCheckBox::clicked, this, guarded([this] { selectAll(); }));
    connect(&checkList, &QAbstractItemModel::dataChanged, this, [this] {
        showSelectAllState();
        showAllowState();
    });
    connect(&checkList, &QAbstractItemModel::modelReset, this, [this] {
        showSelectAllState();
        showAllowState();
    });
    connect(selectionPage->entryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { showAllowState(); });
    connect(selectionPage->allowAction, &QAction::triggered, this,
            [this](bool allowed) { ErrorDisplay::Guard([&] { toggleAllowed(allowed); }); });
    connect(selectionPage->wholeSiteCheckBox, &QCheckBox::toggled, this, guarded([this] { chooseWholeSite(); }));
    // A double click or Enter on a folder opens it.
    connect(selectionPage->entryList, &QListView::activated, this,
            [this](const QModelIndex &index) { ErrorDisplay::Guard([&] { openFolder(index.row()); }); });
    connect(selectionPage->upButton, &QPushButton::clicked, this, guarded([this] { goUp(); }));
    connect(selectionPage->nextButton, &QPushButton::clicked, this, guarded([this] { showReview(); }));
    connect(reviewPage->backButton, &QPushButton::clicked, this, guarded([this] { backToSelection(); }));
    connect(reviewPage->nextButton, &QPushButton::clicked, this, guarded([this] { publishRobotsTxt(); }));
    connect(reviewPage->folderRulesCheckBox, &QCheckBox::toggled, this, guarded([this] { reviewAgain(); }));
    connect(optionsPage->keepCurrentRulesCheckBox, &QCheckBox::clicked, this, guarded([this] {
                WriteKeepCurrentRules(*settingsFile, optionsPage->keepCurrentRulesCheckBox->isChecked());
            }));
    // A tick changed, or other rows shown: the marks are worked out anew.
    connect(&checkList, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(Qt::CheckStateRole))
                    scheduleMarks();
            });
    connect(&checkList, &QAbstractItemModel::modelReset, this, [this] { scheduleMarks(); });
    connect(marksTimer, &QTimer::timeout, this, guarded([this] { showMarks(); }));
    connect(fetchingPage->cancelButton, &QPushButton::clicked, this, guarded([this] { cancelListing(); }));
    connect(resultsPage->openFolderButton, &QPushButton::clicked, this, guarded([this] { openResultsFolder(); }));
    connect(resultsPage->newListingButton, &QPushButton::clicked, this, guarded([this] { startNewListing(); }));
    connect(resultsPage->closeButton, &QPushButton::clicked, this, guarded([this] { quit(); }));
    // Every button of every page passes its input through eventFilter first.
    for (QFrame *page : pages())
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>())
            button->installEventFilter(this);
    connect(exitAction, &QAction::triggered, this, guarded([this] { quit(); }));
    connect(websiteAction, &QAction::triggered, this, guarded([this] { openWebsite(); }));
    connect(transferModeActions, &QActionGroup::triggered, this,
            [this](QAction *item) { ErrorDisplay::Guard([&] { changeTransferMode(item); }); });
    connect(encryptionActions, &QActionGroup::triggered, this,
            [this](QAction *item) { ErrorDisplay::Guard([&] { changeEncryption(item); }); });
    connect(languageActions, &QActionGroup::triggered, this, [this](QAction *item) {
        // The click has already moved the mark; a failed change puts it back
        // on the language stored.
        if (!ErrorDisplay::Guard([&] { changeLanguage(item); }))
            markStoredLanguage();
    });
    // F10 opens the first menu, as on the desktops; it needs no letter marked
    // in the menu texts, which a language file may leave out.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(fileMenu->menuAction()); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A button of a page that has only just appeared takes no input yet.
    if (pressesAButton(event))
        if (auto *button = qobject_cast<QAbstractButton *>(watched); button && inputIgnoredFor(button) > 0)
            return true;
    // The menu bar shows no tooltips of its own; a title cut to fit the bar
    // shows whole.
    if (watched == menuBar() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QAction *item = menuBar()->actionAt(help->pos());
        if (item && WindowLanguage::WithoutLetterMarks(item->text()) != item->toolTip())
            QToolTip::showText(help->globalPos(), item->toolTip(), menuBar());
        else
            QToolTip::hideText();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::array<QFrame *, 6> MainWindow::pages() const
{
    return {connectionPage, optionsPage, fetchingPage, selectionPage, reviewPage, resultsPage};
}

void MainWindow::showPage(QFrame *page)
{
    for (QFrame *other : pages())
        if (other != page)
            hidePage(other);
    page->show();
    newestPage_ = page;
    newestPageShown_.start();
}

qint64 MainWindow::inputIgnoredFor(const QWidget *control) const
{
    if (!newestPage_ || !newestPage_->isAncestorOf(control))
        return 0;
    return std::max<qint64>(0, QApplication::doubleClickInterval() - newestPageShown_.elapsed());
}

// The mouse and the keys that press a button: Space, Enter, and a shortcut.
bool MainWindow::pressesAButton(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        switch (static_cast<const QKeyEvent *>(event)->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void MainWindow::hidePage(QFrame *panel)
{
    // The focus stays with the window; the next Tab goes to the page shown.
    if (QWidget *focus = QApplication::focusWidget(); focus && panel->isAncestorOf(focus))
        focus->clearFocus();
    panel->hide();
}

// --- Start-up and ending -------------------------------------------------

void MainWindow::startUp()
{
    qApp->setProperty("helpFile", QDir::currentPath() + QStringLiteral("/help.chm"));
    QApplication::setApplicationDisplayName(windowTitle());
    settingsFile = std::make_unique<ProfileFile>(SettingsFilePath());
    showTransferMode(ReadTransferMode(*settingsFile));
    showEncryption(ReadEncryption(*settingsFile));
    optionsPage->keepCurrentRulesCheckBox->setChecked(ReadKeepCurrentRules(*settingsFile));
    askEncryptionQuestionsHere();
    // The groups of crawlers offered, from a file that can be updated
    // without a new build.
    optionsPage->setAgentPresets(ReadAgentPresets(AgentPresetsPath(ShippedAgentPresetsPath())));
    scanLanguageFiles();
    applyLanguage(ReadLanguage(*settingsFile));
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!shown_) {
        shown_ = true;
        ErrorDisplay::Guard([this] { restoreConnectionFields(); });
        if (const QScreen *screen = this->screen()) {
            // Centred, and never with its top or left edge off the screen.
            const QRect available = screen->availableGeometry();
            QRect frame = frameGeometry();
            frame.moveCenter(available.center());
            move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
        }
    }
    QMainWindow::showEvent(event);
}

void MainWindow::restoreConnectionFields()
{
    connectionPage->restoreConnectionFields(RestoreConnectionFields(*settingsFile));
}

// Publishing is let finish (a robots.txt half uploaded, or an old one gone
// and no new one, would be worse than the wait); anything else stops at once.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (session_.CurrentState() == SiteSession::State::Publishing) {
        endRequested_ = true;
        event->ignore();
        return;
    }
    session_.End();
    event->accept();
}

// Ends the event loop, when publishing is not under way; the window gets no
// close notification.
void MainWindow::quit()
{
    if (session_.CurrentState() == SiteSession::State::Publishing) {
        endRequested_ = true;
        return;
    }
    endProgram();
}

void MainWindow::endProgram()
{
    session_.End();
    QCoreApplication::exit(0);
}

// The README installed with the program, in the desktop's viewer.
void MainWindow::openWebsite()
{
    const QString readme = ReadmeFile();
    if (!QFileInfo(readme).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(readme)))
        ErrorDisplay::Show(language_.PageTextOf(PageText::ReadmeNotOpened).arg(QDir::toNativeSeparators(readme)));
}

// --- Page 1 --------------------------------------------------------------

void MainWindow::nextOnEnter(int keyCode)
{
    if (keyCode == KeyHookLineEdit::EnterKeyCode && connectionPage->nextButton->isEnabled()
        && inputIgnoredFor(connectionPage->nextButton) == 0)
        acceptConnection();
}

void MainWindow::acceptConnection()
{
    session_.SetConnectionValues(connectionPage->connectionValues());
    showPage(optionsPage);
    storeConnectionFields();
}

void MainWindow::storeConnectionFields() { StoreConnectionFields(*settingsFile, connectionPage->connectionFields()); }

// --- Page 2 and page 3 ---------------------------------------------------

void MainWindow::backToConnection() { showPage(connectionPage); }

// Page 3 at once; page 4 when the listing has come and page 3 has shown
// for the timer's period, whichever is later.
void MainWindow::startListing()
{
    if (session_.Working() || !optionsAccepted())
        return;
    showPage(fetchingPage);
    listingDone_ = false;
    fetchingPageServed_ = false;
    fetchingTimer->start();
    showListedFolder();
    session_.SetKeepCurrentRules(optionsPage->keepCurrentRulesCheckBox->isChecked(), optionsPage->agentNames().names);
    session_.List(
        optionsPage->listingMode(),
        whenWorkEnds<CheckListRows>([this](const SessionResult<CheckListRows> &result) { listingEnded(result); }));
    workStarted(false);
    showProgress();
    progressTimer->start();
}

// The crawlers' names and the sitemap's address are checked before the
// listing: a name crawlers would read otherwise, or an address that is none,
// keeps the user on page 2, at the field.
bool MainWindow::optionsAccepted()
{
    if (const AgentNames agents = optionsPage->agentNames(); agents.error) {
        refuseField(optionsPage->userAgentEdit, AgentNameErrorText(*agents.error, language_.LogTexts()));
        return false;
    }
    if (!optionsPage->sitemapUrl()) {
        refuseField(optionsPage->sitemapEdit,
                    session_.Log().Message(LogSlot::SitemapUrlInvalid, optionsPage->sitemapEdit->text()));
        return false;
    }
    return true;
}

void MainWindow::refuseField(QWidget *field, const QString &why)
{
    ErrorDisplay::Show(why);
    field->setFocus(Qt::OtherFocusReason);
}

void MainWindow::listingEnded(const SessionResult<CheckListRows> &result)
{
    if (result.Cancelled()) {
        backFromFetchingPage();
        return;
    }
    if (!result.Ok()) {
        backFromFetchingPage();
        ErrorDisplay::Show(result.Error().text);
        return;
    }
    checkList.SetRows(result.Value());
    // The whole site starts as the current file has it for these crawlers.
    wholeSiteHeld_ = session_.CurrentBlocksWholeSite();
    selectionPage->wholeSiteCheckBox->setChecked(wholeSiteHeld_);
    showFolderPath();
    // Read: the count says how many entries the list holds.
    progressTimer->stop();
    fetchingPage->showProgress(
        WithValues(language_.PageTextOf(PageText::EntriesListed), {QString::number(checkList.Count())}));
    listingDone_ = true;
    showSelectionPageWhenDue();
}

// The login directory looks like a home directory with the site in one
// folder: that folder becomes the site folder only when the user agrees.
bool MainWindow::offerSiteFolder(const QByteArray &folder)
{
    if (!QuestionBox::Ask(session_.Log().Message(LogSlot::OfferSiteFolder, QString::fromUtf8(folder))))
        return false;
    connectionPage->siteFolderEdit->setText(QString::fromUtf8(folder));
    showListedFolder();
    // The folder is listed also when it cannot be stored.
    ErrorDisplay::Guard([this] { storeConnectionFields(); });
    return true;
}

// Cancel holds while page 3 shows. Closing the connections is what stops a
// listing under way; it reports its end at once, and page 2 returns then. A
// listing that has arrived already is put aside, and page 2 returns at once;
// the connection, which is idle, stays open.
void MainWindow::cancelListing()
{
    if (fetchingPage->isHidden())
        return;  // a click that reached the button as page 4 appeared
    if (session_.Cancel())
        return;
    if (!listingDone_)
        return;
    listingDone_ = false;
    clearSelection();
    session_.PutListingAside();
    backFromFetchingPage();
}

void MainWindow::backFromFetchingPage()
{
    fetchingTimer->stop();
    progressTimer->stop();
    showPage(optionsPage);
}

void MainWindow::showProgress()
{
    const FtpClient::ListingProgress progress = session_.Progress();
    QString text = language_.LogTexts()[static_cast<int>(LogSlot::ListingProgress)];
    text.replace(QLatin1String("%1"), QString::number(progress.lines))
        .replace(QLatin1String("%2"), QString::number(progress.bytes));
    fetchingPage->showProgress(text);
}

// The site folder as page 1 names it; "/" for the login folder.
void MainWindow::showListedFolder()
{
    const QString folder = connectionPage->siteFolderEdit->text();
    fetchingPage->showFolder(
        WithValues(language_.PageTextOf(PageText::ListedFolder), {folder.isEmpty() ? QStringLiteral("/") : folder}));
}

void MainWindow::fetchingTimerTicked()
{
    fetchingTimer->stop();
    fetchingPageServed_ = true;
    showSelectionPageWhenDue();
}

void MainWindow::showSelectionPageWhenDue()
{
    if (listingDone_ && fetchingPageServed_)
        showSelectionPage();
}

void MainWindow::showSelectionPage()
{
    fetchingTimer->stop();
    progressTimer->stop();
    listingDone_ = false;
    showPage(selectionPage);
}

// --- Page 4 --------------------------------------------------------------

void MainWindow::selectAll()
{
    checkList.SetAllChecked(selectionPage->selectAllCheckBox->isChecked());
    showSelectAllState();  // an empty folder has nothing to tick
}

// Ticked exactly when every entry of the folder shown is.
void MainWindow::showSelectAllState() { selectionPage->selectAllCheckBox->setChecked(checkList.AllChecked()); }

// The current entry let through, or its Allow taken back.
void MainWindow::toggleAllowed(bool allowed)
{
    const int row = selectionPage->entryList->currentIndex().row();
    if (row < 0 || row >= checkList.Count() || !checkList.TicksEnabled() || session_.Working()) {
        showAllowState();
        return;
    }
    checkList.SetAllowed(row, allowed);
}

// The menu item shows whether the current entry is let through.
void MainWindow::showAllowState()
{
    const int row = selectionPage->entryList->currentIndex().row();
    const bool onRow = row >= 0 && row < checkList.Count();
    selectionPage->allowAction->setEnabled(onRow && checkList.TicksEnabled());
    selectionPage->allowAction->setChecked(onRow && checkList.Allowed(row));
}

// The whole site takes the place of the entries' ticks, which wait unchanged
// until it is taken back.
void MainWindow::chooseWholeSite()
{
    const bool wholeSite = selectionPage->wholeSiteCheckBox->isChecked();
    checkList.SetTicksEnabled(!wholeSite);
    selectionPage->selectAllCheckBox->setEnabled(!wholeSite && !session_.Working());
    showAllowState();
}

void MainWindow::openFolder(int row)
{
    if (row < 0 || row >= checkList.Count() || !checkList.CanOpen(row))
        return;
    if (session_.Working())
        return;
    // A folder opened before shows at once; the list shown stays as it is
    // when a listing fails.
    session_.OpenFolder(checkList.Name(row), optionsPage->listingMode(), checkList.Rows(),
                        whenWorkEnds<ShownFolder>([this](const SessionResult<ShownFolder> &result) {
                            if (!result.Ok()) {
                                ErrorDisplay::Show(result.Error().text);
                                return;
                            }
                            showFolder(result.Value());
                        }));
    workStarted(true);
}

void MainWindow::goUp()
{
    if (session_.Working())
        return;
    if (const std::optional<ShownFolder> parent = session_.GoUp(checkList.Rows()))
        showFolder(*parent);
    showFolderPath();
}

void MainWindow::showFolder(const ShownFolder &folder)
{
    checkList.SetRows(folder.rows);
    checkList.SetTicksWithin(folder.ticksWithin);
    showFolderPath();
}

void MainWindow::showFolderPath() { selectionPage->showFolderPath(session_.ShownPath()); }

void MainWindow::backToOptions()
{
    if (session_.Working())
        return;
    clearSelection();
    showPage(optionsPage);
}

// Page 4 empty, at the site folder.
void MainWindow::clearSelection()
{
    selectionPage->wholeSiteCheckBox->setChecked(false);
    wholeSiteHeld_ = false;
    review_.reset();
    reviewPage->folderRulesCheckBox->setChecked(false);
    checkList.Clear();
    session_.ResetFolders();
    showFolderPath();
}

// Page 4's rows as the file that would be published treats them; only
// while page 4 shows and no work runs (the session's folders are its own
// then).
void MainWindow::scheduleMarks() { marksTimer->start(); }

void MainWindow::showMarks()
{
    if (session_.Working() || checkList.Count() == 0) {
        if (session_.Working())
            marksTimer->start();  // once the work has ended
        return;
    }
    checkList.SetMarks(session_.MarksOfShown(optionsPage->agentNames().names, chosenRules(), checkList.Rows()));
}

// --- The review page -------------------------------------------------------

void MainWindow::showReview()
{
    if (session_.Working())
        return;
    review_ = session_.Review(optionsPage->agentNames().names, chosenRules(),
                              optionsPage->publishOptions(connectionPage->userNameEdit->text()), checkList.Rows(),
                              reviewPage->folderRulesCheckBox->isChecked());
    reviewPage->showReview(*review_, session_.CurrentFile().get(), reviewTexts(), language_.LogTexts());
    showPage(reviewPage);
}

// The folder rules chosen or let go: the same names, the file merged again.
void MainWindow::reviewAgain()
{
    if (!review_ || session_.Working())
        return;
    review_ = session_.Review(optionsPage->agentNames().names, chosenRules(), review_->options, checkList.Rows(),
                              reviewPage->folderRulesCheckBox->isChecked(), &review_->draws);
    reviewPage->showReview(*review_, session_.CurrentFile().get(), reviewTexts(), language_.LogTexts());
}

// What page 2 and page 4 chose beside the entries' ticks.
RobotsTxtChoices MainWindow::chosenRules() const
{
    RobotsTxtChoices choices;
    // Unticked, a "Disallow: /" is taken out only when the box started
    // ticked from it: otherwise one that other lines make is left alone.
    if (selectionPage->wholeSiteCheckBox->isChecked())
        choices.wholeSite = true;
    else if (wholeSiteHeld_)
        choices.wholeSite = false;
    choices.sitemap = optionsPage->sitemapUrl().value_or(QByteArray());
    return choices;
}

ReviewPage::Texts MainWindow::reviewTexts() const
{
    return {language_.PageTextOf(PageText::ReviewCounts), language_.PageTextOf(PageText::ReviewLocalFile),
            language_.PageTextOf(PageText::ReviewBackup), language_.PageTextOf(PageText::ReviewSharedKept)};
}

// Page 4 as it was left, its ticks kept.
void MainWindow::backToSelection()
{
    if (session_.Working())
        return;
    showPage(selectionPage);
}

void MainWindow::publishRobotsTxt()
{
    if (session_.Working() || !review_)
        return;
    session_.Publish(*review_, whenWorkEnds<PublishedNames>([this](const SessionResult<PublishedNames> &result) {
        if (!result.Ok()) {
            // Page 4 as it was left: its Next reviews the file and publishes again.
            showPage(selectionPage);
            ErrorDisplay::Show(result.Error().text);
            return;
        }
        published_ = result.Value();
        showSummary();
        showPage(resultsPage);
        showResultsCaption();
    }));
    workStarted(true);
}

// While page 4's work goes on, its path line shows the step under way: the
// text of the last log line.
void MainWindow::showStage()
{
    const SiteSession::State state = session_.CurrentState();
    if (state != SiteSession::State::OpeningFolder && state != SiteSession::State::Publishing)
        return;
    const QStringList lines = session_.Log().Lines();
    selectionPage->showStage(lines.isEmpty() ? QString() : ActivityLog::MessageOf(lines.constLast()));
}

// --- Page 5 --------------------------------------------------------------

// Page 5 shows once the work has ended, and says so.
void MainWindow::showResultsCaption()
{
    language_.SetCaption(WindowLanguage::ResultsCaption, language_.PageTextOf(PageText::ResultsDone));
}

// What publishing did, in the language shown: the robots.txt saved and
// where, whether it went to the server, the old one kept there, its rules.
void MainWindow::showSummary()
{
    if (!published_)
        return;
    const QFileInfo saved(published_->robotsTxtPath);
    QStringList lines{
        WithValues(language_.PageTextOf(PageText::SummarySaved), {QDir::toNativeSeparators(saved.absoluteFilePath())})};
    if (published_->uploaded)
        lines << language_.PageTextOf(PageText::SummaryUploaded);
    if (!published_->backupName.isEmpty())
        lines << WithValues(language_.PageTextOf(PageText::SummaryBackup), {QString::fromUtf8(published_->backupName)});
    lines << WithValues(language_.PageTextOf(PageText::SummaryRules), {QString::number(published_->rules)});
    resultsPage->showSummary(lines.join(QLatin1Char('\n')), saved.absolutePath());
}

// The folder of the robots.txt saved, in the desktop's file manager.
void MainWindow::openResultsFolder()
{
    const QString folder = resultsPage->summaryFolder();
    if (folder.isEmpty())
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        ErrorDisplay::Show(
            WithValues(language_.PageTextOf(PageText::FolderNotOpened), {QDir::toNativeSeparators(folder)}));
}

void MainWindow::startNewListing()
{
    if (session_.Working())
        return;
    clearSelection();
    session_.StartAfresh();
    optionsPage->reset();
    showPage(connectionPage);
}

// --- Work on the network --------------------------------------------------

// Shows the result once the work has ended, with the controls that start
// work enabled again; a window closed meanwhile ends the program then.
template <class T>
SiteSession::Done<T> MainWindow::whenWorkEnds(std::function<void(const SessionResult<T> &result)> show)
{
    return [this, show = std::move(show)](const SessionResult<T> &result) {
        enableControlsThatStartWork(true);
        ErrorDisplay::Guard([&] { show(result); });
        if (endRequested_)
            endProgram();
    };
}

// A folder opened before shows without work, at once.
void MainWindow::workStarted(bool fromSelectionPage)
{
    if (session_.Working())
        enableControlsThatStartWork(false, fromSelectionPage);
}

// Page 4's controls, which start work of their own, and the menu items that
// change what the work uses; page 3 has only Cancel, and pages 2 and 5 are
// not shown while work runs. The Language menu stays: the work goes on
// with the log's texts it started with.
void MainWindow::enableControlsThatStartWork(bool enabled, bool fromSelectionPage)
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             selectionPage->selectAllCheckBox, selectionPage->wholeSiteCheckBox, selectionPage->entryList,
             selectionPage->backButton, selectionPage->nextButton, reviewPage->backButton, reviewPage->nextButton,
             reviewPage->folderRulesCheckBox})
        control->setEnabled(enabled);
    if (enabled)
        chooseWholeSite();  // Select all stays off while the whole site is chosen
    for (QActionGroup *group : {transferModeActions, encryptionActions})
        group->setEnabled(enabled);
    selectionPage->showWorkUnderWay(!enabled && fromSelectionPage);
    if (enabled)
        showFolderPath();  // Up as the folder shown allows
    else
        selectionPage->upButton->setEnabled(false);
}

// --- Transfer mode -------------------------------------------------------

QAction *MainWindow::transferModeItem(FtpTransferMode mode) const
{
    switch (mode) {
    case FtpTransferMode::Active:
        return activeModeAction;
    case FtpTransferMode::Passive:
        return passiveModeAction;
    case FtpTransferMode::Automatic:
        break;
    }
    return automaticModeAction;
}

void MainWindow::showTransferMode(FtpTransferMode mode)
{
    session_.SetTransferMode(mode);
    transferModeItem(mode)->setChecked(true);
}

// The mode holds from the next transfer on, also when it cannot be stored.
void MainWindow::changeTransferMode(QAction *item)
{
    const auto mode = static_cast<FtpTransferMode>(item->data().toInt());
    showTransferMode(mode);
    WriteTransferMode(*settingsFile, mode);
}

// --- Encryption --------------------------------------------------------------

void MainWindow::showEncryption(FtpEncryption encryption)
{
    session_.SetEncryption(encryption);
    for (QAction *item : encryptionActions->actions())
        item->setChecked(item->data().toInt() == static_cast<int>(encryption));
}

// The choice holds from the next login on, also when it cannot be stored.
void MainWindow::changeEncryption(QAction *item)
{
    const auto encryption = static_cast<FtpEncryption>(item->data().toInt());
    showEncryption(encryption);
    WriteEncryption(*settingsFile, encryption);
}

// The client asks on the worker thread; the questions are shown on the
// window's, which stays free to draw them.
void MainWindow::askEncryptionQuestionsHere()
{
    session_.SetEncryptionQuestions(
        [this](const QString &host, qint32 port) {
            return EncryptionPrompts::ContinueWithoutEncryption(this, *settingsFile, language_.Prompts(), host, port);
        },
        [this](const ServerCertificate &certificate) {
            return EncryptionPrompts::AcceptCertificate(this, *settingsFile, language_.Prompts(), certificate);
        });
}

// --- Languages -------------------------------------------------------------

void MainWindow::scanLanguageFiles()
{
    const QList<LanguageFileName> files = FindLanguageFiles([] { QCoreApplication::processEvents(); });
    // One size for the whole run: every text of every language found fits.
    language_.Measure(BuiltInLanguageTexts());
    for (const LanguageFileName &file : files) {
        addLanguageMenuItem(file);
        language_.Measure(ReadLanguageTexts(file.name));
    }
    language_.ScaleToFit();
}

void MainWindow::addLanguageMenuItem(const LanguageFileName &file)
{
    auto *item = new QAction(languageMenu);
    // A "&" in the caption is shown as it is, not taken as a shortcut mark.
    item->setText(QString(file.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setData(file.name);  // what choosing the item applies
    item->setCheckable(true);
    item->setChecked(ReadLanguage(*settingsFile) == file.name);
    languageActions->addAction(item);
    const QList<QAction *> items = languageMenu->actions();
    languageMenu->insertAction(items.isEmpty() ? nullptr : items.constFirst(), item);
}

void MainWindow::changeLanguage(QAction *item)
{
    applyLanguage(item->data().toString());
    item->setChecked(true);
}

void MainWindow::markStoredLanguage()
{
    const QString stored = ReadLanguage(*settingsFile);
    for (QAction *item : languageMenu->actions())
        item->setChecked(false);
    for (QAction *item : languageMenu->actions())
        if (item->data().toString() == stored) {
            item->setChecked(true);
            return;
        }
}

void MainWindow::applyLanguage(const QString &name)
{
    applyLanguageTexts(ReadLanguageTexts(name));
    WriteLanguage(*settingsFile, name);
}

// The window's texts change at once, also while work runs.
void MainWindow::applyLanguageTexts(const LanguageTexts &texts)
{
    language_.Apply(texts);
    session_.SetLogMessages(language_.LogTexts());
    checkList.SetCannotOpenTip(language_.PageTextOf(PageText::CannotOpenFolder));
    checkList.SetAllowedTip(language_.PageTextOf(PageText::EntryAllowed));
    selectionPage->allowAction->setText(language_.PageTextOf(PageText::AllowEntry));
    optionsPage->setPresetTexts(
        {language_.PageTextOf(PageText::PresetAllCrawlers), language_.PageTextOf(PageText::PresetAiTraining),
         language_.PageTextOf(PageText::PresetAiAssistants), language_.PageTextOf(PageText::PresetSearchEngines)});
    showListedFolder();
    showSummary();
    checkList.SetMarkTips(language_.LogTexts());
    if (newestPage_ == resultsPage)
        showResultsCaption();
}
