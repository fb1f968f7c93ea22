#include "app/MainWindow.h"

#include "app/EncryptionPrompts.h"
#include "app/widgets/ErrorDisplay.h"
#include "app/widgets/KeyHookLineEdit.h"
#include "files/ProfileFile.h"
#include "platform/Convert.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"
#include "robots/RobotsTxtMerge.h"
#include "robots/ServerConnection.h"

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
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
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
    ErrorDisplay::Guard([this] { startUp(); });
}

MainWindow::~MainWindow()
{
    // A listing still under way ends at once; the connection is closed on
    // the thread its sockets belong to.
    ending_ = true;
    ftp.RequestStop();
    onClient([](FtpClient &client) { client.Disconnect(); });
    worker_.reset();
}

void MainWindow::connectHandlers()
{
    // Every handler runs inside the guard that shows what it throws.
    auto guarded = [](auto handler) { return [handler] { ErrorDisplay::Guard(handler); }; };

    for (KeyHookLineEdit *field : {userNameEdit, passwordEdit, hostEdit, portEdit})
        connect(field, &QLineEdit::textChanged, this, guarded([this] { updateConnectionNext(); }));
    for (KeyHookLineEdit *field : {userNameEdit, passwordEdit, hostEdit, portEdit, siteFolderEdit})
        connect(field, &KeyHookLineEdit::keyReleased, this,
                [this](int keyCode) { ErrorDisplay::Guard([&] { nextOnEnter(keyCode); }); });
    portEdit->SetCharFilter([this](QChar typed) { return isPortCharacter(typed); });

    connect(connectionNextButton, &QPushButton::clicked, this, guarded([this] { acceptConnection(); }));
    connect(optionsNextButton, &QPushButton::clicked, this, guarded([this] { startListing(); }));
    connect(fetchingTimer, &QTimer::timeout, this, guarded([this] { fetchingTimerTicked(); }));
    connect(progressTimer, &QTimer::timeout, this, guarded([this] { showProgress(); }));
    connect(&activityLog.Model(), &QAbstractItemModel::rowsInserted, this, guarded([this] { showStage(); }));
    connect(optionsBackButton, &QPushButton::clicked, this, guarded([this] { backToConnection(); }));
    connect(selectionBackButton, &QPushButton::clicked, this, guarded([this] { backToOptions(); }));
    // Select all acts when the user changes it; the window sets it to show
    // whether every entry of the folder shown is ticked.
    connect(selectAllCheckBox, &QCheckBox::clicked, this, guarded([this] { selectAll(); }));
    connect(&checkList, &QAbstractItemModel::dataChanged, this, [this] { showSelectAllState(); });
    connect(&checkList, &QAbstractItemModel::modelReset, this, [this] { showSelectAllState(); });
    // A double click or Enter on a folder opens it.
    connect(entryList, &QListView::activated, this,
            [this](const QModelIndex &index) { ErrorDisplay::Guard([&] { openFolder(index.row()); }); });
    connect(upButton, &QPushButton::clicked, this, guarded([this] { goUp(); }));
    connect(selectionNextButton, &QPushButton::clicked, this, guarded([this] { publishRobotsTxt(); }));
    connect(cancelButton, &QPushButton::clicked, this, guarded([this] { cancelListing(); }));
    connect(newListingButton, &QPushButton::clicked, this, guarded([this] { startNewListing(); }));
    connect(uploadCheckBox, &QCheckBox::toggled, this, guarded([this] { updateOverwriteEnabled(); }));
    connect(closeButton, &QPushButton::clicked, this, guarded([this] { quit(); }));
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
        // The click has already toggled the item's mark; a failed change
        // leaves the mark where it was.
        const bool wasChecked = !item->isChecked();
        if (!ErrorDisplay::Guard([&] { changeLanguage(item); }))
            item->setChecked(wasChecked);
    });
}

namespace {
const QSize kClientDesignSize(257, 289);
// Page 5's caption, which tells when the work has ended.
const QString kResultsCaption = QStringLiteral("Label5");
}  // namespace

