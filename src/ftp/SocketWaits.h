#pragma once
// Blocking work on sockets for code that runs without an event loop, every
// wait bounded. A failure throws ENetworkError with a text that says what did
// not happen.

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <chrono>
#include <functional>

class QAbstractSocket;
class StopRequest;

namespace SocketWaits {

// What is left of a deadline, as the waitFor… calls take it.
int Remaining(const QDeadlineTimer &deadline);

// Waits with `wait` (given the milliseconds it may last; true when what it
// awaits has happened) until that happens or `deadline` passes. With a
// `stop`, the wait goes in slices and throws EStopped as soon as a stop is
// requested. A slice that ends because `socket` is no longer connected ends
// the whole wait.
bool Sliced(const QDeadlineTimer &deadline, const StopRequest *stop, const QAbstractSocket *socket,
            const std::function<bool(int milliseconds)> &wait);

// Waits for bytes to read on `socket`, as Sliced does.
bool WaitForReadyRead(QAbstractSocket &socket, const QDeadlineTimer &deadline, const StopRequest *stop);

// Throws the error for a socket that the peer closed or that broke; `what`
// names the connection ("connection", "data connection").
[[noreturn]] void ThrowLost(const QAbstractSocket &socket, const QString &what);

// The least a transfer must move: `bytes` in each `window`. Without it a
// server that sends or takes a byte now and then, each before the silence
// limit runs out, would hold the program for as long as it likes. No floor
// when either is zero.
struct RateFloor {
    qint64 bytes = 0;
    std::chrono::milliseconds window{0};
};

// Watches one transfer against its floor, window after window.
class RateWatch {
public:
    RateWatch(const RateFloor &floor, QString what);
    void Moved(qint64 bytes) { moved_ += bytes; }
    // When the current window has ended: throws when it moved some bytes but
    // fewer than the floor (one that moved none is left to the silence
    // limit, whose error says so), else starts the next window.
    void Check();
    // When the current window ends; a wait lasts no longer.
    const QDeadlineTimer &WindowEnd() const { return windowEnd_; }

private:
    RateFloor floor_;
    QString what_;
    QDeadlineTimer windowEnd_;
    qint64 moved_ = 0;
};

// Writes all of `bytes`; fails when the peer takes nothing for `silence`,
// or too little for `rate` (which may span several calls) when one is given.
void WriteAll(QAbstractSocket &socket, const QByteArray &bytes, std::chrono::milliseconds silence, const QString &what,
              const StopRequest *stop, RateWatch *rate = nullptr);

}  // namespace SocketWaits
