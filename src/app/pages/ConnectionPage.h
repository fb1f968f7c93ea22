#pragma once
// Page 1: the server, the account and the site folder.

#include "app/pages/WizardPage.h"
#include "session/ConnectionValues.h"
#include "settings/SettingsFile.h"

class ConnectionPage : public WizardPage {
public:
    ConnectionPage(QWidget *parent, DesignGeometry &geometry);

    // The fields as settings.ini keeps them (the password is never kept).
    ConnectionFields connectionFields() const;
    void restoreConnectionFields(const ConnectionFields &fields);
    // The fields as the session takes them.
    ConnectionValues connectionValues() const;

    // Next takes clicks once every field but the site folder is filled.
    void updateNextEnabled();

    KeyHookLineEdit *userNameEdit, *passwordEdit, *hostEdit, *portEdit, *siteFolderEdit;
    QPushButton *nextButton;

private:
    static bool isPortCharacter(QChar typed);
};
