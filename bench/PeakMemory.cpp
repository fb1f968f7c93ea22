#include "PeakMemory.h"

#include "BenchError.h"
#include "WindowBench.h"
#include "support/PyFtpd.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <sys/resource.h>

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

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak-kb %ld\n", usage.ru_maxrss);
    return 0;
}
