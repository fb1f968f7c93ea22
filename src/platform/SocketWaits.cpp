#include "platform/SocketWaits.h"

#include "platform/Errors.h"

#include <QAbstractSocket>
#include <algorithm>
#include <limits>

namespace SocketWaits {

QString DurationText(std::chrono::milliseconds duration)
{
    const qint64 ms = duration.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 milliseconds").arg(ms);
    return ms == 1000 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(ms / 1000);
}

int Remaining(const QDeadlineTimer &deadline)
{
    return int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max()));
}

void ThrowLost(const QAbstractSocket &socket, const QString &what)
{
    if (socket.error() == QAbstractSocket::RemoteHostClosedError)
        throw ENetworkError(QStringLiteral("The server closed the %1").arg(what));
    throw ENetworkError(QStringLiteral("The %1 was lost: %2").arg(what, socket.errorString()));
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
        throw ENetworkError(QStringLiteral("The server is too slow: less than %1 bytes went over the %2 in %3")
                                .arg(floor_.bytes)
                                .arg(what_, DurationText(floor_.window)));
    moved_ = 0;
    windowEnd_.setRemainingTime(floor_.window);
}

void WriteAll(QAbstractSocket &socket, const QByteArray &bytes, std::chrono::milliseconds silence,
              const QString &what, RateWatch *rate)
{
    if (socket.write(bytes) != bytes.size())
        ThrowLost(socket, what);
    QDeadlineTimer deadline(silence);
    while (socket.bytesToWrite() > 0) {
        const qint64 pending = socket.bytesToWrite();
        const bool tookSome =
            socket.waitForBytesWritten(Remaining(rate ? std::min(deadline, rate->WindowEnd()) : deadline));
        if (tookSome) {
            deadline.setRemainingTime(silence);
        } else {
            if (socket.state() != QAbstractSocket::ConnectedState)
                ThrowLost(socket, what);
            if (deadline.hasExpired())
                throw ENetworkError(
                    QStringLiteral("The server took nothing over the %1 for %2").arg(what, DurationText(silence)));
        }
        if (rate) {
            rate->Moved(pending - socket.bytesToWrite());
            rate->Check();
        }
    }
}

QByteArray ReadUntilClosed(QAbstractSocket &socket, std::chrono::milliseconds silence, const RateFloor &floor,
                           qsizetype maxBytes)
{
    QByteArray received;
    QDeadlineTimer deadline(silence);
    RateWatch rate(floor, QStringLiteral("data connection"));
    for (;;) {
        // What has arrived, up to one byte past the limit: asking for more
        // than is there would make Qt allocate the whole limit for each read.
        const qsizetype before = received.size();
        received += socket.read(std::min<qint64>(socket.bytesAvailable(), maxBytes - received.size() + 1));
        rate.Moved(received.size() - before);
        if (received.size() > maxBytes)
            throw ENetworkError(QStringLiteral("The server sent more than %1 bytes of data").arg(maxBytes));
        if (socket.state() != QAbstractSocket::ConnectedState)
            return received;
        rate.Check();
        if (socket.waitForReadyRead(Remaining(std::min(deadline, rate.WindowEnd())))) {
            deadline.setRemainingTime(silence);
            continue;
        }
        if (socket.state() == QAbstractSocket::ConnectedState && deadline.hasExpired())
            throw ENetworkError(QStringLiteral("The server sent no data for %1").arg(DurationText(silence)));
    }
}

}  // namespace SocketWaits
