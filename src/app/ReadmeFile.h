#pragma once
// The README that the Website menu opens: the one installed with the program
// (share/doc/pembrook beside its bin folder), or, for a program run from its
// build folder, the one of the source tree it was built from.

#include <QString>

// The first README found; the installed place when there is none, so that
// an error can name where it was looked for.
QString ReadmeFile(const QString &programFolder, const QString &sourceFolder);
// The same for this program.
QString ReadmeFile();
