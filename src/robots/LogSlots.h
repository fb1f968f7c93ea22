#pragma once
// The log messages. Each has a key in the LogStrings section of a
// language file and a built-in Hungarian text.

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
    SwitchToPassive,        // a transfer goes on in passive mode
    PassiveAddressIgnored,  // the server named another data address
};
inline constexpr int LogSlotCount = 16;

// The built-in texts (UTF-8), in the order of the enumeration.
extern const std::array<const char *, LogSlotCount> LogSlotBuiltInTexts;

using LogMessages = std::array<QString, LogSlotCount>;
LogMessages BuiltInLogMessages();
