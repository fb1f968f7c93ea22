// The splitter of listing data into lines.

#include "FuzzInput.h"
#include "ftp/ListingLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QByteArrayList lines = SplitListingLines(bytes);
    qsizetype textBytes = 0;
    for (const QByteArray &line : lines) {
        FuzzCheck(!line.contains('\r') && !line.contains('\n'), "no line holds a line break");
        FuzzCheck(!line.contains('\0'), "a zero byte ends the text");
        FuzzCheck(!line.isEmpty(), "an empty line names nothing and is left out");
        textBytes += line.size();
    }
    FuzzCheck(textBytes <= bytes.size(), "the lines hold no more than the data");
    return 0;
}
