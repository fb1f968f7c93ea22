#pragma once
// Every text a language file sets, in the order in which it is read: the
// section and key, the built-in Hungarian text (which is also the control's
// design text) and what it sets, a control of the main window by object name,
// a log message, a text of the encryption questions or another text the window
// shows.

#include "app/PromptTexts.h"
#include "robots/LogSlots.h"

#include <QString>
#include <array>
#include <optional>

// The texts the window shows besides its controls' captions: the tooltip of a
// folder of page 4 that cannot be opened, page 5's caption once the work
// has ended, the groups of crawlers offered on page 2 (in AgentGroup's
// order), page 4's menu item that lets an entry through and the tooltip of
// such an entry, page 3's folder and count of entries, page 5's summary lines
// and the error when its folder cannot be opened, the review page's lines
// (the rules added, removed and kept, the local file, the backup on the
// server, a rule kept in a shared group), and the error of the Website menu
// when the README cannot be opened.
enum class PageText {
    CannotOpenFolder,
    ResultsDone,
    PresetAllCrawlers,
    PresetAiTraining,
    PresetAiAssistants,
    PresetSearchEngines,
    AllowEntry,
    EntryAllowed,
    ListedFolder,
    EntriesListed,
    SummarySaved,
    SummaryUploaded,
    SummaryBackup,
    SummaryRules,
    FolderNotOpened,
    ReviewCounts,
    ReviewLocalFile,
    ReviewBackup,
    ReviewSharedKept,
    ReadmeNotOpened
};  // the last one last
inline constexpr int PageTextCount = static_cast<int>(PageText::ReadmeNotOpened) + 1;

struct LanguageRow {
    const char *section;
    const char *key;
    const char *builtInText;  // UTF-8
    const char *objectName;  // the control; nullptr for a log message or a question's text
    std::optional<LogSlot> logSlot;
    bool inParentheses = false;  // shown as "(" + text + ")"
    std::optional<PromptText> promptText = std::nullopt;
    std::optional<PageText> pageText = std::nullopt;

    // The text as the control shows it.
    QString Shown(const QString &text) const
    {
        return inParentheses ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    }
};

namespace LanguageRows {
constexpr LanguageRow Control(const char *section, const char *key, const char *text, const char *objectName,
                              bool inParentheses = false)
{
    return LanguageRow{section, key, text, objectName, std::nullopt, inParentheses};
}
constexpr LanguageRow Page(const char *section, const char *key, const char *text, PageText pageText)
{
    return LanguageRow{section, key, text, nullptr, std::nullopt, false, std::nullopt, pageText};
}
}  // namespace LanguageRows

