#include "ftp/SocketWaits.h"

#include "platform/ErrorTexts.h"
#include "platform/Errors.h"
#include "platform/StopRequest.h"

#include <QAbstractSocket>
#include <QSslSocket>
#include <algorithm>
#include <limits>

namespace SocketWaits {

namespace {
// What is still to go out. A TLS socket holds written bytes twice: before
// they are encrypted and, encrypted, before they reach the network; a close
// before both are out loses the end of the data.
qint64 PendingBytes(const QAbstractSocket &socket)
{
    qint64 pending = socket.bytesToWrite();
    if (const auto *tls = qobject_cast<const QSslSocket *>(&socket))
        pending += tls->encryptedBytesToWrite();
    return pending;
}
}  // namespace

int Remaining(const QDeadlineTimer &deadline)
{
    return int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
}

bool Sliced(const QDeadlineTimer &deadline, const StopRequest *stop, const QAbstractSocket *socket,
            const std::function<bool(int milliseconds)> &wait)
{
    if (!stop)
        return wait(Remaining(deadline));
    for (;;) {
        stop->Check();
        const int remaining = Remaining(deadline);
        const int slice =
            remaining < 0 ? StopRequest::SliceMilliseconds : std::min(remaining, StopRequest::SliceMilliseconds);
        if (wait(slice))
            return true;
        stop->Check();
        if (deadline.hasExpired() || (socket && socket->state() != QAbstractSocket::ConnectedState))
            return false;
    }
}

bool WaitForReadyRead(QAbstractSocket &socket, const QDeadlineTimer &deadline, const StopRequest *stop)
{
    return Sliced(deadline, stop, &socket, [&](int milliseconds) { return socket.waitForReadyRead(milliseconds); });
}

void ThrowLost(const QAbstractSocket &socket, const QString &what)
{
    if (socket.error() == QAbstractSocket::RemoteHostClosedError)
        throw ENetworkError(ErrorTexts::ServerClosed(what));
    throw ENetworkError(ErrorTexts::ConnectionLost(what, socket.errorString()));
}

RateWatch::RateWatch(const RateFloor &floor, QString what)
    : floor_(floor), what_(std::move(what)),
      windowEnd_(floor.bytes > 0 && floor.window.count() > 0 ? QDeadlineTimer(floor.window)
                                                             : QDeadlineTimer(QDeadlineTimer::Forever))
{
}

void RateWatch::Check()
{
    if (!windowEnd_.hasExpired())
        return;
    if (moved_ > 0 && moved_ < floor_.bytes)
        throw ENetworkError(ErrorTexts::TooSlow(floor_.bytes, what_, floor_.window));
    moved_ = 0;
    windowEnd_.setRemainingTime(floor_.window);
}

void WriteAll(QAbstractSocket &socket, const QByteArray &bytes, std::chrono::milliseconds silence, const QString &what,
              const StopRequest *stop, RateWatch *rate)
{
    if (socket.write(bytes) != bytes.size())
        ThrowLost(socket, what);
    QDeadlineTimer deadline(silence);
    while (PendingBytes(socket) > 0) {
        const qint64 pending = PendingBytes(socket);
        const bool tookSome = Sliced(rate ? std::min(deadline, rate->WindowEnd()) : deadline, stop, &socket,
                                     [&](int milliseconds) { return socket.waitForBytesWritten(milliseconds); });
        if (tookSome) {
            deadline.setRemainingTime(silence);
        } else {
            if (socket.state() != QAbstractSocket::ConnectedState)
                ThrowLost(socket, what);
            if (deadline.hasExpired())
                throw ENetworkError(ErrorTexts::TookNothing(what, silence));
        }
        if (rate) {
            rate->Moved(std::max<qint64>(0, pending - PendingBytes(socket)));
            rate->Check();
        }
    }
}

}  // namespace SocketWaits
