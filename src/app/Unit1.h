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

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Pages
    QFrame *Panel1, *Panel2, *Panel3, *Panel4, *Panel5;
    // Page 1
    QLabel *Label6, *Label1, *Label2, *Label3, *Label4;
    KeyHookLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QPushButton *Button1;
    // Page 2
    QLabel *Label11, *Label9, *Label10;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox5, *CheckBox3;
    QGroupBox *GroupBox1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    KeyHookLineEdit *Edit5;
    QPushButton *Button3, *Button2;
    // Page 3
    QLabel *Label7;
    // Page 4
    QLabel *Label8;
    QCheckBox *CheckBox4;
    QListView *CheckListBox1;
    QPushButton *Button7, *Button4;
    // Page 5
    QLabel *Label5;
    QListView *naplo;
    QPushButton *Button6, *Button5;
    // Menu
    QMenu *Fjl1, *Nyelv1, *Kapcsolat1;
    QAction *Kilps1, *Honlap1;
    QActionGroup *LanguageGroup;
    QAction *Automatikus1, *Aktiv1, *Passziv1;  // the transfer modes, in Kapcsolat1
    QActionGroup *TransferModeGroup;
    // Components
    QTimer *Timer1;
    FtpClient IdFTP1;

    // State shared by the handlers
    ActivityLog Log;              // the rows of naplo
    CheckListModel CheckList;     // the rows of CheckListBox1
    LineBuffer robotstxt;         // the lines of robots.txt being built
    ServerDirectory ListedDirectory;  // the last listing, and the old robots.txt since
    RandomNumbers Random;
    std::unique_ptr<ProfileFile> SettingsFile;

    double LayoutScale() const { return layoutScale_; }

    // Handlers
    void FormCreate();
    void FormShow();
    void FormClose();
    void EditChange();  // Edit1Change … Edit4Change
    void Edit1KeyUp(int keyCode);
    bool Edit4KeyPress(QChar typed);
    void Button1Click();
    void Button2Click();
    void Button2MouseUp();
    void Timer1Timer();
    void Button3Click();
    void Button7Click();
    void CheckBox4Click();
    void Button4Click();
    void Button6Click();
    void CheckBox2Click();
    void Button5Click();
    void Kilps1Click();
    void Honlap1Click();
    void ChangeLang(QAction *item);
    void TransferModeClick(QAction *item);

    // Languages
    void ScanLanguageFiles();
    void AddMenuItem(const LanguageFileName &file);
    void ReadTextInLangFile(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void ConnectHandlers();
    void ApplyLayoutScale(double scale);
    double LargestScaleOnScreen() const;
    QString MenuBarTitle(const QString &text) const;
    void ApplyLanguageTexts(const LanguageTexts &texts);
    void SetCaption(const QString &objectName, const QString &text);
    QHash<QString, QString> CaptionsOf(const LanguageTexts &texts) const;
    static void HidePage(QFrame *panel);
    void ShowTransferMode(FtpTransferMode mode);
    QAction *TransferModeItem(FtpTransferMode mode) const;

    DesignGeometry geometry_;
    double layoutScale_ = 1.0;
    bool shown_ = false;
    QElapsedTimer page5Shown_;  // since page 4's Next showed page 5
};
