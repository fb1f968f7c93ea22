// The reply reader over any bytes a control connection may carry, arriving in
// pieces of any size. The first byte of the input chooses the piece size.

#include "FuzzInput.h"
#include "ftp/FtpReply.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype pieceSize = data[0] % 64 + 1;
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    FtpReplyReader reader;
    try {
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
            reader.Append(bytes.mid(at, pieceSize));
            while (std::optional<FtpReply> reply = reader.Next()) {
                FuzzCheck(reply->code >= 100 && reply->code <= 599, "a reply code has three digits");
                FuzzCheck(!reply->lines.isEmpty(), "a reply has a line");
                for (const QByteArray &line : reply->lines)
                    FuzzCheck(line.size() <= FtpReplyReader::MaxLineLength, "lines are bounded");
                reply->Text();
            }
        }
    } catch (const ENetworkError &) {
        // Bytes that are no replies: the client closes the connection.
    }
    return 0;
}
