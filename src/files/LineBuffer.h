#pragma once
// An ordered buffer of text lines, kept as the bytes of the text file they are
// saved to: each line followed by CR LF, the bytes as given, no byte-order
// mark. A hundred thousand lines are then one allocation, and saving them is
// one write.

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

class LineBuffer {
public:
    void AddLine(QByteArrayView line);

    // Adds a line of exactly `size` bytes that `write(char *out)` writes in
    // place, so that a line needs no buffer of its own.
    template <typename Write>
    void AddLine(qsizetype size, Write &&write)
    {
        char *out = Extend(size + 2);
        write(out);
        out[size] = '\r';
        out[size + 1] = '\n';
        ++count_;
    }

    void Clear();
    // Makes room for `bytes` more, so that lines up to them are added
    // without moving the text.
    void Reserve(qsizetype bytes) { text_.reserve(text_.size() + bytes); }
    bool IsEmpty() const { return count_ == 0; }
    qsizetype Count() const { return count_; }
    const QByteArray &Text() const { return text_; }
    QByteArrayList Lines() const;  // as the saved file will read them

    // Both throw EFileError "Cannot create file \"<full path>\". <reason>".
    // SaveToFile replaces the file as a whole, so a failure never leaves it
    // half-written; SaveToFilePrivately is for a directory that other users
    // may write to (see LineFile::SaveTextPrivately).
    void SaveToFile(const QString &path) const;
    void SaveToFilePrivately(const QString &path) const;

private:
    char *Extend(qsizetype bytes);  // the start of `bytes` new bytes at the end

    QByteArray text_;
    qsizetype count_ = 0;
};
