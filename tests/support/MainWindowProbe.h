#pragma once
// What tests and the benchmark may reach of the main window: its controls by
// the role they play (read from its page classes), its session, and the few
// seams a test needs that no user action gives (the client's waits, the
// random numbers, the timer's tick, a language applied by name).

#include "app/MainWindow.h"
#include "app/pages/ConnectionPage.h"
#include "app/pages/FetchingPage.h"
#include "app/pages/OptionsPage.h"
#include "app/pages/ResultsPage.h"
#include "app/pages/ReviewPage.h"
#include "app/pages/SelectionPage.h"
#include "app/widgets/KeyHookLineEdit.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <exception>

class MainWindowProbe {
public:
    explicit MainWindowProbe(MainWindow &window) : window_(window) {}

    MainWindow &window() const { return window_; }
    // A control by its object name: the labels and the group box, which only
    // the language table sets.
    template <class Widget>
    Widget *named(const char *objectName) const
    {
        return window_.findChild<Widget *>(QString::fromLatin1(objectName));
    }

    // Pages
    QFrame *connectionPage() const { return window_.connectionPage; }
    QFrame *optionsPage() const { return window_.optionsPage; }
    QFrame *fetchingPage() const { return window_.fetchingPage; }
    QFrame *selectionPage() const { return window_.selectionPage; }
    QFrame *reviewPage() const { return window_.reviewPage; }
    QFrame *resultsPage() const { return window_.resultsPage; }
    // Page 1
    KeyHookLineEdit *userNameEdit() const { return window_.connectionPage->userNameEdit; }
    KeyHookLineEdit *passwordEdit() const { return window_.connectionPage->passwordEdit; }
    KeyHookLineEdit *hostEdit() const { return window_.connectionPage->hostEdit; }
    KeyHookLineEdit *portEdit() const { return window_.connectionPage->portEdit; }
    KeyHookLineEdit *siteFolderEdit() const { return window_.connectionPage->siteFolderEdit; }
    QPushButton *connectionNextButton() const { return window_.connectionPage->nextButton; }
    // Page 2
    QCheckBox *saveRobotsTxtCheckBox() const { return window_.optionsPage->saveRobotsTxtCheckBox; }
    QCheckBox *uploadCheckBox() const { return window_.optionsPage->uploadCheckBox; }
    QCheckBox *overwriteCheckBox() const { return window_.optionsPage->overwriteCheckBox; }
    QCheckBox *saveLogCheckBox() const { return window_.optionsPage->saveLogCheckBox; }
    QRadioButton *listingModeRadio(ListingMode mode) const { return window_.optionsPage->listingModeRadio(mode); }
    QCheckBox *keepCurrentRulesCheckBox() const { return window_.optionsPage->keepCurrentRulesCheckBox; }
    KeyHookLineEdit *userAgentEdit() const { return window_.optionsPage->userAgentEdit; }
    QComboBox *presetComboBox() const { return window_.optionsPage->presetComboBox; }
    KeyHookLineEdit *sitemapEdit() const { return window_.optionsPage->sitemapEdit; }
    QPushButton *optionsBackButton() const { return window_.optionsPage->backButton; }
    QPushButton *optionsNextButton() const { return window_.optionsPage->nextButton; }
    // Page 3
    QPushButton *cancelButton() const { return window_.fetchingPage->cancelButton; }
    // Page 4
    QPushButton *upButton() const { return window_.selectionPage->upButton; }
    QCheckBox *selectAllCheckBox() const { return window_.selectionPage->selectAllCheckBox; }
    QCheckBox *wholeSiteCheckBox() const { return window_.selectionPage->wholeSiteCheckBox; }
    QAction *allowAction() const { return window_.selectionPage->allowAction; }
    QListView *entryList() const { return window_.selectionPage->entryList; }
    QPushButton *selectionBackButton() const { return window_.selectionPage->backButton; }
    QPushButton *selectionNextButton() const { return window_.selectionPage->nextButton; }
    // The review page
    QPlainTextEdit *reviewFileView() const { return window_.reviewPage->fileView; }
    QListWidget *reviewNoticeList() const { return window_.reviewPage->noticeList; }
    QCheckBox *folderRulesCheckBox() const { return window_.reviewPage->folderRulesCheckBox; }
    QPushButton *reviewBackButton() const { return window_.reviewPage->backButton; }
    QPushButton *reviewNextButton() const { return window_.reviewPage->nextButton; }
    // Page 5
    QListView *logView() const { return window_.resultsPage->logView; }
    QPushButton *openFolderButton() const { return window_.resultsPage->openFolderButton; }
    QPushButton *newListingButton() const { return window_.resultsPage->newListingButton; }
    QPushButton *closeButton() const { return window_.resultsPage->closeButton; }
    // Menu and timer
    QMenu *fileMenu() const { return window_.fileMenu; }
    QMenu *languageMenu() const { return window_.languageMenu; }
    QMenu *connectionMenu() const { return window_.connectionMenu; }
    QAction *exitAction() const { return window_.exitAction; }
    QAction *websiteAction() const { return window_.websiteAction; }
    QAction *transferModeAction(FtpTransferMode mode) const { return window_.transferModeItem(mode); }
    QAction *encryptionAction(FtpEncryption encryption) const
    {
        for (QAction *item : window_.encryptionActions->actions())
            if (item->data().toInt() == static_cast<int>(encryption))
                return item;
        return nullptr;
    }
    const QTimer *fetchingTimer() const { return window_.fetchingTimer; }

