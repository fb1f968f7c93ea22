#include "platform/LineFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QSaveFile>

namespace LineFile {

void SaveLines(const QString &path, const QByteArrayList &lines,
               QFileDevice::Permissions permissions)
{
    const QString fullPath = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QByteArray content;
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    content.reserve(size);
    for (const QByteArray &line : lines) {
        content += line;
        content += "\r\n";
    }

    QSaveFile file(fullPath);
    const bool written = file.open(QIODevice::WriteOnly)
                         && (!permissions || file.setPermissions(permissions))
                         && file.write(content) == content.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(fullPath), reason));
    }
}

}  // namespace LineFile
