#include "ParseTiming.h"

#include "BenchError.h"
#include "Timing.h"
#include "robots/ListingParser.h"

double TimeParsing(const QByteArrayList &lines, int expectedEntries)
{
    QList<ListingEntry> entries;  // freed after the timing
    const double milliseconds = TimeMilliseconds([&] { entries = ParseListing(lines); });
    if (entries.size() != expectedEntries)
        throw BenchError(
            QStringLiteral("The parser found %1 entries instead of %2").arg(entries.size()).arg(expectedEntries));
    return milliseconds;
}
