// The FTP client's transfer modes against the scripted server: passive mode
// (EPSV, PASV, only the control connection's address), the automatic move
// from active to passive mode and the error texts when a mode is refused.

#include "ftp/FtpClient.h"
#include "ftp/FtpDataPort.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace FtpScript;
using std::chrono::milliseconds;

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";
const QByteArray Listing = "index.html\r\nimages\r\n";
const QByteArray Robots = "User-agent: *\r\nDisallow: /images\r\n";

// Every notice of a client, as "kind: detail".
struct NoticeRecorder {
    QStringList notices;
    void Attach(FtpClient &client)
    {
        client.OnNotice = [this](const FtpClient::Notice &notice) {
            notices.append(QStringLiteral("%1: %2").arg(notice.kind == FtpClient::Notice::Kind::SwitchedToPassive
                                                            ? QStringLiteral("switched to passive")
                                                            : QStringLiteral("address ignored"),
                                                        notice.detail));
        };
    }
};

void SetUp(FtpClient &client, const ScriptedFtpServer &server, FtpTransferMode mode,
           const FtpClient::Limits &limits = TestLimits())
{
    SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password), limits);
    client.TransferMode = mode;
}

Step PassiveList() { return On("LIST").Reply("150 Here it comes").SendData(Listing).Reply("226 Done"); }
Step PassiveStore() { return On("STOR robots.txt").Reply("150 Ok to send").ReceiveData().Reply("226 Stored"); }

// The commands with the port of every PORT, which the system chooses, left out.
QByteArrayList WithoutPortNumbers(QByteArrayList commands)
{
    static const QRegularExpression port(QStringLiteral("^PORT 127,0,0,1,\\d{1,3},\\d{1,3}$"));
    for (QByteArray &command : commands)
        if (port.match(QString::fromLatin1(command)).hasMatch())
            command = "PORT";
    return commands;
}

enum class ActiveFault { PortRefused, ListRefused425, GivesUpAfter150, NoConnectionBack, SilentUntilConnected };

// What the server does to a PORT and the LIST after it.
QList<Step> ActiveFaultSteps(ActiveFault fault)
{
    switch (fault) {
    case ActiveFault::PortRefused:
        return {OnDataPort().Reply("500 PORT not allowed")};
    case ActiveFault::ListRefused425:
        return {OnDataPort().Reply("200 OK"), On("LIST").Reply("425 Can't open data connection")};
    case ActiveFault::GivesUpAfter150:
        return {OnDataPort().Reply("200 OK"), On("LIST").Reply("150 Opening\n425 Can't open data connection")};
    case ActiveFault::NoConnectionBack:
        return {OnDataPort().Reply("200 OK"), On("LIST").Reply("150 Opening")};
    case ActiveFault::SilentUntilConnected:
        return {OnDataPort().Reply("200 OK"), On("LIST")};
    }
    return {};
}

}  // namespace

class FtpTransferModeTest : public QObject {
    Q_OBJECT

private slots:
    void automaticFallsBackToPassive_data();
    void automaticFallsBackToPassive();
    void newSessionEntersTheSameFolders();
    void automaticFallsBackOnStore();
    void automaticKeepsActiveWhileItWorks();
    void passiveUsesEpsvThenPasv_data();
    void passiveUsesEpsvThenPasv();
    void passiveFailures_data();
    void passiveFailures();
    void activeModeRefusedGivesHint_data();
    void activeModeRefusedGivesHint();
    void bothModesFail_data();
    void bothModesFail();
    void passiveReplies_data();
    void passiveReplies();
};

