// The FTP client's way with servers that do not offer TLS or fail at it,
// against scripted servers: what is sent after a refused AUTH TLS in each
// encryption choice and each answer of the user, and a failed handshake.

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/FtpClientSetup.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;

Q_DECLARE_METATYPE(FtpEncryption)

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";

// A server that answers AUTH TLS with `refusal`, then whatever follows.
QList<Step> RefusingAuth(const QByteArray &refusal, QList<Step> then)
{
    QList<Step> script = {OnConnect().Reply("220 Plain server"), On("AUTH TLS").Reply(refusal)};
    return script + then;
}

QList<Step> PlainLoginAfterGreeting()
{
    QList<Step> steps = Login(User, Password);
    steps.removeFirst();
    return steps;
}

}  // namespace

class FtpTlsScriptedTest : public QObject {
    Q_OBJECT

private slots:
    void refusedAuth_data();
    void refusedAuth();
    void continueIsAskedOncePerServer();
    void failedHandshakeSendsNothingMore_data();
    void failedHandshakeSendsNothingMore();
    void linesAfterConsentAreNotRead_data();
    void linesAfterConsentAreNotRead();
    void noEncryptionSendsNoAuth();
};

void FtpTlsScriptedTest::refusedAuth_data()
{
    QTest::addColumn<FtpEncryption>("encryption");
    QTest::addColumn<int>("answer");  // -1: no question set, 0: cancel, 1: continue
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("if available, continue") << FtpEncryption::IfAvailable << 1 << true << true;
    QTest::newRow("if available, cancel") << FtpEncryption::IfAvailable << 0 << true << false;
    QTest::newRow("if available, nobody to ask") << FtpEncryption::IfAvailable << -1 << false << false;
    QTest::newRow("required") << FtpEncryption::Required << 1 << false << false;
}

// Without the user's yes nothing but QUIT follows the refusal: no user name,
// no password.
void FtpTlsScriptedTest::refusedAuth()
{
    QFETCH(FtpEncryption, encryption);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, loggedIn);
    ScriptedFtpServer server(
        RefusingAuth("500 AUTH not understood", loggedIn ? PlainLoginAfterGreeting() : QList<Step>{On("QUIT")}));
    FtpClient client;
    SetUpClient(client, server, User, Password);
    client.Encryption = encryption;
    QList<QPair<QString, qint32>> questions;
    if (answer >= 0)
        client.ContinueWithoutEncryption = [&](const QString &host, qint32 port) {
            questions.append({host, port});
            return answer == 1;
        };

    if (loggedIn) {
        client.Connect();
        QVERIFY(client.Connected());
        QVERIFY(!client.Encrypted());
    } else if (encryption == FtpEncryption::Required) {
        const auto refused = Caught<EEncryptionRefused>([&] { client.Connect(); });
        QVERIFY(refused);
        QCOMPARE(refused->Code(), 500);
        QVERIFY2(refused->Text().contains(QStringLiteral("does not offer encryption")), qPrintable(refused->Text()));
    } else {
        QVERIFY(Caught<EConnectionDeclined>([&] { client.Connect(); }));
        QVERIFY(!client.Connected());
    }
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(questions.first(), qMakePair(server.Host(), qint32(server.Port())));
    const QByteArrayList expected =
        loggedIn ? QByteArrayList{"AUTH TLS"} + LoginCommands(User, Password) : QByteArrayList{"AUTH TLS", "QUIT"};
    QVERIFY(server.WaitForClientClose() || loggedIn);
    QCOMPARE(server.Commands(), expected);
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

// The answer holds for the server while the client lives: logging in again
// (after an idle close, say) does not ask again; another port does.
void FtpTlsScriptedTest::continueIsAskedOncePerServer()
{
    ScriptedFtpServer server(RefusingAuth("502 Not implemented", PlainLoginAfterGreeting())
                             + RefusingAuth("502 Not implemented", PlainLoginAfterGreeting()));
    FtpClient client;
    SetUpClient(client, server, User, Password);
    client.Encryption = FtpEncryption::IfAvailable;
    int questions = 0;
    client.ContinueWithoutEncryption = [&](const QString &, qint32) {
        ++questions;
        return true;
    };
    client.Connect();
    client.Disconnect();
    client.Connect();
    QCOMPARE(questions, 1);
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTlsScriptedTest::failedHandshakeSendsNothingMore_data()
{
    QTest::addColumn<QByteArray>("afterAccept");  // what the server sends where its TLS hello belongs
    QTest::newRow("plain text") << QByteArray("220 This is no TLS\r\n");
    QTest::newRow("closes") << QByteArray();
}

// A server that accepts AUTH TLS but does not speak it fails the connection
// with a handshake error; neither user name nor password is sent.
void FtpTlsScriptedTest::failedHandshakeSendsNothingMore()
{
    QFETCH(QByteArray, afterAccept);
    Step accept = On("AUTH TLS").Reply("234 Go ahead");
    if (afterAccept.isEmpty())
        accept.CloseControl();
    else
        accept.Raw(afterAccept);
    ScriptedFtpServer server({OnConnect().Reply("220 Server"), accept});
    FtpClient client;
    SetUpClient(client, server, User, Password);
    client.Encryption = FtpEncryption::Required;
    const auto failed = Caught<ENetworkError>([&] { client.Connect(); });
    QVERIFY(failed);
    QVERIFY2(failed->Text().contains(QStringLiteral("TLS handshake")), qPrintable(failed->Text()));
    QVERIFY(!client.Connected());
    // After AUTH TLS the server read only the client's TLS hello.
    const QByteArrayList commands = server.Commands();
    QCOMPARE(commands.value(0), QByteArray("AUTH TLS"));
    const QByteArray rest = commands.mid(1).join('\n');
    QVERIFY2(!rest.contains(User) && !rest.contains(Password), qPrintable(Printable(rest)));
}

void FtpTlsScriptedTest::linesAfterConsentAreNotRead_data()
{
    QTest::addColumn<FtpEncryption>("encryption");
    QTest::newRow("if available") << FtpEncryption::IfAvailable;
    QTest::newRow("required") << FtpEncryption::Required;
}

// Lines that come with the 234 in the same read came in clear, where anyone
// on the way can put them: they are never shown as the server's words, and
// the connection ends before the handshake.
void FtpTlsScriptedTest::linesAfterConsentAreNotRead()
{
    QFETCH(FtpEncryption, encryption);
    ScriptedFtpServer server({OnConnect().Reply("220 Server"),
                              On("AUTH TLS").Reply("234 Go ahead\n530 Your account is locked, call 555-0100")});
    FtpClient client;
    SetUpClient(client, server, User, Password);
    client.Encryption = encryption;

    const auto failed = Caught<ENetworkError>([&] { client.Connect(); });

    QVERIFY(failed);
    QVERIFY2(failed->Text().contains(QStringLiteral("before the TLS handshake")), qPrintable(failed->Text()));
    QVERIFY(!failed->Text().contains(QStringLiteral("locked")));
    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    QCOMPARE(server.Commands(), QByteArrayList{"AUTH TLS"});
}

// The plain choice speaks FTP as before: not a word of TLS.
void FtpTlsScriptedTest::noEncryptionSendsNoAuth()
{
    ScriptedFtpServer server(Login(User, Password));
    FtpClient client;
    SetUpClient(client, server, User, Password);
    client.Encryption = FtpEncryption::None;
    client.Connect();
    QVERIFY(!client.Encrypted());
    QCOMPARE(server.Commands(), LoginCommands(User, Password));
}

PEMBROOK_TEST(FtpTlsScriptedTest)
#include "FtpTlsScriptedTest.moc"
