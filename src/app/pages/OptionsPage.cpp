/*
 * Builds page 2: checkboxes for what to do with the result, a group of three radio buttons for the
 * listing mode, sitemap and user-agent fields with a preset drop-down, and Back and Next. reset
 * restores the defaults, and the window reads the choices back through publishOptions,
 * listingMode, agentNames and sitemapUrl. listingModeChoices is the one table pairing each mode
 * with its radio button, and the mode lookups and the tab-stop handler all go through it. Presets
 * come in through setAgentPresets and their names through setPresetTexts; choosing one fills the
 * user-agent field.
 */
#include "app/pages/OptionsPage.h"

#include "app/pages/PageControls.h"
#include "app/widgets/KeyHookLineEdit.h"
#include "robots/SitemapUrl.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

OptionsPage::OptionsPage(QWidget *parent, DesignGeometry &geometry) : WizardPage(parent, "Panel2", geometry)
{
    fixedLabel(this, "Label11", 8, 8, 225, 13);  // the page's caption
    saveRobotsTxtCheckBox = checkBox(this, "CheckBox1", 8, 32, 153, 17);
    uploadCheckBox = checkBox(this, "CheckBox2", 8, 48, 107, 17);
    // Overwrite is enabled only while upload is checked, through the toggled connection at the
    // constructor's end.
    overwriteCheckBox = checkBox(this, "CheckBox5", 120, 48, 108, 17);
    saveLogCheckBox = checkBox(this, "CheckBox3", 8, 64, 90, 17);
    keepCurrentRulesCheckBox = checkBox(this, "CheckBox6", 8, 80, 225, 17);
    auto *listingModeGroup = geometry_.Place(Captioned<QGroupBox>(this, "GroupBox1"), 8, 96, 185, 68);
    // The box itself takes no focus, so Tab goes to a radio button inside it.
    listingModeGroup->setFocusPolicy(Qt::NoFocus);
    filesAndDirsRadio = radio(listingModeGroup, "RadioButton1", 8, 16, 160, 17);
    onlyFilesRadio = radio(listingModeGroup, "RadioButton2", 8, 32, 123, 17);
    onlyDirsRadio = radio(listingModeGroup, "RadioButton3", 8, 48, 151, 17);
    // The selected radio button is the group's tab stop, however it was
    // selected.
    for (const ListingModeChoice &choice : listingModeChoices())
        connect(choice.radio, &QRadioButton::toggled, this, [this, radioButton = choice.radio](bool selected) {
            // toggled also fires for the button being deselected; only the newly selected one sets
            // the policies.
            if (!selected)
                return;
            for (const ListingModeChoice &other : listingModeChoices()) {
                const int policy = other.radio->focusPolicy();
                // Only the TabFocus bit is added or removed, so other bits are kept: StrongFocus
                // on an unselected button becomes ClickFocus, and it can still be clicked.
                other.radio->setFocusPolicy(
                    Qt::FocusPolicy(other.radio == radioButton ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
            }
        });
    // The sitemap's row is taken from the group box's bottom margin.
    label(this, "Label23", 8, 169, 56, 13);  // "Sitemap:" before its field
    sitemapEdit = edit(this, "Edit7", 64, 166, 169, 21);
    label(this, "Label9", 8, 192, 56, 13);  // "User-agent:" before the field
    userAgentEdit = edit(this, "Edit5", 64, 189, 121, 21);
    // A drop-down as narrow as its arrow: its list opens as wide as its texts.
    presetComboBox = geometry_.Place(Named(new QComboBox(this), "ComboBox1"), 189, 189, 44, 21);
    // The box's width does not follow its item texts, so it keeps its placed width.
    presetComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (int group = 0; group < AgentGroupCount; ++group)
        presetComboBox->addItem(QString(), group);
    // activated fires only on a user's choice, not on reset's setCurrentIndex.
    connect(presetComboBox, &QComboBox::activated, this, [this](int index) { fillPreset(index); });
    label(this, "Label10", 8, 212, 225, 13);  // what an empty field means
    backButton = button(this, "Button3", 64, 240, 81, 25);
    nextButton = button(this, "Button2", 152, 240, 81, 25);
    connect(uploadCheckBox, &QCheckBox::toggled, this, [this] { updateOverwriteEnabled(); });
}

void OptionsPage::reset()
{
    saveRobotsTxtCheckBox->setChecked(true);
    uploadCheckBox->setChecked(false);
    overwriteCheckBox->setChecked(true);
    saveLogCheckBox->setChecked(false);
    keepCurrentRulesCheckBox->setChecked(true);
    // If upload was already unchecked, setChecked emits no toggled, so overwrite's state is set
    // here directly.
    updateOverwriteEnabled();
    filesAndDirsRadio->setChecked(true);
    userAgentEdit->clear();
    // Index -1 shows no preset chosen.
    presetComboBox->setCurrentIndex(-1);
    sitemapEdit->clear();
}

AgentNames OptionsPage::agentNames() const { return ParseAgentNames(userAgentEdit->text()); }

std::optional<QByteArray> OptionsPage::sitemapUrl() const
{
    // Blanks around the address are no part of it.
    const QString typed = sitemapEdit->text().trimmed();
    // An empty field gives an engaged but empty QByteArray, which means no sitemap; a std::nullopt
    // can come only from SitemapUrl.
    return typed.isEmpty() ? std::optional(QByteArray()) : SitemapUrl(typed);
}

void OptionsPage::setAgentPresets(const AgentPresets &presets) { presets_ = presets; }

void OptionsPage::setPresetTexts(const QStringList &texts)
{
    // Missing texts leave the later items unchanged, and texts beyond the group count are ignored.
    for (int group = 0; group < AgentGroupCount && group < texts.size(); ++group)
        presetComboBox->setItemText(group, texts[group]);
    // The narrow box cuts its text, so the chosen group is also shown as its tooltip.
    presetComboBox->setToolTip(presetComboBox->currentText());
    // The list opens at least as wide as its widest text plus a scroll bar, so no name is cut.
    presetComboBox->view()->setMinimumWidth(presetComboBox->view()->sizeHintForColumn(0)
                                            + presetComboBox->view()->verticalScrollBar()->sizeHint().width());
}

// A group chosen fills the field with its names, which may then be edited.
void OptionsPage::fillPreset(int index)
{
    if (index < 0)
        return;
    // The group is read from the item's data, not its row.
    userAgentEdit->setText(presets_.FieldText(AgentGroup(presetComboBox->itemData(index).toInt())));
    presetComboBox->setToolTip(presetComboBox->currentText());
}

PublishOptions OptionsPage::publishOptions(const QString &userName) const
{
    PublishOptions options;
    options.userName = userName;
    options.keepDatedFile = saveRobotsTxtCheckBox->isChecked();
    options.upload = uploadCheckBox->isChecked();
    options.overwriteExisting = overwriteCheckBox->isChecked();
    options.saveLog = saveLogCheckBox->isChecked();
    return options;
}

// Overwriting is a choice only for an upload.
void OptionsPage::updateOverwriteEnabled() { overwriteCheckBox->setEnabled(uploadCheckBox->isChecked()); }

std::array<OptionsPage::ListingModeChoice, 3> OptionsPage::listingModeChoices() const
{
    return {{{ListingMode::FilesAndDirs, filesAndDirsRadio},
             {ListingMode::OnlyFiles, onlyFilesRadio},
             {ListingMode::OnlyDirs, onlyDirsRadio}}};
}

ListingMode OptionsPage::listingMode() const
{
    for (const ListingModeChoice &choice : listingModeChoices())
        if (choice.radio->isChecked())
            return choice.mode;
    return ListingMode::OnlyDirs;  // the group always has one chosen
}

QRadioButton *OptionsPage::listingModeRadio(ListingMode mode) const
{
    for (const ListingModeChoice &choice : listingModeChoices())
        if (choice.mode == mode)
            return choice.radio;
    // A mode not in the table falls back to the first button.
    return filesAndDirsRadio;
}
