#include "ftp/ListingLines.h"

#include <algorithm>
#include <cstring>

QByteArrayList SplitListingLines(const QByteArray &data)
{
    const qsizetype zero = data.indexOf('\0');
    const qsizetype end = zero < 0 ? data.size() : zero;
    const char *bytes = data.constData();

    // The next CR and LF at or after `from` (`end` when there is none), found
    // with memchr and remembered until passed: a listing of a hundred
    // thousand lines is split in one quick pass whatever its line breaks.
    qsizetype nextReturn = -1, nextFeed = -1;
    const auto next = [&](qsizetype &cached, char byte, qsizetype from) {
        if (cached < from) {
            const void *found = std::memchr(bytes + from, byte, size_t(end - from));
            cached = found ? static_cast<const char *>(found) - bytes : end;
        }
        return cached;
    };

    QByteArrayList lines;
    qsizetype start = 0;
    while (start < end) {
        const qsizetype lineEnd = std::min(next(nextReturn, '\r', start), next(nextFeed, '\n', start));
        // An empty line names nothing, and a listing of nothing but line
        // breaks would otherwise cost a list entry for every byte.
        if (lineEnd > start)
            lines.append(QByteArray(bytes + start, lineEnd - start));
        if (lineEnd == end)
            break;
        start = lineEnd + 1;
        if (bytes[lineEnd] == '\r' && start < end && bytes[start] == '\n')
            ++start;
    }
    return lines;
}
