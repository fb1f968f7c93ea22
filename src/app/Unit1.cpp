#include "app/Unit1.h"

#include "platform/Convert.h"
#include "platform/ErrorDisplay.h"
#include "platform/KeyHookLineEdit.h"
#include "platform/ProfileFile.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"
#include "settings/LanguageTable.h"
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

namespace {
const QSize kClientDesignSize(257, 289);
}

void TForm1::ApplyLayoutScale(double scale)
{
    layoutScale_ = scale;
    geometry_.Apply(scale);
    centralWidget()->setFixedSize(DesignGeometry::Scaled(kClientDesignSize.width(), scale),
                                  DesignGeometry::Scaled(kClientDesignSize.height(), scale));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QString TForm1::MenuBarTitle(const QString &text) const
{
    // The three titles share one row of the bar; a longer one is cut to its
    // share, so that none goes behind the bar's extension button.
    const QMenuBar *bar = menuBar();
    const QStyle *style = bar->style();
    QStyleOptionMenuItem option;
    option.initFrom(bar);
    const int itemFrame = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, QSize(0, 0), bar).width()
                          + style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    const int barFrame = 2 * (style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar)
                              + style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar));
    const int share = (centralWidget()->width() - barFrame) / int(bar->actions().size()) - itemFrame;
    return bar->fontMetrics().elidedText(text, Qt::ElideRight, std::max(share, 0), Qt::TextShowMnemonic);
}

double TForm1::LargestScaleOnScreen() const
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
    const QSize room = screen->availableGeometry().marginsRemoved(frame).size()
                       - QSize(0, menuBar()->sizeHint().height());
    return DesignGeometry::LargestScaleWithin(kClientDesignSize, room);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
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
            // Centred, and never with its top or left edge off the screen.
            const QRect available = screen->availableGeometry();
            QRect frame = frameGeometry();
            frame.moveCenter(available.center());
            move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
        }
    }
    QMainWindow::showEvent(event);
}

void TForm1::FormShow()
{
    const ConnectionFields fields = RestoreConnectionFields(*SettingsFile);
    Edit1->setText(fields.Username);
    Edit3->setText(fields.Host);
    Edit4->SetWholeText(fields.Port);  // a stored port longer than typing allows stays whole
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
    const QList<LanguageFileName> files = FindLanguageFiles([] { QCoreApplication::processEvents(); });
    // One size for the whole run: every text of every language found fits.
    // Measuring texts is the slow part of the start; a set of texts measured
    // already (the built-in language's own file) is not measured again.
    QList<QHash<QString, QString>> measured = {CaptionsOf(BuiltInLanguageTexts())};
    double scale = geometry_.RequiredScale(measured.constFirst());
    for (const LanguageFileName &file : files) {
        AddMenuItem(file);
        QHash<QString, QString> captions = CaptionsOf(ReadLanguageTexts(file.name));
        if (measured.contains(captions))
            continue;
        scale = geometry_.RequiredScale(captions, scale);
        measured.append(std::move(captions));
    }
    ApplyLayoutScale(std::min(scale, LargestScaleOnScreen()));
}

void TForm1::AddMenuItem(const LanguageFileName &file)
{
    auto *item = new QAction(Nyelv1);
    // A "&" in the caption is shown as it is, not taken as a shortcut mark.
    item->setText(QString(file.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setData(file.name);  // what choosing the item applies
    item->setCheckable(true);
    item->setChecked(ReadLanguage(*SettingsFile) == file.name);
    LanguageGroup->addAction(item);
    const QList<QAction *> items = Nyelv1->actions();
    Nyelv1->insertAction(items.isEmpty() ? nullptr : items.constFirst(), item);
}

void TForm1::ChangeLang(QAction *item)
{
    ReadTextInLangFile(item->data().toString());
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
        target = menu->menuAction();
    if (auto *action = qobject_cast<QAction *>(target)) {
        if (menuBar()->actions().contains(action)) {
            action->setText(MenuBarTitle(text));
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
