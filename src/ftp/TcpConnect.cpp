#include "ftp/TcpConnect.h"

#include "ftp/SocketWaits.h"
#include "ftp/SystemSocket.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"
#include "platform/StopRequest.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TcpConnect {

namespace {

// What the lookup thread hands over; it outlives a wait that gave up on it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<QHostInfo> result;
};

using SystemSocket::Reason;

// The socket address of `address` and `port`; false for an address that is
// neither IPv4 nor IPv6.
bool ToSocketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage, socklen_t &length)
{
    storage = {};
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        auto *in = reinterpret_cast<sockaddr_in *>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(v4);
        length = sizeof(sockaddr_in);
        return true;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    auto *in6 = reinterpret_cast<sockaddr_in6 *>(&storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::copy(std::begin(bytes.c), std::end(bytes.c), in6->sin6_addr.s6_addr);
    in6->sin6_scope_id = address.scopeId().toUInt();
    length = sizeof(sockaddr_in6);
    return true;
}

// Closes the descriptor unless it was handed on.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int Release() { return std::exchange(fd, -1); }
};

}  // namespace

QHostInfo Resolve(const QString &host, std::chrono::milliseconds wait, const StopRequest *stop)
{
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        QHostInfo info = QHostInfo::fromName(host);
        const std::lock_guard lock(lookup->mutex);
        lookup->result = std::move(info);
        lookup->done.notify_all();
    }).detach();

    const QDeadlineTimer deadline(wait);
    std::unique_lock lock(lookup->mutex);
    while (!lookup->result) {
        if (stop)
            stop->Check();
        if (deadline.hasExpired())
            throw ENetworkError(ErrorTexts::HostNotResolved(host, ErrorTexts::NoAnswerWithin(wait)));
        const qint64 slice = std::min<qint64>(deadline.remainingTime(), StopRequest::SliceMilliseconds);
        lookup->done.wait_for(lock, std::chrono::milliseconds(slice));
    }
    return *lookup->result;
}

Outcome Connect(QAbstractSocket &socket, const QHostAddress &address, quint16 port, std::chrono::milliseconds wait,
                const StopRequest *stop)
{
    sockaddr_storage target;
    socklen_t length = 0;
    if (!ToSocketAddress(address, port, target, length))
        return {false, false, Reason(EAFNOSUPPORT)};
    Descriptor descriptor{::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP)};
    if (descriptor.fd < 0)
        return {false, false, Reason(errno)};

    if (::connect(descriptor.fd, reinterpret_cast<const sockaddr *>(&target), length) != 0) {
        if (errno != EINPROGRESS)
            return {false, false, Reason(errno)};
        const QDeadlineTimer deadline(wait);
        const bool writable = SocketWaits::Sliced(deadline, stop, nullptr, [&](int milliseconds) {
            return SystemSocket::Poll(descriptor.fd, POLLOUT, milliseconds);
        });
        if (!writable)
            return {false, true, {}};
        int error = 0;
        socklen_t errorLength = sizeof(error);
        if (::getsockopt(descriptor.fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0)
            error = errno;
        if (error != 0)
            return {false, false, Reason(error)};
    }
    if (!socket.setSocketDescriptor(descriptor.fd))
        return {false, false, socket.errorString()};
    descriptor.Release();
    return {true, false, {}};
}

}  // namespace TcpConnect
