#include "platform/FtpDataPort.h"

QByteArray DataPortCommand(const QHostAddress &address, quint16 port)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        return QByteArray("PORT ") + QByteArray::number(ipv4 >> 24) + ','
               + QByteArray::number((ipv4 >> 16) & 0xff) + ',' + QByteArray::number((ipv4 >> 8) & 0xff)
               + ',' + QByteArray::number(ipv4 & 0xff) + ',' + QByteArray::number(port >> 8) + ','
               + QByteArray::number(port & 0xff);
    }
    // A scope (fe80::1%eth0) means nothing to the server.
    QHostAddress unscoped = address;
    unscoped.setScopeId(QString());
    return "EPRT |2|" + unscoped.toString().toLatin1() + '|' + QByteArray::number(port) + '|';
}
