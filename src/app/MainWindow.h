#pragma once
// The main window: six wizard pages stacked at one place (the review page
// between page 4 and page 5), the menu bar and the handlers of every control. Handlers read the pages, ask the session
// for the work on the server, and show its results; settings and languages
// are read and applied here.

#include "app/WindowLanguage.h"
#include "app/pages/ReviewPage.h"
#include "robots/CheckListModel.h"
#include "session/SiteSession.h"
#include "settings/Language.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class ConnectionPage;
class FetchingPage;
class OptionsPage;
class ProfileFile;
class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QTimer;
class ResultsPage;
class ReviewPage;
class SelectionPage;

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

    // Pages. Every page change shows one page alone and notes when it
    // appeared: until a double-click interval has passed, no click or key
    // press reaches its buttons, so that the end of a double click, or a
    // click meant for the page before, does nothing.
    std::array<QFrame *, 6> pages() const;
    void showPage(QFrame *page);
    static void hidePage(QFrame *panel);
    qint64 inputIgnoredFor(const QWidget *control) const;  // in ms; 0 when it is taken
    static bool pressesAButton(const QEvent *event);

    // Handlers
    void startUp();
    void restoreConnectionFields();
    void endProgram();
    void nextOnEnter(int keyCode);
    void acceptConnection();
    void storeConnectionFields();
    bool optionsAccepted();
    static void refuseField(QWidget *field, const QString &why);
    void startListing();
    void listingEnded(const SessionResult<CheckListRows> &result);
    bool offerSiteFolder(const QByteArray &folder);
    void cancelListing();
    void clearSelection();
    void backFromFetchingPage();
    void showProgress();
    void showListedFolder();
    void fetchingTimerTicked();
    void showSelectionPageWhenDue();
    void showSelectionPage();
    void backToConnection();
    void backToOptions();
    void selectAll();
    void showSelectAllState();
    void toggleAllowed(bool allowed);
    void showAllowState();
    void chooseWholeSite();
    void openFolder(int row);
    void goUp();
    void showFolderPath();
    void showFolder(const ShownFolder &folder);
    void showReview();
    void reviewAgain();
    RobotsTxtChoices chosenRules() const;
    ReviewPage::Texts reviewTexts() const;
    void backToSelection();
    void publishRobotsTxt();
    void scheduleMarks();
    void showMarks();
    void showStage();
    void showResultsCaption();
    void showSummary();
    void openResultsFolder();
    void startNewListing();
    void quit();
    void openWebsite();
    void changeLanguage(QAction *item);
    void changeTransferMode(QAction *item);
    void changeEncryption(QAction *item);

    // Work on the network, which the session runs on its worker thread.
    // While it runs, the controls that would start more work are disabled;
    // its result is shown when it ends.
    template <class T>
    SiteSession::Done<T> whenWorkEnds(std::function<void(const SessionResult<T> &result)> show);
    void workStarted(bool fromSelectionPage);
    void enableControlsThatStartWork(bool enabled, bool fromSelectionPage = false);

    // Transfer mode and encryption
    void showTransferMode(FtpTransferMode mode);
    QAction *transferModeItem(FtpTransferMode mode) const;
    void showEncryption(FtpEncryption encryption);
    void askEncryptionQuestionsHere();

    // Languages
    void scanLanguageFiles();
    void addLanguageMenuItem(const LanguageFileName &file);
    void markStoredLanguage();
    void applyLanguage(const QString &name);
    void applyLanguageTexts(const LanguageTexts &texts);

    // Pages; their labels and group box are reached by object name only.
    ConnectionPage *connectionPage;
    OptionsPage *optionsPage;
    FetchingPage *fetchingPage;
    SelectionPage *selectionPage;
    ReviewPage *reviewPage;
    ResultsPage *resultsPage;
    // Menu
    QMenu *fileMenu, *languageMenu, *connectionMenu;
    QAction *exitAction, *websiteAction;
    QActionGroup *languageActions;
    QAction *automaticModeAction, *activeModeAction, *passiveModeAction;
    QActionGroup *transferModeActions;
    QAction *encryptionIfAvailableAction, *encryptionRequiredAction, *encryptionNoneAction;
    QActionGroup *encryptionActions;
    // Page 3 shows until its tick, and while the listing goes on.
    QTimer *fetchingTimer;
    QTimer *progressTimer;  // the count of what has arrived, read anew
    // Page 4's marks are worked out once the ticks have rested for a moment:
    // a run of clicks costs one pass over every folder's rules.
    QTimer *marksTimer;

    // The visit to the site: the client, its worker thread and everything
    // the work uses. The window holds only the list shown on page 4, which
    // it fills from the session's results.
    SiteSession session_;
    CheckListModel checkList;  // the rows of entryList
    // robots.txt as the review page shows it; what its Next publishes.
    std::optional<ReviewedRobotsTxt> review_;
    std::unique_ptr<ProfileFile> settingsFile;
    // The texts of the language applied and the layout's scale.
    WindowLanguage language_{*this};
    bool shown_ = false;
    bool wholeSiteHeld_ = false;  // the current file disallows the whole site for the crawlers chosen
    QFrame *newestPage_ = nullptr;  // the page the last page change showed
    QElapsedTimer newestPageShown_;  // since then

    bool endRequested_ = false;  // the window was closed while publishing
    std::optional<PublishedNames> published_;  // what page 5's summary tells
    // Page 3 shows until both hold: the listing for page 4 has arrived, and
    // page 3 has shown for its period.
    bool listingDone_ = false;
    bool fetchingPageServed_ = false;
};
