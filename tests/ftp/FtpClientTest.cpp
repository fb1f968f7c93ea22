// The FTP client's conversation on the control connection: logging in, the
// commands without data, quitting and disconnecting, reading replies, and
// what a failure leaves behind. Run against the scripted server.

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/FtpClientSetup.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <memory>

using namespace FtpScript;
using std::chrono::milliseconds;

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";

void SetUp(FtpClient &client, const ScriptedFtpServer &server, const FtpClient::Limits &limits = TestLimits())
{
    SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password), limits);
}

QByteArray Repeated(char c, qsizetype count) { return QByteArray(count, c); }

}  // namespace

class FtpClientTest : public QObject {
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void refusedLogin_data();
    void refusedLogin();
    void failedLoginThenNextConnectStartsClean();
    void connectFailure_data();
    void connectFailure();
    void connectTimesOut();
    void hostNamePrefersIPv4();
    void replyLines_data();
    void replyLines();
    void replyTimesOut_data();
    void replyTimesOut();
    void droppedConnectionIsNoticedOnNextUse();
    void idleConnectionEndedByServer_data();
    void idleConnectionEndedByServer();
    void refusedRenameSaysWhichCommand();
    void deleteAndRename_data();
    void deleteAndRename();
    void valueThatWouldSplitACommandIsNotSent_data();
    void valueThatWouldSplitACommandIsNotSent();
    void strayPositiveRepliesAreDropped_data();
    void strayPositiveRepliesAreDropped();
    void operationWithoutConnection_data();
    void operationWithoutConnection();
    void quitSendsQuitAndAwaitsNoReply();
    void quitWithoutConnectionSendsNothing();
    void closingSendsNoCommand_data();
    void closingSendsNoCommand();
    void connectedWithOtherValues_data();
    void connectedWithOtherValues();
    void stopFromAnotherThreadEndsTheWait_data();
    void stopFromAnotherThreadEndsTheWait();
};

void FtpClientTest::login_data()
{
    QTest::addColumn<QByteArrayList>("conversation");

    QTest::newRow("password asked for") << QByteArrayList{
        "",       "220 Ready",         "USER anna", "331 Password required", "PASS secret", "230 Logged in",
        "TYPE I", "200 Type set to I", "SYST",      "215 UNIX Type: L8"};
    QTest::newRow("no password needed") << QByteArrayList{
        "",       "220 Ready",         "USER anna", "230 Logged in without password",
        "TYPE I", "200 Type set to I", "SYST",      "215 UNIX Type: L8"};
    QTest::newRow("SYST not understood") << QByteArrayList{
        "",       "220 Ready",         "USER anna", "331 Password required",  "PASS secret", "230 Logged in",
        "TYPE I", "200 Type set to I", "SYST",      "500 SYST not understood"};
    QTest::newRow("SYST answered 200") << QByteArrayList{"",
                                                         "220 Ready",
                                                         "USER anna",
                                                         "331 Password required",
                                                         "PASS secret",
                                                         "230 Logged in",
                                                         "TYPE I",
                                                         "200 Type set to I",
                                                         "SYST",
                                                         "200 UNIX"};
    QTest::newRow("replies of many lines") << QByteArrayList{"",
                                                             "220-Welcome\n220-to the scripted server\n220 Ready",
                                                             "USER anna",
                                                             "331-Password required\n  for anna\n331 Go on",
                                                             "PASS secret",
                                                             "230-Logged in\n230 230 Still logged in",
                                                             "TYPE I",
                                                             "200 Type set to I",
                                                             "SYST",
                                                             "215-UNIX\n215 Type: L8"};
}