void FtpTransferModeTest::automaticFallsBackToPassive_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QByteArrayList>("activeCommands");

    QTest::newRow("5xx to PORT") << int(ActiveFault::PortRefused) << "switched to passive: 500 PORT not allowed"
                                 << QByteArrayList{"PORT"};
    QTest::newRow("425 to LIST") << int(ActiveFault::ListRefused425)
                                 << "switched to passive: 425 Can't open data connection"
                                 << QByteArrayList{"PORT", "LIST"};
    QTest::newRow("150, then 425 to LIST")
        << int(ActiveFault::GivesUpAfter150) << "switched to passive: 425 Can't open data connection"
        << QByteArrayList{"PORT", "LIST"};
    // The session is begun anew: the server may still answer the LIST.
    QTest::newRow("no connection back") << int(ActiveFault::NoConnectionBack) << "switched to passive: "
                                        << QByteArrayList{"PORT", "LIST"} + LoginCommands(User, Password);
    // Servers commonly send 150 only once their connection back is made: the
    // wait for it runs from LIST, not from a reply that never comes.
    QTest::newRow("no connection back, no reply")
        << int(ActiveFault::SilentUntilConnected)
        << "switched to passive: " << QByteArrayList{"PORT", "LIST"} + LoginCommands(User, Password);
}

void FtpTransferModeTest::automaticFallsBackToPassive()
{
    QFETCH(int, fault);
    QFETCH(QString, notice);
    QFETCH(QByteArrayList, activeCommands);
    QList<Step> script = Login(User, Password) + ActiveFaultSteps(ActiveFault(fault));
    // A server that has not connected back is left for a new session.
    if (ActiveFault(fault) == ActiveFault::NoConnectionBack || ActiveFault(fault) == ActiveFault::SilentUntilConnected)
        script += Login(User, Password);
    // The listing again in passive mode, then the rest of the session
    // passive from the start.
    script += {OnEpsv(), PassiveList(),  OnEpsv(),  On("NLST").Reply("150 Names").SendData("a\r\n").Reply("226 Done"),
               OnEpsv(), PassiveStore(), On("QUIT")};
    script += Login(User, Password) + QList{OnEpsv(), PassiveList()};
    ScriptedFtpServer server(script);
    FtpClient client;
    FtpClient::Limits limits = TestLimits();
    limits.activeConnectBack = milliseconds(300);
    SetUp(client, server, FtpTransferMode::Automatic, limits);
    NoticeRecorder recorder;
    recorder.Attach(client);
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("robots.txt"));
    WriteFileBytes(path, Robots);
    client.Connect();
    QElapsedTimer listing;
    listing.start();

    QCOMPARE(client.List(), QByteArrayList({"index.html", "images"}));
    QVERIFY2(listing.elapsed() < 2000, qPrintable(QString::number(listing.elapsed())));  // the reply limit is 5 s
    QCOMPARE(recorder.notices, QStringList{notice});
    QCOMPARE(client.NameList(), QByteArrayList{"a"});
    client.Put(path, "robots.txt");

    QCOMPARE(server.Uploads(), QByteArrayList{Robots});
    QCOMPARE(recorder.notices.size(), 1);
    QCOMPARE(WithoutPortNumbers(server.Commands()).mid(0, server.Commands().indexOf("QUIT")),
             LoginCommands(User, Password) + activeCommands
                 + QByteArrayList({"EPSV", "LIST", "EPSV", "NLST", "EPSV", "STOR robots.txt"}));

    // A new session with the same server starts passive: active mode is not
    // tried again.
    client.Quit();
    client.Connect();
    QCOMPARE(client.List(), QByteArrayList({"index.html", "images"}));
    QCOMPARE(server.Commands().mid(server.Commands().indexOf("QUIT")),
             QByteArrayList({"QUIT"}) + LoginCommands(User, Password) + QByteArrayList({"EPSV", "LIST"}));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

