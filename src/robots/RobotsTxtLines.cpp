#include "robots/RobotsTxtLines.h"

QByteArray UserAgentLine(const QString &userAgent)
{
    return QByteArrayLiteral("User-agent: ")
           + (userAgent.isEmpty() ? QByteArrayLiteral("*") : userAgent.toUtf8());
}

QByteArray DisallowLine(const QByteArray &entryName)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray line = QByteArrayLiteral("Disallow: ");
    line.reserve(line.size() + 1 + entryName.size() * 3);
    if (!entryName.startsWith('/'))
        line += '/';
    for (const char byte : entryName) {
        const auto code = static_cast<unsigned char>(byte);
        const bool encode = code < 0x20 || code == 0x7F || byte == ' ' || byte == '#'
                            || byte == '%' || byte == '*' || byte == '$';
        if (encode) {
            line += '%';
            line += hex[code >> 4];
            line += hex[code & 0x0F];
        } else {
            line += byte;
        }
    }
    return line;
}
