#pragma once
// Language files: Language/<name>.ini in the working directory, each giving
// the texts of the window and the log messages. A text the file lacks is the
// built-in Hungarian one.

#include "settings/LanguageTable.h"

#include <QStringList>
#include <array>
#include <functional>

// The names of the language files, in the order the directory delivers them:
// every regular file matching "*.ini" (letter case ignored, hidden files
// included; directories, FIFOs and devices not), each with every ".ini"
// removed from its file name.
// `afterEachEntry` runs after each entry found.
QStringList FindLanguageNames(const std::function<void()> &afterEachEntry = {});

// "Language/<name>.ini", relative to the working directory.
QString LanguageFilePath(const QString &name);

// The text of every row of the language table, as the file of `name` gives
// it, or the row's built-in text where it gives none.
using LanguageTexts = std::array<QString, LanguageRowCount>;
LanguageTexts ReadLanguageTexts(const QString &name);
LanguageTexts BuiltInLanguageTexts();
