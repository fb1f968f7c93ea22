// The FTP client against the servers people run, as Debian ships them
// (vsftpd, ProFTPD, Pure-FTPd), each started on 127.0.0.1 with its own
// configuration: a whole session in every transfer mode, plain and with TLS
// forced by the server's own defaults, the bytes checked on the server's
// disk; fetching a file, a missing one and one over the limit; a server that
// refuses PORT; and a server whose connections back are
// dropped by a firewall. Every case ends within 15 s: the client's waits are
// shortened (the wait for a connection back stays as shipped) so that a
// hang shows as a failure soon.

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/InteropServers.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(FtpdKind)
Q_DECLARE_METATYPE(FtpdVariant)
Q_DECLARE_METATYPE(FtpTransferMode)

namespace {

constexpr qint64 SessionLimitMs = 15000;

// A robots.txt of a few kilobytes, so that it takes more than one TLS
// record, with the CR LF line ends a binary transfer must keep.
QByteArray RobotsTxt()
{
    QByteArray bytes = "User-agent: *\r\n";
    for (int folder = 0; folder < 200; ++folder)
        bytes += "Disallow: /folder-" + QByteArray::number(folder) + "/\r\n";
    return bytes;
}

// The names of a name-only listing in order, without "." and "..", which
// Pure-FTPd lists too and the listing leaves out.
QByteArrayList SortedNames(QByteArrayList names)
{
    names.removeAll(".");
    names.removeAll("..");
    std::sort(names.begin(), names.end());
    return names;
}

QStringList EntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

class FtpInteropTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { servers_.reset(); }

    void wholeSession_data();
    void wholeSession();
    void fetch_data();
    void fetch();
    void refusedPort_data();
    void refusedPort();
    void noConnectionBack_data();
    void noConnectionBack();
    void tlsIsForced_data();
    void tlsIsForced();

private:
    // A client for `server` in `mode`, with TLS required where the server
    // forces it, trusting the test's certificate, and the notices kept.
    void SetUp(FtpClient &client, const DebianFtpd &server, FtpdVariant variant, FtpTransferMode mode);

    std::unique_ptr<InteropServers> servers_ = std::make_unique<InteropServers>();
    QList<FtpClient::Notice> notices_;
};

void FtpInteropTest::SetUp(FtpClient &client, const DebianFtpd &server, FtpdVariant variant, FtpTransferMode mode)
{
    SetUpClient(client, server.Host(), server.Port(), server.User(), server.Password(), InteropClientLimits());
    client.TransferMode = mode;
    if (InteropServers::Encrypted(variant)) {
        client.Encryption = FtpEncryption::Required;
        client.AcceptCertificate = [](const ServerCertificate &) { return true; };
    }
    notices_.clear();
    client.OnNotice = [this](const FtpClient::Notice &notice) { notices_.append(notice); };
}

namespace {
// A row for each server, plain and with TLS, in each of `modes`.
void AddServerRows(std::initializer_list<FtpTransferMode> modes)
{
    QTest::addColumn<FtpdKind>("kind");
    QTest::addColumn<FtpdVariant>("variant");
    QTest::addColumn<FtpTransferMode>("mode");
    for (const FtpdKind kind : InteropServers::Kinds)
        for (const FtpdVariant variant : {FtpdVariant::Plain, FtpdVariant::Tls})
            for (const FtpTransferMode mode : modes)
                QTest::addRow("%s, %s, %s", qPrintable(DebianFtpd::Name(kind)),
                              qPrintable(InteropServers::VariantName(variant)), qPrintable(TransferModeName(mode)))
                    << kind << variant << mode;
}
}  // namespace

void FtpInteropTest::wholeSession_data()
{
    AddServerRows({FtpTransferMode::Active, FtpTransferMode::Passive, FtpTransferMode::Automatic});
}

