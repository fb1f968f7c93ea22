#pragma once
// The messages of the FTP work, shown in the log (and, for a failed upload,
// in the error). Each has a key in the LogStrings section of a language file
// and a built-in Hungarian text; "%1" stands for a value put in.

#include <QString>
#include <array>

enum class LogSlot {
    ConnectFTP,
    DisconnectFTP,
    ReconnectFTP,
    QueryList,
    BuildList,
    ListFilesAndDirs,
    QueryUserAgent,
    AddUserAgent,
    BuildRobotsTxt,
    SaveRobotsTxt,
    LastRobotsTxtDelete,
    LastRobotsTxtRename,
    NewRobotsTxtUpload,
    SaveLog,
    SwitchToPassive,         // a transfer goes on in passive mode
    PassiveAddressIgnored,   // the server named another data address
    ServerClosedConnection,  // %1: the server's text
    ListIncomplete,          // %1: the server's text
    LongNamesLeftOut,        // %1: how many
    UploadFailedOldDeleted,
    UploadFailedOldMoved,    // %1: the backup name
};
inline constexpr int LogSlotCount = 21;

// The built-in texts (UTF-8), in the order of the enumeration.
extern const std::array<const char *, LogSlotCount> LogSlotBuiltInTexts;

using LogMessages = std::array<QString, LogSlotCount>;
LogMessages BuiltInLogMessages();
