#include "files/ProfileFile.h"

#include "files/ReadOnlyFile.h"
#include "files/RegularFile.h"
#include "platform/AnsiText.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"
#include "platform/SameName.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <vector>

// The file is edited as bytes, line by line: a write changes or inserts one
// line and leaves every other byte of the file as it was, whatever its line
// ends, code page, comments or junk. Lines of the program's own end in CR LF.

namespace {

constexpr qsizetype kMaxValueLength = 2047;
// No settings or language file comes near this; a larger one is no profile
// the program reads (a link to a device, a file put in place to fill the
// memory) and is taken as a file that cannot be read.
constexpr qsizetype kMaxFileBytes = 1024 * 1024;
constexpr char kLineEnd[] = "\r\n";

enum class LineKind { Other, Section, Entry };

struct Line {
    qsizetype begin = 0;  // first byte of the line
    qsizetype contentEnd = 0;  // behind the text, before CR LF or LF
    qsizetype end = 0;  // behind the line break, if any
    LineKind kind = LineKind::Other;
    QByteArray name;  // section name or key, without surrounding blanks
    QByteArray value;  // an entry's value, without surrounding blanks
};

void Classify(Line &line, const QByteArray &text)
{
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return;  // not a header: kept, never matched
        line.kind = LineKind::Section;
        line.name = text.mid(1, close - 1).trimmed();
        return;
    }
    if (text.startsWith(';'))
        return;  // comment
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0)
        return;  // no key: junk, kept as it is
    line.kind = LineKind::Entry;
    line.name = text.first(equals).trimmed();
    line.value = text.sliced(equals + 1).trimmed();
}

std::vector<Line> SplitLines(const QByteArray &bytes)
{
    std::vector<Line> lines;
    // Editors on Windows may start a UTF-8 file with a byte-order mark; it
    // stays in the file but is no part of the first line's text.
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    qsizetype begin = bytes.startsWith(kByteOrderMark) ? qsizetype(sizeof kByteOrderMark - 1) : 0;
    while (begin < bytes.size()) {
        Line line;
        line.begin = begin;
        const qsizetype feed = bytes.indexOf('\n', begin);
        line.end = feed < 0 ? bytes.size() : feed + 1;
        line.contentEnd = feed < 0 ? bytes.size() : feed;
        if (line.contentEnd > begin && bytes[line.contentEnd - 1] == '\r')
            --line.contentEnd;
        Classify(line, bytes.sliced(begin, line.contentEnd - begin).trimmed());
        begin = line.end;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool StoredNameIs(const QByteArray &stored, const QString &wanted)
{
    return SameName(AnsiText::Decode(stored), wanted.trimmed());
}

// Where a key is, or where it would go.
struct Place {
    const Line *entry = nullptr;  // the key's line, the first one found
    const Line *sectionTail = nullptr;  // last header or entry of the section
};

Place Find(const std::vector<Line> &lines, const QString &section, const QString &key)
{
    Place place;
    bool inSection = false;
    bool inFirstSection = false;
    for (const Line &line : lines) {
        if (line.kind == LineKind::Section) {
            inSection = StoredNameIs(line.name, section);
            inFirstSection = inSection && !place.sectionTail;
            if (inFirstSection)
                place.sectionTail = &line;
        } else if (line.kind == LineKind::Entry && inSection) {
            if (StoredNameIs(line.name, key)) {
                place.entry = &line;
                return place;
            }
            if (inFirstSection)
                place.sectionTail = &line;
        }
    }
    return place;
}

// Values in matching quotes lose them, as profile readers have always done.
QByteArray Unquoted(const QByteArray &value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

QString CutToMaxLength(QString text)
{
    if (text.size() <= kMaxValueLength)
        return text;
    qsizetype length = kMaxValueLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;  // never half a character
    text.truncate(length);
    return text;
}

// What one line can hold: the value up to its first line break.
QByteArray OneLine(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    const qsizetype cr = bytes.indexOf('\r');
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype cut = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
    if (cut >= 0)
        bytes.truncate(cut);
    return bytes;
}

// What ends the text [0, end) of `bytes` with a whole line break: nothing
// behind LF, LF behind a CR alone (the file was cut or comes from an old Mac),
// else CR LF.
QByteArray LineBreakMissingAt(const QByteArray &bytes, qsizetype end)
{
    if (end == 0 || bytes.at(end - 1) == '\n')
        return {};
    return bytes.at(end - 1) == '\r' ? "\n" : kLineEnd;
}

bool EndsWithBlankLine(const QByteArray &bytes)
{
    return bytes.endsWith("\n\r\n") || bytes.endsWith("\n\n") || bytes == kLineEnd;
}

QByteArray WithEntry(QByteArray bytes, const QString &section, const QString &key, const QString &value)
{
    const std::vector<Line> lines = SplitLines(bytes);
    const Place place = Find(lines, section, key);
    const QByteArray assignment = "=" + OneLine(value);
    if (place.entry) {
        // Keep the key as the file spells it and the line's own break.
        const Line &line = *place.entry;
        return bytes.replace(line.begin, line.contentEnd - line.begin, line.name + assignment);
    }
    const QByteArray entryLine = OneLine(key.trimmed()) + assignment + kLineEnd;
    if (place.sectionTail) {
        const Line &tail = *place.sectionTail;
        return bytes.insert(tail.end, LineBreakMissingAt(bytes, tail.end) + entryLine);
    }
    bytes.append(LineBreakMissingAt(bytes, bytes.size()));
    if (!bytes.isEmpty() && !EndsWithBlankLine(bytes))
        bytes.append(kLineEnd);
    return bytes + "[" + OneLine(section.trimmed()) + "]" + kLineEnd + entryLine;
}

// The lines of the file; none when it cannot be read.
std::vector<Line> ReadLines(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxFileBytes);
    return bytes ? SplitLines(*bytes) : std::vector<Line>{};
}

std::optional<QString> ValueIn(const std::vector<Line> &lines, const QString &section, const QString &key)
{
    const Place place = Find(lines, section, key);
    if (!place.entry)
        return std::nullopt;
    return CutToMaxLength(AnsiText::Decode(Unquoted(place.entry->value)));
}

}  // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

std::optional<QString> ProfileFile::ReadValue(const QString &section, const QString &key) const
{
    return ValueIn(ReadLines(path_), section, key);
}

QString ProfileFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return ReadValue(section, key).value_or(CutToMaxLength(defaultValue));
}

