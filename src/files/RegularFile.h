#pragma once
// Reading a small file that someone else may have put in place: a FIFO, a
// device or a link to one must neither block the program nor feed it bytes
// without end.

#include <QByteArray>
#include <QString>
#include <optional>

// The bytes of the regular file at `path` (links followed), or nothing when
// the path is no regular file (a FIFO, a device, a directory), cannot be read,
// or holds more than `maxBytes`. Never blocks on what it opens.
std::optional<QByteArray> ReadRegularFile(const QString &path, qsizetype maxBytes);
