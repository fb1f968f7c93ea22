#pragma once
// The fourteen log messages. Each has a key in the LogStrings section of a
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
};
inline constexpr int LogSlotCount = 14;

struct LogSlotInfo {
    const char *key;
    const char *builtInText;  // UTF-8
};

// In the order of the enumeration, which is the order of the language file.
extern const std::array<LogSlotInfo, LogSlotCount> LogSlotTable;

using LogMessages = std::array<QString, LogSlotCount>;
LogMessages BuiltInLogMessages();
