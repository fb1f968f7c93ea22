#pragma once
// A network namespace of a test's own, with its loopback up: a network
// where a firewall may drop what the test says without touching the
// machine's. Threads enter it one by one (Inside); sockets and processes a
// thread makes while inside belong to it, so a server started there and a
// client connecting from there meet on its 127.0.0.1. Making one needs root
// (CAP_SYS_ADMIN).
//
//   NetworkNamespace behindRouter;
//   {
//       NetworkNamespace::Inside inside(behindRouter);
//       server = std::make_unique<DebianFtpd>(...);
//       behindRouter.AcceptConnectionsOnlyTo({{server->Port(), server->Port()}});
//   }

#include <QList>
#include <QString>
#include <utility>

class NetworkNamespace {
public:
    NetworkNamespace();  // the calling thread stays in the namespace it was in
    ~NetworkNamespace();
    NetworkNamespace(const NetworkNamespace &) = delete;
    NetworkNamespace &operator=(const NetworkNamespace &) = delete;

    bool Made() const { return error_.isEmpty(); }
    QString Error() const { return error_; }

    // The calling thread is in the namespace while this lives, and back
    // where it was after.
    class Inside {
    public:
        explicit Inside(const NetworkNamespace &space);
        ~Inside();
        Inside(const Inside &) = delete;
        Inside &operator=(const Inside &) = delete;
        bool Entered() const { return entered_; }

    private:
        int previous_ = -1;
        bool entered_ = false;
    };

    // Within the namespace, a TCP connection may be opened only to these
    // port ranges (both ends included): the first packet (SYN) of any other
    // is dropped without an answer, as a home router drops a server's
    // connection back. Replaces what an earlier call set; an error text, or
    // empty.
    using PortRange = std::pair<quint16, quint16>;
    QString AcceptConnectionsOnlyTo(const QList<PortRange> &open) const;
    // No firewall: every connection may be opened.
    QString AcceptAllConnections() const;

private:
    QString SetRules(const QByteArray &rules) const;

    int fd_ = -1;
    QString error_;
};