    // The session's state
    // The client's values once the work given to it so far has been done:
    // the window hands it its values on the worker thread.
    struct ClientValues {
        QString Username, Password, Host;
        qint32 Port = 0;
        FtpTransferMode TransferMode = FtpTransferMode::Automatic;
        FtpEncryption Encryption = FtpEncryption::IfAvailable;
        bool connected = false, encrypted = false;
        bool Connected() const { return connected; }
        bool Encrypted() const { return encrypted; }
    };
    ClientValues client() const
    {
        ClientValues values;
        OnClient([&](FtpClient &client) {
            values = {client.Username,     client.Password,   client.Host,        client.Port,
                      client.TransferMode, client.Encryption, client.Connected(), client.Encrypted()};
        });
        return values;
    }
    SiteSession &session() const { return window_.session_; }
    ActivityLog &activityLog() const { return session().Log(); }
    CheckListModel &checkList() const { return window_.checkList; }
    const QByteArray &robotsTxt() const { return session().RobotsTxt(); }
    ServerDirectory &serverDirectory() const { return session().Directory(); }
    // The site folder once the work given so far has been done: page 1's
    // Next hands it over on the worker thread.
    SiteFolder siteFolder() const
    {
        SiteFolder site;
        bool done = false;
        session().OnWorker([&](FtpClient &, const SiteFolder &worked) { site = worked; }, &window_,
                           [&](const std::optional<QString> &) { done = true; });
        if (!WaitUntil([&] { return done; }, 120000))
            qFatal("The worker thread did not finish");
        return site;
    }

    // Whether work runs on the worker thread.
    bool Working() const { return session().Working(); }
    // Whether the program is ending (Close, File Exit, or the window closed).
    bool Ending() const { return session().Ending(); }
    // How long, in ms, a click or key press on `control` is still ignored:
    // its page appeared less than a double-click interval ago.
    qint64 InputIgnoredFor(const QWidget *control) const { return window_.inputIgnoredFor(control); }
    // Until `control` takes clicks and keys, as a user who has seen its page.
    void WaitUntilItTakesInput(const QWidget *control) const
    {
        // A coarse timer may end the wait a little early.
        while (const qint64 left = InputIgnoredFor(control))
            WaitUntil([&] { return InputIgnoredFor(control) == 0; }, int(left) + 1);
    }
    // Until the work under way has ended and its end has been shown; false
    // when it goes on for longer than `milliseconds`.
    bool WaitForWork(int milliseconds = 30000) const
    {
        return WaitUntil([this] { return !Working(); }, milliseconds);
    }

    // Seams. The client is used on the worker thread, where these run too;
    // each waits for its end (the window's events go on meanwhile, so that
    // the questions the client asks can be answered) and throws what it threw.
    void OnClient(const std::function<void(FtpClient &client)> &use) const
    {
        std::exception_ptr thrown;
        bool done = false;
        session().OnClient(
            [&](FtpClient &client) {
                try {
                    use(client);
                } catch (...) {
                    thrown = std::current_exception();
                }
            },
            &window_, [&](const std::optional<QString> &) { done = true; });
        if (!WaitUntil([&] { return done; }, 120000))
            qFatal("The worker thread did not finish");
        if (thrown)
            std::rethrow_exception(thrown);
    }
    // Until the work given to the client so far has been done.
    void WaitForClientWork() const
    {
        OnClient([](FtpClient &) {});
    }
    void SetClientLimits(const FtpClient::Limits &limits) const
    {
        OnClient([&](FtpClient &client) { client.SetLimits(limits); });
    }
    // The client's mode alone, without the menu's mark or settings.ini.
    void SetClientTransferMode(FtpTransferMode mode) const
    {
        OnClient([&](FtpClient &client) { client.TransferMode = mode; });
    }
    void SetClientEncryption(FtpEncryption encryption) const
    {
        OnClient([&](FtpClient &client) { client.Encryption = encryption; });
    }
    void DisconnectClient() const
    {
        OnClient([](FtpClient &client) { client.Disconnect(); });
    }
    // Logs the client in as page 1's Next and page 2's Next would, without
    // the pages.
    void ConnectClient(const QString &host, quint16 port, const QString &user, const QString &password) const
    {
        OnClient([&](FtpClient &client) {
            client.Host = host;
            client.Port = port;
            client.Username = user;
            client.Password = password;
            client.Connect();
        });
    }
    void GiveRandomNumbers(std::initializer_list<int> draws) const { session().Random().Give(draws); }
    // What the timer's tick does, at once.
    void TickFetchingTimer() const { window_.fetchingTimerTicked(); }
    // The review page of page 4's ticks, as page 4's Next shows it.
    void ShowReview() const { window_.showReview(); }
    // Page 4's marks worked out at once, as its timer's tick does.
    void ShowMarks() const { window_.showMarks(); }
    // Page 3 shown for longer than its design period, so that a test can
    // act while it shows, on a machine however busy.
    void SetFetchingPeriod(int milliseconds) const { window_.fetchingTimer->setInterval(milliseconds); }
    void ApplyLanguage(const QString &name) const { window_.applyLanguage(name); }
    // Page 3's count as a listing starts.
    void ShowProgress() const { window_.showProgress(); }
    void ShowListedFolder() const { window_.showListedFolder(); }
    // Page 5's summary of what publishing did, without publishing.
    void ShowSummary(const PublishedNames &published) const
    {
        window_.published_ = published;
        window_.showSummary();
    }
    // Page 5's caption as the end of the work sets it.
    void ShowResultsCaption() const { window_.showResultsCaption(); }

private:
    // Runs the window's events until `condition` holds, looked at each time
    // the event loop has run out of events (no polling, which would take
    // time from the work the benchmark times); false when it does not within
    // `milliseconds`.
    template <class Condition>
    static bool WaitUntil(Condition condition, int milliseconds)
    {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (condition())
                loop.quit();
        });
        giveUp.start(milliseconds);
        loop.exec();
        return condition();
    }

    MainWindow &window_;
};