void MainWindow::applyLayoutScale(double scale)
{
    layoutScale_ = scale;
    geometry_.Apply(scale);
    centralWidget()->setFixedSize(DesignGeometry::Scaled(kClientDesignSize.width(), scale),
                                  DesignGeometry::Scaled(kClientDesignSize.height(), scale));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString MainWindow::menuBarTitle(const QString &text) const
{
    // The three titles share one row of the bar; a longer one is cut to its
    // share, so that none goes behind the bar's extension button.
    const QMenuBar *bar = menuBar();
    const QStyle *style = bar->style();
    QStyleOptionMenuItem option;
    option.initFrom(bar);
    const int itemFrame = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, QSize(0, 0), bar).width()
                          + style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    const int barFrame = 2
                         * (style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar)
                            + style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar));
    const int share = (centralWidget()->width() - barFrame) / int(bar->actions().size()) - itemFrame;
    return bar->fontMetrics().elidedText(text, Qt::ElideRight, std::max(share, 0), Qt::TextShowMnemonic);
}

double MainWindow::largestScaleOnScreen() const
{
    const QScreen *screen = this->screen();
    if (!screen || screen->availableGeometry().isEmpty())
        return std::numeric_limits<double>::infinity();
    // The window manager frames the window only once it is shown; until
    // then room is left for a title bar and borders.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        const int line = fontMetrics().height();
        frame = QMargins(line / 2, 2 * line, line / 2, line / 2);
    }
    const QSize room =
        screen->availableGeometry().marginsRemoved(frame).size() - QSize(0, menuBar()->sizeHint().height());
    return DesignGeometry::LargestScaleWithin(kClientDesignSize, room);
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
        if (item && item->text() != item->toolTip())
            QToolTip::showText(help->globalPos(), item->toolTip(), menuBar());
        else
            QToolTip::hideText();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

std::array<QFrame *, 5> MainWindow::pages() const
{
    return {connectionPage, optionsPage, fetchingPage, selectionPage, resultsPage};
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
    askEncryptionQuestionsHere();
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
    const ConnectionFields fields = RestoreConnectionFields(*settingsFile);
    userNameEdit->setText(fields.Username);
    hostEdit->setText(fields.Host);
    portEdit->SetWholeText(fields.Port);  // a stored port longer than typing allows stays whole
    siteFolderEdit->setText(fields.Folder);
}

// Publishing is let finish (a robots.txt half uploaded, or an old one gone
// and no new one, would be worse than the wait); anything else stops at once.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (work_ == Work::Publishing) {
        endRequested_ = true;
        event->ignore();
        return;
    }
    ending_ = true;
    ftp.RequestStop();
    onClient([](FtpClient &client) { client.Disconnect(); });
    event->accept();
}

// Ends the event loop, when publishing is not under way; the window gets no
// close notification.
void MainWindow::quit()
{
    if (work_ == Work::Publishing) {
        endRequested_ = true;
        return;
    }
    endProgram();
}

void MainWindow::endProgram()
{
    ending_ = true;
    ftp.RequestStop();
    QCoreApplication::exit(0);
}

void MainWindow::openWebsite() { QDesktopServices::openUrl(QUrl(QStringLiteral(PEMBROOK_WEBSITE))); }

// --- Page 1 --------------------------------------------------------------

void MainWindow::updateConnectionNext()
{
    connectionNextButton->setEnabled(!userNameEdit->text().isEmpty() && !passwordEdit->text().isEmpty()
                                     && !hostEdit->text().isEmpty() && !portEdit->text().isEmpty());
}

void MainWindow::nextOnEnter(int keyCode)
{
    if (keyCode == KeyHookLineEdit::EnterKeyCode && connectionNextButton->isEnabled()
        && inputIgnoredFor(connectionNextButton) == 0)
        acceptConnection();
}

bool MainWindow::isPortCharacter(QChar typed) { return typed >= u'0' && typed <= u'9'; }

