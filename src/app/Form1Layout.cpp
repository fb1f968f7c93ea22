// The controls of the main window in their design state: positions and sizes
// in design units, design texts, tab order.

#include "app/AppIcon.h"
#include "app/Unit1.h"
#include "platform/AsteriskPasswordStyle.h"
#include "platform/KeyHookLineEdit.h"
#include "platform/WidestRowDelegate.h"
#include "settings/LanguageTable.h"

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

void TForm1::CreateControls()
{
    setWindowTitle(QStringLiteral("Pembrook"));
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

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
    Panel3 = page("Panel3");
    Panel1 = page("Panel1");
    Panel2 = page("Panel2");
    Panel4 = page("Panel4");
    Panel5 = page("Panel5");
    Panel1->show();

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
    auto checkBox = [&](QWidget *parent, const char *name, int x, int y, int w, int h, bool ticked) {
        QCheckBox *box = geometry_.Place(Captioned<QCheckBox>(parent, name), x, y, w, h);
        box->setChecked(ticked);
        return box;
    };
    auto radio = [&](QWidget *parent, const char *name, int x, int y, int w, int h) {
        return geometry_.Place(Captioned<QRadioButton>(parent, name), x, y, w, h);
    };

    // Page 1: connection data
    Label6 = geometry_.Place(FixedLabel(Panel1, "Label6"), 8, 8, 182, 26);
    Label1 = label(Panel1, "Label1", 8, 48, 225, 13);
    Edit1 = edit(Panel1, "Edit1", 8, 64, 145, 21);
    Label2 = label(Panel1, "Label2", 8, 96, 225, 13);
    Edit2 = edit(Panel1, "Edit2", 8, 112, 145, 21);
    Edit2->setEchoMode(QLineEdit::Password);
    // The proxy works over its own copy of the application's style (a proxy
    // owns its base style) and goes with the field: setStyle takes no
    // ownership.
    auto *passwordStyle = new AsteriskPasswordStyle(QStyleFactory::create(Edit2->style()->name()));
    passwordStyle->setParent(Edit2);
    Edit2->setStyle(passwordStyle);
    Label3 = label(Panel1, "Label3", 8, 144, 225, 13);
    Edit3 = edit(Panel1, "Edit3", 8, 160, 145, 21);
    Label4 = label(Panel1, "Label4", 8, 192, 225, 13);
    Edit4 = edit(Panel1, "Edit4", 8, 208, 145, 21);
    Edit4->SetTypingLimit(10);
    Button1 = button(Panel1, "Button1", 152, 240, 81, 25);
    Button1->setEnabled(false);

    // Page 2: options
    Label11 = geometry_.Place(FixedLabel(Panel2, "Label11"), 8, 8, 225, 13);
    CheckBox1 = checkBox(Panel2, "CheckBox1", 8, 32, 153, 17, true);
    CheckBox2 = checkBox(Panel2, "CheckBox2", 8, 48, 107, 17, false);
    CheckBox5 = checkBox(Panel2, "CheckBox5", 120, 48, 108, 17, true);
    CheckBox5->setEnabled(false);
    CheckBox3 = checkBox(Panel2, "CheckBox3", 8, 64, 90, 17, false);
    GroupBox1 = geometry_.Place(Captioned<QGroupBox>(Panel2, "GroupBox1"), 8, 96, 185, 73);
    GroupBox1->setFocusPolicy(Qt::NoFocus);
    RadioButton1 = radio(GroupBox1, "RadioButton1", 8, 16, 160, 17);
    RadioButton2 = radio(GroupBox1, "RadioButton2", 8, 32, 123, 17);
    RadioButton3 = radio(GroupBox1, "RadioButton3", 8, 48, 151, 17);
    // The selected radio button is the group's tab stop, however it was
    // selected.
    for (QRadioButton *radioButton : {RadioButton1, RadioButton2, RadioButton3})
        connect(radioButton, &QRadioButton::toggled, this, [this, radioButton](bool selected) {
            if (!selected)
                return;
            for (QRadioButton *other : {RadioButton1, RadioButton2, RadioButton3}) {
                const int policy = other->focusPolicy();
                other->setFocusPolicy(Qt::FocusPolicy(other == radioButton ? policy | Qt::TabFocus
                                                                           : policy & ~Qt::TabFocus));
            }
        });
    RadioButton1->setChecked(true);
    Label9 = label(Panel2, "Label9", 8, 192, 56, 13);
    Edit5 = edit(Panel2, "Edit5", 64, 189, 121, 21);
    Label10 = label(Panel2, "Label10", 8, 212, 225, 13);
    Button3 = button(Panel2, "Button3", 64, 240, 81, 25);
    Button2 = button(Panel2, "Button2", 152, 240, 81, 25);

    // Page 3: fetching the list
    Label7 = geometry_.Place(FixedLabel(Panel3, "Label7", Qt::AlignHCenter), 9, 9, 223, 255);
    Label7->setAlignment(Qt::AlignCenter);

    // Page 4: selection
    Label8 = geometry_.Place(FixedLabel(Panel4, "Label8"), 8, 8, 225, 26);
    CheckBox4 = checkBox(Panel4, "CheckBox4", 134, 38, 99, 17, false);
    CheckListBox1 = geometry_.Place(Named(new QListView(Panel4), "CheckListBox1"), 8, 56, 225, 177);
    CheckListBox1->setModel(&CheckList);
    ShowWholeRows(CheckListBox1);
    Button7 = button(Panel4, "Button7", 64, 240, 81, 25);
    Button4 = button(Panel4, "Button4", 152, 240, 81, 25);

    // Page 5: results
    Label5 = geometry_.Place(FixedLabel(Panel5, "Label5"), 8, 8, 225, 26);
    naplo = geometry_.Place(Named(new QListView(Panel5), "naplo"), 8, 40, 225, 193);
    naplo->setModel(&Log.Model());
    ShowWholeRows(naplo);
    Button6 = button(Panel5, "Button6", 64, 240, 81, 25);
    Button5 = button(Panel5, "Button5", 152, 240, 81, 25);

    // Menu bar
    QMenuBar *bar = Named(menuBar(), "MainMenu1");
    bar->installEventFilter(this);
    Fjl1 = Named(bar->addMenu(BuiltInText("Fjl1")), "Fjl1");
    Kilps1 = Named(Fjl1->addAction(BuiltInText("Kilps1")), "Kilps1");
    Nyelv1 = Named(bar->addMenu(BuiltInText("Nyelv1")), "Nyelv1");
    LanguageGroup = new QActionGroup(this);
    // The marks are set by the language handlers themselves: at start-up two
    // items of one name may both carry it.
    LanguageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    Kapcsolat1 = Named(bar->addMenu(BuiltInText("Kapcsolat1")), "Kapcsolat1");
    TransferModeGroup = new QActionGroup(this);  // exclusive: one mode at a time
    const struct {
        QAction **action;
        const char *name;
        FtpTransferMode mode;
    } modes[] = {{&Automatikus1, "Automatikus1", FtpTransferMode::Automatic},
                 {&Aktiv1, "Aktiv1", FtpTransferMode::Active},
                 {&Passziv1, "Passziv1", FtpTransferMode::Passive}};
    for (const auto &[action, name, mode] : modes) {
        *action = Named(Kapcsolat1->addAction(BuiltInText(name)), name);
        (*action)->setCheckable(true);
        (*action)->setData(static_cast<int>(mode));
        TransferModeGroup->addAction(*action);
    }
    Honlap1 = Named(bar->addAction(BuiltInText("Honlap1")), "Honlap1");

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);

    SetTabOrder();
}

void TForm1::SetTabOrder()
{
    const QList<QWidget *> order = {
        Button1, Edit1, Edit2, Edit3, Edit4,                                      // page 1
        Button2, CheckBox1, CheckBox2, RadioButton1, RadioButton2, RadioButton3,  // page 2
        Button3, CheckBox3, Edit5, CheckBox5,
        CheckListBox1, Button4, CheckBox4, Button7,                               // page 4
        Button5, naplo, Button6,                                                  // page 5
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
