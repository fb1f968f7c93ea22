#include "Measurements.h"

#include "BenchError.h"
#include "CurlReference.h"
#include "DisplayServer.h"
#include "ParseTiming.h"
#include "PeakMemory.h"
#include "SiteFixture.h"
#include "StartupTiming.h"
#include "WindowBench.h"
#include "platform/LineFile.h"
#include "platform/ListingLines.h"
#include "support/Fixtures.h"
#include "support/PyFtpd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr std::array Modes = {ListingMode::FilesAndDirs, ListingMode::OnlyFiles, ListingMode::OnlyDirs};

void Progress(const char *step, int entries)
{
    std::fprintf(stderr, "  N = %d: %s\n", entries, step);
}

int ExpectedEntries(const SiteFixture &site, ListingMode mode)
{
    switch (mode) {
    case ListingMode::FilesAndDirs: return site.Entries();
    case ListingMode::OnlyFiles: return site.Files();
    case ListingMode::OnlyDirs: return site.Directories();
    }
    return 0;
}

// Each round takes curl's listings and the program's in every mode, so that
// a slower moment of the machine hits both alike.
void MeasureListing(SizeMeasurements &results, const SiteFixture &site, CurlReference &curl,
                    WindowBench &window, int repetitions)
{
    for (int round = 0; round < repetitions; ++round) {
        results.curlList.Add(curl.List());
        results.curlNameList.Add(curl.NameList());
        for (size_t at = 0; at < Modes.size(); ++at) {
            window.Choose(Modes[at], false);
            results.listing[at].Add(window.List(ExpectedEntries(site, Modes[at])));
            if (Modes[at] == ListingMode::FilesAndDirs) {
                results.selectAll.Add(window.ClickSelectAll(true));
                results.clearAll.Add(window.ClickSelectAll(false));
            }
            window.Back();
        }
    }
}

// The program publishes every entry ticked; curl then stores the same file.
void MeasurePublishing(SizeMeasurements &results, const PyFtpd &server, const SiteFixture &site,
                       CurlReference &curl, WindowBench &window, int repetitions)
{
    QTemporaryDir local;
    const QString uploaded = server.RootPath() + QStringLiteral("/robots.txt");
    const QString copy = local.filePath(QStringLiteral("robots.txt"));
    for (int round = 0; round < repetitions; ++round) {
        window.Choose(ListingMode::FilesAndDirs, true);
        window.List(site.Entries());
        window.ClickSelectAll(true);
        results.publish.Add(window.Publish());

        LineFile::SaveLines(copy, window.Form().robotstxt);
        if (window.Form().robotstxt.size() != site.Entries() + 1 || ReadFileBytes(uploaded) != ReadFileBytes(copy))
            throw BenchError(QStringLiteral("The uploaded robots.txt is not the one built"));
        QFile::remove(uploaded);
        results.curlStore.Add(curl.Store(copy, QStringLiteral("robots.txt")));
        if (ReadFileBytes(uploaded) != ReadFileBytes(copy))
            throw BenchError(QStringLiteral("curl did not store robots.txt"));
        QFile::remove(uploaded);
        window.StartOver();
    }
}
}  // namespace

SizeMeasurements MeasureSize(int entries, int repetitions)
{
    SizeMeasurements results;
    results.entries = entries;
    PyFtpd server;
    if (!server.Started())
        throw BenchError(server.StartError());
    Progress("making the directory", entries);
    const SiteFixture site(server.RootPath(), entries);
    CurlReference curl(server);
    {
        WindowBench window(server);
        Progress("listing", entries);
        MeasureListing(results, site, curl, window, repetitions);
        Progress("publishing", entries);
        MeasurePublishing(results, server, site, curl, window, repetitions);
    }
    Progress("parsing", entries);
    const QByteArrayList lines = SplitListingLines(curl.LastListing());
    for (int round = 0; round < repetitions; ++round)
        results.parse.Add(TimeParsing(lines, entries));
    Progress("peak memory", entries);
    results.peakMegabytes = PeakMemoryMegabytes(server, entries);
    QFile::remove(server.RootPath() + QStringLiteral("/robots.txt"));
    Progress("removing the directory", entries);
    return results;
}

namespace {
StartupMeasurements MeasureStartupOn(const QString &platform, const QProcessEnvironment &environment,
                                     const QString &workingDirectory, int repetitions)
{
    const QString pembrook = QStringLiteral(PEMBROOK_STARTUP_PROBE);
    const QString minimal = QStringLiteral(MINIMAL_WINDOW_STARTUP_PROBE);
    // The first start of each loads the libraries from disk; it is not counted.
    TimeStartup(minimal, workingDirectory, environment);
    TimeStartup(pembrook, workingDirectory, environment);
    StartupMeasurements results;
    results.platform = platform;
    for (int round = 0; round < repetitions; ++round) {
        results.minimalWindow.Add(TimeStartup(minimal, workingDirectory, environment));
        results.pembrook.Add(TimeStartup(pembrook, workingDirectory, environment));
    }
    return results;
}
}  // namespace

std::vector<StartupMeasurements> MeasureStartup(int repetitions)
{
    // The program starts where its Language folder and settings.ini are.
    QTemporaryDir workingDirectory;
    const QDir languages(QStringLiteral(PEMBROOK_LANGUAGE_DIR));
    QDir(workingDirectory.path()).mkdir(QStringLiteral("Language"));
    for (const QString &file : languages.entryList(QDir::Files))
        QFile::copy(languages.filePath(file), workingDirectory.filePath(QStringLiteral("Language/") + file));

    std::vector<StartupMeasurements> results;
    if (const DisplayServer display; display.Running())
        results.push_back(MeasureStartupOn(QStringLiteral("X display (Xvfb)"), display.Environment(),
                                           workingDirectory.path(), repetitions));
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    results.push_back(MeasureStartupOn(own.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default platform")),
                                       own, workingDirectory.path(), repetitions));
    return results;
}
