#include "robots/ListingParser.h"

#include <QByteArrayView>
#include <optional>

// Two dialects, chosen by the first non-blank line:
//  - DOS/IIS style: "03-05-24  09:07PM       <DIR>          img", also with
//    "03-05-2024" or "2024-03-05" and "09:07 PM"
//  - Unix style (everything else): "drwxr-xr-x 2 1000 1000 4096 Mar 05 09:07 img",
//    also with "2024-03-05 09:07"
//
// Names are cut out of the line as they stand, never rebuilt from columns:
// joining columns with single spaces would turn "my  page.html" into
// "my page.html" and lose leading blanks, and the name would then not match
// the file on the server. Trailing blanks stay part of the name as well.
//
// Everything works on byte views of the lines, without regular expressions or
// text conversion: listings of 100 000 lines have to be read without a pause.

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool IsBlankLine(QByteArrayView line)
{
    for (char c : line)
        if (!IsBlank(c))
            return false;
    return true;
}

bool EqualsIgnoringCase(QByteArrayView text, QByteArrayView upperCaseWord)
{
    if (text.size() != upperCaseWord.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Upper(text[i]) != upperCaseWord[i])
            return false;
    return true;
}

bool StartsWithIgnoringCase(QByteArrayView text, QByteArrayView upperCaseWord)
{
    return text.size() >= upperCaseWord.size() && EqualsIgnoringCase(text.first(upperCaseWord.size()), upperCaseWord);
}

