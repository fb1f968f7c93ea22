#include "ftp/FtpReply.h"

#include "platform/AnsiText.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"

namespace {

constexpr qsizetype CodeLength = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A reply code's first digit is 1 to 5.
std::optional<int> CodeOf(const QByteArray &line)
{
    if (line.size() < CodeLength || line.at(0) < '1' || line.at(0) > '5' || !IsDigit(line.at(1))
        || !IsDigit(line.at(2)))
        return std::nullopt;
    return line.left(CodeLength).toInt();
}

// The last line of a reply: the code followed by a space, or the code alone.
bool EndsReply(const QByteArray &line, int code)
{
    return CodeOf(line) == code && (line.size() == CodeLength || line.at(CodeLength) == ' ');
}

bool OpensLongReply(const QByteArray &line) { return line.size() > CodeLength && line.at(CodeLength) == '-'; }

bool CarriesCode(const QByteArray &line, int code)
{
    return EndsReply(line, code) || (CodeOf(line) == code && OpensLongReply(line));
}

}  // namespace

QString FtpReply::Text() const
{
    QStringList texts;
    for (const QByteArray &line : lines)
        texts.append(AnsiText::Decode(CarriesCode(line, code) ? line.mid(CodeLength + 1) : line));
    return texts.join(QLatin1Char('\n'));
}

void FtpReplyReader::Append(const QByteArray &bytes)
{
    // Drop what was read before, so the buffer does not grow for ever.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

void FtpReplyReader::Clear()
{
    buffer_.clear();
    start_ = 0;
    partial_ = {};
    partialSize_ = 0;
}

void FtpReplyReader::CheckLength(qsizetype length)
{
    if (length > MaxLineLength)
        throw ENetworkError(ErrorTexts::ReplyLineTooLong(MaxLineLength));
}

std::optional<QByteArray> FtpReplyReader::TakeLine()
{
    const qsizetype lineFeed = buffer_.indexOf('\n', start_);
    if (lineFeed < 0) {
        // An unfinished line may end in the CR of its CR LF.
        qsizetype pending = buffer_.size() - start_;
        if (pending > 0 && buffer_.endsWith('\r'))
            --pending;
        CheckLength(pending);
        return std::nullopt;
    }
    QByteArray line = buffer_.mid(start_, lineFeed - start_);
    start_ = lineFeed + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    CheckLength(line.size());
    return line;
}

std::optional<FtpReply> FtpReplyReader::Next()
{
    for (;;) {
        const qsizetype lineStart = start_;
        std::optional<QByteArray> line = TakeLine();
        if (!line)
            return std::nullopt;
        partialSize_ += start_ - lineStart;
        if (partialSize_ > MaxReplySize)
            throw ENetworkError(ErrorTexts::ReplyTooLong(MaxReplySize));
        if (partial_.lines.isEmpty()) {
            const std::optional<int> code = CodeOf(*line);
            if (!code || !CarriesCode(*line, *code))
                throw ENetworkError(ErrorTexts::NotAReply(AnsiText::Decode(line->left(80))));
            partial_.code = *code;
            partial_.lines.append(*line);
            if (OpensLongReply(*line))
                continue;
        } else {
            partial_.lines.append(*line);
            if (!EndsReply(*line, partial_.code))
                continue;
        }
        partialSize_ = 0;
        return std::exchange(partial_, FtpReply{});
    }
}
