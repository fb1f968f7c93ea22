#pragma once
// 8-bit texts from outside (server names, language and settings files) are
// shown as UTF-8 when they are valid UTF-8, else as Windows-1250, the code
// page the program's Hungarian texts have always been written in.

#include <QByteArray>
#include <QString>

namespace AnsiText {

bool IsValidUtf8(const QByteArray &bytes);
QString DecodeWindows1250(const QByteArray &bytes);
QString Decode(const QByteArray &bytes);

}  // namespace AnsiText