void MainWindow::acceptConnection()
{
    const qint32 port = StrToInt(portEdit->text());
    // An open connection to another server or account is ended, so that the
    // next listing and upload go where the user now sees; so is one that
    // changed to another site folder, whose paths are relative to the login
    // directory.
    const QByteArray folder = siteFolderEdit->text().toUtf8();
    onClient([this, userName = userNameEdit->text(), password = passwordEdit->text(), host = hostEdit->text(), port,
              folder](FtpClient &client) {
        client.Username = userName;
        client.Password = password;
        client.Host = host;
        client.Port = port;
        if (client.ConnectedWithOtherValues() || (folder != siteFolder.path && siteFolder.entered))
            client.Disconnect();
        siteFolder.path = folder;
    });
    showPage(optionsPage);
    storeConnectionFields();
}

void MainWindow::storeConnectionFields()
{
    StoreConnectionFields(*settingsFile,
                          {userNameEdit->text(), hostEdit->text(), portEdit->text(), siteFolderEdit->text()});
}

// --- Page 2 and page 3 ---------------------------------------------------

void MainWindow::updateOverwriteEnabled() { overwriteCheckBox->setEnabled(uploadCheckBox->isChecked()); }

void MainWindow::backToConnection() { showPage(connectionPage); }

std::array<MainWindow::ListingModeChoice, 3> MainWindow::listingModeChoices() const
{
    return {{{ListingMode::FilesAndDirs, filesAndDirsRadio},
             {ListingMode::OnlyFiles, onlyFilesRadio},
             {ListingMode::OnlyDirs, onlyDirsRadio}}};
}

ListingMode MainWindow::chosenListingMode() const
{
    for (const ListingModeChoice &choice : listingModeChoices())
        if (choice.radio->isChecked())
            return choice.mode;
    return ListingMode::OnlyDirs;  // the group always has one chosen
}

QRadioButton *MainWindow::listingModeRadio(ListingMode mode) const
{
    for (const ListingModeChoice &choice : listingModeChoices())
        if (choice.mode == mode)
            return choice.radio;
    return filesAndDirsRadio;
}

// Page 3 at once; page 4 when the listing has come and page 3 has shown
// for the timer's period, whichever is later.
void MainWindow::startListing()
{
    if (work_ != Work::None)
        return;
    showPage(fetchingPage);
    listingDone_ = false;
    fetchingPageServed_ = false;
    fetchingTimer->start();
    fetchListing(chosenListingMode());
    showProgress();
    progressTimer->start();
}

void MainWindow::fetchListing(ListingMode mode)
{
    // Filled there, taken here: the list shown is not touched by the work.
    auto listed = std::make_shared<CheckListModel>();
    auto listedDirectory = std::make_shared<ServerDirectory>();
    runWork(
        Work::Listing,
        [this, mode, listed, listedDirectory] {
            *listedDirectory = FetchListing(ftp, activityLog, mode, *listed, siteFolder);
        },
        [this, mode, listed, listedDirectory](const std::optional<QString> &error) {
            listingEnded(error, mode, *listed, *listedDirectory);
        });
}

void MainWindow::listingEnded(const std::optional<QString> &error, ListingMode mode, const CheckListModel &listed,
                              const ServerDirectory &listedDirectory)
{
    if (std::exchange(cancelRequested_, false)) {
        // Whatever the work had got to, the next listing starts afresh.
        onClient([](FtpClient &client) { client.Disconnect(); });
        activityLog.AddLogEntry(LogSlot::ListingCancelled);
        backFromFetchingPage();
        return;
    }
    if (error) {
        backFromFetchingPage();
        ErrorDisplay::Show(*error);
        return;
    }
    if (!listedDirectory.webRootGuess.isEmpty() && offerSiteFolder(listedDirectory.webRootGuess)) {
        fetchListing(mode);
        return;
    }
    serverDirectory = listedDirectory;
    checkList.SetRows(listed.Rows());
    folders.Reset();
    showFolderPath();
    listingDone_ = true;
    showSelectionPageWhenDue();
}