// Log in, change into a folder, list it both ways, store robots.txt, rename
// and delete it, quit: each step checked on the server's disk.
void FtpInteropTest::wholeSession()
{
    QFETCH(FtpdKind, kind);
    QFETCH(FtpdVariant, variant);
    QFETCH(FtpTransferMode, mode);
    QString whyNot;
    const DebianFtpd *server = servers_->Server(kind, variant, whyNot);
    REQUIRE_STARTED(server, whyNot);
    const QString folder = servers_->NewFolder();
    server->WriteFile(folder + QStringLiteral("/index.html"), "<html></html>\n");
    server->MakeFolder(folder + QStringLiteral("/images"));
    const QString site = server->FilePath(folder);
    QTemporaryDir local;
    const QByteArray robots = RobotsTxt();
    WriteFileBytes(local.filePath(QStringLiteral("robots.txt")), robots);

    FtpClient client;
    SetUp(client, *server, variant, mode);
    QElapsedTimer session;
    session.start();
    try {
        client.Connect();
        QCOMPARE(client.Encrypted(), InteropServers::Encrypted(variant));
        client.ChangeDirectory(folder.toUtf8());

        const QByteArrayList lines = client.List();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.join('\n').contains(" index.html") && lines.join('\n').contains(" images"),
                 lines.join('\n').constData());
        QCOMPARE(SortedNames(client.NameList()), (QByteArrayList{"images", "index.html"}));

        client.Put(local.filePath(QStringLiteral("robots.txt")), "robots.txt");
        QCOMPARE(ReadFileBytes(site + QStringLiteral("/robots.txt")), robots);
        client.Rename("robots.txt", "robots1.txt");
        QCOMPARE(EntriesOf(site), (QStringList{"images", "index.html", "robots1.txt"}));
        QCOMPARE(ReadFileBytes(site + QStringLiteral("/robots1.txt")), robots);
        client.Delete("robots1.txt");
        QCOMPARE(EntriesOf(site), (QStringList{"images", "index.html"}));
        client.Quit();
    } catch (const PembrookError &error) {
        QFAIL(qPrintable(QStringLiteral("after %1 ms: %2").arg(session.elapsed()).arg(error.Text())));
    }
    QVERIFY(!client.Connected());
    QVERIFY2(session.elapsed() < SessionLimitMs, qPrintable(QString::number(session.elapsed())));
    // Active and passive mode are what they say; the automatic mode stays
    // active with a server that connects back.
    QCOMPARE(notices_.size(), 0);
}

void FtpInteropTest::fetch_data() { AddServerRows({FtpTransferMode::Active, FtpTransferMode::Passive}); }

// A file fetched whole; a missing one told apart (550); a file larger than
// the limit cut short, after which the session goes on in step: the same
// file is fetched again at once.
void FtpInteropTest::fetch()
{
    QFETCH(FtpdKind, kind);
    QFETCH(FtpdVariant, variant);
    QFETCH(FtpTransferMode, mode);
    QString whyNot;
    const DebianFtpd *server = servers_->Server(kind, variant, whyNot);
    REQUIRE_STARTED(server, whyNot);
    const QString folder = servers_->NewFolder();
    const QByteArray robots = RobotsTxt();
    constexpr qsizetype Limit = 1024 * 1024;
    server->WriteFile(folder + QStringLiteral("/robots.txt"), robots);
    server->WriteFile(folder + QStringLiteral("/large.txt"), QByteArray(4 * Limit, '#'));

    FtpClient client;
    SetUp(client, *server, variant, mode);
    QElapsedTimer session;
    session.start();
    try {
        client.Connect();
        client.ChangeDirectory(folder.toUtf8());
        QCOMPARE(client.Get("robots.txt", Limit), robots);
        const auto missing = Caught<ENoSuchFile>([&] { client.Get("missing.txt", Limit); });
        QVERIFY(missing);
        QCOMPARE(missing->Code(), 550);
        const auto tooLarge = Caught<EFileTooLarge>([&] { client.Get("large.txt", Limit); });
        QVERIFY(tooLarge);
        QCOMPARE(tooLarge->MaxBytes(), Limit);
        QVERIFY(client.Connected());
        QCOMPARE(client.Get("robots.txt", Limit), robots);
        client.Quit();
    } catch (const PembrookError &error) {
        QFAIL(qPrintable(QStringLiteral("after %1 ms: %2").arg(session.elapsed()).arg(error.Text())));
    }
    QVERIFY2(session.elapsed() < SessionLimitMs, qPrintable(QString::number(session.elapsed())));
    QCOMPARE(notices_.size(), 0);
}

