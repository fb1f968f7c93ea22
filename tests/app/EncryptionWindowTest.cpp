// Encryption through the real window with the default settings: a TLS
// server whose self-signed certificate the user trusts (and which is then
// trusted without asking), one whose certificate has changed since, a server
// without TLS (Continue, Cancel, "don't ask again"), and the choice in the
// Connection menu.

#include "app/EncryptionPrompts.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestCertificate.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace FtpScript;

namespace {

// The log line expected right after the connecting line when the session is encrypted; the tests
// compare the first two log lines against it.
const QString EncryptedMessage = QStringLiteral("A kapcsolat titkosított (TLS).");

// Reads settings.ini as raw bytes, so the checks below match exact text, CRLF line ends included.
QByteArray SettingsOf(WindowFixture &w) { return ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini"))); }

QString ServerKey(const QString &host, quint16 port) { return host + QLatin1Char(':') + QString::number(port); }

// A TLS-only server that requires session reuse on data connections.
PyFtpdOptions TlsOnly(const TestCertificate &certificate)
{
    PyFtpdOptions options;
    // The server presents this certificate, whose SHA-256 fingerprint the test later expects in
    // settings.ini.
    options.tlsPem = certificate.PemPath();
    options.tlsRequired = true;
    options.sessionReuseRequired = true;
    return options;
}

// Chooses an encryption in the Connection menu with the mouse.
void ChooseEncryption(WindowFixture &w, FtpEncryption encryption)
{
    // Opens the menu at the window's top-left corner in screen coordinates; waiting for it to be
    // exposed lets actionGeometry and the click refer to a menu on screen.
    w->connectionMenu()->popup(w.window().mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(w->connectionMenu()));
    QTest::mouseClick(w->connectionMenu(), Qt::LeftButton, {},
                      w->connectionMenu()->actionGeometry(w->encryptionAction(encryption)).center());
    // A menu closes once one of its actions is triggered, so waiting up to 2000 ms for it to hide
    // confirms that the click took effect.
    QTRY_VERIFY_WITH_TIMEOUT(!w->connectionMenu()->isVisible(), 2000);
}

}  // namespace

class EncryptionWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The dialog names the server as the user reads an address with a port.
    void certificateDialogNamesHostAndPort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("intro");
        QTest::newRow("name") << "ftp.example.org" << 21 << "A(z) ftp.example.org:21 szerver";
        QTest::newRow("IPv4") << "127.0.0.1" << 2121 << "A(z) 127.0.0.1:2121 szerver";
        // IPv6 addresses are bracketed before the port, unlike ServerKey.
        QTest::newRow("IPv6") << "::1" << 22040 << "A(z) [::1]:22040 szerver";
    }
    void certificateDialogNamesHostAndPort()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, intro);
        // Only host and port are filled in; the test checks no more than the start of the text.
        ServerCertificate certificate;
        certificate.host = host;
        certificate.port = port;
        // Made without a parent, so the unique_ptr is what deletes the box.
        const std::unique_ptr<QMessageBox> box(
            EncryptionPrompts::CertificateDialog(nullptr, PromptTexts(), certificate, false));
        QVERIFY2(box->text().startsWith(intro), qPrintable(box->text()));
    }

    void trustedCertificateIsRemembered()
    {
        const TestCertificate certificate;
        QVERIFY2(certificate.Made(), qPrintable(certificate.Error()));
        PyFtpd ftpd(TlsOnly(certificate));
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/index.html"), "<html></html>");
        WindowFixture w({}, false);
        // The default encryption, with no settings written beforehand.
        QCOMPARE(w->client().Encryption, FtpEncryption::IfAvailable);
        // The certificate question will be answered with trust.
        w.answers().trustCertificate = true;
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        w->SetClientLimits(TestLimits());

        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(w.errors(), QStringList());
        const QString server = ServerKey(ftpd.Host(), ftpd.Port());
        // Exactly one question, and of the certificate kind for this server key.
        QCOMPARE(w.questions(), QStringList{"certificate " + server});
        // The fingerprint is stored under [TrustedCertificates] as server key = SHA-256; the whole
        // file is shown on failure.
        QVERIFY2(
            SettingsOf(w).contains("[TrustedCertificates]\r\n" + server.toUtf8() + '=' + certificate.Sha256().toUtf8()),
            SettingsOf(w).constData());
        QCOMPARE(w.LogMessages().mid(0, 2), (QStringList{QStringLiteral("FTP Kapcsolódás..."), EncryptedMessage}));

        // A new login meets the same certificate: no question.
        w->DisconnectClient();
        // Back from page 4 and a new listing, which logs in again after the disconnect above.
        WindowFixture::Click(w->selectionBackButton());
        QVERIFY(w.ListAndWaitForPage4());
        // Still the single question from the first login.
        QCOMPARE(w.questions().size(), 1);
        QCOMPARE(w.errors(), QStringList());
    }

    void changedCertificateIsAskedAgain()
    {
        const TestCertificate certificate;
        QVERIFY2(certificate.Made(), qPrintable(certificate.Error()));
        PyFtpd ftpd(TlsOnly(certificate));
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        const QString server = ServerKey(ftpd.Host(), ftpd.Port());
        // Sixty-four characters, the length of a hex SHA-256, expected to differ from the test
        // certificate's fingerprint.
        const QByteArray earlier(64, 'a');
        // Seeds settings.ini in the fixture's working directory with the earlier fingerprint for
        // this exact server key.
        WindowFixture w(
            [&](const WorkingDirectory &dir) {
                WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                               "[TrustedCertificates]\r\n" + server.toUtf8() + '=' + earlier + "\r\n");
            },
            false);
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        w->SetClientLimits(TestLimits());

        // Cancel: page 2 stays, as after a failed listing, and the old
        // fingerprint stays too.
        WindowFixture::Click(w->optionsNextButton());
        // The question names the change; trustCertificate is only set to true further down, so
        // this attempt is refused.
        QCOMPARE(w.questions(), QStringList{"certificate " + server + " changed"});
        QCOMPARE(w.errors().size(), 1);
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QVERIFY(!w->client().Connected());
        QVERIFY(SettingsOf(w).contains(server.toUtf8() + '=' + earlier));

        // Trust: the new fingerprint replaces the old one.
        w.answers().trustCertificate = true;
        QVERIFY(w.ListAndWaitForPage4());
        QVERIFY(SettingsOf(w).contains(server.toUtf8() + '=' + certificate.Sha256().toUtf8()));
        // The old value is gone from the whole file, not just from this server's line.
        QVERIFY(!SettingsOf(w).contains(earlier));
    }

    void serverWithoutEncryption_data()
    {
        QTest::addColumn<bool>("proceed");
        QTest::addColumn<bool>("dontAskAgain");
        QTest::newRow("continue") << true << false;
        QTest::newRow("continue, don't ask again") << true << true;
        // Cancel is given with "don't ask again" ticked, to show that a refusal with the box
        // ticked is not remembered.
        QTest::newRow("cancel") << false << true;
    }
    // Nothing secret is sent before the user says yes; "don't ask again"
    // holds for the server in settings.ini.
    void serverWithoutEncryption()
    {
        QFETCH(bool, proceed);
        QFETCH(bool, dontAskAgain);
        QList<Step> login = Login("u", "p");
        // Places the refused AUTH TLS at index 1, after Login's first step, as in refused below,
        // where it follows the greeting.
        login.insert(1, On("AUTH TLS").Reply("500 Unknown command"));
        const QList<Step> listing = {
            OnDataPort().Reply("200 PORT ok"),
            On("LIST").Reply("150 Here").SendData("-rw-r--r-- 1 u g 5 Mar 05 09:07 a.html\r\n").Reply("226 Done"),
            OnDataPort().Reply("200 PORT ok"), On("NLST").Reply("150 Here").SendData("a.html\r\n").Reply("226 Done")};
        // The Cancel script holds no USER or PASS step, so a credential sent after the refusal
        // would not match it and would show in server.Problems().
        const QList<Step> refused = {OnConnect().Reply("220 Plain"), On("AUTH TLS").Reply("500 Unknown command"),
                                     On("QUIT")};
        ScriptedFtpServer server(proceed ? login + listing : refused);
        WindowFixture w({}, false);
        w.answers() = {proceed, dontAskAgain, false};
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        // Active mode, since the scripted listing expects a PORT command before each data
        // transfer.
        w->SetClientTransferMode(FtpTransferMode::Active);
        const QString key = ServerKey(server.Host(), server.Port());

        if (proceed) {
            QVERIFY(w.ListAndWaitForPage4());
            QCOMPARE(w.LogMessages().mid(0, 2), (QStringList{QStringLiteral("FTP Kapcsolódás..."), PlainFtpMessage}));
        } else {
            WindowFixture::Click(w->optionsNextButton());
            QCOMPARE(w.errors().size(), 1);
            QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
            // The client must close its side after Cancel, following the QUIT that ends the
            // refused script.
            QVERIFY(server.WaitForClientClose());
        }
        QCOMPARE(w.questions(), QStringList{"unencrypted " + key});
        // Remembered only in the row with both proceed and dontAskAgain set; the cancel row
        // expects no entry despite its ticked box.
        QCOMPARE(SettingsOf(w).contains("[UnencryptedServers]\r\n" + key.toUtf8() + "=1"), proceed && dontAskAgain);
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    void rememberedServerIsNotAsked()
    {
        QList<Step> login = Login("u", "p");
        // Here AUTH TLS gets 502 (command not implemented) instead of 500.
        login.insert(1, On("AUTH TLS").Reply("502 No TLS here"));
        ScriptedFtpServer server(login);
        // Seeds settings.ini so this server key is already marked as allowed without encryption.
        WindowFixture w(
            [&](const WorkingDirectory &dir) {
                WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                               "[UnencryptedServers]\r\n" + ServerKey(server.Host(), server.Port()).toUtf8()
                                   + "=1\r\n");
            },
            false);
        w->SetClientLimits(TestLimits());
        // Connects through the window's client directly, skipping the pages.
        w->ConnectClient(server.Host(), server.Port(), QStringLiteral("u"), QStringLiteral("p"));
        QVERIFY(w->client().Connected());
        // No question at all, since the stored entry answers it.
        QCOMPARE(w.questions(), QStringList());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // The menu: IfAvailable at a first start; a choice is taken at once and
    // kept in settings.ini, and read back in any letter case.
    void menuChoiceIsStored()
    {
        WindowFixture w({}, false);
        QVERIFY(w->encryptionAction(FtpEncryption::IfAvailable)->isChecked());
        // The default is not written out until a choice is made.
        QVERIFY(!SettingsOf(w).contains("Encryption="));
        ChooseEncryption(w, FtpEncryption::Required);
        QCOMPARE(w->client().Encryption, FtpEncryption::Required);
        QVERIFY(w->encryptionAction(FtpEncryption::Required)->isChecked()
                && !w->encryptionAction(FtpEncryption::IfAvailable)->isChecked());
        QVERIFY(SettingsOf(w).contains("Encryption=Required"));

        WindowFixture again(
            [](const WorkingDirectory &dir) {
                // The lower-case "none" is still read as FtpEncryption::None.
                WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), "[FTPConnect]\r\nEncryption=none\r\n");
            },
            false);
        QCOMPARE(again->client().Encryption, FtpEncryption::None);
        QVERIFY(again->encryptionAction(FtpEncryption::None)->isChecked());
    }

    // "Encrypted only" chosen on page 4 while the listing's plain connection
    // is open: that connection ends with QUIT at once, and publishing logs in
    // anew under the new rule, which this server cannot meet. Neither the
    // old file's removal nor the upload goes out in clear.
    void stricterChoiceEndsPlainConnection()
    {
        const QList<Step> listing = {
            OnDataPort().Reply("200 PORT ok"),
            On("LIST").Reply("150 Here").SendData("-rw-r--r-- 1 u g 5 Mar 05 09:07 a.html\r\n").Reply("226 Done"),
            OnDataPort().Reply("200 PORT ok"), On("NLST").Reply("150 Here").SendData("a.html\r\n").Reply("226 Done")};
        // After the listing the script expects QUIT, then one new connection that is refused TLS
        // and quits; it has no USER, PASS or transfer step, so anything sent in clear while
        // publishing would break the script.
        ScriptedFtpServer server(
            Login("u", "p") + listing
            + QList{On("QUIT"), OnConnect().Reply("220 Plain"), On("AUTH TLS").Reply("502 No TLS here"), On("QUIT")});
        WindowFixture w;
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        w->SetClientTransferMode(FtpTransferMode::Active);
        // With upload ticked, publishing has to log in to the server again.
        w->uploadCheckBox()->setChecked(true);
        QVERIFY(w.ListAndWaitForPage4());

        ChooseEncryption(w, FtpEncryption::Required);
        // Choosing Required alone closes the plain listing connection, before any publishing.
        QVERIFY(server.WaitForClientClose());
        QCOMPARE(server.Commands().constLast(), QByteArray("QUIT"));
        // Ticks the single listed file, a.html, so there is something to publish.
        w.ToggleRow(0);
        WindowFixture::Publish(w.form());

        QCOMPARE(w.errors().size(), 1);
        // Publishing fails with one error, and page 4 stays shown.
        QCOMPARE(w.VisiblePages(), QStringLiteral("4"));
        QVERIFY(server.WaitForClientClose(2));
        const QByteArrayList commands = server.Commands();
        // Everything after the listing's NLST: the QUIT from the menu choice, then the publishing
        // attempt's AUTH TLS and its QUIT.
        QCOMPARE(commands.mid(commands.indexOf("NLST") + 1), (QByteArrayList{"QUIT", "AUTH TLS", "QUIT"}));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};

PEMBROOK_TEST(EncryptionWindowTest)
#include "EncryptionWindowTest.moc"