// The login directory looks like a home directory with the site in one
// folder: that folder becomes the site folder only when the user agrees.
bool MainWindow::offerSiteFolder(const QByteArray &folder)
{
    if (!QuestionBox::Ask(activityLog.Message(LogSlot::OfferSiteFolder, QString::fromUtf8(folder))))
        return false;
    siteFolderEdit->setText(QString::fromUtf8(folder));
    siteFolder.path = folder;
    storeConnectionFields();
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
    if (work_ == Work::Listing) {
        if (!std::exchange(cancelRequested_, true))
            ftp.RequestStop();
        return;
    }
    if (!listingDone_)
        return;
    listingDone_ = false;
    clearSelection();
    activityLog.AddLogEntry(LogSlot::ListingCancelled);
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
    const FtpClient::ListingProgress progress = ftp.Progress();
    QString text = logMessages_[static_cast<int>(LogSlot::ListingProgress)];
    text.replace(QLatin1String("%1"), QString::number(progress.lines))
        .replace(QLatin1String("%2"), QString::number(progress.bytes));
    findChild<QLabel *>(QStringLiteral("Label14"))->setText(text);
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
    checkList.SetAllChecked(selectAllCheckBox->isChecked());
    showSelectAllState();  // an empty folder has nothing to tick
}

// Ticked exactly when every entry of the folder shown is.
void MainWindow::showSelectAllState() { selectAllCheckBox->setChecked(checkList.AllChecked()); }

void MainWindow::openFolder(int row)
{
    if (row < 0 || row >= checkList.Count() || !checkList.CanOpen(row))
        return;
    if (work_ != Work::None)
        return;
    const QByteArray path = ChildPath(folders.Shown(), checkList.Name(row));
    if (folders.Opened(path)) {
        folders.Show(path, checkList);
        showFolderPath();
        return;
    }
    auto listed = std::make_shared<CheckListModel>();  // the shown list stays as it is when the listing fails
    runWork(
        Work::OpeningFolder,
        [this, mode = chosenListingMode(), listed, path] {
            FetchFolderListing(ftp, activityLog, mode, *listed, siteFolder, path);
        },
        [this, listed, path](const std::optional<QString> &error) {
            if (error) {
                ErrorDisplay::Show(*error);
                return;
            }
            folders.Listed(path, *listed, checkList);
            showFolderPath();
        });
}

void MainWindow::goUp()
{
    if (work_ != Work::None)
        return;
    if (!folders.Shown().isEmpty())
        folders.Show(ParentPath(folders.Shown()), checkList);
    showFolderPath();
}

void MainWindow::showFolderPath()
{
    findChild<QLabel *>(QStringLiteral("Label13"))->setText(folders.ShownAsPath());
    upButton->setEnabled(!folders.Shown().isEmpty());
}

void MainWindow::backToOptions()
{
    if (work_ != Work::None)
        return;
    clearSelection();
    showPage(optionsPage);
}

// Page 4 empty, at the site folder.
void MainWindow::clearSelection()
{
    checkList.Clear();
    folders.Reset();
    showFolderPath();
}

void MainWindow::publishRobotsTxt()
{
    if (work_ != Work::None)
        return;
    const QString userAgent = userAgentEdit->text();
    PublishOptions options;
    options.userName = userNameEdit->text();
    options.keepDatedFile = saveRobotsTxtCheckBox->isChecked();
    options.upload = uploadCheckBox->isChecked();
    options.overwriteExisting = overwriteCheckBox->isChecked();
    options.saveLog = saveLogCheckBox->isChecked();
    runWork(
        Work::Publishing,
        // The ticks are gathered there too: page 4 cannot change them while
        // the work runs, and a list of a hundred thousand takes its time.
        [this, userAgent, options] {
            robotsTxt = NewRobotsTxt(userAgent, folders.Rules(checkList)).bytes;
            PublishRobotsTxt(ftp, activityLog, robotsTxt, options, serverDirectory, randomNumbers, siteFolder);
        },
        [this](const std::optional<QString> &error) {
            if (error) {
                ErrorDisplay::Show(*error);
                return;
            }
            showPage(resultsPage);
            showResultsCaption();
        });
}

