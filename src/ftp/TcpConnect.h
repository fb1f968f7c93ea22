#pragma once
// Resolving a host name and opening a TCP connection for a thread that
// blocks on its work: each is bounded in time and ends as soon as a stop is
// requested, which Qt's own blocking calls for these two steps allow neither.

#include <QHostAddress>
#include <QHostInfo>
#include <QString>
#include <chrono>

class QAbstractSocket;
class StopRequest;

namespace TcpConnect {

// The host's addresses, looked up on a thread of its own so that a lookup
// that hangs is left behind. Throws ENetworkError when the name cannot be
// resolved or no answer comes within `wait`; EStopped on a stop.
QHostInfo Resolve(const QString &host, std::chrono::milliseconds wait, const StopRequest *stop);

// The outcome of one attempt to connect.
struct Outcome {
    bool connected = false;
    bool timedOut = false;  // not connected within the time given
    QString reason;  // why it failed otherwise, as the system says it
};

// Connects `socket` (unconnected) to `address` and `port`, within `wait`.
// Throws EStopped on a stop.
Outcome Connect(QAbstractSocket &socket, const QHostAddress &address, quint16 port, std::chrono::milliseconds wait,
                const StopRequest *stop);

}  // namespace TcpConnect
