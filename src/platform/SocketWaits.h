#pragma once
// Blocking work on sockets for code that runs without an event loop, every
// wait bounded. A failure throws ENetworkError with a text that says what did
// not happen.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <chrono>

class QAbstractSocket;

namespace SocketWaits {

// "30 seconds", "1 second", "300 milliseconds".
QString DurationText(std::chrono::milliseconds duration);

// What is left of a deadline, as the waitFor… calls take it.
int Remaining(const QDeadlineTimer &deadline);

// Throws the error for a socket that the peer closed or that broke; `what`
// names the connection ("connection", "data connection").
[[noreturn]] void ThrowLost(const QAbstractSocket &socket, const QString &what);

// Writes all of `bytes`; fails when the peer takes nothing for `silence`.
void WriteAll(QAbstractSocket &socket, const QByteArray &bytes, std::chrono::milliseconds silence,
              const QString &what);

// Reads until the peer closes the connection; fails when nothing arrives for
// `silence` or when more than `maxBytes` arrive.
QByteArray ReadUntilClosed(QAbstractSocket &socket, std::chrono::milliseconds silence, qsizetype maxBytes);

}  // namespace SocketWaits
