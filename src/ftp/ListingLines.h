#pragma once
// Splits the bytes of a listing transfer into lines, the way a text list
// takes a block of text: a line ends at CR, LF or CR LF; a zero byte ends the
// text. Empty lines (also what LF CR line ends leave between two lines) are
// left out: no listing has an entry without a name. The lines stay the
// server's bytes, never decoded.

#include <QByteArray>
#include <QByteArrayList>

QByteArrayList SplitListingLines(const QByteArray &data);
