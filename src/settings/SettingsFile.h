#pragma once
// settings.ini in the working directory: the language last applied, the
// connection data of page 1 (user name, host, port and site folder, never the
// password), the latter stored Base64-encoded, the FTP transfer mode and
// encryption.

#include "files/ProfileFile.h"
#include "ftp/FtpEncryption.h"
#include "ftp/FtpTransferMode.h"

// The path of settings.ini: the current directory at the time of the call.
QString SettingsFilePath();

struct ConnectionFields {
    QString Username;
    QString Host;
    QString Port;  // the digits as typed
    QString Folder;  // the site folder on the server; empty for the login directory
};

// User name, host and folder default to "", the port to "21" when its key is
// missing.
ConnectionFields RestoreConnectionFields(const ProfileFile &settings);
// Writes Username, Host, Port and Folder, in that order.
void StoreConnectionFields(ProfileFile &settings, const ConnectionFields &fields);

QString ReadLanguage(const ProfileFile &settings);  // "Magyar" when missing
void WriteLanguage(ProfileFile &settings, const QString &name);

// [FTPConnect] TransferMode: "Automatic", "Active" or "Passive", read in any
// letter case; Automatic when the key is missing or holds another word.
FtpTransferMode ReadTransferMode(const ProfileFile &settings);
void WriteTransferMode(ProfileFile &settings, FtpTransferMode mode);

// [FTPConnect] Encryption: "IfAvailable", "Required" or "None", read in any
// letter case; IfAvailable when the key is missing or holds another word.
FtpEncryption ReadEncryption(const ProfileFile &settings);
void WriteEncryption(ProfileFile &settings, FtpEncryption encryption);

// [Settings] KeepCurrentRules: "Yes" or "No", read in any letter case; Yes
// when the key is missing or holds another word.
bool ReadKeepCurrentRules(const ProfileFile &settings);
void WriteKeepCurrentRules(ProfileFile &settings, bool keep);
