#include "platform/ListingLines.h"

QByteArrayList SplitListingLines(const QByteArray &data)
{
    const qsizetype zero = data.indexOf('\0');
    const qsizetype end = zero < 0 ? data.size() : zero;

    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < end; ++at) {
        const char c = data.at(at);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(data.mid(start, at - start));
        if (c == '\r' && at + 1 < end && data.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    if (start < end)
        lines.append(data.mid(start, end - start));
    return lines;
}
