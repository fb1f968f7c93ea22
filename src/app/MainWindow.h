#pragma once
// The main window: five wizard pages stacked at one place, the menu bar and
// the handlers of every control. Handlers read the widgets, call the
// listing, publishing, settings and language logic, and write back.

#include "app/DesignGeometry.h"
#include "platform/FtpClient.h"
#include "platform/LineBuffer.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/RandomNumbers.h"
#include "robots/ServerDirectory.h"
#include "app/LanguageTable.h"
#include "settings/Language.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>

class KeyHookLineEdit;
class ProfileFile;
class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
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

    // Pages
    QFrame *connectionPage, *optionsPage, *fetchingPage, *selectionPage, *resultsPage;
    // Page 1
    QLabel *connectionCaption, *userNameLabel, *passwordLabel, *hostLabel, *portLabel;
    KeyHookLineEdit *userNameEdit, *passwordEdit, *hostEdit, *portEdit;
    QPushButton *connectionNextButton;
    // Page 2
    QLabel *optionsCaption, *userAgentLabel, *userAgentHint;
    QCheckBox *saveRobotsTxtCheckBox, *uploadCheckBox, *overwriteCheckBox, *saveLogCheckBox;
    QGroupBox *listingModeGroup;
    QRadioButton *filesAndDirsRadio, *onlyFilesRadio, *onlyDirsRadio;
    KeyHookLineEdit *userAgentEdit;
    QPushButton *optionsBackButton, *optionsNextButton;
    // Page 3
    QLabel *fetchingCaption;
    // Page 4
    QLabel *selectionCaption;
    QCheckBox *selectAllCheckBox;
    QListView *entryList;
    QPushButton *selectionBackButton, *selectionNextButton;
    // Page 5
    QLabel *resultsCaption;
    QListView *logView;
    QPushButton *newListingButton, *closeButton;
    // Menu
    QMenu *fileMenu, *languageMenu, *connectionMenu;
    QAction *exitAction, *websiteAction;
    QActionGroup *languageActions;
    QAction *automaticModeAction, *activeModeAction, *passiveModeAction;  // the transfer modes, in connectionMenu
    QActionGroup *transferModeActions;
    // the encryption choices, after the transfer modes
    QAction *encryptionIfAvailableAction, *encryptionRequiredAction, *encryptionNoneAction;
    QActionGroup *encryptionActions;
    // Components
    QTimer *fetchingTimer;
    FtpClient ftp;

    // State shared by the handlers
    ActivityLog activityLog;              // the rows of logView
    CheckListModel checkList;     // the rows of entryList
    LineBuffer robotsTxtLines;         // the lines of robots.txt being built
    ServerDirectory serverDirectory;  // the last listing, and the old robots.txt since
    RandomNumbers randomNumbers;
    std::unique_ptr<ProfileFile> SettingsFile;
    PromptTexts promptTexts;  // of the encryption questions, in the language applied

    double layoutScale() const { return layoutScale_; }

    // Handlers
    void startUp();
    void restoreConnectionFields();
    void disconnectOnClose();
    void updateConnectionNext();  // any page-1 field changed
    void nextOnEnter(int keyCode);
    bool isPortCharacter(QChar typed);
    void acceptConnection();
    void fetchListing();
    void showFetchingPage();
    void showSelectionPage();
    void backToConnection();
    void backToOptions();
    void selectAll();
    void publishRobotsTxt();
    void startNewListing();
    void updateOverwriteEnabled();
    void quit();
    void openWebsite();
    void changeLanguage(QAction *item);
    void changeTransferMode(QAction *item);
    void changeEncryption(QAction *item);

    // Languages
    void ScanLanguageFiles();
    void AddMenuItem(const LanguageFileName &file);
    void ReadTextInLangFile(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void setTabOrder();
    void connectHandlers();
    void applyLayoutScale(double scale);
    double largestScaleOnScreen() const;
    QString menuBarTitle(const QString &text) const;
    void applyLanguageTexts(const LanguageTexts &texts);
    void setCaption(const QString &objectName, const QString &text);
    QHash<QString, QString> captionsOf(const LanguageTexts &texts) const;
    static void hidePage(QFrame *panel);
    void showTransferMode(FtpTransferMode mode);
    QAction *transferModeItem(FtpTransferMode mode) const;
    void showEncryption(FtpEncryption encryption);
    void askEncryptionQuestionsHere();

    DesignGeometry geometry_;
    double layoutScale_ = 1.0;
    bool shown_ = false;
    QElapsedTimer resultsPageShown_;  // since page 4's Next showed page 5
};
