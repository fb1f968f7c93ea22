#include "PeakMemory.h"

#include "BenchError.h"
#include "WindowBench.h"
#include "support/PyFtpd.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {
constexpr int ProbeLimitMs = 300000;
}

double PeakMemoryMegabytes(const PyFtpd &server, int entries)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--") + PeakMemoryProbeOption, server.Host(), QString::number(server.Port()),
                 server.User(), server.Password(), QString::number(entries)});
    const bool ended = probe.waitForFinished(ProbeLimitMs);
    const QByteArray output = probe.readAllStandardOutput().trimmed();
    if (!ended || probe.exitCode() != 0 || !output.startsWith("peak-kb "))
        throw BenchError(QStringLiteral("The memory probe failed: %1 (output \"%2\")")
                             .arg(probe.errorString(), QString::fromLocal8Bit(output)));
    return output.mid(8).toDouble() * 1024 / 1e6;
}

int RunPeakMemoryProbe(const QStringList &arguments)
{
    if (arguments.size() != 5)
        throw BenchError(QStringLiteral("The memory probe needs host, port, user, password and entries"));
    const int entries = arguments[4].toInt();
    WindowBench window(arguments[0], quint16(arguments[1].toUInt()), arguments[2], arguments[3]);
    window.Choose(ListingMode::FilesAndDirs, true);
    window.List(entries);
    window.ClickSelectAll(true);
    window.Publish();

    // VmHWM, the peak resident set of this process image. getrusage's
    // ru_maxrss would not do: Linux carries the parent's size over into a
    // child's maximum across fork and exec.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        throw BenchError(QStringLiteral("Cannot read /proc/self/status"));
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            std::printf("peak-kb %s\n", line.mid(6).trimmed().split(' ').constFirst().constData());
            return 0;
        }
    }
    throw BenchError(QStringLiteral("/proc/self/status gives no VmHWM"));
}
