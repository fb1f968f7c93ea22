#pragma once
// Parsing a detailed listing, without the network.

#include <QByteArrayList>

// Milliseconds that ParseListing takes over `lines`; throws BenchError when it
// does not find `expectedEntries` entries.
double TimeParsing(const QByteArrayList &lines, int expectedEntries);
