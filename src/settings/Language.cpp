#include "settings/Language.h"

#include "platform/ProfileFile.h"
#include "util/MyFunctions.h"

#include <QDir>
#include <QDirIterator>

QStringList FindLanguageNames(const std::function<void()> &afterEachEntry)
{
    QStringList names;
    QDirIterator entries(QStringLiteral("Language"), {QStringLiteral("*.ini")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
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
    const ProfileFile languageFile(LanguageFilePath(name));
    LanguageTexts texts;
    for (int i = 0; i < LanguageRowCount; ++i) {
        const LanguageRow &row = LanguageTable[i];
        texts[i] = languageFile.ReadString(QString::fromLatin1(row.section),
                                           QString::fromLatin1(row.key),
                                           QString::fromUtf8(row.BuiltIn()));
    }
    return texts;
}

LanguageTexts BuiltInLanguageTexts()
{
    LanguageTexts texts;
    for (int i = 0; i < LanguageRowCount; ++i)
        texts[i] = QString::fromUtf8(LanguageTable[i].BuiltIn());
    return texts;
}