// The new session that takes over works where the old one was: it enters
// the same folders, in the same order, before the transfer.
void FtpTransferModeTest::newSessionEntersTheSameFolders()
{
    QList<Step> script =
        Login(User, Password)
        + QList{On("CWD public_html").Reply("250 Ok"), On("CWD images").Reply("250 Ok"), On("CDUP").Reply("250 Ok"),
                On("CWD docs").Reply("250 Ok"),        OnDataPort().Reply("200 OK"),     On("LIST")};
    script += Login(User, Password);
    script += {On("CWD public_html").Reply("250 Ok"),
               On("CWD images").Reply("250 Ok"),
               On("CDUP").Reply("250 Ok"),
               On("CWD docs").Reply("250 Ok"),
               OnEpsv(),
               PassiveList()};
    ScriptedFtpServer server(script);
    FtpClient client;
    FtpClient::Limits limits = TestLimits();
    limits.activeConnectBack = milliseconds(300);
    SetUp(client, server, FtpTransferMode::Automatic, limits);
    client.Connect();
    client.ChangeDirectory("public_html");
    client.ChangeDirectory("images");
    client.ChangeToParent();
    client.ChangeDirectory("docs");

    QCOMPARE(client.List(), QByteArrayList({"index.html", "images"}));

    const QByteArrayList folders{"CWD public_html", "CWD images", "CDUP", "CWD docs"};
    const QByteArrayList expected = LoginCommands(User, Password) + folders + QByteArrayList{"PORT", "LIST"}
                                    + LoginCommands(User, Password) + folders + QByteArrayList{"EPSV", "LIST"};
    QCOMPARE(WithoutPortNumbers(server.Commands()), expected);
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::automaticFallsBackOnStore()
{
    ScriptedFtpServer server(
        Login(User, Password)
        + QList{OnDataPort().Reply("200 OK"), On("STOR robots.txt").Reply("425 No way"), OnEpsv(), PassiveStore()});
    FtpClient client;
    SetUp(client, server, FtpTransferMode::Automatic);
    NoticeRecorder recorder;
    recorder.Attach(client);
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("robots.txt"));
    WriteFileBytes(path, Robots);
    client.Connect();

    client.Put(path, "robots.txt");

    QCOMPARE(server.Uploads(), QByteArrayList{Robots});
    QCOMPARE(recorder.notices, QStringList{"switched to passive: 425 No way"});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::automaticKeepsActiveWhileItWorks()
{
    // While active mode works, every transfer stays active.
    ScriptedFtpServer server(
        Login(User, Password)
        + QList{OnDataPort().Reply("200 OK"), On("LIST").Reply("150 Go").SendData(Listing).Reply("226 Done"),
                OnDataPort().Reply("200 OK"), On("NLST").Reply("150 Go").SendData("a\r\n").Reply("226 Done")});
    FtpClient client;
    SetUp(client, server, FtpTransferMode::Automatic);
    NoticeRecorder recorder;
    recorder.Attach(client);
    client.Connect();

    QCOMPARE(client.List(), QByteArrayList({"index.html", "images"}));
    QCOMPARE(client.NameList(), QByteArrayList{"a"});

    QCOMPARE(recorder.notices, QStringList{});
    QCOMPARE(WithoutPortNumbers(server.Commands()),
             LoginCommands(User, Password) + QByteArrayList({"PORT", "LIST", "PORT", "NLST"}));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::passiveUsesEpsvThenPasv_data()
{
    QTest::addColumn<QByteArray>("pasvReply");
    QTest::addColumn<QStringList>("notices");

    QTest::newRow("PASV names the server")
        << QByteArray("227 Entering Passive Mode (127,0,0,1,{p1},{p2})") << QStringList{};
    QTest::newRow("PASV without brackets") << QByteArray("227 Passive 127,0,0,1,{p1},{p2}") << QStringList{};
    // Connecting there would reach another host; the port is taken, the
    // address is not, and the log hears of it.
    QTest::newRow("PASV names another address")
        << QByteArray("227 Entering Passive Mode (10,9,8,7,{p1},{p2})")
        << QStringList{"address ignored: 10.9.8.7", "address ignored: 10.9.8.7"};
}

void FtpTransferModeTest::passiveUsesEpsvThenPasv()
{
    QFETCH(QByteArray, pasvReply);
    QFETCH(QStringList, notices);
    ScriptedFtpServer server(Login(User, Password)
                             + QList{On("EPSV").Reply("500 EPSV not understood"), On("PASV").ReplyPassive(pasvReply),
                                     PassiveList(), On("PASV").ReplyPassive(pasvReply), PassiveList()});
    FtpClient client;
    SetUp(client, server, FtpTransferMode::Passive);
    NoticeRecorder recorder;
    recorder.Attach(client);
    client.Connect();

    QCOMPARE(client.List(), QByteArrayList({"index.html", "images"}));
    // EPSV, once refused, is not tried again with that server.
    QCOMPARE(client.List(), QByteArrayList({"index.html", "images"}));

    QCOMPARE(recorder.notices, notices);
    QCOMPARE(server.Commands(),
             LoginCommands(User, Password) + QByteArrayList({"EPSV", "PASV", "LIST", "PASV", "LIST"}));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::passiveFailures_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("networkError");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");  // a pattern
    QTest::addColumn<bool>("stillConnected");

    QTest::newRow("data port refused")
        << QList{On("EPSV").ReplyPassiveClosed("229 Entering Extended Passive Mode (|||{port}|)")} << true << 0
        << "^Cannot open the data connection in passive mode to 127\\.0\\.0\\.1 port \\d+: Connection refused$"
        << false;
    QTest::newRow("EPSV and PASV refused")
        << QList{On("EPSV").Reply("502 No EPSV"), On("PASV").Reply("502 No PASV")} << false << 502
        << "^No PASV\\.\nPassive mode failed; the Active or Automatic transfer mode may work$" << true;
    QTest::newRow("EPSV reply without a port")
        << QList{On("EPSV").Reply("229 Entering Extended Passive Mode")} << false << 229
        << "^The reply to EPSV names no port: Entering Extended Passive Mode$" << true;
    QTest::newRow("PASV reply without an address")
        << QList{On("EPSV").Reply("500 ?"), On("PASV").Reply("227 Entering Passive Mode (1,2,3)")} << false << 227
        << "^The reply to PASV names no address: Entering Passive Mode \\(1,2,3\\)$" << true;
    QTest::newRow("LIST refused") << QList{OnEpsv(), On("LIST").Reply("550 No files")} << false << 550 << "^No files$"
                                  << true;
}

void FtpTransferModeTest::passiveFailures()
{
    QFETCH(QList<Step>, steps);
    QFETCH(bool, networkError);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, stillConnected);
    ScriptedFtpServer server(Login(User, Password) + steps);
    FtpClient client;
    SetUp(client, server, FtpTransferMode::Passive);
    client.Connect();

    QString message;
    if (networkError) {
        const auto error = Caught<ENetworkError>([&] { client.List(); });
        QVERIFY(error);
        message = error->Text();
    } else {
        const auto error = Caught<EFtpReplyError>([&] { client.List(); });
        QVERIFY(error);
        QCOMPARE(error->Code(), code);
        message = error->Text();
    }

    QVERIFY2(QRegularExpression(text).match(message).hasMatch(), qPrintable(message));
    QCOMPARE(client.Connected(), stillConnected);
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::activeModeRefusedGivesHint_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("text");

    const QString hint = QStringLiteral("\nActive mode failed; the Passive or Automatic transfer mode may work");
    QTest::newRow("5xx to PORT") << int(ActiveFault::PortRefused) << "PORT not allowed." + hint;
    QTest::newRow("425 to LIST") << int(ActiveFault::ListRefused425) << "Can't open data connection." + hint;
    const QString notOpened = QStringLiteral("The server did not open the data connection within 300 milliseconds.");
    QTest::newRow("no connection back") << int(ActiveFault::NoConnectionBack) << notOpened + hint;
    QTest::newRow("no connection back, no reply") << int(ActiveFault::SilentUntilConnected) << notOpened + hint;
}

void FtpTransferModeTest::activeModeRefusedGivesHint()
{
    QFETCH(int, fault);
    QFETCH(QString, text);
    const QList<Step> script = Login(User, Password) + ActiveFaultSteps(ActiveFault(fault));
    ScriptedFtpServer server(script);
    FtpClient client;
    FtpClient::Limits limits = TestLimits();
    limits.dataConnection = milliseconds(300);
    limits.activeConnectBack = milliseconds(100);  // not the Active mode's wait
    SetUp(client, server, FtpTransferMode::Active, limits);
    client.Connect();

    const auto error = Caught<PembrookError>([&] { client.List(); });

    QVERIFY(error);
    QCOMPARE(error->Text(), text);
    // Never a passive command in Active mode.
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::bothModesFail_data()
{
    QTest::addColumn<QList<Step>>("passiveSteps");
    QTest::addColumn<QString>("text");

    QTest::newRow("passive refused") << QList{On("EPSV").Reply("500 No EPSV"), On("PASV").Reply("500 No PASV")}
                                     << "Active mode failed: 500 PORT not allowed.\nPassive mode failed too: No PASV";
    QTest::newRow("passive data port refused")
        << QList{On("EPSV").ReplyPassiveClosed("229 Entering Extended Passive Mode (|||{port}|)")}
        << "Active mode failed: 500 PORT not allowed.\nPassive mode failed too: Cannot open the data connection in "
           "passive mode to 127.0.0.1 port ";
}

void FtpTransferModeTest::bothModesFail()
{
    QFETCH(QList<Step>, passiveSteps);
    QFETCH(QString, text);
    ScriptedFtpServer server(Login(User, Password) + QList{OnDataPort().Reply("500 PORT not allowed")} + passiveSteps);
    FtpClient client;
    SetUp(client, server, FtpTransferMode::Automatic);
    client.Connect();

    const auto error = Caught<PembrookError>([&] { client.List(); });

    QVERIFY(error);
    QVERIFY2(error->Text().startsWith(text), qPrintable(error->Text()));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferModeTest::passiveReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("epsvPort");  // 0 for none
    QTest::addColumn<QString>("pasvAddress");  // empty for none
    QTest::addColumn<int>("pasvPort");

    QTest::newRow("EPSV") << "Entering Extended Passive Mode (|||6446|)" << 6446 << "" << 0;
    QTest::newRow("EPSV, other delimiter") << "Extended Passive (!!!65535!)" << 65535 << "" << 0;
    QTest::newRow("EPSV, port 0") << "Entering Extended Passive Mode (|||0|)" << 0 << "" << 0;
    QTest::newRow("EPSV, port too large") << "Entering Extended Passive Mode (|||65536|)" << 0 << "" << 0;
    QTest::newRow("EPSV, not closed") << "Entering Extended Passive Mode (|||6446|" << 0 << "" << 0;
    QTest::newRow("PASV") << "Entering Passive Mode (192,168,1,2,4,1)" << 0 << "192.168.1.2" << 1025;
    QTest::newRow("PASV, no brackets") << "Entering Passive Mode 10,0,0,7,255,255" << 0 << "10.0.0.7" << 65535;
    QTest::newRow("PASV, byte too large") << "Entering Passive Mode (10,0,0,256,4,1)" << 0 << "" << 0;
    QTest::newRow("PASV, port 0") << "Entering Passive Mode (10,0,0,7,0,0)" << 0 << "" << 0;
    QTest::newRow("PASV, five numbers") << "Entering Passive Mode (10,0,0,7,4)" << 0 << "" << 0;
}

void FtpTransferModeTest::passiveReplies()
{
    QFETCH(QString, reply);
    QFETCH(int, epsvPort);
    QFETCH(QString, pasvAddress);
    QFETCH(int, pasvPort);

    const std::optional<quint16> epsv = EpsvPort(reply);
    QCOMPARE(epsv.value_or(0), epsvPort);
    const std::optional<PasvAddress> pasv = PasvAddressOf(reply);
    QCOMPARE(pasv ? pasv->address.toString() : QString(), pasvAddress);
    QCOMPARE(pasv ? int(pasv->port) : 0, pasvPort);
}

PEMBROOK_TEST(FtpTransferModeTest)
#include "FtpTransferModeTest.moc"
