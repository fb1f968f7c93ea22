#include "robots/RobotsTxtLines.h"

#include "files/LineBuffer.h"

#include <algorithm>
#include <array>

namespace {
// Line breaks: CR, LF, vertical tab, form feed, next line and the Unicode
// line and paragraph separators.
bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}
}  // namespace

QByteArray UserAgentLine(const QString &userAgent)
{
    QString agent = userAgent;
    agent.removeIf(IsLineBreak);
    return QByteArrayLiteral("User-agent: ") + (agent.isEmpty() ? QByteArrayLiteral("*") : agent.toUtf8());
}

namespace {
// The ASCII bytes that would end the path, start a comment or act as wildcards.
constexpr std::array<bool, 128> AsciiNeedsEncoding = [] {
    std::array<bool, 128> table{};
    for (int code = 0; code < 0x20; ++code)
        table[code] = true;
    for (const char byte : {'\x7F', ' ', '#', '%', '*', '$'})
        table[static_cast<unsigned char>(byte)] = true;
    return table;
}();

// The bytes that stand for themselves whatever follows them: ASCII that
// needs no encoding.
constexpr std::array<bool, 256> PlainByte = [] {
    std::array<bool, 256> table{};
    for (int code = 0; code < 0x80; ++code)
        table[code] = !AsciiNeedsEncoding[code];
    return table;
}();

unsigned char At(QByteArrayView bytes, qsizetype i) { return static_cast<unsigned char>(bytes[i]); }

// The length of the valid UTF-8 sequence at `i` (of two to four bytes), or 0.
qsizetype Utf8SequenceLength(QByteArrayView bytes, qsizetype i)
{
    const unsigned char lead = At(bytes, i);
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size() || At(bytes, i + 1) < low || At(bytes, i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if (At(bytes, i + k) < 0x80 || At(bytes, i + k) > 0xBF)
            return 0;
    return length;
}

// U+0085, U+2028 and U+2029, which some readers take as line ends.
bool IsUnicodeLineBreak(QByteArrayView sequence)
{
    return sequence == QByteArrayView("\xC2\x85") || sequence == QByteArrayView("\xE2\x80\xA8")
        || sequence == QByteArrayView("\xE2\x80\xA9");
}

// Calls `take(bytes, encoded)` for each run of the name, in order: bytes that
// stand as they are, or bytes that are to be percent-encoded.
template <typename Take>
void WalkName(QByteArrayView name, Take &&take)
{
    qsizetype i = 0;
    while (i < name.size()) {
        const unsigned char byte = At(name, i);
        if (byte < 0x80) {
            take(name.sliced(i, 1), AsciiNeedsEncoding[byte]);
            ++i;
            continue;
        }
        const qsizetype length = Utf8SequenceLength(name, i);
        if (length == 0) {
            take(name.sliced(i, 1), true);
            ++i;
            continue;
        }
        const QByteArrayView sequence = name.sliced(i, length);
        take(sequence, IsUnicodeLineBreak(sequence));
        i += length;
    }
}
}  // namespace

namespace {
// How an entry's name is written as a URL path: what it gains around it, and
// how many of its bytes are percent-encoded.
struct PathShape {
    bool leadingSlash = false;
    bool trailingSlash = false;
    qsizetype encoded = 0;
    qsizetype size = 0;  // of the whole path
};

PathShape ShapeOf(const QByteArray &entryName, bool folder)
{
    PathShape shape;
    shape.leadingSlash = !entryName.startsWith('/');
    shape.trailingSlash = folder && !entryName.endsWith('/');
    // Most names are ASCII with nothing to encode, which one pass over the
    // table finds; the rest are walked from their first other byte.
    const auto *raw = reinterpret_cast<const unsigned char *>(entryName.constData());
    qsizetype plain = 0;
    while (plain < entryName.size() && PlainByte[raw[plain]])
        ++plain;
    WalkName(QByteArrayView(entryName).sliced(plain), [&](QByteArrayView bytes, bool encode) {
        if (encode)
            shape.encoded += bytes.size();
    });
    shape.size = (shape.leadingSlash ? 1 : 0) + entryName.size() + 2 * shape.encoded + (shape.trailingSlash ? 1 : 0);
    return shape;
}

// Writes the path in place: exactly `shape.size` bytes from `out`.
void WritePath(char *out, const QByteArray &entryName, const PathShape &shape)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    if (shape.leadingSlash)
        *out++ = '/';
    if (shape.encoded == 0) {
        out = std::copy(entryName.begin(), entryName.end(), out);
    } else {
        WalkName(entryName, [&](QByteArrayView bytes, bool encode) {
            if (!encode) {
                out = std::copy(bytes.begin(), bytes.end(), out);
                return;
            }
            for (const char byte : bytes) {
                const auto code = static_cast<unsigned char>(byte);
                *out++ = '%';
                *out++ = hex[code >> 4];
                *out++ = hex[code & 0x0F];
            }
        });
    }
    if (shape.trailingSlash)
        *out = '/';
}
}  // namespace

void AppendDisallowPath(QByteArray &paths, const QByteArray &entryName, bool folder)
{
    const PathShape shape = ShapeOf(entryName, folder);
    const qsizetype at = paths.size();
    // Doubling keeps appending linear whatever QByteArray's own growth.
    if (at + shape.size > paths.capacity())
        paths.reserve(std::max(at + shape.size, 2 * paths.capacity()));
    paths.resize(at + shape.size);
    WritePath(paths.data() + at, entryName, shape);
}

QByteArray DisallowPath(const QByteArray &entryName, bool folder)
{
    QByteArray path;
    AppendDisallowPath(path, entryName, folder);
    return path;
}

void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryName, bool folder)
{
    // Written in place, and a name with nothing to encode (nearly all) in
    // one copy: robots.txt for a hundred thousand entries is built without a
    // buffer for each line and without a pause.
    const PathShape shape = ShapeOf(entryName, folder);
    robotstxt.AddLine(DisallowPrefix.size() + shape.size, [&](char *out) {
        out = std::copy(DisallowPrefix.begin(), DisallowPrefix.end(), out);
        WritePath(out, entryName, shape);
    });
}
