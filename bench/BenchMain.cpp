// Benchmark of listing, selecting and publishing on large directories, and of
// start-up and peak memory, against curl and a minimal Qt program measured in
// the same run. Prints a table; exits with 1 when a target is missed, with 2
// when a step fails.
//
//   pembrook_bench [--sizes 1000,10000,100000] [--repetitions 5] [--no-targets]
//
// --no-targets reports the targets but does not fail on them: a smoke test on
// a small directory and a busy machine says nothing about them.

#include "BenchError.h"
#include "Measurements.h"
#include "PeakMemory.h"
#include "Report.h"
#include "robots/ListingFetch.h"
#include "robots/RobotsTxtLimits.h"

#include <QApplication>
#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <map>

namespace {
// What the program has to meet on a two-core machine.
constexpr int LargeSize = 100000;
constexpr int MediumSize = 10000;
constexpr double ListingToCurl = 1.15;
constexpr double ListingGrowth = 12;  // the large size against the medium one
constexpr double FallbackToPassive = 1.2;  // PORT refused, then passive, against passive from the start
constexpr double SelectAllMs = 30;
constexpr double PublishingToCurl = 1.3;
constexpr double ParsingMs = 50;
constexpr double MarkingMs = 50;
constexpr double RobotsTxtMergeMs = 50;
constexpr double StartupToMinimal = 1.5;
constexpr double PeakMegabytes = 100;

struct Options {
    QList<int> sizes;
    int repetitions = 5;
    bool enforceTargets = true;
};

Options ParseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Benchmark of listing, selecting and publishing"));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("sizes"), QStringLiteral("Directory sizes, comma-separated."),
                                   QStringLiteral("list"), QStringLiteral("1000,10000,100000"));
    const QCommandLineOption repetitions(QStringLiteral("repetitions"), QStringLiteral("Repetitions of each step."),
                                         QStringLiteral("count"), QStringLiteral("5"));
    const QCommandLineOption noTargets(QStringLiteral("no-targets"), QStringLiteral("Do not fail on missed targets."));
    parser.addOptions({sizes, repetitions, noTargets});
    parser.process(arguments);

    Options options;
    for (const QString &size : parser.value(sizes).split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.sizes << size.toInt();
    options.repetitions = parser.value(repetitions).toInt();
    options.enforceTargets = !parser.isSet(noTargets);
    const bool sizesValid = std::all_of(options.sizes.begin(), options.sizes.end(), [](int size) { return size > 0; });
    if (!sizesValid || options.repetitions < 1)
        throw BenchError(QStringLiteral("--sizes takes positive numbers, --repetitions a count of at least 1"));
    return options;
}

Target AtMost(double value, double limit, const QString &text) { return Target{text, value <= limit}; }

std::optional<Target> OnlyForLargeSize(int entries, Target target)
{
    return entries == LargeSize ? std::optional<Target>(target) : std::nullopt;
}

void AddListingRows(Report &report, const std::map<int, SizeMeasurements> &bySize)
{
    const std::array<QString, 3> modeNames = {QStringLiteral("files and directories"), QStringLiteral("files only"),
                                              QStringLiteral("directories only")};
    for (const auto &[entries, results] : bySize) {
        const double list = results.curlList.Median(), nameList = results.curlNameList.Median();
        for (size_t mode = 0; mode < modeNames.size(); ++mode) {
            const double program = results.listing[mode].Median();
            // Files and directories take both listings, the other modes LIST alone.
            const bool both = mode == size_t(ListingMode::FilesAndDirs);
            const double curl = both ? list + nameList : list;
            ReportRow row{QStringLiteral("listing, ") + modeNames[mode],
                          entries,
                          Milliseconds(program),
                          (both ? QStringLiteral("curl LIST+NLST ") : QStringLiteral("curl LIST "))
                              + Milliseconds(curl),
                          program / curl,
                          std::nullopt};
            if (both)
                row.target = OnlyForLargeSize(
                    entries, AtMost(program / curl, ListingToCurl, QStringLiteral("<= %1 x curl").arg(ListingToCurl)));
            report.Add(row);
            if (entries == LargeSize && bySize.count(MediumSize)) {
                // The server's own growth, seen by curl, is the floor for the program's.
                const SizeMeasurements &medium = bySize.at(MediumSize);
                const double mediumProgram = medium.listing[mode].Median();
                const double mediumCurl =
                    both ? medium.curlList.Median() + medium.curlNameList.Median() : medium.curlList.Median();
                report.Add(
                    {QStringLiteral("listing growth, ") + modeNames[mode], entries, Milliseconds(program),
                     QStringLiteral("%1 entries %2; curl grew %3 x")
                         .arg(MediumSize)
                         .arg(Milliseconds(mediumProgram))
                         .arg(curl / mediumCurl, 0, 'f', 2),
                     program / mediumProgram,
                     AtMost(program / mediumProgram, ListingGrowth, QStringLiteral("<= %1 x").arg(ListingGrowth))});
            }
        }
    }
}

