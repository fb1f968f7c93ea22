#pragma once
// One FTP data connection once it is open, plain or protected by TLS with the
// program as the client. It is driven straight on the system's socket, so
// that its end is in our hands: a server's close_notify is answered with
// ours at once (servers that wait for it before they close would otherwise
// hold every listing until their own time runs out), and an upload ends with
// our close_notify before the server is waited for. Every wait is bounded
// and ends at a stop request.

#include "ftp/SocketWaits.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <functional>

class QAbstractSocket;
class StopRequest;
struct ssl_st;

// More data arrived than the reader takes; the rest was not read.
class EDataOverLimit : public ENetworkError {
public:
    using ENetworkError::ENetworkError;
};

class DataConnection {
public:
    // Takes the connection over from `connected`, which is closed.
    DataConnection(QAbstractSocket &connected, const StopRequest *stop);
    ~DataConnection();  // closes, as Close does
    DataConnection(const DataConnection &) = delete;
    DataConnection &operator=(const DataConnection &) = delete;

    // How the TLS client is set up: the control connection's session to
    // resume (as DER; servers commonly require the data connection to resume
    // it), the host name for SNI, and the SHA-256 fingerprint (lowercase
    // hex) of the certificate the control connection was accepted with,
    // which the server must show here too.
    struct TlsClient {
        QByteArray session;
        QString peerName;
        QString certificateSha256;
    };
    // Sends the TLS hello without waiting, so that it can wait at the server
    // while the transfer command is sent.
    void StartTls(const TlsClient &client);
    // Moves the handshake on for at most `milliseconds`; true once it has
    // ended, well or not (FinishHandshake tells which).
    bool AdvanceHandshake(int milliseconds);
    // Waits for the handshake to end; throws ENetworkError when it fails or
    // does not end within `wait`, EStopped on a stop.
    void FinishHandshake(std::chrono::milliseconds wait);

    // Reads until the server ends the connection (its close_notify, which is
    // answered, or its close). Fails when nothing arrives for `silence`, when
    // less than `floor` arrives, or with EDataOverLimit when more than
    // `maxBytes` arrive; `arrived` is told of every part as it comes.
    QByteArray ReadUntilEnd(std::chrono::milliseconds silence, const SocketWaits::RateFloor &floor, qsizetype maxBytes,
                            const std::function<void(QByteArrayView part)> &arrived);

    // Sends all of `bytes`; fails when the server takes nothing for `silence`
    // or too little for `rate`.
    void Write(const QByteArray &bytes, std::chrono::milliseconds silence, SocketWaits::RateWatch &rate);

    // Ends what we send (close_notify, then the close of our side) and waits
    // for the server's end, at most `wait` or until `serverDone` says the
    // server is done (its reply has come); what it sends meanwhile is
    // dropped. The data are out either way, so no wait fails.
    void EndSending(std::chrono::milliseconds wait, const std::function<bool()> &serverDone);

    // Closes our side at once. Servers that linger on a data connection
    // until the client has closed it send their closing reply only then.
    void Close();

private:
    enum class Outcome { Moved, WouldBlock, Ended };
    Outcome ReadSome(QByteArray &into, qsizetype most);
    Outcome WriteSome(const char *bytes, qsizetype size, qsizetype &written);
    bool AwaitsSocket(int reason);
    bool Wait(const QDeadlineTimer &deadline);
    void AnswerCloseNotify();
    [[noreturn]] void ThrowLost(int error) const;
    QString TlsFailure(int result);

    int descriptor_ = -1;
    const StopRequest *stop_;
    ssl_st *ssl_ = nullptr;
    TlsClient tls_;
    bool handshakeEnded_ = false;
    QString handshakeFailure_;
    short awaited_ = 0;  // the events the last call that would block waits for
};
