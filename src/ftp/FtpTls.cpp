#include "ftp/FtpTls.h"

#include "platform/ErrorTexts.h"

#include "ftp/FtpEncryption.h"
#include "ftp/SocketWaits.h"

#include <QCryptographicHash>
#include <QSslCertificate>
#include <QSslSocket>

namespace FtpTls {

namespace {

// Set on a socket whose certificate the decision turned down, so that the
// failed handshake is told as the user's choice and not as a fault.
const char *const DeclinedProperty = "pembrookTlsDeclined";

QString NameOf(const QSslCertificate &certificate, const QStringList &parts)
{
    QString joined = parts.join(QStringLiteral(", "));
    if (joined.isEmpty())
        joined = certificate.subjectDisplayName();
    return joined;
}

}  // namespace

QSslConfiguration ClientConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
    configuration.setSslOption(QSsl::SslOptionDisableSessionTickets, false);
    return configuration;
}

QString Sha256Of(const QSslCertificate &certificate)
{
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

ServerCertificate Describe(const QSslCertificate &certificate, const QString &host, qint32 port,
                           const QList<QSslError> &errors)
{
    ServerCertificate described;
    described.host = host;
    described.port = port;
    described.subject = NameOf(certificate, certificate.subjectInfo(QSslCertificate::CommonName)
                                                + certificate.subjectInfo(QSslCertificate::Organization));
    described.issuer = NameOf(certificate, certificate.issuerInfo(QSslCertificate::CommonName)
                                               + certificate.issuerInfo(QSslCertificate::Organization));
    if (described.issuer.isEmpty())
        described.issuer = certificate.issuerDisplayName();
    described.validFrom = certificate.effectiveDate();
    described.validUntil = certificate.expiryDate();
    described.sha256 = Sha256Of(certificate);
    for (const QSslError &error : errors) {
        if (!described.problems.contains(error.errorString()))
            described.problems.append(error.errorString());
    }
    return described;
}

void StartHandshake(QSslSocket &socket, const QString &peerName, const QSslConfiguration &configuration,
                    ErrorDecision decide)
{
    socket.setSslConfiguration(configuration);
    socket.setPeerVerifyName(peerName);
    socket.setProperty(DeclinedProperty, false);
    QObject::connect(&socket, &QSslSocket::sslErrors, &socket,
                     [&socket, decide = std::move(decide)](const QList<QSslError> &errors) {
                         if (decide && decide(errors))
                             socket.ignoreSslErrors();
                         else
                             socket.setProperty(DeclinedProperty, true);
                     });
    socket.startClientEncryption();
}

void FinishHandshake(QSslSocket &socket, std::chrono::milliseconds wait, const QString &what, const StopRequest *stop)
{
    if (socket.isEncrypted() || SocketWaits::Sliced(QDeadlineTimer(wait), stop, &socket, [&](int milliseconds) {
            return socket.waitForEncrypted(milliseconds);
        }))
        return;
    if (socket.property(DeclinedProperty).toBool())
        throw EConnectionDeclined(ErrorTexts::CertificateNotAccepted());
    if (socket.error() == QAbstractSocket::SocketTimeoutError)
        throw ENetworkError(ErrorTexts::HandshakeTimedOut(what, wait));
    throw ENetworkError(ErrorTexts::HandshakeFailed(what, socket.errorString()));
}

}  // namespace FtpTls
