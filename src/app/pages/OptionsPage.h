#pragma once
// Page 2: what publishing does with robots.txt and the log, the listing
// mode and the user agent.

#include "app/pages/WizardPage.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"

#include <array>

class OptionsPage : public WizardPage {
public:
    OptionsPage(QWidget *parent, DesignGeometry &geometry);

    // The page as it first shows: the options a new listing starts from.
    void reset();
    // What publishing is asked to do; the user name is page 1's.
    PublishOptions publishOptions(const QString &userName) const;
    ListingMode listingMode() const;
    QRadioButton *listingModeRadio(ListingMode mode) const;

    QCheckBox *saveRobotsTxtCheckBox, *uploadCheckBox, *overwriteCheckBox, *saveLogCheckBox;
    // Whether the listing reads the current robots.txt and page 4 starts from its rules.
    QCheckBox *keepCurrentRulesCheckBox;
    QRadioButton *filesAndDirsRadio, *onlyFilesRadio, *onlyDirsRadio;
    KeyHookLineEdit *userAgentEdit;
    QPushButton *backButton, *nextButton;

private:
    // The listing modes and the radio buttons that choose them.
    struct ListingModeChoice {
        ListingMode mode;
        QRadioButton *radio;
    };
    std::array<ListingModeChoice, 3> listingModeChoices() const;
    void updateOverwriteEnabled();
};