void FtpClientTest::login()
{
    QFETCH(QByteArrayList, conversation);
    ScriptedFtpServer server(Conversation(conversation));
    FtpClient client;
    SetUp(client, server);

    client.Connect();

    QVERIFY(client.Connected());
    QVERIFY(!client.ConnectedWithOtherValues());
    QCOMPARE(server.Commands(), CommandsOf(conversation));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::refusedLogin_data()
{
    QTest::addColumn<QByteArrayList>("conversation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("greeting") << QByteArrayList{"", "421 Too many users, try later"} << 421
                              << "Too many users, try later";
    QTest::newRow("greeting 120") << QByteArrayList{"", "120 Ready in 5 minutes"} << 120 << "Ready in 5 minutes";
    QTest::newRow("USER") << QByteArrayList{"", "220 Ready", "USER anna", "530 Not allowed"} << 530 << "Not allowed";
    QTest::newRow("PASS")
        << QByteArrayList{"", "220 Ready", "USER anna", "331 Password required", "PASS secret", "530 Login incorrect."}
        << 530 << "Login incorrect.";
    QTest::newRow("PASS, reply of many lines")
        << QByteArrayList{"",
                          "220 Ready",
                          "USER anna",
                          "331 Password required",
                          "PASS secret",
                          "530-Login incorrect.\n  Check the password\n530 Try again later"}
        << 530 << "Login incorrect.\n  Check the password\nTry again later";
    QTest::newRow("PASS asked again")
        << QByteArrayList{"", "220 Ready", "USER anna", "331 Password required", "PASS secret", "332 Need account"}
        << 332 << "Need account";
    QTest::newRow("TYPE") << QByteArrayList{"",       "220 Ready",          "USER anna", "230 Logged in",
                                            "TYPE I", "504 Not implemented"}
                          << 504 << "Not implemented";
    QTest::newRow("SYST") << QByteArrayList{"",       "220 Ready",         "USER anna", "230 Logged in",
                                            "TYPE I", "200 Type set to I", "SYST",      "502 Not implemented"}
                          << 502 << "Not implemented";
}

void FtpClientTest::refusedLogin()
{
    QFETCH(QByteArrayList, conversation);
    QFETCH(int, code);
    QFETCH(QString, text);
    ScriptedFtpServer server(Conversation(conversation));
    FtpClient client;
    SetUp(client, server);

    const auto error = Caught<EFtpReplyError>([&] { client.Connect(); });

    QVERIFY(error);
    QCOMPARE(error->Code(), code);
    QCOMPARE(error->Text(), text);
    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    QCOMPARE(server.Commands(), CommandsOf(conversation));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::failedLoginThenNextConnectStartsClean()
{
    ScriptedFtpServer server(
        Conversation({"", "220 Ready", "USER anna", "331 Password required", "PASS secret", "530 Login incorrect."})
        + Login(User, Password));
    FtpClient client;
    SetUp(client, server);

    QVERIFY(Caught<EFtpReplyError>([&] { client.Connect(); }));
    client.Connect();

    QVERIFY(client.Connected());
    QCOMPARE(server.ClosedByClient(), 1);
    QCOMPARE(server.Commands(), QByteArrayList({"USER anna", "PASS secret"}) + LoginCommands(User, Password));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::connectFailure_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("text");

    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const int freePort = probe.serverPort();
    probe.close();

    QTest::newRow("port 0") << "127.0.0.1" << 0 << "The port number 0 is outside the range 1 to 65535";
    QTest::newRow("port 65536") << "127.0.0.1" << 65536 << "The port number 65536 is outside the range 1 to 65535";
    QTest::newRow("negative port") << "127.0.0.1" << -21 << "The port number -21 is outside the range 1 to 65535";
    QTest::newRow("no host") << "" << 21 << "No host name is given";
    QTest::newRow("nothing listens")
        << "127.0.0.1" << freePort << QString("Cannot connect to 127.0.0.1 port %1: Connection refused").arg(freePort);
}

void FtpClientTest::connectFailure()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, text);
    FtpClient client;
    SetUpClient(client, host, 21, QString::fromUtf8(User), QString::fromUtf8(Password), TestLimits());
    client.Port = port;

    const auto error = Caught<ENetworkError>([&] { client.Connect(); });

    QVERIFY(error);
    QCOMPARE(error->Text(), text);
    QVERIFY(!client.Connected());
}

void FtpClientTest::connectTimesOut()
{
    // A server whose queue of unaccepted connections is full lets a new
    // connection attempt hang.
    QTcpServer busy;
    busy.setListenBacklogSize(0);
    QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
    busy.pauseAccepting();
    QTcpSocket queued;
    queued.connectToHost(QHostAddress::LocalHost, busy.serverPort());
    QVERIFY(queued.waitForConnected(5000));
    FtpClient client;
    SetUpClient(client, QStringLiteral("127.0.0.1"), busy.serverPort(), QString::fromUtf8(User),
                QString::fromUtf8(Password), TestLimits(milliseconds(300)));

    const auto error = Caught<ENetworkError>([&] { client.Connect(); });

    QVERIFY(error);
    QCOMPARE(error->Text(), "The server 127.0.0.1 did not accept the connection within 300 milliseconds");
    QVERIFY(!client.Connected());
}

void FtpClientTest::hostNamePrefersIPv4()
{
    // The scripted server listens on 127.0.0.1 only: reaching it through
    // "localhost" shows that the IPv4 address was taken even where ::1 comes
    // first.
    const QList<QHostAddress> addresses = QHostInfo::fromName(QStringLiteral("localhost")).addresses();
    if (!addresses.contains(QHostAddress(QHostAddress::LocalHost)))
        QSKIP("localhost does not resolve to 127.0.0.1 here");
    ScriptedFtpServer server(Login(User, Password));
    FtpClient client;
    SetUp(client, server);
    client.Host = QStringLiteral("localhost");

    client.Connect();

    QVERIFY(client.Connected());
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::replyLines_data()
{
    QTest::addColumn<QByteArray>("greeting");
    QTest::addColumn<QString>("error");  // empty when the greeting is read

    const QByteArray longest = "220 " + Repeated('x', 16380);
    QTest::newRow("line of 16384 characters") << longest << "";
    QTest::newRow("line of 16385 characters")
        << longest + 'x' << "The server sent a reply line longer than 16384 characters";
    QTest::newRow("inner line of 16385 characters") << "220-Hello\n" + Repeated('y', 16385) + "\n220 Ready"
                                                    << "The server sent a reply line longer than 16384 characters";
    QTest::newRow("line ended by LF alone") << QByteArray("220 Ready") << "";
    QTest::newRow("no code") << QByteArray("Hello there")
                             << "The server sent a line that is not an FTP reply: \"Hello there\"";
    QTest::newRow("code followed by a letter")
        << QByteArray("220x Ready") << "The server sent a line that is not an FTP reply: \"220x Ready\"";
}

void FtpClientTest::replyLines()
{
    QFETCH(QByteArray, greeting);
    QFETCH(QString, error);
    const bool lineFeedOnly = QByteArray(QTest::currentDataTag()).contains("LF alone");
    Step hello = OnConnect();
    if (lineFeedOnly)
        hello.Raw(greeting + '\n');
    else
        hello.Reply(greeting);
    QList<Step> script{hello};
    if (error.isEmpty())
        script += Conversation({"USER anna", "230 Logged in", "TYPE I", "200 Type set to I", "SYST", "215 UNIX"});
    ScriptedFtpServer server(script);
    FtpClient client;
    SetUp(client, server);

    const auto caught = Caught<ENetworkError>([&] { client.Connect(); });

    QCOMPARE(caught ? caught->Text() : QString(), error);
    QCOMPARE(client.Connected(), error.isEmpty());
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::replyTimesOut_data()
{
    QTest::addColumn<QByteArray>("sent");  // the greeting's start, a byte every 50 ms
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QByteArray() << "The server did not reply within 300 milliseconds";
    // Each byte comes well within the limit; the reply as a whole does not.
    QTest::newRow("a byte at a time") << QByteArray("220 Welcome to the server that takes its time")
                                      << "The server is too slow: its reply did not come whole within 300 milliseconds";
}

void FtpClientTest::replyTimesOut()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, error);
    Step greeting = OnConnect();
    for (const char byte : sent)
        greeting.Raw(QByteArray(1, byte)).Pause(milliseconds(50));
    ScriptedFtpServer server({greeting});  // and never a whole greeting
    FtpClient client;
    SetUp(client, server, TestLimits(milliseconds(300)));
    QElapsedTimer clock;
    clock.start();

    const auto caught = Caught<ENetworkError>([&] { client.Connect(); });

    QVERIFY(caught);
    QCOMPARE(caught->Text(), error);
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
}

void FtpClientTest::droppedConnectionIsNoticedOnNextUse()
{
    QList<Step> script = Login(User, Password);
    script.last().CloseControl();
    ScriptedFtpServer server(script);
    FtpClient client;
    SetUp(client, server);
    client.Connect();
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));

    // The client has not used the connection since the server dropped it.
    QVERIFY(client.Connected());
    const auto error = Caught<ENetworkError>([&] { client.Delete("robots.txt"); });

    QVERIFY(error);
    QVERIFY2(error->Text().startsWith("The server closed the connection")
                 || error->Text().startsWith("The connection was lost"),
             qPrintable(error->Text()));
    QVERIFY(!client.Connected());
}

