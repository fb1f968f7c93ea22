#include "robots/LogSlots.h"

const std::array<LogSlotInfo, LogSlotCount> LogSlotTable = {{
    {"ConnectFTP", "FTP Kapcsolódás..."},
    {"DisconnectFTP", "FTP kapcsolat bontása..."},
    {"ReconnectFTP", "Az FTP kapcsolat megszakadt. Újrakapcsolódás..."},
    {"QueryList", "Lista lekérése..."},
    {"BuildList", "Lista összeállítása..."},
    {"ListFilesAndDirs", "Fájlok és könyvtárak listázása..."},
    {"QueryUserAgent", "User-agent lekérése..."},
    {"AddUserAgent", "User-agent hozzáadása..."},
    {"BuildRobotsTxt", "robots.txt összeállítása..."},
    {"SaveRobotsTxt", "robots.txt mentése..."},
    {"LastRobotsTxtDelete", "Előző robots.txt törlése..."},
    {"LastRobotsTxtRename", "Előző robots.txt átnevezése..."},
    {"NewRobotsTxtUpload", "Új robots.txt feltöltése..."},
    {"SaveLog", "Napló mentése..."},
}};

LogMessages BuiltInLogMessages()
{
    LogMessages messages;
    for (int i = 0; i < LogSlotCount; ++i)
        messages[i] = QString::fromUtf8(LogSlotTable[i].builtInText);
    return messages;
}
