#include "app/pages/WizardPage.h"

#include "app/pages/PageControls.h"
#include "app/widgets/KeyHookLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

WizardPage::WizardPage(QWidget *parent, const char *objectName, DesignGeometry &geometry)
    : QFrame(parent), geometry_(geometry)
{
    Named(this, objectName);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    geometry_.Place(this, 8, 8, 241, 273);
    hide();
}

KeyHookLineEdit *WizardPage::edit(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    return geometry_.Place(Named(new KeyHookLineEdit(parent), name), x, y, w, h);
}

QPushButton *WizardPage::button(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    QPushButton *pushButton = geometry_.Place(Captioned<QPushButton>(parent, name), x, y, w, h);
    pushButton->setAutoDefault(true);  // Enter clicks the button that has the focus
    return pushButton;
}

QLabel *WizardPage::label(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    return geometry_.Place(Captioned<QLabel>(parent, name), x, y, w, h);
}

QLabel *WizardPage::fixedLabel(QWidget *parent, const char *name, int x, int y, int w, int h, Qt::Alignment alignment)
{
    QLabel *fixed = Captioned<QLabel>(parent, name);
    fixed->setWordWrap(true);
    fixed->setAlignment(alignment | Qt::AlignTop);
    return geometry_.Place(fixed, x, y, w, h);
}

QCheckBox *WizardPage::checkBox(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    return geometry_.Place(Captioned<QCheckBox>(parent, name), x, y, w, h);
}

QRadioButton *WizardPage::radio(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    return geometry_.Place(Captioned<QRadioButton>(parent, name), x, y, w, h);
}