// Whether the server ended an idle connection is found without sending
// anything; a connection it did not end stays in step.
void FtpClientTest::idleConnectionEndedByServer_data()
{
    QTest::addColumn<QByteArray>("reply");  // sent after the login; empty for none
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("ended");
    QTest::newRow("quiet") << QByteArray() << false << false;
    QTest::newRow("closed") << QByteArray() << true << true;
    QTest::newRow("421, then closed") << QByteArray("421 Timeout.") << true << true;
    QTest::newRow("421, left open") << QByteArray("421-Idle for too long\n421 Bye") << false << true;
}

void FtpClientTest::idleConnectionEndedByServer()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, closes);
    QFETCH(bool, ended);
    QList<Step> script = Login(User, Password);
    if (!reply.isEmpty())
        script.last().Reply(reply);
    if (closes)
        script.last().CloseControl();
    if (!ended)
        script << On("DELE robots.txt").Reply("250 Deleted");
    ScriptedFtpServer server(script);
    FtpClient client;
    SetUp(client, server);
    client.Connect();
    QTest::qWait(200);

    QString serverText = QStringLiteral("stale");
    QCOMPARE(client.EndedByServer(serverText), ended);
    QCOMPARE(client.Connected(), !ended);
    QCOMPARE(serverText, reply.startsWith("421")
                             ? QString::fromLatin1(reply).remove(QStringLiteral("421-")).remove(QStringLiteral("421 "))
                             : QString());
    if (!ended)
        client.Delete("robots.txt");
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    QCOMPARE(server.Commands(),
             LoginCommands(User, Password) + (ended ? QByteArrayList{} : QByteArrayList{"DELE robots.txt"}));
}

