/*
 * Builds page 1's five fields and its Next button at design coordinates, with the password masked
 * through a style proxy and the port held to digits. The window reads the fields in two shapes:
 * connectionFields, which omits the password, for settings.ini, and connectionValues for the
 * session, where the port becomes a number and the folder UTF-8 bytes. restoreConnectionFields
 * puts saved fields back, and updateNextEnabled is meant to be called after each edit to gate
 * Next.
 */
#include "app/pages/ConnectionPage.h"

#include "app/widgets/AsteriskPasswordStyle.h"
#include "app/widgets/KeyHookLineEdit.h"
#include "platform/Convert.h"

#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>

ConnectionPage::ConnectionPage(QWidget *parent, DesignGeometry &geometry) : WizardPage(parent, "Panel1", geometry)
{
    fixedLabel(this, "Label6", 8, 8, 182, 26);  // the page's caption
    label(this, "Label1", 8, 40, 225, 13);  // each field's name above it
    userNameEdit = edit(this, "Edit1", 8, 56, 145, 21);
    label(this, "Label2", 8, 80, 225, 13);
    passwordEdit = edit(this, "Edit2", 8, 96, 145, 21);
    passwordEdit->setEchoMode(QLineEdit::Password);
    // The proxy works over its own copy of the application's style (a proxy
    // owns its base style) and goes with the field: setStyle takes no
    // ownership.
    auto *passwordStyle = new AsteriskPasswordStyle(QStyleFactory::create(passwordEdit->style()->name()));
    passwordStyle->setParent(passwordEdit);
    passwordEdit->setStyle(passwordStyle);
    label(this, "Label3", 8, 120, 225, 13);
    hostEdit = edit(this, "Edit3", 8, 136, 145, 21);
    label(this, "Label4", 8, 160, 225, 13);
    portEdit = edit(this, "Edit4", 8, 176, 145, 21);
    // Typing stops at ten characters; text set with SetWholeText is not cut.
    portEdit->SetTypingLimit(10);
    // Each typed character passes only if isPortCharacter accepts it.
    portEdit->SetCharFilter([](QChar typed) { return isPortCharacter(typed); });
    label(this, "Label12", 8, 200, 225, 13);
    siteFolderEdit = edit(this, "Edit6", 8, 216, 145, 21);
    nextButton = button(this, "Button1", 152, 240, 81, 25);
    // Next stays disabled until updateNextEnabled finds the four required fields filled.
    nextButton->setEnabled(false);
}

ConnectionFields ConnectionPage::connectionFields() const
{
    return {userNameEdit->text(), hostEdit->text(), portEdit->text(), siteFolderEdit->text()};
}

ConnectionValues ConnectionPage::connectionValues() const
{
    // The port text is turned into a number by StrToInt.
    return {userNameEdit->text(), passwordEdit->text(), hostEdit->text(), StrToInt(portEdit->text()),
            siteFolderEdit->text().toUtf8()};
}

void ConnectionPage::restoreConnectionFields(const ConnectionFields &fields)
{
    userNameEdit->setText(fields.Username);
    hostEdit->setText(fields.Host);
    portEdit->SetWholeText(fields.Port);  // a stored port longer than typing allows stays whole
    siteFolderEdit->setText(fields.Folder);
}

void ConnectionPage::updateNextEnabled()
{
    // The site folder is not tested, so Next is enabled with it empty.
    nextButton->setEnabled(!userNameEdit->text().isEmpty() && !passwordEdit->text().isEmpty()
                           && !hostEdit->text().isEmpty() && !portEdit->text().isEmpty());
}

// Only the ASCII digits '0' to '9' pass; other Unicode digits are rejected.
bool ConnectionPage::isPortCharacter(QChar typed) { return typed >= u'0' && typed <= u'9'; }