inline constexpr auto LanguageTable = [] {
    using LanguageRows::Control;
    using LanguageRows::Page;
    return std::to_array<LanguageRow>(
        {Control("Menu", "File", "&Fájl", "Fjl1"),
         Control("Menu", "Exit", "&Kilépés", "Kilps1"),
         Control("Menu", "Langs", "&Nyelv", "Nyelv1"),
         Control("Menu", "Connection", "&Kapcsolat", "Kapcsolat1"),
         Control("Menu", "TransferAutomatic", "A&utomatikus mód", "Automatikus1"),
         Control("Menu", "TransferActive", "&Aktív mód", "Aktiv1"),
         Control("Menu", "TransferPassive", "&Passzív mód", "Passziv1"),
         Control("Menu", "EncryptionIfAvailable", "&Titkosítás, ha a szerver kínálja", "TitkositasHaVan1"),
         Control("Menu", "EncryptionRequired", "&Csak titkosítva", "TitkositasKell1"),
         Control("Menu", "EncryptionNone", "Titkosítás &nélkül", "TitkositasNelkul1"),
         Control("Menu", "Website", "&Honlap", "Honlap1"),
         Page("Menu", "ReadmeNotOpened",
              "A program leírása (%1) nem nyitható meg: a fájl hiányzik, vagy nincs program, amely megnyitná.",
              PageText::ReadmeNotOpened),
         Control("Step1", "Caption", "1. lépés: Kérem a FTP Csatlakozáshoz szükséges adatokat.", "Label6"),
         Control("Step1", "Username", "Név:", "Label1"),
         Control("Step1", "Password", "Jelszó:", "Label2"),
         Control("Step1", "Host", "Hoszt / Szerver:", "Label3"),
         Control("Step1", "Port", "Port:", "Label4"),
         Control("Step1", "Folder", "A honlap mappája (üres: a belépési mappa):", "Label12"),
         Control("GlobalStrings", "Next", "Tovább >>", "Button1"),
         Control("Step2", "Caption", "2. lépés: Adja meg a lekérési beállításokat.", "Label11"),
         Control("Step2", "FileListToRobotsTxt", "Fájllista robots.txt fájlba írása", "CheckBox1"),
         Control("Step2", "UploadRobotsTxt", "robots.txt feltöltése", "CheckBox2"),
         Control("Step2", "IfExistsThenOverwrite", "Ha létezik felülírja?", "CheckBox5"),
         Control("Step2", "SaveLog", "Napló mentése", "CheckBox3"),
         Control("Step2", "KeepCurrentRules", "A mostani robots.txt szabályai maradnak", "CheckBox6"),
         Control("Step2", "ListSettingsGroup", "Listázás", "GroupBox1"),
         Control("Step2", "FilesAndDirs", "Fájlok és könyvtárak listázása", "RadioButton1"),
         Control("Step2", "OnlyFiles", "Csak a fájlok listázása", "RadioButton2"),
         Control("Step2", "OnlyDirs", "Csak a könyvtárak listázása", "RadioButton3"),
         Control("Step2", "UserAgentBox", "User-agent: ", "Label9"),
         Control("Step2", "UserAgentBoxComment", "ha üres akkor User-agent: *", "Label10", true),
         Page("Step2", "PresetAllCrawlers", "Minden crawler", PageText::PresetAllCrawlers),
         Page("Step2", "PresetAiTraining", "MI-tanító crawlerek", PageText::PresetAiTraining),
         Page("Step2", "PresetAiAssistants", "MI-kereső és -asszisztens crawlerek", PageText::PresetAiAssistants),
         Page("Step2", "PresetSearchEngines", "A nagy keresőmotorok", PageText::PresetSearchEngines),
         Control("Step2", "Sitemap", "Sitemap:", "Label23"),
         Control("GlobalStrings", "Back", "<< Vissza", "Button3"),
         Control("GlobalStrings", "Next", "Tovább >>", "Button2"),
         Control("Step3", "Caption", "Lista lekérése...", "Label7"),
         Page("Step3", "Folder", "Mappa: %1", PageText::ListedFolder),
         Page("Step3", "EntriesListed", "%1 bejegyzés a listában", PageText::EntriesListed),
         Control("Step4", "Caption", "4. lépés: Jelölje ki a listázandó fájlokat/könyvtárakat!", "Label8"),
         Control("Step4", "CheckAll", "Összes kijelölése", "CheckBox4"),
         Control("Step4", "Up", "Fel", "Button8"),
         Control("Step4", "WholeSite", "A teljes webhely", "CheckBox7"),
         Page("Step4", "AllowEntry", "Engedélyezés (Allow)", PageText::AllowEntry),
         Page("Step4", "EntryAllowed", "Engedélyezve: Allow szabály engedi be a crawlereket.", PageText::EntryAllowed),
         Page("Step4", "CannotOpenFolder", "A mappa neve perjelet tartalmaz, ezért nem nyitható meg.",
              PageText::CannotOpenFolder),
         Control("Step4", "EmptyFolder", "üres mappa", "Label22", true),
         Control("GlobalStrings", "Back", "<< Vissza", "Button7"),
         Control("GlobalStrings", "Next", "Tovább >>", "Button4"),
         Control("Review", "Caption", "Az új robots.txt, mielőtt a helyére kerül:", "Label16"),
         Page("Review", "Counts", "Szabályok: %1 új, %2 törölve, %3 megmarad.", PageText::ReviewCounts),
         Page("Review", "LocalFile", "Helyi fájl: %1", PageText::ReviewLocalFile),
         Page("Review", "Backup", "A régi robots.txt új neve a szerveren: %1", PageText::ReviewBackup),
         Page("Review", "SharedKept", "Közös csoportban marad: %1", PageText::ReviewSharedKept),
         Control("Review", "FolderRules", "Egy szabály minden teljesen kijelölt mappára", "CheckBox8"),
         Control("GlobalStrings", "Back", "<< Vissza", "Button10"),
         Control("GlobalStrings", "Next", "Tovább >>", "Button11"),
         Control("Step5", "Caption", "5. lépés: A beállításoknak megfelelő folyamatok végrehajtása...", "Label5"),
         Page("Step5", "Done", "5. lépés: Kész.", PageText::ResultsDone),
         Control("Step5", "NewList", "Új listázás", "Button6"),
         Page("Step5", "Saved", "A robots.txt mentve: %1", PageText::SummarySaved),
         Page("Step5", "Uploaded", "A robots.txt feltöltve a szerverre, és ellenőrizve.", PageText::SummaryUploaded),
         Page("Step5", "Backup", "A régi robots.txt a szerveren megmaradt ezen a néven: %1", PageText::SummaryBackup),
         Page("Step5", "Rules", "Szabályok a robots.txt-ben: %1", PageText::SummaryRules),
         Control("Step5", "OpenFolder", "Mappa megnyitása", "Button12"),
         Page("Step5", "FolderNotOpened", "A mappa (%1) nem nyitható meg: nincs program, amely megnyitná.",
              PageText::FolderNotOpened),
         Control("GlobalStrings", "Close", "Bezárás", "Button5"),
         Control("GlobalStrings", "Cancel", "Mégse", "Button9"),
#define PEMBROOK_LOG_ROW(slot, text) LanguageRow{"LogStrings", #slot, text, nullptr, LogSlot::slot},
         PEMBROOK_LOG_SLOTS(PEMBROOK_LOG_ROW)
#undef PEMBROOK_LOG_ROW
#define PEMBROOK_PROMPT_ROW(text, builtIn)                                                                             \
    LanguageRow{"Encryption", #text, builtIn, nullptr, std::nullopt, false, PromptText::text},
             PEMBROOK_PROMPT_TEXTS(PEMBROOK_PROMPT_ROW)
#undef PEMBROOK_PROMPT_ROW
        });
}();
inline constexpr int LanguageRowCount = static_cast<int>(LanguageTable.size());

// The design text of a control: its built-in text as the control shows it.
QString BuiltInText(const char *objectName);

// The text of every row, as the language file of `name` gives it, or the
// row's built-in text where it gives none (every text, for a name that names
// no language).
using LanguageTexts = std::array<QString, LanguageRowCount>;
LanguageTexts ReadLanguageTexts(const QString &name);
LanguageTexts BuiltInLanguageTexts();