// A refused RNFR (the file to rename was not taken) is told apart from a
// refused RNTO.
void FtpClientTest::refusedRenameSaysWhichCommand()
{
    ScriptedFtpServer server(Login(User, Password)
                             + QList{On("RNFR robots.txt").Reply("550 No such file"),
                                     On("RNFR robots.txt").Reply("350 Go on"),
                                     On("RNTO old.txt").Reply("550 Not here")});
    FtpClient client;
    SetUp(client, server);
    client.Connect();
    const auto atSource = Caught<ERenameSourceError>([&] { client.Rename("robots.txt", "old.txt"); });
    QVERIFY(atSource);
    QCOMPARE(atSource->Code(), 550);
    QCOMPARE(atSource->Text(), QStringLiteral("No such file"));
    bool refusedAtSource = false;
    int code = 0;
    try {
        client.Rename("robots.txt", "old.txt");
    } catch (const ERenameSourceError &) {
        refusedAtSource = true;
    } catch (const EFtpReplyError &error) {
        code = error.Code();
    }
    QVERIFY(!refusedAtSource);
    QCOMPARE(code, 550);
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::deleteAndRename_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<QByteArrayList>("conversation");  // after logging in
    QTest::addColumn<int>("code");  // 0 when accepted
    QTest::addColumn<QString>("text");

    QTest::newRow("delete") << "delete" << QByteArray("robots.txt") << QByteArray()
                            << QByteArrayList{"DELE robots.txt", "250 Deleted"} << 0 << "";
    QTest::newRow("delete, name with spaces") << "delete" << QByteArray(" old robots.txt ") << QByteArray()
                                              << QByteArrayList{"DELE  old robots.txt ", "250 Deleted"} << 0 << "";
    QTest::newRow("delete, UTF-8 name") << "delete" << QByteArray("\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.txt")
                                        << QByteArray()
                                        << QByteArrayList{"DELE \xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.txt",
                                                          "250 Deleted"}
                                        << 0 << "";
    QTest::newRow("delete, Windows-1250 name")
        << "delete" << QByteArray("\xe1rv\xedzt\xfbr\xf5.txt") << QByteArray()
        << QByteArrayList{"DELE \xe1rv\xedzt\xfbr\xf5.txt", "250 Deleted"} << 0 << "";
    QTest::newRow("delete refused") << "delete" << QByteArray("robots.txt") << QByteArray()
                                    << QByteArrayList{"DELE robots.txt", "550 robots.txt: No such file"} << 550
                                    << "robots.txt: No such file";
    QTest::newRow("delete answered 200") << "delete" << QByteArray("robots.txt") << QByteArray()
                                         << QByteArrayList{"DELE robots.txt", "200 Fine"} << 200
                                         << "The server sent an unexpected reply: 200 Fine";
    QTest::newRow("rename") << "rename" << QByteArray("robots.txt") << QByteArray("robots[00042].txt")
                            << QByteArrayList{"RNFR robots.txt", "350 Ready for RNTO", "RNTO robots[00042].txt",
                                              "250 Renamed"}
                            << 0 << "";
    QTest::newRow("rename, RNFR refused")
        << "rename" << QByteArray("robots.txt") << QByteArray("robots[00042].txt")
        << QByteArrayList{"RNFR robots.txt", "550 No such file"} << 550 << "No such file";
    QTest::newRow("rename, RNTO refused")
        << "rename" << QByteArray("robots.txt") << QByteArray("robots[00042].txt")
        << QByteArrayList{"RNFR robots.txt", "350 Ready for RNTO", "RNTO robots[00042].txt", "553 Not allowed"} << 553
        << "Not allowed";
}

