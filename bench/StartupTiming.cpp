#include "StartupTiming.h"

#include "BenchError.h"
#include "Timing.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace {
constexpr int StartupLimitMs = 20000;
}

double TimeStartup(const QString &executable, const QString &workingDirectory, const QProcessEnvironment &environment)
{
    QProcess probe;
    probe.setWorkingDirectory(workingDirectory);
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QDeadlineTimer deadline(StartupLimitMs);
    const BenchClock::time_point start = BenchClock::now();
    probe.start(executable, {});
    QByteArray output;
    while (!output.contains('\n') && probe.waitForReadyRead(int(deadline.remainingTime())))
        output += probe.readAllStandardOutput();
    const double milliseconds = MillisecondsSince(start);
    // The next start begins only after this process has gone.
    const bool ended = probe.waitForFinished(int(deadline.remainingTime()));
    if (output != "shown\n" || !ended || probe.exitCode() != 0)
        throw BenchError(QStringLiteral("%1 did not start and end as expected: %2 (output \"%3\")")
                             .arg(executable, probe.errorString(), QString::fromLocal8Bit(output)));
    return milliseconds;
}
