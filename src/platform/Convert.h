#pragma once
#include <QString>

// The standard conversion of a text to a 32-bit signed whole number: an
// optional sign and decimal digits, leading zeros allowed. Anything else, or
// a number out of range, throws EConvertError
// "'<text>' is not a valid integer value".
qint32 StrToInt(const QString &text);
