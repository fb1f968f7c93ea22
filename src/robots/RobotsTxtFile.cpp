#include "robots/RobotsTxtFile.h"

#include "robots/ProductToken.h"

#include <array>
#include <cstring>

namespace {
bool IsWhitespace(char byte) { return byte == ' ' || byte == '\t'; }

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && IsWhitespace(text[from]))
        ++from;
    while (to > from && IsWhitespace(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

qsizetype IndexOf(QByteArrayView text, char byte)
{
    const void *found = text.isEmpty() ? nullptr : std::memchr(text.data(), byte, size_t(text.size()));
    return found ? static_cast<const char *>(found) - text.data() : -1;
}

char AsciiLower(char byte) { return byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte; }

bool EqualIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

struct LineContent {
    RobotsTxtLineKind kind = RobotsTxtLineKind::Blank;
    QByteArrayView field, value;
};

// What a line says, from its bytes without the line end (and without the
// byte-order mark on the first line).
LineContent ReadContent(QByteArrayView content)
{
    const qsizetype hash = IndexOf(content, '#');
    const QByteArrayView text = hash < 0 ? content : content.first(hash);
    if (Trimmed(text).isEmpty())
        return {hash < 0 ? RobotsTxtLineKind::Blank : RobotsTxtLineKind::Comment, {}, {}};
    const qsizetype colon = IndexOf(text, ':');
    if (colon < 0)
        return {RobotsTxtLineKind::NoColon, {}, {}};
    LineContent line{RobotsTxtLineKind::OtherField, Trimmed(text.first(colon)), Trimmed(text.sliced(colon + 1))};
    // The names differ in length: one comparison at most.
    const auto is = [&](QByteArrayView name) { return EqualIgnoringCase(line.field, name); };
    switch (line.field.size()) {
    case 10:
        line.kind = is("user-agent") ? RobotsTxtLineKind::UserAgent : line.kind;
        break;
    case 5:
        line.kind = is("allow") ? RobotsTxtLineKind::Allow : line.kind;
        break;
    case 8:
        line.kind = is("disallow") ? RobotsTxtLineKind::Disallow : line.kind;
        break;
    case 7:
        line.kind = is("sitemap") ? RobotsTxtLineKind::Sitemap : line.kind;
        break;
    default:
        break;
    }
    return line;
}

constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

RobotsTxtFile::RobotsTxtFile(QByteArray bytes) : bytes_(std::move(bytes))
{
    Split();
    Group();
}

void RobotsTxtFile::Split()
{
    const char *data = bytes_.constData();
    const qsizetype size = bytes_.size();
    bomSize_ = QByteArrayView(bytes_).startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    // How many lines end in CR LF, LF and CR, and the first line of each.
    std::array<qsizetype, 3> ends{}, firstAt{-1, -1, -1};
    qsizetype start = 0;
    while (start < size) {
        qsizetype at = start;
        while (at < size && data[at] != '\n' && data[at] != '\r')
            ++at;
        quint8 endSize = 0;
        int endKind = -1;
        if (at < size && data[at] == '\r' && at + 1 < size && data[at + 1] == '\n') {
            endSize = 2;
            endKind = 0;
        } else if (at < size) {
            endSize = 1;
            endKind = data[at] == '\n' ? 1 : 2;
        }
        if (endKind >= 0) {
            if (ends[endKind]++ == 0)
                firstAt[endKind] = qsizetype(lines_.size());
        }
        const qsizetype contentStart = lines_.empty() ? bomSize_ : start;
        const LineContent content = ReadContent(QByteArrayView(data + contentStart, at - contentStart));
        const qsizetype valueStart = content.value.isNull() ? at : content.value.data() - data;
        lines_.push_back({start, at, valueStart, valueStart + content.value.size(), -1, endSize, content.kind});
        start = at + endSize;
    }

    static constexpr std::array<QByteArrayView, 3> endBytes = {"\r\n", "\n", "\r"};
    int common = -1;
    for (int kind = 0; kind < 3; ++kind) {
        if (ends[kind] == 0)
            continue;
        if (common < 0 || ends[kind] > ends[common] || (ends[kind] == ends[common] && firstAt[kind] < firstAt[common]))
            common = kind;
    }
    commonEnd_ = common < 0 ? endBytes[0] : endBytes[common];
}

void RobotsTxtFile::Group()
{
    qsizetype current = -1;
    bool ruleSeen = true;  // so that the first User-agent line starts a group
    for (qsizetype index = 0; index < LineCount(); ++index) {
        StoredLine &line = lines_[index];
        switch (line.kind) {
        case RobotsTxtLineKind::UserAgent:
            if (ruleSeen) {
                groups_.emplace_back();
                current = qsizetype(groups_.size()) - 1;
                ruleSeen = false;
            }
            groups_[current].agentLines.push_back(index);
            groups_[current].lastLine = index;
            break;
        case RobotsTxtLineKind::Allow:
        case RobotsTxtLineKind::Disallow:
            if (current >= 0) {
                groups_[current].ruleLines.push_back(index);
                groups_[current].lastLine = index;
                ruleSeen = true;
            }
            break;
        default:
            break;
        }
        line.group = current;
    }
}

RobotsTxtLine RobotsTxtFile::Line(qsizetype index) const
{
    const StoredLine &stored = lines_[index];
    const QByteArrayView all(bytes_);
    const qsizetype contentStart = index == 0 ? bomSize_ : stored.start;
    const LineContent content = ReadContent(all.sliced(contentStart, stored.contentEnd - contentStart));
    return {stored.kind, LineBytes(index), LineEnd(index), content.field, Value(index), stored.group};
}

QByteArrayView RobotsTxtFile::LineBytes(qsizetype index) const
{
    const StoredLine &stored = lines_[index];
    return QByteArrayView(bytes_).sliced(stored.start, stored.contentEnd + stored.endSize - stored.start);
}

QByteArrayView RobotsTxtFile::Value(qsizetype index) const
{
    const StoredLine &stored = lines_[index];
    return QByteArrayView(bytes_).sliced(stored.valueStart, stored.valueEnd - stored.valueStart);
}

QByteArrayView RobotsTxtFile::LineEnd(qsizetype index) const
{
    return QByteArrayView(bytes_).sliced(lines_[index].contentEnd, lines_[index].endSize);
}

QByteArrayView RobotsTxtFile::CommonLineEnd() const { return commonEnd_; }

bool NamesAgent(QByteArrayView userAgent, QByteArrayView agent)
{
    const QByteArrayView token = ProductToken(userAgent), agentToken = ProductToken(agent);
    if (token.isEmpty() || agentToken.isEmpty())
        return token.isEmpty() && agentToken.isEmpty() && userAgent == agent;
    return EqualIgnoringCase(token, agentToken);
}
