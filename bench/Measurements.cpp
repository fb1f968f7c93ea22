#include "Measurements.h"

#include "BenchError.h"
#include "CurlReference.h"
#include "DisplayServer.h"
#include "MatchTiming.h"
#include "MergeTiming.h"
#include "ParseTiming.h"
#include "PeakMemory.h"
#include "SiteFixture.h"
#include "StartupTiming.h"
#include "WindowBench.h"
#include "files/LineFile.h"
#include "ftp/ListingLines.h"
#include "support/Fixtures.h"
#include "support/PyFtpd.h"
#include "support/TestCertificate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {
constexpr std::array Modes = {ListingMode::FilesAndDirs, ListingMode::OnlyFiles, ListingMode::OnlyDirs};

void Progress(const char *step, int entries) { std::fprintf(stderr, "  N = %d: %s\n", entries, step); }

QString StartedRoot(const PyFtpd &server)
{
    if (!server.Started())
        throw BenchError(server.StartError());
    return server.RootPath();
}

QString MadePem(const TestCertificate &certificate)
{
    if (!certificate.Made())
        throw BenchError(certificate.Error());
    return certificate.PemPath();
}

// A directory of one size, served, with curl pointed at it; served a second
// time by a server that refuses active mode, and a third time by one that
// requires TLS and, as servers in use do, the control connection's session
// resumed on every data connection.
struct Site {
    explicit Site(int entries)
        : fixture(StartedRoot(server), entries), curl(server),
          refusingActive(PyFtpdOptions{.refuseActiveMode = true, .root = server.RootPath()}),
          overTls(PyFtpdOptions{.root = server.RootPath(),
                                .tlsPem = MadePem(certificate),
                                .tlsRequired = true,
                                .sessionReuseRequired = true}),
          curlOverTls(overTls, true)
    {
        StartedRoot(refusingActive);
        StartedRoot(overTls);
    }
    int ExpectedEntries(ListingMode mode) const
    {
        switch (mode) {
        case ListingMode::FilesAndDirs:
            return fixture.Entries();
        case ListingMode::OnlyFiles:
            return fixture.Files();
        case ListingMode::OnlyDirs:
            return fixture.Directories();
        }
        return 0;
    }

    PyFtpd server;
    SiteFixture fixture;
    CurlReference curl;
    PyFtpd refusingActive;
    TestCertificate certificate;
    PyFtpd overTls;
    CurlReference curlOverTls;
};

// One round on one site: curl's listings and the program's in every mode,
// back to back, so that a slower moment of the machine hits both alike.
void MeasureListingRound(SizeMeasurements &results, Site &site, WindowBench &window)
{
    window.SwitchTo(site.server);
    results.curlList.Add(site.curl.List());
    results.curlNameList.Add(site.curl.NameList());
    for (size_t at = 0; at < Modes.size(); ++at) {
        window.Choose(Modes[at], false);
        results.listing[at].Add(window.List(site.ExpectedEntries(Modes[at])));
        if (Modes[at] == ListingMode::FilesAndDirs) {
            results.selectAll.Add(window.ClickSelectAll(true));
            results.clearAll.Add(window.ClickSelectAll(false));
        }
        window.Back();
    }

    // Passive mode, then the automatic mode's move to it. The window learns
    // that a server needs passive mode until it is pointed at another one,
    // and the next round starts by pointing it at the first server.
    const int all = site.fixture.Entries();
    results.curlPassiveList.Add(site.curl.List(true));
    results.curlPassiveNameList.Add(site.curl.NameList(true));
    window.ChooseTransferMode(FtpTransferMode::Passive);
    window.Choose(ListingMode::FilesAndDirs, false);
    results.passiveListing.Add(window.List(all));
    window.Back();
    window.ChooseTransferMode(FtpTransferMode::Automatic);
    window.SwitchTo(site.refusingActive);
    results.fallbackListing.Add(window.List(all));
    if (!window.Form()
             .activityLog()
             .Lines()
             .join(QLatin1Char('\n'))
             .contains(window.Form().activityLog().Messages[int(LogSlot::SwitchToPassive)]))
        throw BenchError(QStringLiteral("The automatic mode did not move to passive mode"));
    window.Back();
}

