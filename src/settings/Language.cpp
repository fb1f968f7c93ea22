#include "settings/Language.h"

#include "platform/ProfileFile.h"
#include "util/MyFunctions.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>

QStringList FindLanguageNames(const std::function<void()> &afterEachEntry)
{
    QStringList names;
    QDirIterator entries(QStringLiteral("Language"), {QStringLiteral("*.ini")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        // Regular files only, also behind a link: a FIFO or a device of that
        // name is no language file, and reading one could block or never end.
        if (entries.fileInfo().isFile())
            names.append(MyFunctions::ReplaceAll(entries.fileName(), QStringLiteral(".ini"), QString()));
        if (afterEachEntry)
            afterEachEntry();
    }
    return names;
}

QString LanguageFilePath(const QString &name)
{
    return QStringLiteral("Language/") + name + QStringLiteral(".ini");
}

LanguageTexts ReadLanguageTexts(const QString &name)
{
    QList<ProfileFile::Request> requests;
    requests.reserve(LanguageRowCount);
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        requests.append({QString::fromLatin1(row.section), QString::fromLatin1(row.key),
                         QString::fromUtf8(row.BuiltIn())});
    }
    const QStringList read = ProfileFile(LanguageFilePath(name)).ReadStrings(requests);
    LanguageTexts texts;
    std::copy(read.begin(), read.end(), texts.begin());
    return texts;
}

LanguageTexts BuiltInLanguageTexts()
{
    LanguageTexts texts;
    for (int i = 0; i < LanguageRowCount; ++i)
        texts[i] = QString::fromUtf8(LanguageTable[i].BuiltIn());
    return texts;
}
