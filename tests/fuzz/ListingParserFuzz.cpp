// The detailed-listing parser over any lines a server may send.

#include "FuzzInput.h"
#include "robots/ListingParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayList lines = FuzzBytes(data, size).split('\n');
    const QList<ListingEntry> entries = ParseListing(lines);
    FuzzCheck(entries.size() <= lines.size(), "at most one entry per line");
    for (const ListingEntry &entry : entries) {
        FuzzCheck(!entry.name.isEmpty(), "an entry has a name");
        FuzzCheck(!entry.name.contains('\n'), "a name stays within its line");
    }
    return 0;
}