QStringList ProfileFile::ReadStrings(const QList<Request> &requests) const
{
    const std::vector<Line> lines = ReadLines(path_);
    QStringList values;
    values.reserve(requests.size());
    for (const Request &request : requests)
        values.append(ValueIn(lines, request.section, request.key).value_or(CutToMaxLength(request.defaultValue)));
    return values;
}

QList<QList<ProfileFile::Entry>> ProfileFile::ReadSections(const QStringList &sections) const
{
    QList<QList<Entry>> entries(sections.size());
    qsizetype section = -1;  // the one the lines belong to, of those named
    for (const Line &line : ReadLines(path_)) {
        if (line.kind == LineKind::Section) {
            const auto named = std::find_if(sections.begin(), sections.end(),
                                            [&](const QString &wanted) { return StoredNameIs(line.name, wanted); });
            section = named == sections.end() ? -1 : named - sections.begin();
        } else if (line.kind == LineKind::Entry && section >= 0) {
            entries[section].append(
                {AnsiText::Decode(line.name), CutToMaxLength(AnsiText::Decode(Unquoted(line.value)))});
        }
    }
    return entries;
}

void ProfileFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const auto fail = [this] { throw EFileError(ErrorTexts::CannotWriteTo(path_)); };

    QByteArray bytes;
    if (QFileInfo::exists(path_)) {
        // What cannot be read whole is not replaced by a file of one entry.
        std::optional<QByteArray> current;
        if (!IsReadOnlyFile(path_))
            current = ReadRegularFile(path_, kMaxFileBytes);
        if (!current)
            fail();
        bytes = std::move(*current);
    }
    // The new content goes to a temporary file that replaces the old one
    // only when it is complete and on the disk. Where no new file can be
    // made beside it (a shared folder the user may not write), a file the
    // user may write is written in place. Unbuffered, so that a write cut
    // short (a full disk, a size limit) shows in the count written: a
    // buffered flush lets a short write pass unnoticed.
    QSaveFile file(path_);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    const QByteArray content = WithEntry(std::move(bytes), section, key, value);
    if (file.write(content) != content.size() || !file.commit())
        fail();
}
