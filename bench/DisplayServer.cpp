#include "DisplayServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace {
constexpr int StartLimitMs = 10000;
}

DisplayServer::DisplayServer()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    // -displayfd 1: the server picks a free display and prints its number.
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(xvfb,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QDeadlineTimer deadline(StartLimitMs);
    QByteArray output;
    while (!output.contains('\n') && server_.waitForReadyRead(int(deadline.remainingTime())))
        output += server_.readAllStandardOutput();
    bool isNumber = false;
    const int number = output.trimmed().toInt(&isNumber);
    if (isNumber)
        display_ = QStringLiteral(":%1").arg(number);
}

DisplayServer::~DisplayServer()
{
    server_.kill();
    server_.waitForFinished(5000);
}

QProcessEnvironment DisplayServer::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}
