#include "support/BrowserUrl.h"

#include <QStringDecoder>
#include <QUrl>

namespace {
// The length of the shortest valid UTF-8 sequence at `at`, or 0.
qsizetype ValidSequence(QByteArrayView name, qsizetype at)
{
    for (qsizetype length = 1; length <= 4 && at + length <= name.size(); ++length)
        if (name.sliced(at, length).isValidUtf8())
            return length;
    return 0;
}

QByteArray EncodedText(QByteArrayView text)
{
    // QString::fromUtf8 would drop a byte-order mark that starts the name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QUrl url(QStringLiteral("http://example.com"));
    url.setPath(QLatin1Char('/') + QString(utf8(text)), QUrl::DecodedMode);
    // A slash that QUrl left is one of the name's own; a "%" of the name is
    // already "%25", so the replacement makes no escape that was not there.
    return url.path(QUrl::FullyEncoded).toUtf8().mid(1).replace("/", "%2F");
}

QByteArray EncodedName(QByteArrayView name)
{
    QByteArray encoded;
    qsizetype textStart = 0, at = 0;
    while (at < name.size()) {
        const qsizetype length = ValidSequence(name, at);
        if (length > 0) {
            at += length;
            continue;
        }
        encoded += EncodedText(name.sliced(textStart, at - textStart));
        encoded += '%' + QByteArray::number(static_cast<unsigned char>(name[at]), 16).rightJustified(2, '0').toUpper();
        textStart = ++at;
    }
    return encoded + EncodedText(name.sliced(textStart));
}
}  // namespace

QByteArray BrowserUrlPath(const QByteArrayList &folders, const QByteArray &name, bool folder)
{
    QByteArray path;
    for (const QByteArray &segment : folders)
        path += '/' + EncodedName(segment);
    return path + '/' + EncodedName(name) + (folder ? "/" : "");
}

QByteArray BrowserUrl(const QByteArrayList &folders, const QByteArray &name, bool folder)
{
    return "http://example.com" + BrowserUrlPath(folders, name, folder);
}
