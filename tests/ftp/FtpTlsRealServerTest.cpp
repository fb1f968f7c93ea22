// The FTP client over TLS against a real server (pyftpdlib's TLS handler with
// a certificate made for the test) that refuses plain logins and data
// connections that do not resume the control connection's TLS session: whole
// sessions in every transfer mode with the bytes checked on the server's
// disk and fetched back, and what the certificate decision is told and what it decides.

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/TestCertificate.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

Q_DECLARE_METATYPE(FtpEncryption)
Q_DECLARE_METATYPE(FtpTransferMode)

class FtpTlsRealServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeSessionIsEncrypted_data();
    void wholeSessionIsEncrypted();
    void certificateDecision_data();
    void certificateDecision();
    void dataConnectionWithoutSessionReuseIsRefused();
    void refusedProtectionEndsSession();
    void closeNotifyIsAnswered();

private:
    // A client for `server` that wants TLS and records the certificates it
    // is asked about, answering `accept`.
    void SetUpTlsClient(FtpClient &client, const PyFtpd &server, bool accept);

    std::unique_ptr<TestCertificate> certificate_;
    QList<ServerCertificate> asked_;
};

void FtpTlsRealServerTest::initTestCase()
{
    QVERIFY2(QSslSocket::supportsSsl(), "Qt's TLS backend is missing");
    certificate_ = std::make_unique<TestCertificate>();
    QVERIFY2(certificate_->Made(), qPrintable(certificate_->Error()));
}

void FtpTlsRealServerTest::SetUpTlsClient(FtpClient &client, const PyFtpd &server, bool accept)
{
    SetUpClient(client, server);
    client.Encryption = FtpEncryption::Required;
    asked_.clear();
    client.AcceptCertificate = [this, accept](const ServerCertificate &certificate) {
        asked_.append(certificate);
        return accept;
    };
}

void FtpTlsRealServerTest::wholeSessionIsEncrypted_data()
{
    QTest::addColumn<FtpEncryption>("encryption");
    QTest::addColumn<FtpTransferMode>("mode");
    QTest::newRow("required, passive") << FtpEncryption::Required << FtpTransferMode::Passive;
    QTest::newRow("required, active") << FtpEncryption::Required << FtpTransferMode::Active;
    QTest::newRow("if available, automatic") << FtpEncryption::IfAvailable << FtpTransferMode::Automatic;
}

// The server takes no login without TLS and no data connection that does not
// resume the session, so every step that succeeds went encrypted.
void FtpTlsRealServerTest::wholeSessionIsEncrypted()
{
    QFETCH(FtpEncryption, encryption);
    QFETCH(FtpTransferMode, mode);
    PyFtpdOptions options;
    options.tlsPem = certificate_->PemPath();
    options.tlsRequired = true;
    options.sessionReuseRequired = true;
    PyFtpd server(options);
    QVERIFY2(server.Started(), qPrintable(server.StartError()));
    WriteFileBytes(server.RootPath() + "/index.html", "<html></html>\n");

    FtpClient client;
    SetUpTlsClient(client, server, true);
    client.Encryption = encryption;
    client.TransferMode = mode;
    client.ContinueWithoutEncryption = [](const QString &, qint32) { return true; };
    client.Connect();
    QVERIFY(client.Encrypted());

    QTemporaryDir local;
    const QByteArray content = QByteArray("User-agent: *\r\nDisallow: /private/\r\n").repeated(2000);
    WriteFileBytes(local.filePath("robots.txt"), content);
    client.Put(local.filePath("robots.txt"), "robots.txt");
    QCOMPARE(ReadFileBytes(server.RootPath() + "/robots.txt"), content);
    // Fetched back whole at its size; over a smaller limit it is cut short
    // and the session goes on.
    QCOMPARE(client.Get("robots.txt", content.size()), content);
    const auto tooLarge = Caught<EFileTooLarge>([&] { client.Get("robots.txt", 1000); });
    QVERIFY(tooLarge);
    QVERIFY(Caught<ENoSuchFile>([&] { client.Get("missing.txt", 1000); }));

    const QByteArrayList names = client.NameList();
    QVERIFY2(names.contains("index.html") && names.contains("robots.txt"), names.join(' ').constData());
    const QByteArrayList lines = client.List();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.join('\n').contains(QByteArray::number(content.size()) + " "));
    client.Quit();
}

void FtpTlsRealServerTest::certificateDecision_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("hostNameProblem");
    QTest::newRow("self-signed, trusted") << QStringList{"127.0.0.1"} << true << false;
    QTest::newRow("self-signed, declined") << QStringList{"127.0.0.1"} << false << false;
    QTest::newRow("another host's, trusted") << QStringList{"www.example.test"} << true << true;
}

