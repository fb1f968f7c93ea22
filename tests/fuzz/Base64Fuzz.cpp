// The lenient Base64 decoder over any stored text, and the round trip of
// any text through the encoder.

#include "FuzzInput.h"
#include "settings/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QByteArray decoded = Base64Convert(QStringLiteral("decode"), bytes);
    FuzzCheck(decoded.size() <= (bytes.size() / 4) * 3 + 3, "decoding never grows the text");
    const QByteArray encoded = Base64Convert(QStringLiteral("encode"), bytes);
    FuzzCheck(Base64Convert(QStringLiteral("decode"), encoded) == bytes, "decode(encode(x)) == x");
    return 0;
}
