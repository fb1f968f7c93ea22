#include "app/LanguageTable.h"

#include "settings/Language.h"

#include <algorithm>
#include <cstring>

QString BuiltInText(const char *objectName)
{
    for (const LanguageRow &row : LanguageTable)
        if (row.objectName && std::strcmp(row.objectName, objectName) == 0)
            return row.Shown(QString::fromUtf8(row.builtInText));
    return {};
}

LanguageTexts ReadLanguageTexts(const QString &name)
{
    QList<ProfileFile::Request> requests;
    requests.reserve(LanguageRowCount);
    for (const LanguageRow &row : LanguageTable)
        requests.append(
            {QString::fromLatin1(row.section), QString::fromLatin1(row.key), QString::fromUtf8(row.builtInText)});
    const QStringList read = ReadLanguageFile(name, requests);
    LanguageTexts texts;
    std::copy(read.begin(), read.end(), texts.begin());
    return texts;
}

LanguageTexts BuiltInLanguageTexts()
{
    LanguageTexts texts;
    for (int i = 0; i < LanguageRowCount; ++i)
        texts[i] = QString::fromUtf8(LanguageTable[i].builtInText);
    return texts;
}