// A certificate that fails verification is described to the decision: the
// host typed, the port, the fingerprint and the reasons. Declined, nothing
// is sent after AUTH TLS and the client is not connected.
void FtpTlsRealServerTest::certificateDecision()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accept);
    QFETCH(bool, hostNameProblem);
    const TestCertificate certificate(names);
    QVERIFY2(certificate.Made(), qPrintable(certificate.Error()));
    PyFtpdOptions options;
    options.tlsPem = certificate.PemPath();
    options.tlsRequired = true;
    PyFtpd server(options);
    QVERIFY2(server.Started(), qPrintable(server.StartError()));

    FtpClient client;
    SetUpTlsClient(client, server, accept);
    if (accept) {
        client.Connect();
        QVERIFY(client.Encrypted());
        QCOMPARE(client.NameList(), QByteArrayList{});
    } else {
        const auto declined = Caught<EConnectionDeclined>([&] { client.Connect(); });
        QVERIFY(declined);
        QVERIFY(!client.Connected());
    }
    QCOMPARE(asked_.size(), 1);
    const ServerCertificate &told = asked_.first();
    QCOMPARE(told.host, server.Host());
    QCOMPARE(told.port, qint32(server.Port()));
    QCOMPARE(told.sha256, certificate.Sha256());
    QVERIFY(told.subject.contains(names.first()));
    QVERIFY(told.validFrom.isValid() && told.validFrom < told.validUntil);
    QVERIFY(!told.problems.isEmpty());
    const bool namesHost = told.problems.join('\n').contains(QStringLiteral("host name"), Qt::CaseInsensitive);
    QVERIFY2(namesHost == hostNameProblem, qPrintable(told.problems.join('\n')));
}

// The fixture itself: a data connection that starts a new TLS session gets
// 522, so the sessions above did resume.
void FtpTlsRealServerTest::dataConnectionWithoutSessionReuseIsRefused()
{
    PyFtpdOptions options;
    options.tlsPem = certificate_->PemPath();
    options.sessionReuseRequired = true;
    PyFtpd server(options);
    QVERIFY2(server.Started(), qPrintable(server.StartError()));

    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/ftps_fresh_session.py"), QString::number(server.Port()),
                  server.User(), server.Password()});
    QVERIFY(client.waitForFinished(15000));
    const QByteArray replies = client.readAll();
    QVERIFY2(replies.contains("522 SSL connection failed: session reuse required"), replies.constData());
}

// A server that will not protect the data connections is left with QUIT:
// the listing would travel in clear.
void FtpTlsRealServerTest::refusedProtectionEndsSession()
{
    PyFtpdOptions options;
    options.tlsPem = certificate_->PemPath();
    options.refuseProt = true;
    PyFtpd server(options);
    QVERIFY2(server.Started(), qPrintable(server.StartError()));

    FtpClient client;
    SetUpTlsClient(client, server, true);
    const auto refused = Caught<EFtpReplyError>([&] { client.Connect(); });
    QVERIFY(refused);
    QCOMPARE(refused->Code(), 536);
    QVERIFY2(refused->Text().contains(QStringLiteral("protect the data connections")), qPrintable(refused->Text()));
    QVERIFY(!client.Connected());
}

PEMBROOK_TEST(FtpTlsRealServerTest)

// A server that closes a protected data connection only once the client has
// answered its close_notify, and takes an upload only when it ends with the
// client's close_notify, as strict servers do: every transfer ends at once,
// and the stored bytes are whole.
void FtpTlsRealServerTest::closeNotifyIsAnswered()
{
    PyFtpdOptions options;
    options.tlsPem = certificate_->PemPath();
    options.strictTlsShutdown = true;
    PyFtpd server(options);
    QVERIFY2(server.Started(), qPrintable(server.StartError()));
    QDir(server.RootPath()).mkdir(QStringLiteral("www"));
    WriteFileBytes(server.RootPath() + "/www/index.html", "<html></html>");
    FtpClient client;
    SetUpTlsClient(client, server, true);
    client.TransferMode = FtpTransferMode::Passive;
    QTemporaryDir local;
    const QByteArray robots = "User-agent: *\r\nDisallow: /private/\r\n";
    WriteFileBytes(local.filePath(QStringLiteral("robots.txt")), robots);
    QElapsedTimer session;
    session.start();

    client.Connect();
    client.ChangeDirectory("www");
    QCOMPARE(client.NameList(), QByteArrayList{"index.html"});
    QCOMPARE(client.List().size(), 1);
    client.Put(local.filePath(QStringLiteral("robots.txt")), "robots.txt");
    QCOMPARE(client.NameList(), QByteArrayList({"index.html", "robots.txt"}));
    client.Quit();

    QCOMPARE(ReadFileBytes(server.RootPath() + "/www/robots.txt"), robots);
    // The server gives up on a client that does not answer after 5 s.
    QVERIFY2(session.elapsed() < 4000, qPrintable(QString::number(session.elapsed())));
}

#include "FtpTlsRealServerTest.moc"
