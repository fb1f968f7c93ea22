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
    const QString word = settings.ReadString(kConnectSection, kTransferModeKey, {}).trimmed();
    for (std::size_t i = 0; i < kTransferModeWords.size(); ++i)
        if (SameName(word, kTransferModeWords[i]))
            return static_cast<FtpTransferMode>(i);
    return FtpTransferMode::Automatic;
}

void WriteTransferMode(ProfileFile &settings, FtpTransferMode mode)
{
    settings.WriteString(kConnectSection, kTransferModeKey, kTransferModeWords[static_cast<std::size_t>(mode)]);
}
