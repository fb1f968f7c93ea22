#include "settings/LanguageTable.h"

#include <cstring>

namespace {
constexpr LanguageRow Control(const char *section, const char *key, const char *text,
                              const char *objectName, bool inParentheses = false)
{
    return LanguageRow{section, key, text, objectName, std::nullopt, inParentheses};
}
}  // namespace

#define LOG_ROW(slot)                                                                          \
    LanguageRow{"LogStrings", #slot, nullptr, nullptr, LogSlot::slot, false}

const std::array<LanguageRow, LanguageRowCount> LanguageTable = {{
    Control("Menu", "File", "Fájl", "Fjl1"),
    Control("Menu", "Exit", "Kilépés", "Kilps1"),
    Control("Menu", "Langs", "Nyelv", "Nyelv1"),
    Control("Menu", "Connection", "Kapcsolat", "Kapcsolat1"),
    Control("Menu", "TransferAutomatic", "Automatikus mód", "Automatikus1"),
    Control("Menu", "TransferActive", "Aktív mód", "Aktiv1"),
    Control("Menu", "TransferPassive", "Passzív mód", "Passziv1"),
    Control("Menu", "Website", "Honlap", "Honlap1"),
    Control("Step1", "Caption", "1. lépés: Kérem a FTP Csatlakozáshoz szükséges adatokat.", "Label6"),
    Control("Step1", "Username", "Név:", "Label1"),
    Control("Step1", "Password", "Jelszó:", "Label2"),
    Control("Step1", "Host", "Hoszt / Szerver:", "Label3"),
    Control("Step1", "Port", "Port:", "Label4"),
    Control("GlobalStrings", "Next", "Tovább >>", "Button1"),
    Control("Step2", "Caption", "2. lépés: Adja meg a lekérési beállításokat.", "Label11"),
    Control("Step2", "FileListToRobotsTxt", "Fájllista robots.txt fájlba írása", "CheckBox1"),
    Control("Step2", "UploadRobotsTxt", "robots.txt feltöltése", "CheckBox2"),
    Control("Step2", "IfExistsThenOverwrite", "Ha létezik felülírja?", "CheckBox5"),
    Control("Step2", "SaveLog", "Napló mentése", "CheckBox3"),
    Control("Step2", "ListSettingsGroup", "Listázás", "GroupBox1"),
    Control("Step2", "FilesAndDirs", "Fájlok és könyvtárak listázása", "RadioButton1"),
    Control("Step2", "OnlyFiles", "Csak a fájlok listázása", "RadioButton2"),
    Control("Step2", "OnlyDirs", "Csak a könyvtárak listázása", "RadioButton3"),
    Control("Step2", "UserAgentBox", "User-agent: ", "Label9"),
    Control("Step2", "UserAgentBoxComment", "ha üres akkor User-agent: *", "Label10", true),
    Control("GlobalStrings", "Back", "<< Vissza", "Button3"),
    Control("GlobalStrings", "Next", "Tovább >>", "Button2"),
    Control("Step3", "Caption", "Lista lekérése...", "Label7"),
    Control("Step4", "Caption", "4. lépés: Jelölje ki a listázandó fájlokat/könyvtárakat!", "Label8"),
    Control("Step4", "CheckAll", "Összes kijelölése", "CheckBox4"),
    Control("GlobalStrings", "Back", "<< Vissza", "Button7"),
    Control("GlobalStrings", "Next", "Tovább >>", "Button4"),
    Control("Step5", "Caption", "5. lépés: A beállításoknak megfelelő folyamatok végrehajtása...", "Label5"),
    Control("Step5", "NewList", "Új listázás", "Button6"),
    Control("GlobalStrings", "Close", "Bezárás", "Button5"),
    LOG_ROW(ConnectFTP),
    LOG_ROW(DisconnectFTP),
    LOG_ROW(ReconnectFTP),
    LOG_ROW(QueryList),
    LOG_ROW(BuildList),
    LOG_ROW(ListFilesAndDirs),
    LOG_ROW(QueryUserAgent),
    LOG_ROW(AddUserAgent),
    LOG_ROW(BuildRobotsTxt),
    LOG_ROW(SaveRobotsTxt),
    LOG_ROW(LastRobotsTxtDelete),
    LOG_ROW(LastRobotsTxtRename),
    LOG_ROW(NewRobotsTxtUpload),
    LOG_ROW(SaveLog),
    LOG_ROW(SwitchToPassive),
    LOG_ROW(PassiveAddressIgnored),
    LOG_ROW(ServerClosedConnection),
    LOG_ROW(ListIncomplete),
    LOG_ROW(LongNamesLeftOut),
    LOG_ROW(UploadFailedOldDeleted),
    LOG_ROW(UploadFailedOldMoved),
}};

QString BuiltInText(const char *objectName)
{
    for (const LanguageRow &row : LanguageTable)
        if (row.objectName && std::strcmp(row.objectName, objectName) == 0)
            return row.Shown(QString::fromUtf8(row.builtInText));
    return {};
}