void FtpInteropTest::refusedPort_data()
{
    QTest::addColumn<FtpdKind>("kind");
    QTest::addColumn<FtpTransferMode>("mode");
    // Pure-FTPd has no setting that refuses PORT.
    for (const FtpdKind kind : {FtpdKind::Vsftpd, FtpdKind::ProFtpd})
        for (const FtpTransferMode mode : {FtpTransferMode::Active, FtpTransferMode::Automatic})
            QTest::addRow("%s, %s", qPrintable(DebianFtpd::Name(kind)), qPrintable(TransferModeName(mode)))
                << kind << mode;
}

// A server that refuses PORT and EPRT: active mode fails at once with an
// error that names the modes that may work; the automatic mode lists in
// passive mode and says so, with the server's refusal.
void FtpInteropTest::refusedPort()
{
    QFETCH(FtpdKind, kind);
    QFETCH(FtpTransferMode, mode);
    QString whyNot;
    const DebianFtpd *server = servers_->Server(kind, FtpdVariant::RefusesActiveMode, whyNot);
    REQUIRE_STARTED(server, whyNot);
    const QString folder = servers_->NewFolder();
    server->WriteFile(folder + QStringLiteral("/index.html"), "x");

    FtpClient client;
    SetUp(client, *server, FtpdVariant::RefusesActiveMode, mode);
    QElapsedTimer session;
    session.start();
    try {
        client.Connect();
        client.ChangeDirectory(folder.toUtf8());
        if (mode == FtpTransferMode::Active) {
            const auto refused = Caught<EFtpReplyError>([&] { client.List(); });
            QVERIFY(refused);
            QVERIFY2(refused->Code() >= 500 && refused->Code() < 600, qPrintable(QString::number(refused->Code())));
            QVERIFY2(refused->Text().contains(QStringLiteral("the Passive or Automatic transfer mode may work")),
                     qPrintable(refused->Text()));
            QVERIFY(notices_.isEmpty());
        } else {
            QCOMPARE(SortedNames(client.NameList()), QByteArrayList{"index.html"});
            QCOMPARE(notices_.size(), 1);
            QCOMPARE(notices_.first().kind, FtpClient::Notice::Kind::SwitchedToPassive);
            QVERIFY2(notices_.first().detail.startsWith(QLatin1Char('5')), qPrintable(notices_.first().detail));
            QCOMPARE(client.List().size(), 1);  // passive from now on, without a second notice
            QCOMPARE(notices_.size(), 1);
        }
        client.Quit();
    } catch (const PembrookError &error) {
        QFAIL(qPrintable(QStringLiteral("after %1 ms: %2").arg(session.elapsed()).arg(error.Text())));
    }
    QVERIFY2(session.elapsed() < 5000, qPrintable(QString::number(session.elapsed())));
}

void FtpInteropTest::noConnectionBack_data()
{
    QTest::addColumn<FtpdKind>("kind");
    QTest::addColumn<FtpTransferMode>("mode");
    for (const FtpdKind kind : InteropServers::Kinds)
        for (const FtpTransferMode mode :
             {FtpTransferMode::Active, FtpTransferMode::Automatic, FtpTransferMode::Passive})
            QTest::addRow("%s, %s", qPrintable(DebianFtpd::Name(kind)), qPrintable(TransferModeName(mode)))
                << kind << mode;
}

