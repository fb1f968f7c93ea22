#include "app/ReadmeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ReadmeFile(const QString &programFolder, const QString &sourceFolder)
{
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/pembrook/README.md"));
    if (QFileInfo(installed).isFile())
        return installed;
    const QString inSource = QDir::cleanPath(sourceFolder + QStringLiteral("/README.md"));
    if (!sourceFolder.isEmpty() && QFileInfo(inSource).isFile())
        return inSource;
    return installed;
}

QString ReadmeFile() { return ReadmeFile(QCoreApplication::applicationDirPath(), QStringLiteral(PEMBROOK_SOURCE_DIR)); }