// A listing of files and directories against curl's LIST and NLST in the
// same way, held to the listing's target.
void AddListingAgainstCurl(Report &report, const QString &what, int entries, const Samples &listing,
                           const QString &curlWay, const Samples &curlList, const Samples &curlNameList)
{
    const double program = listing.Median();
    const double curl = curlList.Median() + curlNameList.Median();
    report.Add({what, entries, Milliseconds(program), curlWay + QStringLiteral(" LIST+NLST ") + Milliseconds(curl),
                program / curl,
                OnlyForLargeSize(entries, AtMost(program / curl, ListingToCurl,
                                                 QStringLiteral("<= %1 x curl").arg(ListingToCurl)))});
}

void AddPassiveRows(Report &report, const std::map<int, SizeMeasurements> &bySize)
{
    for (const auto &[entries, results] : bySize) {
        AddListingAgainstCurl(report, QStringLiteral("listing, passive, files and directories"), entries,
                              results.passiveListing, QStringLiteral("curl --ftp-pasv"), results.curlPassiveList,
                              results.curlPassiveNameList);
        const double passive = results.passiveListing.Median();
        const double fallback = results.fallbackListing.Median();
        report.Add({QStringLiteral("listing, automatic, PORT refused"), entries, Milliseconds(fallback),
                    QStringLiteral("passive listing ") + Milliseconds(passive), fallback / passive,
                    OnlyForLargeSize(entries, AtMost(fallback / passive, FallbackToPassive,
                                                     QStringLiteral("<= %1 x passive").arg(FallbackToPassive)))});
    }
}

void AddTlsRows(Report &report, const std::map<int, SizeMeasurements> &bySize)
{
    for (const auto &[entries, results] : bySize)
        AddListingAgainstCurl(report, QStringLiteral("listing, TLS, passive, files and directories"), entries,
                              results.tlsListing, QStringLiteral("curl --ssl-reqd --ftp-pasv"), results.curlTlsList,
                              results.curlTlsNameList);
}

