#include "settings/SettingsFile.h"

#include "platform/AnsiText.h"
#include "platform/SameName.h"
#include "settings/Base64.h"

#include <QDir>

#include <array>

namespace {

const QString kConnectSection = QStringLiteral("FTPConnect");
const QString kSettingsSection = QStringLiteral("Settings");
const QString kDefaultPort = QStringLiteral("21");
const QString kDefaultLanguage = QStringLiteral("Magyar");
const QString kTransferModeKey = QStringLiteral("TransferMode");

// The words of the file, in the order of the enumeration.
const std::array<QString, 3> kTransferModeWords = {QStringLiteral("Automatic"), QStringLiteral("Active"),
                                                   QStringLiteral("Passive")};

const QString kEncryptionKey = QStringLiteral("Encryption");
const std::array<QString, 3> kEncryptionWords = {QStringLiteral("IfAvailable"), QStringLiteral("Required"),
                                                 QStringLiteral("None")};

// The enumerator whose word `settings` holds under `key`, in any letter case;
// the first when there is none.
template <typename Enum, std::size_t N>
Enum ReadWord(const ProfileFile &settings, const QString &key, const std::array<QString, N> &words)
{
    const QString word = settings.ReadString(kConnectSection, key, {}).trimmed();
    for (std::size_t i = 0; i < words.size(); ++i)
        if (SameName(word, words[i]))
            return static_cast<Enum>(i);
    return static_cast<Enum>(0);
}

QString Decoded(const QString &stored)
{
    // Characters outside the Base64 alphabet stay outside it in UTF-8 and
    // are skipped by the decoder.
    return AnsiText::Decode(Base64Convert(QStringLiteral("decode"), stored.toUtf8()));
}

// The encoding without its line breaks, so that a value of any length fits
// one line of the file; the decoder skips line breaks either way.
QString Encoded(const QString &text)
{
    QByteArray encoded = Base64Convert(QStringLiteral("encode"), text.toUtf8());
    encoded.replace("\r\n", "");
    return QString::fromLatin1(encoded);
}

}  // namespace

QString SettingsFilePath() { return QDir::currentPath() + QStringLiteral("/settings.ini"); }

ConnectionFields RestoreConnectionFields(const ProfileFile &settings)
{
    ConnectionFields fields;
    fields.Username = Decoded(settings.ReadString(kConnectSection, QStringLiteral("Username"), {}));
    fields.Host = Decoded(settings.ReadString(kConnectSection, QStringLiteral("Host"), {}));
    const std::optional<QString> port = settings.ReadValue(kConnectSection, QStringLiteral("Port"));
    fields.Port = port ? Decoded(*port) : kDefaultPort;
    fields.Folder = Decoded(settings.ReadString(kConnectSection, QStringLiteral("Folder"), {}));
    return fields;
}

void StoreConnectionFields(ProfileFile &settings, const ConnectionFields &fields)
{
    settings.WriteString(kConnectSection, QStringLiteral("Username"), Encoded(fields.Username));
    settings.WriteString(kConnectSection, QStringLiteral("Host"), Encoded(fields.Host));
    settings.WriteString(kConnectSection, QStringLiteral("Port"), Encoded(fields.Port));
    settings.WriteString(kConnectSection, QStringLiteral("Folder"), Encoded(fields.Folder));
}

QString ReadLanguage(const ProfileFile &settings)
{
    return settings.ReadString(kSettingsSection, QStringLiteral("Language"), kDefaultLanguage);
}

void WriteLanguage(ProfileFile &settings, const QString &name)
{
    settings.WriteString(kSettingsSection, QStringLiteral("Language"), name);
}

FtpTransferMode ReadTransferMode(const ProfileFile &settings)
{
    return ReadWord<FtpTransferMode>(settings, kTransferModeKey, kTransferModeWords);
}

void WriteTransferMode(ProfileFile &settings, FtpTransferMode mode)
{
    settings.WriteString(kConnectSection, kTransferModeKey, kTransferModeWords[static_cast<std::size_t>(mode)]);
}

FtpEncryption ReadEncryption(const ProfileFile &settings)
{
    return ReadWord<FtpEncryption>(settings, kEncryptionKey, kEncryptionWords);
}

void WriteEncryption(ProfileFile &settings, FtpEncryption encryption)
{
    settings.WriteString(kConnectSection, kEncryptionKey, kEncryptionWords[static_cast<std::size_t>(encryption)]);
}

bool ReadKeepCurrentRules(const ProfileFile &settings)
{
    return !SameName(settings.ReadString(kSettingsSection, QStringLiteral("KeepCurrentRules"), {}).trimmed(),
                     QStringLiteral("No"));
}

void WriteKeepCurrentRules(ProfileFile &settings, bool keep)
{
    settings.WriteString(kSettingsSection, QStringLiteral("KeepCurrentRules"),
                         keep ? QStringLiteral("Yes") : QStringLiteral("No"));
}
