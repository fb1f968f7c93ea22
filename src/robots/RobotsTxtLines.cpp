#include "robots/RobotsTxtLines.h"

#include "files/LineBuffer.h"
#include "robots/CheckListModel.h"

#include <algorithm>
#include <array>

namespace {
// Line breaks: CR, LF, vertical tab, form feed, next line and the Unicode
// line and paragraph separators.
bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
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
// The ASCII bytes that would end the path, start a comment or act as
// wildcards, and those that a browser always percent-encodes in a path: a
// rule holding them as they are would never match the path requested. A
// browser reads a backslash as a slash, so the name's own is sent encoded.
constexpr std::array<bool, 128> AsciiNeedsEncoding = [] {
    std::array<bool, 128> table{};
    for (int code = 0; code < 0x20; ++code)
        table[code] = true;
    for (const char byte : {'\x7F', ' ', '#', '%', '*', '$', '"', '<', '>', '?', '`', '{', '}', '\\'})
        table[static_cast<unsigned char>(byte)] = true;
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

// Calls `take(bytes, encoded)` for each run of the path, in order: bytes that
// stand as they are, or bytes that are to be percent-encoded. Slashes are
// encoded from `slashesFrom` up to `slashesTo`.
template <typename Take>
void WalkPath(QByteArrayView name, qsizetype slashesFrom, qsizetype slashesTo, Take &&take)
{
    qsizetype i = 0;
    while (i < name.size()) {
        const unsigned char byte = At(name, i);
        if (byte < 0x80) {
            const bool encodedSlash = byte == '/' && i >= slashesFrom && i < slashesTo;
            take(name.sliced(i, 1), AsciiNeedsEncoding[byte] || encodedSlash);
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
// An entry's rule path: its size is known before it is written in place.
class RulePathWriter {
public:
    RulePathWriter(const QByteArray &entryPath, bool folder, qsizetype nameStart)
        : path_(entryPath), leadingSlash_(!entryPath.startsWith('/')),
          trailingSlash_(folder && !entryPath.endsWith('/'))
    {
        // The slashes within the name: not those that start the path, nor
        // those that end it.
        slashesFrom_ = nameStart;
        slashesTo_ = entryPath.size();
        if (nameStart == 0)
            while (slashesFrom_ < slashesTo_ && entryPath[slashesFrom_] == '/')
                ++slashesFrom_;
        while (slashesTo_ > slashesFrom_ && entryPath[slashesTo_ - 1] == '/')
            --slashesTo_;
        qsizetype encoded = 0;  // a member would be stored at every step
        Walk([&](QByteArrayView bytes, bool encode) {
            if (encode)
                encoded += bytes.size();
        });
        encoded_ = encoded;
    }

    qsizetype Size() const { return (leadingSlash_ ? 1 : 0) + path_.size() + 2 * encoded_ + (trailingSlash_ ? 1 : 0); }

    // A name with nothing to encode (nearly all) goes in one copy.
    void Write(char *out) const
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        if (leadingSlash_)
            *out++ = '/';
        if (encoded_ == 0) {
            out = std::copy(path_.begin(), path_.end(), out);
        } else {
            Walk([&](QByteArrayView bytes, bool encode) {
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
        if (trailingSlash_)
            *out = '/';
    }

private:
    template <typename Take>
    void Walk(Take &&take) const
    {
        WalkPath(path_, slashesFrom_, slashesTo_, take);
    }

    const QByteArray &path_;
    bool leadingSlash_;
    bool trailingSlash_;
    qsizetype slashesFrom_ = 0;
    qsizetype slashesTo_ = 0;
    qsizetype encoded_ = 0;
};
}  // namespace

QByteArray RulePath(const QByteArray &entryPath, bool folder, qsizetype nameStart)
{
    const RulePathWriter writer(entryPath, folder, nameStart);
    QByteArray path(writer.Size(), Qt::Uninitialized);
    writer.Write(path.data());
    return path;
}

void AppendRulePath(QByteArray &paths, const QByteArray &entryPath, bool folder, qsizetype nameStart)
{
    const RulePathWriter writer(entryPath, folder, nameStart);
    const qsizetype at = paths.size();
    paths.resize(at + writer.Size());
    writer.Write(paths.data() + at);
}

void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryPath, bool folder, qsizetype nameStart)
{
    // Written in place: robots.txt for a hundred thousand entries is built
    // without a buffer for each line and without a pause.
    const RulePathWriter writer(entryPath, folder, nameStart);
    robotstxt.AddLine(DisallowPrefix.size() + writer.Size(),
                      [&](char *out) { writer.Write(std::copy(DisallowPrefix.begin(), DisallowPrefix.end(), out)); });
}

void AddDisallowLines(LineBuffer &robotstxt, const QList<CheckListEntry> &disallowed)
{
    // The bytes a Disallow line takes besides its name, as long as nothing in
    // the name is encoded: "Disallow: ", the leading and trailing slash, CR LF.
    constexpr qsizetype DisallowLineOverhead = 14;
    // Room for every line at once (names that need encoding grow a little
    // more), so that a large robots.txt is not moved while it grows.
    qsizetype room = 0;
    for (const CheckListEntry &entry : disallowed)
        room += entry.name.size() + DisallowLineOverhead;
    robotstxt.Reserve(room);
    for (const CheckListEntry &entry : disallowed)
        AddDisallowLine(robotstxt, entry.name, entry.folder, entry.nameStart);
}
