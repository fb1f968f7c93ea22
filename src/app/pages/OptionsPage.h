#pragma once
// Page 2: what publishing does with robots.txt and the log, the listing
// mode, the crawlers the rules are for (typed, or a group chosen from the
// drop-down beside the field) and the site's sitemap.

#include "app/pages/WizardPage.h"
#include "robots/AgentNames.h"
#include "robots/AgentPresets.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"

#include <QStringList>
#include <array>
#include <optional>

class QComboBox;

class OptionsPage : public WizardPage {
public:
    OptionsPage(QWidget *parent, DesignGeometry &geometry);

    // The page as it first shows: the options a new listing starts from.
    void reset();
    // What publishing is asked to do; the user name is page 1's.
    PublishOptions publishOptions(const QString &userName) const;
    ListingMode listingMode() const;
    // The crawlers typed, or why one is refused.
    AgentNames agentNames() const;
    // The sitemap's address as robots.txt holds it: empty for none; nothing
    // when what is typed is no address.
    std::optional<QByteArray> sitemapUrl() const;
    QRadioButton *listingModeRadio(ListingMode mode) const;
    // The groups the drop-down offers, and their names in the language
    // shown (in AgentGroup's order).
    void setAgentPresets(const AgentPresets &presets);
    void setPresetTexts(const QStringList &texts);

    QCheckBox *saveRobotsTxtCheckBox, *uploadCheckBox, *overwriteCheckBox, *saveLogCheckBox;
    // Whether the listing reads the current robots.txt and page 4 starts from its rules.
    QCheckBox *keepCurrentRulesCheckBox;
    QRadioButton *filesAndDirsRadio, *onlyFilesRadio, *onlyDirsRadio;
    KeyHookLineEdit *userAgentEdit;
    QComboBox *presetComboBox;
    KeyHookLineEdit *sitemapEdit;
    QPushButton *backButton, *nextButton;

private:
    // The listing modes and the radio buttons that choose them.
    struct ListingModeChoice {
        ListingMode mode;
        QRadioButton *radio;
    };
    std::array<ListingModeChoice, 3> listingModeChoices() const;
    void updateOverwriteEnabled();
    void fillPreset(int index);

    AgentPresets presets_;
};
