// The profile file over any settings.ini found on the disk: read keys, write
// one, and the written value must come back while the others stay.

#include "FuzzInput.h"
#include "files/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kConnect = QStringLiteral("FTPConnect");

QString FilePath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("settings.ini"));
}

void ReadSome(const ProfileFile &file)
{
    file.ReadString(kSettings, QStringLiteral("Language"), QStringLiteral("Magyar"));
    file.ReadValue(kConnect, QStringLiteral("Username"));
    file.ReadValue(kConnect, QStringLiteral("Port"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile out(FilePath());
    FuzzCheck(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "the temporary file opens");
    out.write(reinterpret_cast<const char *>(data), qint64(size));
    out.close();

    ProfileFile file(FilePath());
    ReadSome(file);
    const std::optional<QString> languageBefore = file.ReadValue(kSettings, QStringLiteral("Language"));
    file.WriteString(kConnect, QStringLiteral("Host"), QStringLiteral("ZnV6eg=="));
    FuzzCheck(file.ReadValue(kConnect, QStringLiteral("Host")) == QStringLiteral("ZnV6eg=="),
              "a written value reads back");
    FuzzCheck(file.ReadValue(kSettings, QStringLiteral("Language")) == languageBefore,
              "a write leaves other sections as they were");
    ReadSome(file);
    return 0;
}
