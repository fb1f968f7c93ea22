#include "files/LineBuffer.h"

#include "files/LineFile.h"

#include <algorithm>

void LineBuffer::AddLine(QByteArrayView line)
{
    AddLine(line.size(), [&](char *out) { std::copy(line.begin(), line.end(), out); });
}

char *LineBuffer::Extend(qsizetype bytes)
{
    const qsizetype at = text_.size();
    // Doubling keeps adding lines linear whatever QByteArray's own growth.
    if (at + bytes > text_.capacity())
        text_.reserve(std::max(at + bytes, 2 * text_.capacity()));
    text_.resize(at + bytes);
    return text_.data() + at;
}

void LineBuffer::Clear()
{
    text_.clear();
    count_ = 0;
}

QByteArrayList LineBuffer::Lines() const
{
    QByteArrayList lines;
    lines.reserve(count_);
    for (qsizetype start = 0; start < text_.size();) {
        const qsizetype end = text_.indexOf("\r\n", start);
        lines.append(text_.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

void LineBuffer::SaveToFile(const QString &path) const { LineFile::SaveText(path, text_); }

void LineBuffer::SaveToFilePrivately(const QString &path) const { LineFile::SaveTextPrivately(path, text_); }
