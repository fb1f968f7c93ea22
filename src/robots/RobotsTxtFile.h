#pragma once
// A robots.txt as crawlers read it: its lines, the groups they form, and
// every byte as it came, so that the file is written back unchanged.
//
// A line ends at CR, LF or CR LF, in any mix; a UTF-8 byte-order mark before
// the first line is part of that line's bytes and of nothing else. A line is
// "name: value", with whitespace (space, tab) allowed before the name, around
// the colon and after the value; "#" starts a comment up to the line's end.
// Field names are matched with ASCII letter case ignored.
//
// A group is one or more User-agent lines followed by the Allow and Disallow
// rules for those agents; the first User-agent line after a rule starts the
// next group. Blank lines, comments, Sitemap and other fields neither start
// nor end a group: crawlers pass over them, so two User-agent lines with only
// those between them name agents of one group. Rules before the first
// User-agent line belong to no group.
//
// Parsing is one pass over the bytes; a line keeps where it lies, its kind,
// group and value, and its field is read from its bytes again when asked
// for, so that a large file costs a few machine words per line.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

enum class RobotsTxtLineKind : quint8 {
    Blank,  // nothing, or only whitespace
    Comment,  // a comment, perhaps after whitespace
    UserAgent,
    Allow,
    Disallow,
    Sitemap,
    OtherField,  // "name: value" with a name robots.txt does not define (Crawl-delay, Host…)
    NoColon,  // text that is not "name: value"
};

// One line; the views point into the file's bytes and live as long as it.
struct RobotsTxtLine {
    RobotsTxtLineKind kind = RobotsTxtLineKind::Blank;
    QByteArrayView bytes;  // the whole line as in the file, its end included
    QByteArrayView end;  // "\r\n", "\n", "\r", or empty on a last line without one
    QByteArrayView field;  // the name before the colon, without the whitespace around it
    QByteArrayView value;  // after the colon, without the comment and the whitespace around it
    // The group the line lies in: the last one started at or before it; -1
    // before the first User-agent line.
    qsizetype group = -1;
};

struct RobotsTxtGroup {
    std::vector<qsizetype> agentLines;  // its User-agent lines, by line index
    std::vector<qsizetype> ruleLines;  // its Allow and Disallow lines
    qsizetype lastLine = 0;  // the last of either
};

class RobotsTxtFile {
public:
    RobotsTxtFile() = default;
    explicit RobotsTxtFile(QByteArray bytes);

    const QByteArray &Bytes() const { return bytes_; }
    qsizetype LineCount() const { return static_cast<qsizetype>(lines_.size()); }
    RobotsTxtLine Line(qsizetype index) const;
    // The same without reading the line again: what a pass over every line needs.
    RobotsTxtLineKind Kind(qsizetype index) const { return lines_[index].kind; }
    QByteArrayView Value(qsizetype index) const;
    QByteArrayView LineBytes(qsizetype index) const;
    QByteArrayView LineEnd(qsizetype index) const;
    // 3 when the file starts with a UTF-8 byte-order mark, else 0.
    qsizetype ByteOrderMarkSize() const { return bomSize_; }
    const std::vector<RobotsTxtGroup> &Groups() const { return groups_; }

    // The line end most of the file's lines have (the earliest of equals);
    // CR LF when no line has one.
    QByteArrayView CommonLineEnd() const;

private:
    struct StoredLine {
        qsizetype start = 0;  // its first byte
        qsizetype contentEnd = 0;  // where its end begins
        qsizetype valueStart = 0, valueEnd = 0;
        qsizetype group = -1;
        quint8 endSize = 0;
        RobotsTxtLineKind kind = RobotsTxtLineKind::Blank;
    };
    void Split();
    void Group();

    QByteArray bytes_;
    std::vector<StoredLine> lines_;
    std::vector<RobotsTxtGroup> groups_;
    qsizetype bomSize_ = 0;
    QByteArrayView commonEnd_ = "\r\n";
};

// Whether a User-agent value names `agent` (a value as well): equal product
// tokens, letter case ignored; values without a token only when they are
// equal byte for byte.
bool NamesAgent(QByteArrayView userAgent, QByteArrayView agent);
