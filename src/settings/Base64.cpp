#include "settings/Base64.h"

#include <algorithm>
#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kFill = '=';
constexpr int kLineLength = 76;  // encoded characters per line, 19 groups

// What the decoder makes of each byte: its alphabet value, a fill, or nothing.
constexpr signed char kSkipped = -1;
constexpr signed char kFilled = -2;

constexpr std::array<signed char, 256> MakeDecodeTable()
{
    std::array<signed char, 256> table{};
    table.fill(kSkipped);
    for (int value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = static_cast<signed char>(value);
    table[static_cast<unsigned char>(kFill)] = kFilled;
    return table;
}
constexpr std::array<signed char, 256> kDecodeTable = MakeDecodeTable();

QByteArray Encode(const QByteArray &text)
{
    const qsizetype groups = (text.size() + 2) / 3;
    QByteArray result;
    result.reserve(groups * 4 + (groups / 19) * 2);
    int lineCount = 0;
    for (qsizetype start = 0; start < text.size(); start += 3) {
        unsigned char bytes[3] = {0, 0, 0};
        const qsizetype taken = std::min<qsizetype>(3, text.size() - start);
        for (qsizetype i = 0; i < taken; ++i)
            bytes[i] = static_cast<unsigned char>(text[start + i]);
        const unsigned value = (bytes[0] << 16) | (bytes[1] << 8) | bytes[2];
        char group[4] = {kAlphabet[(value >> 18) & 63], kAlphabet[(value >> 12) & 63], kAlphabet[(value >> 6) & 63],
                         kAlphabet[value & 63]};
        for (qsizetype filled = 3 - taken; filled > 0; --filled)
            group[4 - filled] = kFill;
        result.append(group, 4);
        lineCount += 4;
        if (lineCount == kLineLength) {
            result.append("\r\n", 2);
            lineCount = 0;
        }
    }
    return result;
}

// Lenient: every character outside the alphabet is skipped, yet counts when
// deciding whether four characters remain; a group cut short by the end of
// the input still yields three bytes; each "=" of a group removes one
// character from the end of everything decoded so far.
QByteArray Decode(const QByteArray &text)
{
    QByteArray result;
    result.reserve(text.size() / 4 * 3 + 3);
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (length - position >= 4) {
        unsigned value = 0;
        int places = 0;
        int fills = 0;
        for (; places < 4 && position < length; ++position) {
            const signed char code = kDecodeTable[static_cast<unsigned char>(text[position])];
            if (code == kSkipped)
                continue;
            if (code == kFilled)
                ++fills;
            value = (value << 6) | (code == kFilled ? 0u : unsigned(code));
            ++places;
        }
        // Places left empty by the end of the input stand for 0 and are no fill.
        value <<= 6 * (4 - places);
        const char bytes[3] = {char((value >> 16) & 0xFF), char((value >> 8) & 0xFF), char(value & 0xFF)};
        result.append(bytes, 3);
        if (fills <= result.size())
            result.chop(fills);
    }
    return result;
}

}  // namespace

QByteArray Base64Convert(const QString &mode, const QByteArray &text)
{
    if (mode == QLatin1String("encode"))
        return Encode(text);
    if (mode == QLatin1String("decode"))
        return Decode(text);
    return {};
}