void AddPageRows(Report &report, const std::map<int, SizeMeasurements> &bySize)
{
    for (const auto &[entries, results] : bySize) {
        const QString selectTarget = QStringLiteral("<= %1 ms").arg(SelectAllMs);
        report.Add({QStringLiteral("Select all"),
                    entries,
                    Milliseconds(results.selectAll.Median()),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.selectAll.Median(), SelectAllMs, selectTarget))});
        report.Add({QStringLiteral("clear all"),
                    entries,
                    Milliseconds(results.clearAll.Median()),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.clearAll.Median(), SelectAllMs, selectTarget))});
        const double publishing = results.publish.Median() / results.curlStore.Median();
        report.Add({QStringLiteral("publishing, all ticked"), entries, Milliseconds(results.publish.Median()),
                    QStringLiteral("curl STOR+RETR ") + Milliseconds(results.curlStore.Median()), publishing,
                    OnlyForLargeSize(entries, AtMost(publishing, PublishingToCurl,
                                                     QStringLiteral("<= %1 x curl").arg(PublishingToCurl)))});
        report.Add({QStringLiteral("parsing LIST lines"),
                    entries,
                    Milliseconds(results.parse.Median()),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.parse.Median(), ParsingMs,
                                                     QStringLiteral("<= %1 ms").arg(ParsingMs)))});
        report.Add({QStringLiteral("marking against %1 rules").arg(RobotsTxtRuleLimit),
                    entries,
                    Milliseconds(results.marking.Median()),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.marking.Median(), MarkingMs,
                                                     QStringLiteral("<= %1 ms").arg(MarkingMs)))});
        report.Add({QStringLiteral("entry statuses against %1 rules").arg(RobotsTxtRuleLimit),
                    entries,
                    Milliseconds(results.statuses.Median()),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.statuses.Median(), MarkingMs,
                                                     QStringLiteral("<= %1 ms").arg(MarkingMs)))});
        report.Add({QStringLiteral("parsing and merging robots.txt, 500 KiB"),
                    entries,
                    Milliseconds(results.robotsTxtMerge.Median()),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.robotsTxtMerge.Median(), RobotsTxtMergeMs,
                                                     QStringLiteral("<= %1 ms").arg(RobotsTxtMergeMs)))});
        report.Add({QStringLiteral("peak memory"),
                    entries,
                    QString::number(results.peakMegabytes, 'f', 1) + QStringLiteral(" MB"),
                    {},
                    {},
                    OnlyForLargeSize(entries, AtMost(results.peakMegabytes, PeakMegabytes,
                                                     QStringLiteral("<= %1 MB").arg(PeakMegabytes)))});
    }
}

// The target holds for the first platform measured: a real display when
// there is one. The offscreen platform shows a window without connecting to
// a display and without setting up fonts, which an empty window never needs
// and any window with text does; its row is for information.
void AddStartupRows(Report &report, const std::vector<StartupMeasurements> &startups)
{
    for (const StartupMeasurements &startup : startups) {
        const double ratio = startup.pembrook.Median() / startup.minimalWindow.Median();
        ReportRow row{QStringLiteral("start-up to first paint, ") + startup.platform,
                      0,
                      Milliseconds(startup.pembrook.Median()),
                      QStringLiteral("empty QMainWindow ") + Milliseconds(startup.minimalWindow.Median()),
                      ratio,
                      std::nullopt};
        if (&startup == &startups.front())
            row.target = AtMost(ratio, StartupToMinimal, QStringLiteral("<= %1 x").arg(StartupToMinimal));
        report.Add(row);
    }
}

int Run(const QStringList &arguments)
{
    if (arguments.size() > 1 && arguments[1] == QStringLiteral("--") + PeakMemoryProbeOption)
        return RunPeakMemoryProbe(arguments.mid(2));
    const Options options = ParseOptions(arguments);

    std::map<int, SizeMeasurements> bySize;
    for (SizeMeasurements &results : MeasureSizes(options.sizes, options.repetitions))
        bySize[results.entries] = std::move(results);
    std::fprintf(stderr, "  start-up\n");
    const std::vector<StartupMeasurements> startups = MeasureStartup(2 * options.repetitions);

    Report report;
    AddListingRows(report, bySize);
    AddPassiveRows(report, bySize);
    AddTlsRows(report, bySize);
    AddPageRows(report, bySize);
    AddStartupRows(report, startups);
    std::printf("\nMedians of %d runs each (start-up: %d).\n\n%s\n", options.repetitions, 2 * options.repetitions,
                qPrintable(report.Table()));
    if (report.MissedTargets() > 0) {
        std::printf("%d of %d targets missed%s.\n", report.MissedTargets(), report.CheckedTargets(),
                    options.enforceTargets ? "" : " (not enforced)");
        return options.enforceTargets ? 1 : 0;
    }
    std::printf("%d targets checked, all met.\n", report.CheckedTargets());
    return 0;
}
}  // namespace

int main(int argc, char *argv[])
{
    // The window is driven offscreen unless a platform is chosen: the
    // measurements need no display, and the start-up probes get their own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        return Run(application.arguments());
    } catch (const BenchError &error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        return 2;
    }
}