void FtpClientTest::deleteAndRename()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, newName);
    QFETCH(QByteArrayList, conversation);
    QFETCH(int, code);
    QFETCH(QString, text);
    ScriptedFtpServer server(Login(User, Password) + Conversation(conversation));
    FtpClient client;
    SetUp(client, server);
    client.Connect();

    const auto error = Caught<EFtpReplyError>([&] {
        if (operation == "delete")
            client.Delete(name);
        else
            client.Rename(name, newName);
    });

    QCOMPARE(error ? error->Code() : 0, code);
    QCOMPARE(error ? error->Text() : QString(), text);
    // A refused command leaves the connection as it was.
    QVERIFY(client.Connected());
    QCOMPARE(server.Commands(), LoginCommands(User, Password) + CommandsOf(conversation));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::valueThatWouldSplitACommandIsNotSent_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("delete, CR LF") << "delete" << QByteArray("x\r\nDELE index.html");
    QTest::newRow("delete, zero byte") << "delete" << QByteArray("x\0DELE index.html", 16);
    QTest::newRow("rename, LF") << "rename" << QByteArray("b\nDELE index.html");
    QTest::newRow("rename, zero byte") << "rename" << QByteArray("b\0DELE index.html", 16);
    QTest::newRow("user name, zero byte") << "user" << QByteArray("anna\0SITE EXEC", 14);
    QTest::newRow("user name, CR") << "user" << QByteArray("anna\rSITE EXEC");
    QTest::newRow("password, zero byte") << "password" << QByteArray("se\0cret", 7);
}

// Nothing of the command is sent, and a login value that cannot be sent
// costs no connection.
void FtpClientTest::valueThatWouldSplitACommandIsNotSent()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, value);
    const bool login = operation == "user" || operation == "password";
    ScriptedFtpServer server(Login(User, Password) + Conversation({"DELE robots.txt", "250 Deleted"}));
    FtpClient client;
    SetUp(client, server);
    if (!login)
        client.Connect();

    const auto error = Caught<PembrookError>([&] {
        if (operation == "delete")
            client.Delete(value);
        else if (operation == "rename")
            client.Rename("a", value);
        else {
            (operation == "user" ? client.Username : client.Password) = QString::fromUtf8(value);
            client.Connect();
        }
    });

    QCOMPARE(error ? error->Text() : QString(),
             "A name or password that holds a line break or a zero byte cannot be sent to the FTP server");
    if (login) {
        QVERIFY(!client.Connected());
        QVERIFY(!server.WaitForClientClose(1, milliseconds(300)));  // no connection was opened
        QCOMPARE(server.Commands(), QByteArrayList());
        return;
    }
    client.Delete("robots.txt");
    QVERIFY(client.Connected());
    QCOMPARE(server.Commands(), LoginCommands(User, Password) + QByteArrayList{"DELE robots.txt"});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

