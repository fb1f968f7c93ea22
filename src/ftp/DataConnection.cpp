#include "ftp/DataConnection.h"

#include "ftp/SystemSocket.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"
#include "platform/StopRequest.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QHostAddress>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr qsizetype ReadChunk = 64 * 1024;

// One TLS client context for every data connection: TLS 1.2 or later, no
// verification of its own (the server must show the certificate the control
// connection was accepted with, which is checked after the handshake).
SSL_CTX *ClientContext()
{
    static SSL_CTX *const context = [] {
        // A write to a connection the server has closed must fail, not end
        // the program: OpenSSL writes to the socket without MSG_NOSIGNAL.
        std::signal(SIGPIPE, SIG_IGN);
        SSL_CTX *made = SSL_CTX_new(TLS_client_method());
        if (made) {
            SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
            SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
            SSL_CTX_set_mode(made, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        }
        return made;
    }();
    return context;
}

// OpenSSL's words for what went wrong last on this thread.
QString OpenSslReason()
{
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    if (error == 0)
        return {};
    char text[256];
    ERR_error_string_n(error, text, sizeof text);
    return QString::fromLatin1(text);
}

QString Sha256Of(X509 *certificate)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

}  // namespace

DataConnection::DataConnection(QAbstractSocket &connected, const StopRequest *stop) : stop_(stop)
{
    descriptor_ = ::fcntl(int(connected.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    const int error = errno;
    connected.abort();
    if (descriptor_ < 0)
        throw ENetworkError(ErrorTexts::ConnectionLost(ErrorTexts::DataConnection(), SystemSocket::Reason(error)));
    ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
}

DataConnection::~DataConnection() { Close(); }

void DataConnection::Close()
{
    if (ssl_)
        SSL_free(std::exchange(ssl_, nullptr));
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
}

void DataConnection::StartTls(const TlsClient &client)
{
    tls_ = client;
    SSL_CTX *context = ClientContext();
    ssl_ = context ? SSL_new(context) : nullptr;
    if (!ssl_ || SSL_set_fd(ssl_, descriptor_) != 1)
        throw ENetworkError(ErrorTexts::HandshakeFailed(ErrorTexts::DataConnection(), OpenSslReason()));
    SSL_set_connect_state(ssl_);
    // A name, not an address, goes into SNI, as on the control connection.
    const QByteArray name = client.peerName.toUtf8();
    if (!name.isEmpty() && QHostAddress(client.peerName).isNull())
        SSL_set_tlsext_host_name(ssl_, name.constData());
    if (!client.session.isEmpty()) {
        const auto *der = reinterpret_cast<const unsigned char *>(client.session.constData());
        if (SSL_SESSION *session = d2i_SSL_SESSION(nullptr, &der, long(client.session.size()))) {
            SSL_set_session(ssl_, session);
            SSL_SESSION_free(session);
        }
    }
    AdvanceHandshake(0);
}

bool DataConnection::AdvanceHandshake(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!handshakeEnded_) {
        ERR_clear_error();
        const int result = SSL_do_handshake(ssl_);
        if (result == 1) {
            handshakeEnded_ = true;
            X509 *shown = SSL_get1_peer_certificate(ssl_);
            const QString fingerprint = Sha256Of(shown);
            X509_free(shown);
            if (tls_.certificateSha256.isEmpty() || fingerprint != tls_.certificateSha256)
                handshakeFailure_ = ErrorTexts::DataCertificateDiffers();
            break;
        }
        if (!AwaitsSocket(SSL_get_error(ssl_, result))) {
            handshakeEnded_ = true;
            handshakeFailure_ = TlsFailure(result);
            break;
        }
        if (deadline.hasExpired() || !SystemSocket::Poll(descriptor_, awaited_, SocketWaits::Remaining(deadline)))
            return false;
    }
    return true;
}

void DataConnection::FinishHandshake(std::chrono::milliseconds wait)
{
    if (!SocketWaits::Sliced(QDeadlineTimer(wait), stop_, nullptr,
                             [&](int milliseconds) { return AdvanceHandshake(milliseconds); }))
        throw ENetworkError(ErrorTexts::HandshakeTimedOut(ErrorTexts::DataConnection(), wait));
    if (!handshakeFailure_.isEmpty())
        throw ENetworkError(ErrorTexts::HandshakeFailed(ErrorTexts::DataConnection(), handshakeFailure_));
}

QString DataConnection::TlsFailure(int result)
{
    const int error = errno;
    QString reason = OpenSslReason();
    if (!reason.isEmpty())
        return reason;
    if (result == 0 || error == 0)
        return ErrorTexts::ServerClosed(ErrorTexts::DataConnection());
    return SystemSocket::Reason(error);
}

void DataConnection::ThrowLost(int error) const
{
    if (error == ECONNRESET || error == EPIPE)
        throw ENetworkError(ErrorTexts::ServerClosed(ErrorTexts::DataConnection()));
    throw ENetworkError(ErrorTexts::ConnectionLost(ErrorTexts::DataConnection(), SystemSocket::Reason(error)));
}

// The server's close_notify gets ours, which servers that close only after
// a whole TLS shutdown wait for.
void DataConnection::AnswerCloseNotify()
{
    ERR_clear_error();
    SSL_shutdown(ssl_);
    ERR_clear_error();
}

DataConnection::Outcome DataConnection::ReadSome(QByteArray &into, qsizetype most)
{
    char chunk[ReadChunk];
    const int wanted = int(std::min<qsizetype>(most, ReadChunk));
    if (!ssl_) {
        const ssize_t got = ::recv(descriptor_, chunk, size_t(wanted), MSG_DONTWAIT);
        if (got > 0) {
            into.append(chunk, got);
            return Outcome::Moved;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            awaited_ = POLLIN;
            return Outcome::WouldBlock;
        }
        return Outcome::Ended;  // closed, or broken: the server's reply tells whether all came
    }
    ERR_clear_error();
    const int got = SSL_read(ssl_, chunk, wanted);
    if (got > 0) {
        into.append(chunk, got);
        return Outcome::Moved;
    }
    const int reason = SSL_get_error(ssl_, got);
    if (AwaitsSocket(reason))
        return Outcome::WouldBlock;
    switch (reason) {
    case SSL_ERROR_ZERO_RETURN:
        AnswerCloseNotify();
        return Outcome::Ended;
    default:
        // A close without close_notify, or a broken connection: as in
        // plain FTP, the server's reply tells whether all came.
        ERR_clear_error();
        return Outcome::Ended;
    }
}

DataConnection::Outcome DataConnection::WriteSome(const char *bytes, qsizetype size, qsizetype &written)
{
    const int most = int(std::min<qsizetype>(size, ReadChunk));
    if (!ssl_) {
        const ssize_t sent = ::send(descriptor_, bytes, size_t(most), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) {
            written = sent;
            return Outcome::Moved;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            awaited_ = POLLOUT;
            return Outcome::WouldBlock;
        }
        ThrowLost(errno);
    }
    ERR_clear_error();
    const int sent = SSL_write(ssl_, bytes, most);
    if (sent > 0) {
        written = sent;
        return Outcome::Moved;
    }
    const int error = errno;
    const int reason = SSL_get_error(ssl_, sent);
    if (AwaitsSocket(reason))
        return Outcome::WouldBlock;
    switch (reason) {
    case SSL_ERROR_SYSCALL:
        ERR_clear_error();
        ThrowLost(error ? error : EPIPE);
    default:
        throw ENetworkError(ErrorTexts::ConnectionLost(ErrorTexts::DataConnection(), OpenSslReason()));
    }
}

// Whether OpenSSL's `reason` says that the call would block, and on what;
// the next Wait waits for that.
bool DataConnection::AwaitsSocket(int reason)
{
    if (reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE)
        return false;
    awaited_ = reason == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
    return true;
}

// Waits for what the last call that would block awaits, in slices that see
// a stop; false when the deadline passed first.
bool DataConnection::Wait(const QDeadlineTimer &deadline)
{
    return SocketWaits::Sliced(deadline, stop_, nullptr, [&](int milliseconds) {
        return SystemSocket::Poll(descriptor_, awaited_, milliseconds);
    });
}

QByteArray DataConnection::ReadUntilEnd(std::chrono::milliseconds silence, const SocketWaits::RateFloor &floor,
                                        qsizetype maxBytes, const std::function<void(QByteArrayView part)> &arrived)
{
    QByteArray received;
    QDeadlineTimer deadline(silence);
    SocketWaits::RateWatch rate(floor, ErrorTexts::DataConnection());
    for (;;) {
        const qsizetype before = received.size();
        // Up to one byte past the limit, which tells that it was passed.
        const Outcome outcome = ReadSome(received, maxBytes - received.size() + 1);
        if (outcome == Outcome::Moved) {
            rate.Moved(received.size() - before);
            if (arrived)
                arrived(QByteArrayView(received).sliced(before));
            if (received.size() > maxBytes)
                throw EDataOverLimit(ErrorTexts::TooMuchData(maxBytes));
            deadline.setRemainingTime(silence);
            rate.Check();
            continue;
        }
        if (outcome == Outcome::Ended)
            return received;
        rate.Check();
        if (!Wait(std::min(deadline, rate.WindowEnd())) && deadline.hasExpired())
            throw ENetworkError(ErrorTexts::NoData(silence));
    }
}

void DataConnection::Write(const QByteArray &bytes, std::chrono::milliseconds silence, SocketWaits::RateWatch &rate)
{
    QDeadlineTimer deadline(silence);
    qsizetype done = 0;
    while (done < bytes.size()) {
        qsizetype written = 0;
        if (WriteSome(bytes.constData() + done, bytes.size() - done, written) == Outcome::Moved) {
            done += written;
            rate.Moved(written);
            deadline.setRemainingTime(silence);
        } else if (!Wait(std::min(deadline, rate.WindowEnd())) && deadline.hasExpired()) {
            throw ENetworkError(ErrorTexts::TookNothing(ErrorTexts::DataConnection(), silence));
        }
        rate.Check();
    }
}

void DataConnection::EndSending(std::chrono::milliseconds wait, const std::function<bool()> &serverDone)
{
    const QDeadlineTimer deadline(wait);
    if (ssl_) {
        ERR_clear_error();
        while (SSL_shutdown(ssl_) < 0 && AwaitsSocket(SSL_get_error(ssl_, -1)) && Wait(deadline)) {
        }
        ERR_clear_error();
    }
    ::shutdown(descriptor_, SHUT_WR);
    QByteArray dropped;
    for (;;) {
        dropped.clear();
        const Outcome outcome = ReadSome(dropped, ReadChunk);
        if (outcome == Outcome::Ended || serverDone())
            return;
        if (outcome == Outcome::WouldBlock) {
            const QDeadlineTimer slice = std::min(deadline, QDeadlineTimer(StopRequest::SliceMilliseconds));
            if (!Wait(slice) && deadline.hasExpired())
                return;
        }
    }
}
