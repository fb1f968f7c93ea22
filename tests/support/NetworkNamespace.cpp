#include "support/NetworkNamespace.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int OpenThreadNamespace() { return open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC); }

QString SystemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
}

// Brings up the loopback of the calling thread's namespace.
QString LoopbackUp()
{
    const int socketFd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return SystemError("socket");
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    QString error;
    if (ioctl(socketFd, SIOCGIFFLAGS, &request) != 0) {
        error = SystemError("reading the loopback's flags");
    } else {
        request.ifr_flags = short(request.ifr_flags | IFF_UP);
        if (ioctl(socketFd, SIOCSIFFLAGS, &request) != 0)
            error = SystemError("bringing the loopback up");
    }
    close(socketFd);
    return error;
}

}  // namespace

NetworkNamespace::NetworkNamespace()
{
    const int previous = OpenThreadNamespace();
    if (previous < 0) {
        error_ = SystemError("opening this thread's network namespace");
        return;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        error_ = SystemError("making a network namespace (needs root)");
        close(previous);
        return;
    }
    fd_ = OpenThreadNamespace();
    error_ = fd_ < 0 ? SystemError("opening the new network namespace") : LoopbackUp();
    if (setns(previous, CLONE_NEWNET) != 0)
        qFatal("cannot return to the network namespace this thread was in: %s", strerror(errno));
    close(previous);
}

NetworkNamespace::~NetworkNamespace()
{
    if (fd_ >= 0)
        close(fd_);
}

NetworkNamespace::Inside::Inside(const NetworkNamespace &space)
{
    if (space.fd_ < 0)
        return;
    previous_ = OpenThreadNamespace();
    entered_ = previous_ >= 0 && setns(space.fd_, CLONE_NEWNET) == 0;
}

NetworkNamespace::Inside::~Inside()
{
    if (entered_ && setns(previous_, CLONE_NEWNET) != 0)
        qFatal("cannot return to the network namespace this thread was in: %s", strerror(errno));
    if (previous_ >= 0)
        close(previous_);
}

QString NetworkNamespace::AcceptConnectionsOnlyTo(const QList<PortRange> &open) const
{
    QStringList ports;
    for (const auto &[first, last] : open)
        ports << (first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    // On loopback every packet leaves through the output hook: a SYN without
    // ACK opens a connection, and only those towards `open` pass.
    const QByteArray rules = QStringLiteral("flush ruleset\n"
                                            "table inet pembrook {\n"
                                            "  chain output {\n"
                                            "    type filter hook output priority 0; policy accept;\n"
                                            "    tcp flags & (syn | ack) == syn tcp dport != { %1 } drop\n"
                                            "  }\n"
                                            "}\n")
                                 .arg(ports.join(QStringLiteral(", ")))
                                 .toUtf8();
    return SetRules(rules);
}

QString NetworkNamespace::AcceptAllConnections() const { return SetRules("flush ruleset\n"); }

// Replaces the namespace's firewall rules by `rules` (nft's syntax).
QString NetworkNamespace::SetRules(const QByteArray &rules) const
{
    const Inside inside(*this);
    if (!inside.Entered())
        return QStringLiteral("cannot enter the network namespace: ") + error_;
    QProcess nft;
    nft.setProcessChannelMode(QProcess::MergedChannels);
    nft.start(QStringLiteral("nft"), {QStringLiteral("-f"), QStringLiteral("-")});
    nft.write(rules);
    nft.closeWriteChannel();
    if (!nft.waitForFinished(10000) || nft.exitStatus() != QProcess::NormalExit || nft.exitCode() != 0)
        return QStringLiteral("nft failed (%1): %2").arg(nft.errorString(), QString::fromUtf8(nft.readAll()));
    return {};
}