namespace {
// Scripts in which the server says more than it is asked for. A rename
// follows, whose RNFR would take a positive reply left over for its own.
QList<QList<Step>> StrayReplyScripts()
{
    const QList<Step> afterGreeting = Conversation({"USER anna", "331 Password required", "PASS secret",
                                                    "230 Logged in", "TYPE I", "200 Type set", "SYST", "215 UNIX"});
    return {
        QList{OnConnect().Reply("220 Welcome\n220 Welcome again")} + afterGreeting,
        Login(User, Password) + Conversation({"DELE old.txt", "250 Deleted\n250 Done"}),
        Login(User, Password)
            + QList{OnDataPort().Reply("200 PORT ok"),
                    On("LIST").Reply("150 Here").SendData("index.html\r\n").Reply("226 Transfer complete\n226 done")},
    };
}
}  // namespace

void FtpClientTest::strayPositiveRepliesAreDropped_data()
{
    QTest::addColumn<int>("script");
    QTest::newRow("greeting twice") << 0;
    QTest::newRow("two replies to DELE") << 1;
    QTest::newRow("two closing replies of a listing") << 2;
}

void FtpClientTest::strayPositiveRepliesAreDropped()
{
    QFETCH(int, script);
    ScriptedFtpServer server(StrayReplyScripts().at(script)
                             + Conversation({"RNFR robots.txt", "350 Ready", "RNTO robots[1].txt", "250 Renamed"}));
    FtpClient client;
    SetUp(client, server);
    client.Connect();
    if (script == 1)
        client.Delete("old.txt");
    if (script == 2)
        QCOMPARE(client.List(), QByteArrayList{"index.html"});

    client.Rename("robots.txt", "robots[1].txt");

    QVERIFY(client.Connected());
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::operationWithoutConnection_data()
{
    QTest::addColumn<QString>("operation");
    for (const char *operation : {"List", "NameList", "Delete", "Rename", "Put"})
        QTest::newRow(operation) << operation;
}

void FtpClientTest::operationWithoutConnection()
{
    QFETCH(QString, operation);
    FtpClient client;

    const auto error = Caught<ENetworkError>([&] {
        if (operation == "List")
            client.List();
        else if (operation == "NameList")
            client.NameList();
        else if (operation == "Delete")
            client.Delete("robots.txt");
        else if (operation == "Rename")
            client.Rename("robots.txt", "robots[1].txt");
        else
            client.Put(QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/ftpd.py"), "robots.txt");
    });

    QVERIFY(error);
    QCOMPARE(error->Text(), "Not connected to the FTP server");
    QVERIFY(!client.Connected());
}

void FtpClientTest::quitSendsQuitAndAwaitsNoReply()
{
    // The server never answers QUIT: a client that waited for the reply
    // would fail when its short wait runs out.
    ScriptedFtpServer server(Login(User, Password) + QList{On("QUIT")});
    FtpClient client;
    SetUp(client, server, TestLimits(milliseconds(2000)));
    client.Connect();
    client.SetLimits(TestLimits(milliseconds(200)));

    client.Quit();

    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    QCOMPARE(server.Commands(), LoginCommands(User, Password) + QByteArrayList{"QUIT"});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::quitWithoutConnectionSendsNothing()
{
    ScriptedFtpServer server(Login(User, Password));
    FtpClient client;
    SetUp(client, server);
    client.Quit();  // never connected
    client.Connect();
    client.Disconnect();

    client.Quit();  // no longer connected

    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    QCOMPARE(server.Commands(), LoginCommands(User, Password));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::closingSendsNoCommand_data()
{
    QTest::addColumn<bool>("byDestructor");
    QTest::newRow("Disconnect") << false;
    QTest::newRow("destructor") << true;
}

void FtpClientTest::closingSendsNoCommand()
{
    QFETCH(bool, byDestructor);
    ScriptedFtpServer server(Login(User, Password));
    auto client = std::make_unique<FtpClient>();
    SetUp(*client, server);
    client->Disconnect();  // nothing to close yet
    client->Connect();

    if (byDestructor) {
        client.reset();
    } else {
        client->Disconnect();
        QVERIFY(!client->Connected());
        client->Disconnect();  // nothing left to close
    }

    QVERIFY(server.WaitForClientClose());
    QCOMPARE(server.Commands(), LoginCommands(User, Password));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpClientTest::connectedWithOtherValues_data()
{
    QTest::addColumn<QString>("changed");
    for (const char *value : {"Host", "Port", "Username", "Password"})
        QTest::newRow(value) << value;
}

void FtpClientTest::connectedWithOtherValues()
{
    QFETCH(QString, changed);
    ScriptedFtpServer server(Login(User, Password));
    FtpClient client;
    SetUp(client, server);
    QVERIFY(!client.ConnectedWithOtherValues());  // not connected at all
    client.Connect();
    QVERIFY(!client.ConnectedWithOtherValues());

    const auto change = [&](bool toOther) {
        if (changed == "Host")
            client.Host = toOther ? QStringLiteral("localhost") : server.Host();
        else if (changed == "Port")
            client.Port = toOther ? 2121 : server.Port();
        else if (changed == "Username")
            client.Username = toOther ? QStringLiteral("bob") : QString::fromUtf8(User);
        else
            client.Password = toOther ? QStringLiteral("other") : QString::fromUtf8(Password);
    };
    change(true);
    QVERIFY(client.ConnectedWithOtherValues());
    QVERIFY(client.Connected());  // the new values wait for the next connection
    change(false);
    QVERIFY(!client.ConnectedWithOtherValues());
    change(true);
    client.Disconnect();
    QVERIFY(!client.ConnectedWithOtherValues());
}

PEMBROOK_TEST(FtpClientTest)
#include "FtpClientTest.moc"

void FtpClientTest::stopFromAnotherThreadEndsTheWait_data()
{
    QTest::addColumn<QList<Step>>("script");  // empty: a server that never takes the connection
    QTest::addColumn<bool>("list");
    QTest::newRow("connection not taken") << QList<Step>{} << false;
    QTest::newRow("greeting not sent") << QList<Step>{OnConnect().Pause(milliseconds(3000))} << false;
    QTest::newRow("listing stalls") << Login(User, Password)
                                           + QList{OnDataPort().Reply("200 PORT ok"),
                                                   On("LIST")
                                                       .Reply("150 Here")
                                                       .WriteData("-rw-r--r-- 1 u u 1 Jan 1 2020 a")
                                                       .Pause(milliseconds(3000))}
                                    << true;
}

// The work blocks on a thread of its own; a stop requested from here ends
// its wait at once, with the connection closed.
void FtpClientTest::stopFromAnotherThreadEndsTheWait()
{
    QFETCH(QList<Step>, script);
    QFETCH(bool, list);
    QTcpServer busy;
    QTcpSocket queued;
    std::unique_ptr<ScriptedFtpServer> server;
    FtpClient client;
    if (script.isEmpty()) {
        busy.setListenBacklogSize(0);
        QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
        busy.pauseAccepting();
        queued.connectToHost(QHostAddress::LocalHost, busy.serverPort());
        QVERIFY(queued.waitForConnected(5000));
        SetUpClient(client, QStringLiteral("127.0.0.1"), busy.serverPort(), QString::fromUtf8(User),
                    QString::fromUtf8(Password), TestLimits());
    } else {
        server = std::make_unique<ScriptedFtpServer>(script);
        SetUp(client, *server);
    }

    std::optional<EStopped> stopped;
    std::unique_ptr<QThread> work(QThread::create([&] {
        stopped = Caught<EStopped>([&] {
            client.Connect();
            if (list)
                client.List();
        });
    }));
    work->start();
    QTest::qWait(500);
    QVERIFY(work->isRunning());
    QElapsedTimer stopping;
    stopping.start();
    client.RequestStop();
    QVERIFY(work->wait(2000));
    QVERIFY2(stopping.elapsed() < 200, qPrintable(QString::number(stopping.elapsed())));
    QVERIFY(stopped);
    QVERIFY(!client.Connected());
}
