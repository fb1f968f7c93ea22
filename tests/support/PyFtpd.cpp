#include "support/PyFtpd.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {
// Debian installs pyftpdlib for this interpreter; a python3 found earlier on
// the PATH may not have it.
const QString Python = QStringLiteral("/usr/bin/python3");
constexpr int StartLimitMs = 15000;
}  // namespace

PyFtpd::PyFtpd() : PyFtpd(QStringLiteral("s3cret pass")) {}

PyFtpd::PyFtpd(QString password) : password_(std::move(password))
{
    const QString logPath = logDir_.filePath(QStringLiteral("ftpd.log"));
    process_.setStandardErrorFile(logPath);
    process_.start(Python, {QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/ftpd.py"), RootPath(), User(), Password()});

    const QDeadlineTimer deadline(StartLimitMs);
    QByteArray output;
    while (!output.contains('\n') && !deadline.hasExpired()
           && process_.waitForReadyRead(int(deadline.remainingTime())))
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
