#include "settings/ServerTrust.h"

#include <QRegularExpression>

namespace {

const QString kCertificatesSection = QStringLiteral("TrustedCertificates");
const QString kUnencryptedSection = QStringLiteral("UnencryptedServers");

// Host names do not tell letter case apart.
QString ServerKey(const QString &host, qint32 port)
{
    return host.trimmed().toLower() + QLatin1Char(':') + QString::number(port);
}

bool IsFingerprint(const QString &text)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-f]{64}$"));
    return sha256.match(text).hasMatch();
}

}  // namespace

CertificateStanding StandingOf(const ProfileFile &settings, const QString &host, qint32 port, const QString &sha256)
{
    const QString trusted = settings.ReadString(kCertificatesSection, ServerKey(host, port), {}).trimmed().toLower();
    // A value that is no fingerprint trusts nothing.
    if (!IsFingerprint(trusted))
        return CertificateStanding::Unknown;
    return trusted == sha256.toLower() ? CertificateStanding::Trusted : CertificateStanding::Changed;
}

void TrustCertificate(ProfileFile &settings, const QString &host, qint32 port, const QString &sha256)
{
    settings.WriteString(kCertificatesSection, ServerKey(host, port), sha256.toLower());
}

bool UnencryptedAllowed(const ProfileFile &settings, const QString &host, qint32 port)
{
    return settings.ReadString(kUnencryptedSection, ServerKey(host, port), {}).trimmed() == QLatin1String("1");
}

void AllowUnencrypted(ProfileFile &settings, const QString &host, qint32 port)
{
    settings.WriteString(kUnencryptedSection, ServerKey(host, port), QStringLiteral("1"));
}
