#pragma once
// Replies on an FTP control connection (RFC 959): a three-digit code and
// text. A first line with "-" right after the code starts a reply that goes on
// until a line that begins with the same code and a space.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <optional>

struct FtpReply {
    int code = 0;
    QByteArrayList lines;  // as received, without their line ends

    // The text without the codes: "NNN-" and "NNN " are taken off the lines
    // that carry them, and the lines are joined with "\n".
    QString Text() const;
};

// Cuts replies out of the bytes of a control connection as they arrive.
class FtpReplyReader {
public:
    // Longest reply line, without its line end, that is read; a longer one is
    // an error rather than being split.
    static constexpr qsizetype MaxLineLength = 16384;
    // Most bytes, line ends included, that one reply may take; a reply of
    // many lines that never ends is an error rather than filling the memory.
    static constexpr qsizetype MaxReplySize = 1024 * 1024;

    void Append(const QByteArray &bytes);

    // The next complete reply, or nothing while more bytes are needed.
    // Throws ENetworkError when the bytes cannot be read as replies: a line
    // or a reply that is too long, or a first line that does not start with
    // a code.
    std::optional<FtpReply> Next();

    // Whether bytes of a reply have arrived that do not make it whole yet.
    bool HasPartialReply() const { return start_ < buffer_.size() || !partial_.lines.isEmpty(); }

    void Clear();

private:
    std::optional<QByteArray> TakeLine();
    static void CheckLength(qsizetype length);

    QByteArray buffer_;
    qsizetype start_ = 0;  // where the unread bytes of buffer_ begin
    FtpReply partial_;  // the lines so far of a reply of many lines
    qsizetype partialSize_ = 0;  // their bytes, line ends included
};
