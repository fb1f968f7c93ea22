#pragma once
// The commands and replies that set up a data connection. Active mode: the
// client tells the server where to connect, "PORT h1,h2,h3,h4,p1,p2"
// (RFC 959) for an IPv4 address, which is all PORT can carry, and
// "EPRT |2|address|port|" (RFC 2428) for IPv6. Passive mode: the server
// tells the client where to connect, in its reply to EPSV (RFC 2428) or PASV
// (RFC 959).

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <optional>

// An IPv4 address in IPv6 form (::ffff:a.b.c.d) counts as IPv4.
QByteArray DataPortCommand(const QHostAddress &address, quint16 port);

// The port of a reply to EPSV, "Entering Extended Passive Mode (|||6446|)":
// the character after "(" is the delimiter, the fourth field the port.
// Nothing when the text holds no port from 1 to 65535.
std::optional<quint16> EpsvPort(const QString &replyText);

struct PasvAddress {
    QHostAddress address;
    quint16 port = 0;
};
// The address and port of a reply to PASV: six numbers "h1,h2,h3,h4,p1,p2",
// in brackets or not. Nothing when the text holds no such six numbers of a
// byte each, or they give port 0.
std::optional<PasvAddress> PasvAddressOf(const QString &replyText);
