#pragma once
// Splits the bytes of a listing transfer into lines, the way a text list
// takes a block of text: a line ends at CR, LF or CR LF; a break at the very
// end gives no empty last line; empty lines inside are kept; a zero byte ends
// the text. The lines stay the server's bytes, never decoded.

#include <QByteArray>
#include <QByteArrayList>

QByteArrayList SplitListingLines(const QByteArray &data);