// A server that accepts PORT but whose connection back is dropped on the way
// (the firewall of the servers' namespace drops it, as a home router does).
// Real servers send their 150 only once they are connected, and their 425
// after a minute: the client's own waits start with LIST. The automatic
// mode lists in passive mode within about 10 s of LIST; active mode fails
// within the client's wait for a data connection, with the modes that may
// work. Passive mode, which the firewall lets through, lists at once.
void FtpInteropTest::noConnectionBack()
{
    QFETCH(FtpdKind, kind);
    QFETCH(FtpTransferMode, mode);
    QString whyNot;
    const DebianFtpd *server = servers_->Server(kind, FtpdVariant::NeverConnectsBack, whyNot);
    REQUIRE_STARTED(server, whyNot);
    const QString folder = servers_->NewFolder();
    server->WriteFile(folder + QStringLiteral("/index.html"), "x");
    server->MakeFolder(folder + QStringLiteral("/images"));

    NetworkNamespace::Inside behindRouter(servers_->BehindRouter());
    QVERIFY(behindRouter.Entered());
    FtpClient client;
    SetUp(client, *server, FtpdVariant::NeverConnectsBack, mode);
    const FtpClient::Limits limits = InteropClientLimits();
    QElapsedTimer sinceList;
    try {
        client.Connect();
        client.ChangeDirectory(folder.toUtf8());
        sinceList.start();
        if (mode == FtpTransferMode::Active) {
            const auto failed = Caught<PembrookError>([&] { client.List(); });
            const qint64 waited = sinceList.elapsed();
            QVERIFY(failed);
            QVERIFY2(waited < limits.dataConnection.count() + 2000,
                     qPrintable(QStringLiteral("failed after %1 ms: %2").arg(waited).arg(failed->Text())));
            QVERIFY2(failed->Text().contains(QStringLiteral("the Passive or Automatic transfer mode may work")),
                     qPrintable(failed->Text()));
        } else if (mode == FtpTransferMode::Passive) {
            QCOMPARE(client.List().size(), 2);
            QVERIFY2(sinceList.elapsed() < 2000, qPrintable(QString::number(sinceList.elapsed())));
            QVERIFY(notices_.isEmpty());
        } else {
            const QByteArrayList lines = client.List();
            const qint64 waited = sinceList.elapsed();
            QCOMPARE(lines.size(), 2);
            QVERIFY2(waited < limits.activeConnectBack.count() + 2000, qPrintable(QString::number(waited)));
            QCOMPARE(notices_.size(), 1);
            QCOMPARE(notices_.first().kind, FtpClient::Notice::Kind::SwitchedToPassive);
            QCOMPARE(notices_.first().detail, QString());
            // The new session lists the folder this one was in.
            QCOMPARE(SortedNames(client.NameList()), (QByteArrayList{"images", "index.html"}));
            QVERIFY2(sinceList.elapsed() < limits.activeConnectBack.count() + 3000,
                     qPrintable(QString::number(sinceList.elapsed())));
        }
        client.Quit();
    } catch (const PembrookError &error) {
        QFAIL(qPrintable(QStringLiteral("%1 ms after LIST: %2").arg(sinceList.elapsed()).arg(error.Text())));
    }
}

void FtpInteropTest::tlsIsForced_data()
{
    QTest::addColumn<FtpdKind>("kind");
    QTest::addColumn<QByteArray>("freshSessionRefused");
    QTest::newRow("vsftpd") << FtpdKind::Vsftpd << QByteArray("522 SSL connection failed: session reuse required");
    QTest::newRow("ProFTPD") << FtpdKind::ProFtpd << QByteArray("425 Unable to build data connection");
    // Pure-FTPd does not ask for the session to be resumed.
    QTest::newRow("Pure-FTPd") << FtpdKind::PureFtpd << QByteArray("LISTED");
}

// The servers themselves, as the sessions above meet them over TLS: a plain
// login is refused, and a data connection that does not resume the control
// connection's TLS session is refused where the server's defaults say so.
void FtpInteropTest::tlsIsForced()
{
    QFETCH(FtpdKind, kind);
    QFETCH(QByteArray, freshSessionRefused);
    QString whyNot;
    const DebianFtpd *server = servers_->Server(kind, FtpdVariant::Tls, whyNot);
    REQUIRE_STARTED(server, whyNot);

    FtpClient client;
    SetUp(client, *server, FtpdVariant::Plain, FtpTransferMode::Passive);
    const auto refused = Caught<EFtpReplyError>([&] { client.Connect(); });
    QVERIFY(refused);
    // 530 (vsftpd), 550 (ProFTPD) or 421 with the connection closed (Pure-FTPd).
    QVERIFY2(refused->Code() >= 500 || refused->Code() == 421, qPrintable(QString::number(refused->Code())));
    QVERIFY(!client.Connected());

    QProcess freshSession;
    freshSession.setProcessChannelMode(QProcess::MergedChannels);
    freshSession.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/ftps_fresh_session.py"),
                        QString::number(server->Port()), server->User(), server->Password()});
    QVERIFY(freshSession.waitForFinished(15000));
    const QByteArray said = freshSession.readAll();
    QVERIFY2(said.startsWith(freshSessionRefused), said.constData());
}

PEMBROOK_TEST(FtpInteropTest)
#include "FtpInteropTest.moc"
