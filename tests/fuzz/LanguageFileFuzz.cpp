// Reading a language file, Language/<name>.ini in the working directory,
// whatever it holds.

#include "FuzzInput.h"
#include "app/LanguageTable.h"
#include "settings/Language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
const QString kName = QStringLiteral("Fuzz");
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir workingDirectory;
    FuzzCheck(workingDirectory.isValid() && QDir(workingDirectory.path()).mkdir(QStringLiteral("Language"))
                  && QDir::setCurrent(workingDirectory.path()),
              "a working directory with a Language folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(LanguageFilePath(kName));
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the language file opens");
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    for (const QString &text : ReadLanguageTexts(kName))
        FuzzCheck(text.size() <= 2047, "a text is at most 2047 characters");
    return 0;
}
