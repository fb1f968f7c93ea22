#include "robots/RobotsTxtLines.h"

#include "platform/LineBuffer.h"

#include <algorithm>
#include <array>

QByteArray UserAgentLine(const QString &userAgent)
{
    return QByteArrayLiteral("User-agent: ")
           + (userAgent.isEmpty() ? QByteArrayLiteral("*") : userAgent.toUtf8());
}

namespace {
// The bytes that would end the path, start a comment or act as wildcards.
constexpr std::array<bool, 256> NeedsEncoding = [] {
    std::array<bool, 256> table{};
    for (int code = 0; code < 0x20; ++code)
        table[code] = true;
    for (const char byte : {'\x7F', ' ', '#', '%', '*', '$'})
        table[static_cast<unsigned char>(byte)] = true;
    return table;
}();

bool IsEncoded(char byte) { return NeedsEncoding[static_cast<unsigned char>(byte)]; }
}  // namespace

void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryName)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr QByteArrayView prefix = "Disallow: ";
    // Written in place, and a name with nothing to encode (nearly all) in
    // one copy: robots.txt for a hundred thousand entries is built without a
    // buffer for each line and without a pause.
    const bool addSlash = !entryName.startsWith('/');
    qsizetype encoded = 0;
    for (const char byte : entryName)
        encoded += IsEncoded(byte);
    const qsizetype size = prefix.size() + (addSlash ? 1 : 0) + entryName.size() + 2 * encoded;
    robotstxt.AddLine(size, [&](char *out) {
        out = std::copy(prefix.begin(), prefix.end(), out);
        if (addSlash)
            *out++ = '/';
        if (encoded == 0) {
            std::copy(entryName.begin(), entryName.end(), out);
            return;
        }
        for (const char byte : entryName) {
            if (IsEncoded(byte)) {
                const auto code = static_cast<unsigned char>(byte);
                *out++ = '%';
                *out++ = hex[code >> 4];
                *out++ = hex[code & 0x0F];
            } else {
                *out++ = byte;
            }
        }
    });
}
