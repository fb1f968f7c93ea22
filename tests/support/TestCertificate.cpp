#include "support/TestCertificate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>

namespace {

// Runs openssl; the error text when it fails, else empty.
QString RunOpenssl(const QStringList &arguments, const QString &directory)
{
    QProcess openssl;
    openssl.setWorkingDirectory(directory);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2 %3")
            .arg(arguments.join(QLatin1Char(' ')), openssl.errorString(), QString::fromUtf8(openssl.readAll()));
    return {};
}

}  // namespace

TestCertificate::TestCertificate(const QStringList &names)
{
    QStringList altNames;
    for (const QString &name : names)
        altNames.append((QHostAddress(name).isNull() ? QStringLiteral("DNS:") : QStringLiteral("IP:")) + name);
    error_ =
        RunOpenssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    "key.pem", "-out", "request.pem", "-subj", "/CN=" + names.value(0) + "/O=Pembrook test", "-addext",
                    "subjectAltName=" + altNames.join(QLatin1Char(','))},
                   dir_.path());
    if (error_.isEmpty()) {
        QFile ext(dir_.filePath(QStringLiteral("ext.cnf")));
        ext.open(QIODevice::WriteOnly);
        ext.write("subjectAltName=" + altNames.join(QLatin1Char(',')).toUtf8() + "\n");
        ext.close();
        error_ = RunOpenssl({"x509", "-req", "-in", "request.pem", "-signkey", "key.pem", "-out", "cert.pem",
                             "-extfile", "ext.cnf", "-days", "7"},
                            dir_.path());
    }
    if (!error_.isEmpty())
        return;
    QFile cert(dir_.filePath(QStringLiteral("cert.pem")));
    QFile key(dir_.filePath(QStringLiteral("key.pem")));
    QFile pem(PemPath());
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly) || !pem.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("The test certificate's files cannot be read or written");
        return;
    }
    const QByteArray certificate = cert.readAll();
    pem.write(certificate + key.readAll());
    sha256_ = QString::fromLatin1(QSslCertificate(certificate, QSsl::Pem).digest(QCryptographicHash::Sha256).toHex());
}
