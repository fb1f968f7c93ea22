// The controls of the main window in their design state: positions and sizes
// in design units, design texts, tab order.

#include "app/AppIcon.h"
#include "app/LanguageTable.h"
#include "app/MainWindow.h"
#include "app/widgets/AsteriskPasswordStyle.h"
#include "app/widgets/KeyHookLineEdit.h"
#include "app/widgets/WidestRowDelegate.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>

namespace {
template <class W>
W *Named(W *widget, const char *objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

template <class W>
W *Captioned(QWidget *parent, const char *objectName)
{
    W *widget = Named(new W(BuiltInText(objectName), parent), objectName);
    if constexpr (std::is_same_v<W, QLabel>)
        widget->setTextFormat(Qt::PlainText);  // a language text is never markup
    return widget;
}

// A list of rows of one height, each shown whole: a horizontal scroll bar
// appears whenever a row is wider than the view.
void ShowWholeRows(QListView *list)
{
    list->setUniformItemSizes(true);
    list->setItemDelegate(new WidestRowDelegate(list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideNone);
}

QLabel *FixedLabel(QWidget *parent, const char *objectName, Qt::Alignment alignment = {})
{
    QLabel *label = Captioned<QLabel>(parent, objectName);
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}
}  // namespace

void MainWindow::createControls()
{
    setWindowTitle(QStringLiteral("Pembrook"));
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    auto *client = Named(new QWidget(this), "ClientArea");
    setCentralWidget(client);

    auto page = [&](const char *name) {
        auto *panel = Named(new QFrame(client), name);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        panel->setFocusPolicy(Qt::NoFocus);
        geometry_.Place(panel, 8, 8, 241, 273);
        panel->hide();
        return panel;
    };
    // Created in stacking order: each later page lies above the earlier ones.
    fetchingPage = page("Panel3");
    connectionPage = page("Panel1");
    optionsPage = page("Panel2");
    selectionPage = page("Panel4");
    resultsPage = page("Panel5");
    connectionPage->show();

    auto edit = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        return geometry_.Place(Named(new KeyHookLineEdit(parent), name), x, y, w, h);
    };
    auto button = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        QPushButton *pushButton = geometry_.Place(Captioned<QPushButton>(parent, name), x, y, w, h);
        pushButton->setAutoDefault(true);  // Enter clicks the button that has the focus
        return pushButton;
    };
    // These labels size themselves to their text; each is given the room up
    // to the next control or the panel's edge, so any language fits.
    auto label = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        return geometry_.Place(Captioned<QLabel>(parent, name), x, y, w, h);
    };
    auto checkBox = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        return geometry_.Place(Captioned<QCheckBox>(parent, name), x, y, w, h);
    };
    auto radio = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        return geometry_.Place(Captioned<QRadioButton>(parent, name), x, y, w, h);
    };

    // Page 1: connection data
    geometry_.Place(FixedLabel(connectionPage, "Label6"), 8, 8, 182, 26);  // the page's caption
    label(connectionPage, "Label1", 8, 40, 225, 13);  // each field's name above it
    userNameEdit = edit(connectionPage, "Edit1", 8, 56, 145, 21);
    label(connectionPage, "Label2", 8, 80, 225, 13);
    passwordEdit = edit(connectionPage, "Edit2", 8, 96, 145, 21);
    passwordEdit->setEchoMode(QLineEdit::Password);
    // The proxy works over its own copy of the application's style (a proxy
    // owns its base style) and goes with the field: setStyle takes no
    // ownership.
    auto *passwordStyle = new AsteriskPasswordStyle(QStyleFactory::create(passwordEdit->style()->name()));
    passwordStyle->setParent(passwordEdit);
    passwordEdit->setStyle(passwordStyle);
    label(connectionPage, "Label3", 8, 120, 225, 13);
    hostEdit = edit(connectionPage, "Edit3", 8, 136, 145, 21);
    label(connectionPage, "Label4", 8, 160, 225, 13);
    portEdit = edit(connectionPage, "Edit4", 8, 176, 145, 21);
    portEdit->SetTypingLimit(10);
    label(connectionPage, "Label12", 8, 200, 225, 13);
    siteFolderEdit = edit(connectionPage, "Edit6", 8, 216, 145, 21);
    connectionNextButton = button(connectionPage, "Button1", 152, 240, 81, 25);
    connectionNextButton->setEnabled(false);

    // Page 2: options
    geometry_.Place(FixedLabel(optionsPage, "Label11"), 8, 8, 225, 13);  // the page's caption
    saveRobotsTxtCheckBox = checkBox(optionsPage, "CheckBox1", 8, 32, 153, 17);
    uploadCheckBox = checkBox(optionsPage, "CheckBox2", 8, 48, 107, 17);
    overwriteCheckBox = checkBox(optionsPage, "CheckBox5", 120, 48, 108, 17);
    saveLogCheckBox = checkBox(optionsPage, "CheckBox3", 8, 64, 90, 17);
    auto *listingModeGroup = geometry_.Place(Captioned<QGroupBox>(optionsPage, "GroupBox1"), 8, 96, 185, 73);
    listingModeGroup->setFocusPolicy(Qt::NoFocus);
    filesAndDirsRadio = radio(listingModeGroup, "RadioButton1", 8, 16, 160, 17);
    onlyFilesRadio = radio(listingModeGroup, "RadioButton2", 8, 32, 123, 17);
    onlyDirsRadio = radio(listingModeGroup, "RadioButton3", 8, 48, 151, 17);
    // The selected radio button is the group's tab stop, however it was
    // selected.
    for (const ListingModeChoice &choice : listingModeChoices())
        connect(choice.radio, &QRadioButton::toggled, this, [this, radioButton = choice.radio](bool selected) {
            if (!selected)
                return;
            for (const ListingModeChoice &other : listingModeChoices()) {
                const int policy = other.radio->focusPolicy();
                other.radio->setFocusPolicy(
                    Qt::FocusPolicy(other.radio == radioButton ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
            }
        });
    label(optionsPage, "Label9", 8, 192, 56, 13);  // "User-agent:" before the field
    userAgentEdit = edit(optionsPage, "Edit5", 64, 189, 121, 21);
    label(optionsPage, "Label10", 8, 212, 225, 13);  // what an empty field means
    optionsBackButton = button(optionsPage, "Button3", 64, 240, 81, 25);
    optionsNextButton = button(optionsPage, "Button2", 152, 240, 81, 25);

    // Page 3: fetching the list, with what has arrived and a way to stop
    geometry_.Place(FixedLabel(fetchingPage, "Label7", Qt::AlignHCenter), 9, 9, 223, 185)
        ->setAlignment(Qt::AlignCenter);
    // Set by the window from the log's progress text.
    geometry_.Place(Named(new QLabel(fetchingPage), "Label14"), 9, 200, 223, 13)->setAlignment(Qt::AlignCenter);
    cancelButton = button(fetchingPage, "Button9", 152, 240, 81, 25);

    // Page 4: selection
    geometry_.Place(FixedLabel(selectionPage, "Label8"), 8, 8, 225, 26);  // the page's caption
    upButton = button(selectionPage, "Button8", 8, 36, 65, 21);
    upButton->setEnabled(false);
    selectAllCheckBox = checkBox(selectionPage, "CheckBox4", 134, 38, 99, 17);
    // The path of the folder shown, set by the window, never by a language.
    geometry_.Place(Named(new QLabel(QStringLiteral("/"), selectionPage), "Label13"), 8, 60, 225, 13)
        ->setTextFormat(Qt::PlainText);
    // In the path's place while work runs from page 4: the step under way.
    QLabel *stage = geometry_.Place(Named(new QLabel(selectionPage), "Label15"), 8, 60, 225, 13);
    stage->setTextFormat(Qt::PlainText);
    stage->hide();
    entryList = geometry_.Place(Named(new QListView(selectionPage), "CheckListBox1"), 8, 76, 225, 157);
    entryList->setModel(&checkList);
    ShowWholeRows(entryList);
    selectionBackButton = button(selectionPage, "Button7", 64, 240, 81, 25);
    selectionNextButton = button(selectionPage, "Button4", 152, 240, 81, 25);

    // Page 5: results
    geometry_.Place(FixedLabel(resultsPage, "Label5"), 8, 8, 225, 26);  // the page's caption
    logView = geometry_.Place(Named(new QListView(resultsPage), "naplo"), 8, 40, 225, 193);
    logView->setModel(&activityLog.Model());
    ShowWholeRows(logView);
    newListingButton = button(resultsPage, "Button6", 64, 240, 81, 25);
    closeButton = button(resultsPage, "Button5", 152, 240, 81, 25);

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

    resetOptionsPage();
    setTabOrder();
}

void MainWindow::setTabOrder()
{
    const QList<QWidget *> order = {
        connectionNextButton,
        userNameEdit,
        passwordEdit,
        hostEdit,
        portEdit,
        siteFolderEdit,  // page 1
        optionsNextButton,
        saveRobotsTxtCheckBox,
        uploadCheckBox,
        filesAndDirsRadio,
        onlyFilesRadio,
        onlyDirsRadio,  // page 2
        optionsBackButton,
        saveLogCheckBox,
        userAgentEdit,
        overwriteCheckBox,
        cancelButton,  // page 3
        entryList,
        selectionNextButton,
        upButton,
        selectAllCheckBox,
        selectionBackButton,  // page 4
        closeButton,
        logView,
        newListingButton,  // page 5
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
