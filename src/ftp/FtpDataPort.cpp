#include "ftp/FtpDataPort.h"

#include <QRegularExpression>

QByteArray DataPortCommand(const QHostAddress &address, quint16 port)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        return QByteArray("PORT ") + QByteArray::number(ipv4 >> 24) + ',' + QByteArray::number((ipv4 >> 16) & 0xff)
               + ',' + QByteArray::number((ipv4 >> 8) & 0xff) + ',' + QByteArray::number(ipv4 & 0xff) + ','
               + QByteArray::number(port >> 8) + ',' + QByteArray::number(port & 0xff);
    }
    // A scope (fe80::1%eth0) means nothing to the server.
    QHostAddress unscoped = address;
    unscoped.setScopeId(QString());
    return "EPRT |2|" + unscoped.toString().toLatin1() + '|' + QByteArray::number(port) + '|';
}

std::optional<quint16> EpsvPort(const QString &replyText)
{
    const qsizetype open = replyText.indexOf(QLatin1Char('('));
    if (open < 0 || open + 1 >= replyText.size())
        return std::nullopt;
    // (<d><d><d>port<d>): network protocol and address are left empty.
    const QChar delimiter = replyText.at(open + 1);
    const QStringList fields = replyText.mid(open + 1).split(delimiter);
    if (fields.size() < 5 || !fields.at(4).startsWith(QLatin1Char(')')))
        return std::nullopt;
    bool ok = false;
    const uint port = fields.at(3).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

std::optional<PasvAddress> PasvAddressOf(const QString &replyText)
{
    static const QRegularExpression sixNumbers(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    const QRegularExpressionMatch match = sixNumbers.match(replyText);
    if (!match.hasMatch())
        return std::nullopt;
    quint32 bytes[6];
    for (int i = 0; i < 6; ++i) {
        bytes[i] = match.captured(i + 1).toUInt();
        if (bytes[i] > 255)
            return std::nullopt;
    }
    const auto port = quint16(bytes[4] * 256 + bytes[5]);
    if (port == 0)
        return std::nullopt;
    return PasvAddress{QHostAddress((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]), port};
}
