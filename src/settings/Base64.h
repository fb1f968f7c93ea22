#pragma once
// Base64 of 8-bit texts (RFC 4648 alphabet and "=" fill). The encoder breaks
// its output with CR LF after every 76 characters; the lenient decoder skips
// every character outside the alphabet and never fails.

#include <QByteArray>
#include <QString>

// mode "encode" or "decode", compared exactly; any other mode gives "".
QByteArray Base64Convert(const QString &mode, const QByteArray &text);
