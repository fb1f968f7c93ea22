#include "settings/Language.h"

#include "util/MyFunctions.h"

#include <QDir>
#include <QDirIterator>

QList<LanguageFileName> FindLanguageFiles(const std::function<void()> &afterEachEntry)
{
    const QString extension = QStringLiteral(".ini");
    QList<LanguageFileName> files;
    QDirIterator entries(QStringLiteral("Language"), {QLatin1Char('*') + extension},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString fileName = entries.fileName();
        // A name ending in another letter case of ".ini" keeps that ending.
        const QString name = fileName.endsWith(extension) ? fileName.chopped(extension.size()) : fileName;
        // Regular files only, also behind a link: a FIFO or a device of that
        // name is no language file, and reading one could block or never end.
        if (entries.fileInfo().isFile() && IsLanguageName(name))
            files.append({MyFunctions::ReplaceAll(fileName, extension, QString()), name});
        if (afterEachEntry)
            afterEachEntry();
    }
    return files;
}

bool IsLanguageName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

QString LanguageFilePath(const QString &name) { return QStringLiteral("Language/") + name + QStringLiteral(".ini"); }

QStringList ReadLanguageFile(const QString &name, const QList<ProfileFile::Request> &requests)
{
    if (!IsLanguageName(name)) {
        QStringList defaults;
        for (const ProfileFile::Request &request : requests)
            defaults.append(request.defaultValue);
        return defaults;
    }
    return ProfileFile(LanguageFilePath(name)).ReadStrings(requests);
}
