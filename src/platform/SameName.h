#pragma once
// Names that differ only in letter case are one name: the server's file
// names (servers on case-blind file systems treat them so) and the sections,
// keys and words of settings and language files.

#include <QByteArray>
#include <QString>

// Bytes as the server sends them: ASCII and Latin-1 letters match in either case.
bool SameName(const QByteArray &one, const QByteArray &other);
// Decoded texts: every letter matches in either case.
bool SameName(const QString &one, const QString &other);
