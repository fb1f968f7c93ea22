#pragma once
// The main window: five wizard pages stacked at one place, the menu bar and
// the handlers of every control. Handlers read the widgets, call the
// listing, publishing, settings and language logic, and write back.

#include "app/DesignGeometry.h"
#include "app/LanguageTable.h"
#include "ftp/FtpClient.h"
#include "platform/WorkerThread.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/FolderSelection.h"
#include "robots/ListingFetch.h"
#include "robots/RandomNumbers.h"
#include "robots/ServerDirectory.h"
#include "settings/Language.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class KeyHookLineEdit;
class ProfileFile;
class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests and the benchmark reach the controls and the state through it.
    friend class MainWindowProbe;

    // Construction
    void createControls();
    void setTabOrder();
    void connectHandlers();
    void resetOptionsPage();
    void applyLayoutScale(double scale);
    double largestScaleOnScreen() const;
    QString menuBarTitle(const QString &text) const;

    // Pages. Every page change shows one page alone and notes when it
    // appeared: until a double-click interval has passed, no click or key
    // press reaches its buttons, so that the end of a double click, or a
    // click meant for the page before, does nothing.
    std::array<QFrame *, 5> pages() const;
    void showPage(QFrame *page);
    static void hidePage(QFrame *panel);
    qint64 inputIgnoredFor(const QWidget *control) const;  // in ms; 0 when it is taken
    static bool pressesAButton(const QEvent *event);

    // Handlers
    void startUp();
    void restoreConnectionFields();
    void endProgram();
    void updateConnectionNext();  // any page-1 field changed
    void nextOnEnter(int keyCode);
    static bool isPortCharacter(QChar typed);
    void acceptConnection();
    void storeConnectionFields();
    void startListing();
    void fetchListing(ListingMode mode);
    void listingEnded(const std::optional<QString> &error, ListingMode mode, const CheckListModel &listed,
                      const ServerDirectory &listedDirectory);
    bool offerSiteFolder(const QByteArray &folder);
    void cancelListing();
    void clearSelection();
    void backFromFetchingPage();
    void showProgress();
    void fetchingTimerTicked();
    void showSelectionPageWhenDue();
    void showSelectionPage();
    void backToConnection();
    void backToOptions();
    void selectAll();
    void showSelectAllState();
    void openFolder(int row);
    void goUp();
    void showFolderPath();
    void publishRobotsTxt();
    void showStage();
    void showResultsCaption();
    void startNewListing();
    void updateOverwriteEnabled();
    void quit();
    void openWebsite();
    void changeLanguage(QAction *item);
    void changeTransferMode(QAction *item);
    void changeEncryption(QAction *item);

    // The listing modes and the radio buttons that choose them.
    struct ListingModeChoice {
        ListingMode mode;
        QRadioButton *radio;
    };
    std::array<ListingModeChoice, 3> listingModeChoices() const;
    ListingMode chosenListingMode() const;
    QRadioButton *listingModeRadio(ListingMode mode) const;

    // Work on the network, done on the worker thread
    enum class Work { None, Listing, OpeningFolder, Publishing };
    using WorkEnded = std::function<void(const std::optional<QString> &error)>;
    void runWork(Work work, std::function<void()> piece, WorkEnded ended);
    void workEnded();
    void enableControlsThatStartWork(bool enabled);
    void onClient(std::function<void(FtpClient &client)> change);

    // Transfer mode and encryption
    void showTransferMode(FtpTransferMode mode);
    QAction *transferModeItem(FtpTransferMode mode) const;
    void showEncryption(FtpEncryption encryption);
    void askEncryptionQuestionsHere();

    // Languages
    void scanLanguageFiles();
    void addLanguageMenuItem(const LanguageFileName &file);
    void applyLanguage(const QString &name);
    void applyLanguageTexts(const LanguageTexts &texts);
    void setCaption(const QString &objectName, const QString &text);
    QList<QHash<QString, QString>> shownTextsOf(const LanguageTexts &texts) const;

    // Pages; labels and the group box are reached by object name only.
    QFrame *connectionPage, *optionsPage, *fetchingPage, *selectionPage, *resultsPage;
    // Page 1
    KeyHookLineEdit *userNameEdit, *passwordEdit, *hostEdit, *portEdit, *siteFolderEdit;
    QPushButton *connectionNextButton;
    // Page 2
    QCheckBox *saveRobotsTxtCheckBox, *uploadCheckBox, *overwriteCheckBox, *saveLogCheckBox;
    QRadioButton *filesAndDirsRadio, *onlyFilesRadio, *onlyDirsRadio;
    KeyHookLineEdit *userAgentEdit;
    QPushButton *optionsBackButton, *optionsNextButton;
    // Page 4
    QPushButton *upButton;
    QCheckBox *selectAllCheckBox;
    QListView *entryList;
    QPushButton *selectionBackButton, *selectionNextButton;
    // Page 5
    QListView *logView;
    QPushButton *newListingButton, *closeButton;
    // Menu
    QMenu *fileMenu, *languageMenu, *connectionMenu;
    QAction *exitAction, *websiteAction;
    QActionGroup *languageActions;
    QAction *automaticModeAction, *activeModeAction, *passiveModeAction;
    QActionGroup *transferModeActions;
    QAction *encryptionIfAvailableAction, *encryptionRequiredAction, *encryptionNoneAction;
    QActionGroup *encryptionActions;
    // Page 3
    QPushButton *cancelButton;
    // Page 3 shows until its tick, and while the listing goes on.
    QTimer *fetchingTimer;
    QTimer *progressTimer;  // the count of what has arrived, read anew

    // State shared by the handlers. While work runs on the worker thread,
    // it alone uses the client and the state the work is given (the log's
    // texts, the listing, the site folder, robots.txt, the random numbers);
    // the window touches them again when the work's end is reported. The
    // client is used only there: its sockets belong to that thread.
    FtpClient ftp;
    ActivityLog activityLog;  // the rows of logView
    CheckListModel checkList;  // the rows of entryList
    QByteArray robotsTxt;  // the robots.txt made for publishing
    ServerDirectory serverDirectory;  // the last listing, and the old robots.txt since
    SiteFolder siteFolder;  // where the site lies on the server
    FolderSelection folders;  // the folders opened on page 4, with their ticks
    RandomNumbers randomNumbers;
    std::unique_ptr<ProfileFile> settingsFile;
    PromptTexts promptTexts;  // of the encryption questions, in the language applied
    // The log's texts in the language applied; the work uses the log's own,
    // which take these when no work runs.
    LogMessages logMessages_;
    std::array<QString, PageTextCount> pageTexts_;

    DesignGeometry geometry_;
    double layoutScale_ = 1.0;
    bool shown_ = false;
    QFrame *newestPage_ = nullptr;  // the page the last page change showed
    QElapsedTimer newestPageShown_;  // since then

    Work work_ = Work::None;
    bool cancelRequested_ = false;  // Cancel on page 3
    bool endRequested_ = false;  // the window was closed while publishing
    bool listingDone_ = false;  // the listing for page 4 has arrived
    bool fetchingPageServed_ = false;  // page 3 has shown for its period
    std::atomic<bool> ending_ = false;  // questions from the work go unanswered
    // Last, so that it ends first: the work still queued runs while
    // everything it uses is there.
    std::unique_ptr<WorkerThread> worker_ = std::make_unique<WorkerThread>();
};