// While page 4's work goes on, its path line shows the step under way: the
// text of the last log line.
void MainWindow::showStage()
{
    if (work_ != Work::OpeningFolder && work_ != Work::Publishing)
        return;
    const QStringList lines = activityLog.Lines();
    auto *stage = findChild<QLabel *>(QStringLiteral("Label15"));
    stage->setText(lines.isEmpty() ? QString() : ActivityLog::MessageOf(lines.constLast()));
}

// --- Page 5 --------------------------------------------------------------

// Page 5 shows once the work has ended, and says so.
void MainWindow::showResultsCaption()
{
    setCaption(kResultsCaption, pageTexts_[static_cast<int>(PageText::ResultsDone)]);
}

// Page 2 as it first shows: the options a new listing starts from.
void MainWindow::resetOptionsPage()
{
    saveRobotsTxtCheckBox->setChecked(true);
    uploadCheckBox->setChecked(false);
    overwriteCheckBox->setChecked(true);
    saveLogCheckBox->setChecked(false);
    updateOverwriteEnabled();
    filesAndDirsRadio->setChecked(true);
    userAgentEdit->clear();
}

void MainWindow::startNewListing()
{
    if (work_ != Work::None)
        return;
    clearSelection();
    activityLog.Clear();
    robotsTxt.clear();
    resetOptionsPage();
    showPage(connectionPage);
}

// --- Work on the network --------------------------------------------------

void MainWindow::runWork(Work work, std::function<void()> piece, WorkEnded ended)
{
    work_ = work;
    enableControlsThatStartWork(false);
    ftp.ClearStopRequest();
    ftp.ResetProgress();
    worker_->Run(std::move(piece), this, [this, ended = std::move(ended)](const std::optional<QString> &error) {
        workEnded();
        if (ending_)
            return;  // the window is going; nothing more is shown
        ErrorDisplay::Guard([&] { ended(error); });
        if (endRequested_)
            endProgram();
    });
}

void MainWindow::workEnded()
{
    work_ = Work::None;
    activityLog.Messages = logMessages_;  // a language chosen meanwhile
    enableControlsThatStartWork(true);
}

// Page 4's controls, which start work of their own, and the menu items that
// change what the work uses; page 3 has only Cancel, and pages 2 and 5 are
// not shown while work runs. The Language menu stays: the work goes on
// with the log's texts it started with.
void MainWindow::enableControlsThatStartWork(bool enabled)
{
    for (QWidget *control :
         std::initializer_list<QWidget *>{selectAllCheckBox, entryList, selectionBackButton, selectionNextButton})
        control->setEnabled(enabled);
    for (QActionGroup *group : {transferModeActions, encryptionActions})
        group->setEnabled(enabled);
    auto *pathLine = findChild<QLabel *>(QStringLiteral("Label13"));
    auto *stage = findChild<QLabel *>(QStringLiteral("Label15"));
    const bool pageWork = !enabled && (work_ == Work::OpeningFolder || work_ == Work::Publishing);
    stage->clear();
    stage->setVisible(pageWork);
    pathLine->setVisible(!pageWork);
    if (enabled)
        showFolderPath();  // Up as the folder shown allows
    else
        upButton->setEnabled(false);
}

