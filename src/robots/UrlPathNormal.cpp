#include "robots/UrlPathNormal.h"

#include <array>

namespace {
enum class Byte : unsigned char { Stands, Encoded, Percent };

constexpr std::array<Byte, 256> ByteClasses = [] {
    std::array<Byte, 256> table{};
    for (int code = 0; code < 256; ++code)
        table[code] = code <= 0x20 || code >= 0x7F ? Byte::Encoded : Byte::Stands;
    for (const char byte : {'"', '#', '<', '>', '\\', '^', '`', '{', '|', '}', '*', '$'})
        table[static_cast<unsigned char>(byte)] = Byte::Encoded;
    table['%'] = Byte::Percent;
    return table;
}();

Byte ClassOf(char byte) { return ByteClasses[static_cast<unsigned char>(byte)]; }

int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

bool Unreserved(int code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') || code == '-'
           || code == '.' || code == '_' || code == '~';
}

// The byte of the "%XX" at `i`, or -1 when none starts there.
int EscapedByte(QByteArrayView path, qsizetype i)
{
    if (i + 2 >= path.size())
        return -1;
    const int high = HexValue(path[i + 1]), low = HexValue(path[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Whether the "%XX" at `i` stands as it is: capital digits of a character
// that stays encoded.
bool EscapeStands(QByteArrayView path, qsizetype i)
{
    const int code = EscapedByte(path, i);
    const auto capital = [](char digit) { return digit < 'a'; };
    return code >= 0 && !Unreserved(code) && capital(path[i + 1]) && capital(path[i + 2]);
}

bool AlreadyNormal(QByteArrayView path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        switch (ClassOf(path[i])) {
        case Byte::Stands:
            break;
        case Byte::Encoded:
            return false;
        case Byte::Percent:
            if (!EscapeStands(path, i))
                return false;
            i += 2;
            break;
        }
    }
    return true;
}

void AppendEscaped(QByteArray &out, int code)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out.append('%');
    out.append(hex[code >> 4]);
    out.append(hex[code & 0x0F]);
}
}  // namespace

QByteArrayView NormalisedUrlPath(QByteArrayView path, QByteArray &scratch)
{
    if (AlreadyNormal(path))
        return path;
    scratch.clear();
    scratch.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char byte = path[i];
        switch (ClassOf(byte)) {
        case Byte::Stands:
            scratch.append(byte);
            break;
        case Byte::Encoded:
            AppendEscaped(scratch, static_cast<unsigned char>(byte));
            break;
        case Byte::Percent: {
            const int code = EscapedByte(path, i);
            if (code < 0) {
                AppendEscaped(scratch, '%');
            } else {
                if (Unreserved(code))
                    scratch.append(char(code));
                else
                    AppendEscaped(scratch, code);
                i += 2;
            }
            break;
        }
        }
    }
    return scratch;
}

QByteArray NormalisedUrlPath(QByteArrayView path)
{
    QByteArray scratch;
    const QByteArrayView normal = NormalisedUrlPath(path, scratch);
    return normal.data() == scratch.constData() ? scratch : normal.toByteArray();
}
