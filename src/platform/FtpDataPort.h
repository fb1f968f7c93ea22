#pragma once
// The command that tells the server where to connect for a data transfer in
// active mode: "PORT h1,h2,h3,h4,p1,p2" (RFC 959) for an IPv4 address, which
// is all PORT can carry, and "EPRT |2|address|port|" (RFC 2428) for IPv6.

#include <QByteArray>
#include <QHostAddress>

// An IPv4 address in IPv6 form (::ffff:a.b.c.d) counts as IPv4.
QByteArray DataPortCommand(const QHostAddress &address, quint16 port);