// Files and directories over TLS, Encryption Required and Passive chosen in
// the Connection menu; curl in passive mode as well, since the curl of
// Debian 12 (7.88) never starts TLS on an active data connection. The round
// ends with the choices the other listings use.
void MeasureTlsRound(SizeMeasurements &results, Site &site, WindowBench &window)
{
    const int all = site.fixture.Entries();
    results.curlTlsList.Add(site.curlOverTls.List(true));
    results.curlTlsNameList.Add(site.curlOverTls.NameList(true));
    if (SplitListingLines(site.curlOverTls.LastListing()).size() != all)
        throw BenchError(QStringLiteral("curl's listing over TLS lacks entries"));
    window.ChooseEncryption(FtpEncryption::Required);
    window.ChooseTransferMode(FtpTransferMode::Passive);
    window.SwitchTo(site.overTls);
    window.Choose(ListingMode::FilesAndDirs, false);
    results.tlsListing.Add(window.List(all));
    if (!window.Form().client().Encrypted())
        throw BenchError(QStringLiteral("The listing over TLS was not encrypted"));
    window.Back();
    window.ChooseTransferMode(FtpTransferMode::Automatic);
    window.ChooseEncryption(FtpEncryption::None);
}

// The program publishes every entry ticked, which fetches the stored file
// again to check it; curl then stores the same file and fetches it back.
void MeasurePublishing(SizeMeasurements &results, Site &site, WindowBench &window, int repetitions)
{
    QTemporaryDir local;
    const QString uploaded = site.server.RootPath() + QStringLiteral("/robots.txt");
    const QString copy = local.filePath(QStringLiteral("robots.txt"));
    window.SwitchTo(site.server);
    for (int round = 0; round < repetitions; ++round) {
        window.Choose(ListingMode::FilesAndDirs, true);
        window.List(site.fixture.Entries());
        window.ClickSelectAll(true);
        results.publish.Add(window.Publish());

        LineFile::SaveText(copy, window.Form().robotsTxt());
        if (window.Form().robotsTxt().count('\n') != site.fixture.Entries() + 1
            || ReadFileBytes(uploaded) != ReadFileBytes(copy))
            throw BenchError(QStringLiteral("The uploaded robots.txt is not the one built"));
        QFile::remove(uploaded);
        const QString fetched = local.filePath(QStringLiteral("fetched.txt"));
        results.curlStore.Add(site.curl.Store(copy, QStringLiteral("robots.txt"))
                              + site.curl.Fetch(QStringLiteral("robots.txt"), fetched));
        if (ReadFileBytes(uploaded) != ReadFileBytes(copy) || ReadFileBytes(fetched) != ReadFileBytes(copy))
            throw BenchError(QStringLiteral("curl did not store and fetch back robots.txt"));
        QFile::remove(uploaded);
        window.StartOver();
    }
}
}  // namespace

std::vector<SizeMeasurements> MeasureSizes(const QList<int> &sizes, int repetitions)
{
    std::vector<std::unique_ptr<Site>> sites;
    std::vector<SizeMeasurements> results(sizes.size());
    for (qsizetype at = 0; at < sizes.size(); ++at) {
        Progress("making the directory", sizes[at]);
        sites.push_back(std::make_unique<Site>(sizes[at]));
        results[at].entries = sizes[at];
    }
    if (sites.empty())
        return results;

    {
        WindowBench window(sites.front()->server);
        std::fprintf(stderr, "  listing, every size in turn\n");
        for (int round = 0; round < repetitions; ++round)
            for (size_t at = 0; at < sites.size(); ++at) {
                MeasureListingRound(results[at], *sites[at], window);
                MeasureTlsRound(results[at], *sites[at], window);
            }
        for (size_t at = 0; at < sites.size(); ++at) {
            Progress("publishing", sizes[at]);
            MeasurePublishing(results[at], *sites[at], window, repetitions);
        }
    }
    for (size_t at = 0; at < sites.size(); ++at) {
        Progress("parsing", sizes[at]);
        const QByteArrayList lines = SplitListingLines(sites[at]->curl.LastListing());
        for (int round = 0; round < repetitions; ++round)
            results[at].parse.Add(TimeParsing(lines, sizes[at]));
        Progress("marking", sizes[at]);
        const QList<ListingEntry> entries = ParseListing(lines);
        for (int round = 0; round < repetitions; ++round)
            results[at].marking.Add(TimeMarking(entries));
        Progress("entry statuses", sizes[at]);
        for (int round = 0; round < repetitions; ++round)
            results[at].statuses.Add(TimeStatuses(entries));
        Progress("merging robots.txt", sizes[at]);
        const MergeTiming merge(entries);
        for (int round = 0; round < repetitions; ++round)
            results[at].robotsTxtMerge.Add(merge.Time());
        Progress("peak memory", sizes[at]);
        results[at].peakMegabytes = PeakMemoryMegabytes(sites[at]->server, sizes[at]);
    }
    std::fprintf(stderr, "  removing the directories\n");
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
