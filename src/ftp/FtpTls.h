#pragma once
// The TLS side of the FTP client's control connection: the configuration it
// uses, the blocking handshake as TLS client, and what is shown of the
// server's certificate. Data connections do their own TLS (DataConnection).

#include "ftp/ServerCertificate.h"

#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <chrono>
#include <functional>

class QSslCertificate;
class QSslSocket;
class StopRequest;

namespace FtpTls {

// The system's trusted CAs and default ciphers, TLS 1.2 or later, the peer
// verified, and the session kept so that data connections can resume it.
QSslConfiguration ClientConfiguration();

QString Sha256Of(const QSslCertificate &certificate);  // lowercase hex

ServerCertificate Describe(const QSslCertificate &certificate, const QString &host, qint32 port,
                           const QList<QSslError> &errors);

// Asked when verification fails; true goes on with the handshake.
using ErrorDecision = std::function<bool(const QList<QSslError> &errors)>;

// Starts the handshake without waiting: the data connection's hello can wait
// at the server while the transfer command is sent.
void StartHandshake(QSslSocket &socket, const QString &peerName, const QSslConfiguration &configuration,
                    ErrorDecision decide);
// Waits for the handshake that StartHandshake began. Throws
// EConnectionDeclined when the decision turned the certificate down, else
// ENetworkError when it fails, EStopped on a stop; `what` names the
// connection.
void FinishHandshake(QSslSocket &socket, std::chrono::milliseconds wait, const QString &what, const StopRequest *stop);

}  // namespace FtpTls
