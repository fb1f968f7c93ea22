#pragma once
#include <QString>

// A file whose write permission is off for everyone is read-only, also to a
// privileged user who could replace it: the program leaves it as it is.
bool IsReadOnlyFile(const QString &path);
