#include "app/Unit1.h"

#include "platform/Convert.h"
#include "platform/ErrorDisplay.h"
#include "platform/KeyHookLineEdit.h"
#include "platform/ProfileFile.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"
#include "settings/LanguageTable.h"
#include "settings/SettingsFile.h"
#include "util/MyFunctions.h"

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
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    CreateControls();
    ConnectHandlers();
    ErrorDisplay::Guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::ConnectHandlers()
{
    // Every handler runs inside the guard that shows what it throws.
    auto guarded = [](auto handler) { return [handler] { ErrorDisplay::Guard(handler); }; };

    for (KeyHookLineEdit *field : {Edit1, Edit2, Edit3, Edit4}) {
        connect(field, &QLineEdit::textChanged, this, guarded([this] { EditChange(); }));
        connect(field, &KeyHookLineEdit::keyReleased, this,
                [this](int keyCode) { ErrorDisplay::Guard([&] { Edit1KeyUp(keyCode); }); });
    }
    Edit4->SetCharFilter([this](QChar typed) { return Edit4KeyPress(typed); });

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    // Page 3 follows only a listing that completed.
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (ErrorDisplay::Guard([this] { Button2Click(); }))
            ErrorDisplay::Guard([this] { Button2MouseUp(); });
    });
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
    connect(CheckBox4, &QCheckBox::toggled, this, guarded([this] { CheckBox4Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    // A click that reaches page 5 as soon as it appears is the second half of
    // a double click on page 4's Next, whose place Close takes: it does
    // nothing.
    auto unlessPage5IsNew = [this](auto handler) {
        return [this, handler] {
            if (!page5Shown_.isValid() || page5Shown_.elapsed() >= QApplication::doubleClickInterval())
                ErrorDisplay::Guard(handler);
        };
    };
    connect(Button6, &QPushButton::clicked, this, unlessPage5IsNew([this] { Button6Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, guarded([this] { CheckBox2Click(); }));
    connect(Button5, &QPushButton::clicked, this, unlessPage5IsNew([this] { Button5Click(); }));
    connect(Kilps1, &QAction::triggered, this, guarded([this] { Kilps1Click(); }));
    connect(Honlap1, &QAction::triggered, this, guarded([this] { Honlap1Click(); }));
    connect(TransferModeGroup, &QActionGroup::triggered, this,
            [this](QAction *item) { ErrorDisplay::Guard([&] { TransferModeClick(item); }); });
    connect(LanguageGroup, &QActionGroup::triggered, this, [this](QAction *item) {
        // The click has already toggled the item's mark; a failed change
        // leaves the mark where it was.
        const bool wasChecked = !item->isChecked();
        if (!ErrorDisplay::Guard([&] { ChangeLang(item); }))
            item->setChecked(wasChecked);
    });
}

void TForm1::ApplyLayoutScale(double scale)
{
    layoutScale_ = scale;
    geometry_.Apply(scale);
    centralWidget()->setFixedSize(DesignGeometry::Scaled(257, scale),
                                  DesignGeometry::Scaled(289, scale));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::HidePage(QFrame *panel)
{
    // The focus stays with the window; the next Tab goes to the page shown.
    if (QWidget *focus = QApplication::focusWidget(); focus && panel->isAncestorOf(focus))
        focus->clearFocus();
    panel->hide();
}

// --- Start-up and ending -------------------------------------------------

void TForm1::FormCreate()
{
    qApp->setProperty("helpFile", QDir::currentPath() + QStringLiteral("/help.chm"));
    QApplication::setApplicationDisplayName(windowTitle());
    SettingsFile = std::make_unique<ProfileFile>(SettingsFilePath());
    ShowTransferMode(ReadTransferMode(*SettingsFile));
    ScanLanguageFiles();
    ReadTextInLangFile(ReadLanguage(*SettingsFile));
}

void TForm1::showEvent(QShowEvent *event)
{
    if (!shown_) {
        shown_ = true;
        ErrorDisplay::Guard([this] { FormShow(); });
        if (const QScreen *screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(event);
}

void TForm1::FormShow()
{
    const ConnectionFields fields = RestoreConnectionFields(*SettingsFile);
    Edit1->setText(fields.Username);
    Edit3->setText(fields.Host);
    Edit4->setText(fields.Port);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    ErrorDisplay::Guard([this] { FormClose(); });
    event->accept();
}

void TForm1::FormClose() { IdFTP1.Disconnect(); }

// Ends the event loop at once; the window gets no close notification.
void TForm1::Button5Click() { QCoreApplication::exit(0); }

void TForm1::Kilps1Click() { QCoreApplication::exit(0); }

void TForm1::Honlap1Click() { QDesktopServices::openUrl(QUrl(QStringLiteral(PEMBROOK_WEBSITE))); }

// --- Page 1 --------------------------------------------------------------

void TForm1::EditChange()
{
    Button1->setEnabled(!Edit1->text().isEmpty() && !Edit2->text().isEmpty()
                        && !Edit3->text().isEmpty() && !Edit4->text().isEmpty());
}

void TForm1::Edit1KeyUp(int keyCode)
{
    if (keyCode == KeyHookLineEdit::EnterKeyCode && Button1->isEnabled())
        Button1Click();
}

bool TForm1::Edit4KeyPress(QChar typed) { return typed >= u'0' && typed <= u'9'; }

void TForm1::Button1Click()
{
    IdFTP1.Username = Edit1->text();
    IdFTP1.Password = Edit2->text();
    IdFTP1.Host = Edit3->text();
    IdFTP1.Port = StrToInt(Edit4->text());
    // An open connection to another server or account is ended, so that the
    // next listing and upload go where the user now sees.
    if (IdFTP1.ConnectedWithOtherValues())
        IdFTP1.Disconnect();
    HidePage(Panel1);
    Panel2->show();
    StoreConnectionFields(*SettingsFile, {Edit1->text(), Edit3->text(), Edit4->text()});
}

// --- Page 2 and page 3 ---------------------------------------------------

void TForm1::CheckBox2Click() { CheckBox5->setEnabled(CheckBox2->isChecked()); }

void TForm1::Button3Click()
{
    Panel1->show();
    HidePage(Panel2);
}

void TForm1::Button2Click()
{
    const ListingMode mode = RadioButton1->isChecked()   ? ListingMode::FilesAndDirs
                             : RadioButton2->isChecked() ? ListingMode::OnlyFiles
                                                         : ListingMode::OnlyDirs;
    ListedDirectory = FetchListing(IdFTP1, Log, mode, CheckList);
    if (!Timer1->isActive())  // turning it on again does not restart the period
        Timer1->start();
}

// Runs after a listing that completed: page 3 until the timer's tick.
void TForm1::Button2MouseUp()
{
    HidePage(Panel2);
    Panel3->show();
}

void TForm1::Timer1Timer()
{
    HidePage(Panel3);
    Panel4->show();
    Timer1->stop();
}

// --- Page 4 --------------------------------------------------------------

void TForm1::CheckBox4Click() { CheckList.SetAllChecked(CheckBox4->isChecked()); }

void TForm1::Button7Click()
{
    CheckList.Clear();
    CheckBox4->setChecked(false);
    HidePage(Panel4);
    Panel2->show();
}

void TForm1::Button4Click()
{
    PublishOptions options;
    options.userAgent = Edit5->text();
    options.userName = Edit1->text();
    options.keepDatedFile = CheckBox1->isChecked();
    options.upload = CheckBox2->isChecked();
    options.overwriteExisting = CheckBox5->isChecked();
    options.saveLog = CheckBox3->isChecked();
    PublishRobotsTxt(IdFTP1, Log, CheckList, options, ListedDirectory, robotstxt, Random);
    HidePage(Panel4);
    Panel5->show();
    page5Shown_.start();
}

// --- Page 5 --------------------------------------------------------------

void TForm1::Button6Click()
{
    CheckList.Clear();
    Log.Clear();
    robotstxt.Clear();
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox5->setChecked(true);
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(false);
    RadioButton1->setChecked(true);
    RadioButton2->setChecked(false);
    RadioButton3->setChecked(false);
    Edit5->clear();
    for (QFrame *panel : {Panel5, Panel4, Panel3, Panel2})
        HidePage(panel);
    Panel1->show();
}

// --- Transfer mode -------------------------------------------------------

QAction *TForm1::TransferModeItem(FtpTransferMode mode) const
{
    switch (mode) {
    case FtpTransferMode::Active: return Aktiv1;
    case FtpTransferMode::Passive: return Passziv1;
    case FtpTransferMode::Automatic: break;
    }
    return Automatikus1;
}

void TForm1::ShowTransferMode(FtpTransferMode mode)
{
    IdFTP1.TransferMode = mode;
    TransferModeItem(mode)->setChecked(true);
}

// The mode holds from the next transfer on, also when it cannot be stored.
void TForm1::TransferModeClick(QAction *item)
{
    const auto mode = static_cast<FtpTransferMode>(item->data().toInt());
    ShowTransferMode(mode);
    WriteTransferMode(*SettingsFile, mode);
}

// --- Languages -------------------------------------------------------------

void TForm1::ScanLanguageFiles()
{
    const QStringList names = FindLanguageNames([] { QCoreApplication::processEvents(); });
    // One size for the whole run: every text of every language found fits.
    // Measuring texts is the slow part of the start; a set of texts measured
    // already (the built-in language's own file) is not measured again.
    QList<QHash<QString, QString>> measured = {CaptionsOf(BuiltInLanguageTexts())};
    double scale = geometry_.RequiredScale(measured.constFirst());
    for (const QString &name : names) {
        AddMenuItem(name);
        QHash<QString, QString> captions = CaptionsOf(ReadLanguageTexts(name));
        if (measured.contains(captions))
            continue;
        scale = geometry_.RequiredScale(captions, scale);
        measured.append(std::move(captions));
    }
    ApplyLayoutScale(scale);
}

void TForm1::AddMenuItem(const QString &name)
{
    auto *item = new QAction(Nyelv1);
    // A "&" in the name is shown as it is, not taken as a shortcut mark.
    item->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setCheckable(true);
    item->setChecked(ReadLanguage(*SettingsFile) == name);
    LanguageGroup->addAction(item);
    const QList<QAction *> items = Nyelv1->actions();
    Nyelv1->insertAction(items.isEmpty() ? nullptr : items.constFirst(), item);
}

void TForm1::ChangeLang(QAction *item)
{
    ReadTextInLangFile(MyFunctions::ReplaceAll(item->text(), QStringLiteral("&"), QString()));
    for (QAction *other : Nyelv1->actions())
        other->setChecked(other == item);
}

void TForm1::ReadTextInLangFile(const QString &name)
{
    ApplyLanguageTexts(ReadLanguageTexts(name));
    WriteLanguage(*SettingsFile, name);
}

void TForm1::ApplyLanguageTexts(const LanguageTexts &texts)
{
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        if (row.logSlot)
            Log.Messages[static_cast<int>(*row.logSlot)] = texts[i];
        else
            SetCaption(QString::fromLatin1(row.objectName), row.Shown(texts[i]));
    }
}

QHash<QString, QString> TForm1::CaptionsOf(const LanguageTexts &texts) const
{
    QHash<QString, QString> captions;
    for (int i = 0; i < LanguageRowCount; ++i)
        if (const LanguageRow &row = LanguageTable[i]; row.objectName)
            captions.insert(QString::fromLatin1(row.objectName), row.Shown(texts[i]));
    return captions;
}

void TForm1::SetCaption(const QString &objectName, const QString &text)
{
    QObject *target = findChild<QObject *>(objectName);
    if (auto *menu = qobject_cast<QMenu *>(target))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(target))
        action->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(target))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(target))
        group->setTitle(text);
}