// The client is used on the worker thread only, in the order of the calls.
void MainWindow::onClient(std::function<void(FtpClient &client)> change)
{
    worker_->Run([this, change = std::move(change)] { change(ftp); });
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
    onClient([mode](FtpClient &client) { client.TransferMode = mode; });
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
    onClient([encryption](FtpClient &client) { ApplyEncryption(client, encryption); });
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
    onClient([this](FtpClient &client) {
        client.ContinueWithoutEncryption = [this](const QString &host, qint32 port) {
            return AskOnThreadOf(
                this,
                [=, this] {
                    return EncryptionPrompts::ContinueWithoutEncryption(this, *settingsFile, promptTexts, host, port);
                },
                ending_);
        };
        client.AcceptCertificate = [this](const ServerCertificate &certificate) {
            return AskOnThreadOf(
                this,
                [=, this] {
                    return EncryptionPrompts::AcceptCertificate(this, *settingsFile, promptTexts, certificate);
                },
                ending_);
        };
    });
}

// --- Languages -------------------------------------------------------------

void MainWindow::scanLanguageFiles()
{
    const QList<LanguageFileName> files = FindLanguageFiles([] { QCoreApplication::processEvents(); });
    // One size for the whole run: every text of every language found fits.
    // Measuring texts is the slow part of the start; a set of texts measured
    // already (the built-in language's own file) is not measured again.
    QList<QHash<QString, QString>> measured;
    double scale = 1.0;
    const auto measure = [&](const LanguageTexts &texts) {
        for (QHash<QString, QString> &shown : shownTextsOf(texts)) {
            if (measured.contains(shown))
                continue;
            scale = geometry_.RequiredScale(shown, scale);
            measured.append(std::move(shown));
        }
    };
    measure(BuiltInLanguageTexts());
    for (const LanguageFileName &file : files) {
        addLanguageMenuItem(file);
        measure(ReadLanguageTexts(file.name));
    }
    applyLayoutScale(std::min(scale, largestScaleOnScreen()));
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
    for (QAction *other : languageMenu->actions())
        other->setChecked(other == item);
}

void MainWindow::applyLanguage(const QString &name)
{
    applyLanguageTexts(ReadLanguageTexts(name));
    WriteLanguage(*settingsFile, name);
}

// The window's texts change at once, also while work runs.
void MainWindow::applyLanguageTexts(const LanguageTexts &texts)
{
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        if (row.logSlot)
            logMessages_[static_cast<int>(*row.logSlot)] = texts[i];
        else if (row.promptText)
            promptTexts[*row.promptText] = texts[i];
        else if (row.pageText)
            pageTexts_[static_cast<int>(*row.pageText)] = texts[i];
        else
            setCaption(QString::fromLatin1(row.objectName), row.Shown(texts[i]));
    }
    if (work_ == Work::None)
        activityLog.Messages = logMessages_;
    checkList.SetCannotOpenTip(pageTexts_[static_cast<int>(PageText::CannotOpenFolder)]);
    if (newestPage_ == resultsPage)
        showResultsCaption();
}

// The texts that controls show in a language: their captions, and page 5's
// caption once the work has ended.
QList<QHash<QString, QString>> MainWindow::shownTextsOf(const LanguageTexts &texts) const
{
    QHash<QString, QString> captions, afterTheWork;
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        if (row.objectName)
            captions.insert(QString::fromLatin1(row.objectName), row.Shown(texts[i]));
        else if (row.pageText == PageText::ResultsDone)
            afterTheWork.insert(kResultsCaption, texts[i]);
    }
    return {captions, afterTheWork};
}

void MainWindow::setCaption(const QString &objectName, const QString &text)
{
    QObject *target = findChild<QObject *>(objectName);
    if (auto *menu = qobject_cast<QMenu *>(target))
        target = menu->menuAction();
    if (auto *action = qobject_cast<QAction *>(target)) {
        if (menuBar()->actions().contains(action)) {
            action->setText(menuBarTitle(text));
            action->setToolTip(text);  // shown by eventFilter where the title is cut
        } else {
            action->setText(text);
        }
        return;
    }
    auto *control = qobject_cast<QWidget *>(target);
    if (!control)
        return;
    // A text too long for its control even at the largest size the screen
    // allows is shown cut, and whole as the control's tooltip.
    const QString shown = geometry_.FittingText(control, text, layoutScale_);
    control->setToolTip(shown == text ? QString() : text);
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(shown);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(shown);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(shown);
}
