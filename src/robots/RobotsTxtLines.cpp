#include "robots/RobotsTxtLines.h"

#include <algorithm>

QByteArray UserAgentLine(const QString &userAgent)
{
    return QByteArrayLiteral("User-agent: ")
           + (userAgent.isEmpty() ? QByteArrayLiteral("*") : userAgent.toUtf8());
}

namespace {
bool NeedsEncoding(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x20 || code == 0x7F || byte == ' ' || byte == '#' || byte == '%' || byte == '*'
           || byte == '$';
}
}  // namespace

QByteArray DisallowLine(const QByteArray &entryName)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr QByteArrayView prefix = "Disallow: ";
    // Sized exactly and written through a pointer: robots.txt for a hundred
    // thousand entries is built without a pause and without spare capacity.
    const bool addSlash = !entryName.startsWith('/');
    qsizetype size = prefix.size() + (addSlash ? 1 : 0) + entryName.size();
    for (const char byte : entryName)
        if (NeedsEncoding(byte))
            size += 2;
    QByteArray line(size, Qt::Uninitialized);
    char *out = std::copy(prefix.begin(), prefix.end(), line.data());
    if (addSlash)
        *out++ = '/';
    for (const char byte : entryName) {
        if (NeedsEncoding(byte)) {
            const auto code = static_cast<unsigned char>(byte);
            *out++ = '%';
            *out++ = hex[code >> 4];
            *out++ = hex[code & 0x0F];
        } else {
            *out++ = byte;
        }
    }
    return line;
}
