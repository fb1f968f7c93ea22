#include "support/PyFtpd.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>

namespace {
// Debian installs pyftpdlib for this interpreter; a python3 found earlier on
// the PATH may not have it.
const QString Python = QStringLiteral("/usr/bin/python3");
constexpr int StartLimitMs = 15000;

const QString DefaultPassword = QStringLiteral("s3cret pass");
}  // namespace

bool PyFtpd::HasIPv6Loopback() { return QTcpServer().listen(QHostAddress::LocalHostIPv6, 0); }

PyFtpd::PyFtpd() : PyFtpd(DefaultPassword, {}) {}

PyFtpd::PyFtpd(QString password) : PyFtpd(std::move(password), {}) {}

PyFtpd::PyFtpd(const PyFtpdOptions &options) : PyFtpd(DefaultPassword, options) {}

PyFtpd::PyFtpd(QString password, const PyFtpdOptions &options) : password_(std::move(password)), options_(options)
{
    const QString logPath = logDir_.filePath(QStringLiteral("ftpd.log"));
    process_.setStandardErrorFile(logPath);
    const QString script = options.strictTlsShutdown ? QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/strict_ftps.py")
                                                     : QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/ftpd.py");
    QStringList arguments = {script, RootPath(), User(), Password()};
    if (options.refuseActiveMode)
        arguments.append(QStringLiteral("--refuse-active"));
    if (options.ipv6)
        arguments.append(QStringLiteral("--ipv6"));
    if (!options.tlsPem.isEmpty())
        arguments << QStringLiteral("--tls") << options.tlsPem;
    if (options.tlsRequired)
        arguments.append(QStringLiteral("--tls-required"));
    if (options.sessionReuseRequired)
        arguments.append(QStringLiteral("--session-reuse-required"));
    if (options.refuseProt)
        arguments.append(QStringLiteral("--refuse-prot"));
    process_.start(Python, arguments);

    const QDeadlineTimer deadline(StartLimitMs);
    QByteArray output;
    while (!output.contains('\n') && !deadline.hasExpired() && process_.waitForReadyRead(int(deadline.remainingTime())))
        output += process_.readAllStandardOutput();
    output += process_.readAllStandardOutput();

    if (output.startsWith("PORT "))
        port_ = quint16(output.mid(5).trimmed().toUInt());
    if (port_ == 0) {
        QFile log(logPath);
        const QByteArray errors = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        startError_ = QStringLiteral("pyftpdlib did not start within %1 ms (%2): %3")
                          .arg(StartLimitMs)
                          .arg(process_.errorString(), QString::fromUtf8(errors + output));
    }
}

PyFtpd::~PyFtpd()
{
    process_.kill();
    process_.waitForFinished(5000);
}
