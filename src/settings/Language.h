#pragma once
// Language files: Language/<name>.ini in the working directory, each giving
// the texts of the window and the log messages. A text the file lacks is the
// built-in Hungarian one.

#include "files/ProfileFile.h"

#include <QStringList>
#include <functional>

// A language file found: the caption of its menu item, which is the file
// name with every ".ini" removed, and the name under which it is applied and
// stored, which is the file name without its last ".ini".
struct LanguageFileName {
    QString caption;
    QString name;
};

// The language files, in the order the directory delivers them: every
// regular file matching "*.ini" (letter case ignored, hidden files included;
// directories, FIFOs and devices not) whose name is a language name.
// `afterEachEntry` runs after each entry found.
QList<LanguageFileName> FindLanguageFiles(const std::function<void()> &afterEachEntry = {});

// Whether `name` can name a file in the Language folder: a name holding a
// path separator or ".." (as settings.ini may) names no language.
bool IsLanguageName(const QString &name);

// "Language/<name>.ini", relative to the working directory.
QString LanguageFilePath(const QString &name);

// The texts that the language file of `name` gives for `requests`, each
// request's default where it gives none (every default, for a name that
// names no language).
QStringList ReadLanguageFile(const QString &name, const QList<ProfileFile::Request> &requests);
