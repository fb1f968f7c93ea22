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

void WriteAll(QAbstractSocket &socket, const QByteArray &bytes, std::chrono::milliseconds silence,
              const QString &what)
{
    if (socket.write(bytes) != bytes.size())
        ThrowLost(socket, what);
    QDeadlineTimer deadline(silence);
    while (socket.bytesToWrite() > 0) {
        if (socket.waitForBytesWritten(Remaining(deadline))) {
            deadline.setRemainingTime(silence);
            continue;
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            ThrowLost(socket, what);
        if (deadline.hasExpired())
            throw ENetworkError(
                QStringLiteral("The server took nothing over the %1 for %2").arg(what, DurationText(silence)));
    }
}

QByteArray ReadUntilClosed(QAbstractSocket &socket, std::chrono::milliseconds silence, qsizetype maxBytes)
{
    QByteArray received;
    QDeadlineTimer deadline(silence);
    for (;;) {
        // What has arrived, up to one byte past the limit: asking for more
        // than is there would make Qt allocate the whole limit for each read.
        received += socket.read(std::min<qint64>(socket.bytesAvailable(), maxBytes - received.size() + 1));
        if (received.size() > maxBytes)
            throw ENetworkError(QStringLiteral("The server sent more than %1 bytes of data").arg(maxBytes));
        if (socket.state() != QAbstractSocket::ConnectedState)
            return received;
        if (socket.waitForReadyRead(Remaining(deadline))) {
            deadline.setRemainingTime(silence);
            continue;
        }
        if (socket.state() == QAbstractSocket::ConnectedState && deadline.hasExpired())
            throw ENetworkError(QStringLiteral("The server sent no data for %1").arg(DurationText(silence)));
    }
}

}  // namespace SocketWaits