bool IsNumber(QByteArrayView text, qsizetype minDigits, qsizetype maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

// A number of one or two digits from `lowest` to `highest`.
bool IsSmallNumberIn(QByteArrayView text, int lowest, int highest)
{
    if (!IsNumber(text, 1, 2))
        return false;
    const int value = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
    return value >= lowest && value <= highest;
}

// A run of non-blank bytes of a line: [begin, end).
struct Column {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Reads the column that starts at or after `position`, skipping blanks.
std::optional<Column> NextColumn(QByteArrayView line, qsizetype &position)
{
    while (position < line.size() && IsBlank(line[position]))
        ++position;
    if (position >= line.size())
        return std::nullopt;
    Column column{position, position};
    while (column.end < line.size() && !IsBlank(line[column.end]))
        ++column.end;
    position = column.end;
    return column;
}

QByteArrayView Text(QByteArrayView line, Column column) { return line.sliced(column.begin, column.end - column.begin); }

// The rest of the line after the one blank that separates it from `column`.
QByteArrayView RestAfterSeparator(QByteArrayView line, Column column)
{
    if (column.end + 1 >= line.size())
        return {};
    return line.sliced(column.end + 1);
}

// ---- Unix style -------------------------------------------------------------

// Digits that may be grouped by the given separators, starting with a digit.
bool IsGroupedNumber(QByteArrayView text, QByteArrayView separators)
{
    if (text.isEmpty() || !IsDigit(text.front()))
        return false;
    for (char c : text)
        if (!IsDigit(c) && !separators.contains(c))
            return false;
    return true;
}

// A size, also a device's "major, minor" ("3" after "1,", or "1,3").
bool IsUnixSize(QByteArrayView text) { return IsGroupedNumber(text, ","); }

bool IsEnglishMonth(QByteArrayView text)
{
    static constexpr char months[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    if (text.size() != 3)
        return false;
    const char first = Upper(text[0]), second = Upper(text[1]), third = Upper(text[2]);
    for (int at = 0; at < 36; at += 3)
        if (months[at] == first && months[at + 1] == second && months[at + 2] == third)
            return true;
    return false;
}

// A server set to another locale may write its own month names ("Mär", "okt.").
bool CouldBeMonth(QByteArrayView text) { return !text.isEmpty() && text.size() <= 12 && !IsDigit(text.front()); }

// "9:07", "09:07" or "09:07:33".
bool IsClockTime(QByteArrayView text)
{
    const qsizetype colon = text.size() > 1 && text[1] == ':' ? 1 : text.size() > 2 && text[2] == ':' ? 2 : -1;
    if (colon < 1 || colon > 2 || !IsSmallNumberIn(text.first(colon), 0, 23))
        return false;
    const QByteArrayView rest = text.sliced(colon + 1);
    const auto isSixtieth = [](QByteArrayView part) { return part.size() == 2 && IsSmallNumberIn(part, 0, 59); };
    return isSixtieth(rest)
           || (rest.size() == 5 && rest[2] == ':' && isSixtieth(rest.first(2)) && isSixtieth(rest.sliced(3)));
}

bool IsTimeOrYear(QByteArrayView text) { return IsClockTime(text) || IsNumber(text, 4, 4); }

// "2024-03-05": a year of four digits, month and day of two.
bool IsIsoDate(QByteArrayView text)
{
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && IsNumber(text.first(4), 4, 4)
           && IsSmallNumberIn(text.sliced(5, 2), 1, 12) && IsSmallNumberIn(text.sliced(8, 2), 1, 31);
}

// The date is the surest landmark of a Unix line, whatever columns stand
// before it (owner and group, owner only, numeric ids, device numbers):
// size, month, day, then time or year; or, from "ls --time-style=long-iso",
// size, "2024-03-05" and time. The name follows the one blank after the
// time or year. An English month or an ISO date wins; a date with another
// month word is taken only when the line has none.
std::optional<qsizetype> UnixNameStart(QByteArrayView line, Column &permissions)
{
    Column recent[4];  // the last four columns: size, month, day, time or year
    qsizetype position = 0;
    std::optional<qsizetype> otherMonthNameStart;
    // "-rw-r--r-- 1 jan 20 2048 Mar 05 09:07 a": an owner named like a month,
    // a group of 1 to 31 and a size of four digits read as a date right
    // after the link count. That reading holds only when no date follows
    // whose size is that "year".
    std::optional<qsizetype> afterLinkCountNameStart;
    constexpr int DateAfterLinkCount = 4, DateAfterIt = 7;  // index of its last column
    for (int index = 0;; ++index) {
        const std::optional<Column> column = NextColumn(line, position);
        if (!column)
            break;
        if (index == 0)
            permissions = *column;
        recent[0] = recent[1];
        recent[1] = recent[2];
        recent[2] = recent[3];
        recent[3] = *column;
        if (afterLinkCountNameStart && index > DateAfterIt)
            return afterLinkCountNameStart;
        // The permissions column stands before the size.
        if (index < 3)
            continue;
        if (IsClockTime(Text(line, recent[3])) && IsIsoDate(Text(line, recent[2])) && IsUnixSize(Text(line, recent[1])))
            return recent[3].end + 1;
        if (index < 4)
            continue;
        // Cheapest and most often failing test first: most lines are long.
        if (!IsSmallNumberIn(Text(line, recent[2]), 1, 31) || !IsTimeOrYear(Text(line, recent[3]))
            || !IsUnixSize(Text(line, recent[0])))
            continue;
        const QByteArrayView month = Text(line, recent[1]);
        if (IsEnglishMonth(month)) {
            if (index != DateAfterLinkCount)
                return recent[3].end + 1;
            afterLinkCountNameStart = recent[3].end + 1;
        } else if (!otherMonthNameStart && CouldBeMonth(month)) {
            otherMonthNameStart = recent[3].end + 1;
        }
    }
    return afterLinkCountNameStart ? afterLinkCountNameStart : otherMonthNameStart;
}

std::optional<ListingEntry> ParseUnixLine(QByteArrayView line)
{
    Column permissions;
    const std::optional<qsizetype> nameStart = UnixNameStart(line, permissions);
    if (!nameStart || *nameStart >= line.size())
        return std::nullopt;

    EntryKind kind = EntryKind::File;  // also devices, pipes and sockets
    switch (Upper(line[permissions.begin])) {
    case 'D':
        kind = EntryKind::Directory;
        break;
    case 'L':
        kind = EntryKind::SymbolicLink;
        break;
    }
    QByteArrayView name = line.sliced(*nameStart);
    if (kind == EntryKind::SymbolicLink) {
        if (const qsizetype arrow = name.indexOf(QByteArrayView(" -> ")); arrow >= 0)
            name = name.first(arrow);
    }
    if (name.isEmpty())
        return std::nullopt;
    return ListingEntry{name.toByteArray(), kind};
}

// ---- DOS / IIS style --------------------------------------------------------

// "03-05-24" or "03-05-2024" (IIS), also with "/"; or "2024-03-05".
bool IsDosDate(QByteArrayView text)
{
    if (IsIsoDate(text))
        return true;
    if (text.size() != 8 && text.size() != 10)
        return false;
    const char separator = text[2];
    return (separator == '-' || separator == '/') && text[5] == separator && IsNumber(text.first(2), 2, 2)
           && IsNumber(text.sliced(3, 2), 2, 2) && IsNumber(text.sliced(6), 2, 4);
}

// "09:07AM", "09:07PM" (IIS) or "21:07".
bool IsDosTime(QByteArrayView text)
{
    if (text.size() > 2 && (EqualsIgnoringCase(text.last(2), "AM") || EqualsIgnoringCase(text.last(2), "PM")))
        text.chop(2);
    return IsClockTime(text);
}

bool IsDosSize(QByteArrayView text) { return IsGroupedNumber(text, ",."); }

// Reads date and time; on success `position` stands after the time, and
// after an "AM" or "PM" written apart from it ("09:07 PM", as dir writes it).
bool ReadDosDateAndTime(QByteArrayView line, qsizetype &position)
{
    const std::optional<Column> date = NextColumn(line, position);
    if (!date || !IsDosDate(Text(line, *date)))
        return false;
    const std::optional<Column> time = NextColumn(line, position);
    if (!time || !IsDosTime(Text(line, *time)))
        return false;
    qsizetype afterHalf = position;
    if (const std::optional<Column> half = NextColumn(line, afterHalf);
        half && (EqualsIgnoringCase(Text(line, *half), "AM") || EqualsIgnoringCase(Text(line, *half), "PM")))
        position = afterHalf;
    return true;
}

bool IsDosLine(QByteArrayView line)
{
    qsizetype position = 0;
    return ReadDosDateAndTime(line, position);
}

std::optional<ListingEntry> ParseDosLine(QByteArrayView line)
{
    qsizetype position = 0;
    if (!ReadDosDateAndTime(line, position))
        return std::nullopt;
    const std::optional<Column> sizeOrDir = NextColumn(line, position);
    if (!sizeOrDir)
        return std::nullopt;

    QByteArrayView name;
    EntryKind kind = EntryKind::File;
    if (EqualsIgnoringCase(Text(line, *sizeOrDir), "<DIR>")) {
        // IIS pads "<DIR>" to the width of the size column, so the blanks that
        // follow it are padding: a directory name's own leading blanks are lost.
        kind = EntryKind::Directory;
        qsizetype nameStart = sizeOrDir->end;
        while (nameStart < line.size() && IsBlank(line[nameStart]))
            ++nameStart;
        name = line.sliced(nameStart);
    } else if (IsDosSize(Text(line, *sizeOrDir))) {
        // Sizes are right-aligned: exactly one blank separates the name.
        name = RestAfterSeparator(line, *sizeOrDir);
    } else {
        return std::nullopt;
    }
    if (name.isEmpty())
        return std::nullopt;
    return ListingEntry{name.toByteArray(), kind};
}

}  // namespace

QList<ListingEntry> ParseListing(const QByteArrayList &lines)
{
    QList<ListingEntry> entries;
    entries.reserve(lines.size());

    qsizetype index = 0;
    while (index < lines.size() && IsBlankLine(lines[index]))
        ++index;
    if (index == lines.size())
        return entries;

    const bool dos = IsDosLine(lines[index]);
    if (!dos && StartsWithIgnoringCase(lines[index], "TOTAL"))
        ++index;  // "total 24": the block count that ls puts first

    for (; index < lines.size(); ++index) {
        const QByteArrayView line = lines[index];
        if (IsBlankLine(line))
            continue;
        std::optional<ListingEntry> entry = dos ? ParseDosLine(line) : ParseUnixLine(line);
        if (entry)
            entries.append(std::move(*entry));
    }
    return entries;
}
