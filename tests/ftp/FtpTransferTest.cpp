// The FTP client's transfers in active mode: the listings and the store,
// the data connection, how listing data become lines, and the failures that
// can happen on the way. Run against the scripted server.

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

void SetUp(FtpClient &client, const ScriptedFtpServer &server, const FtpClient::Limits &limits = TestLimits())
{
    SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password), limits);
}

// Logged in, and the data port accepted.
QList<Step> ReadyForTransfer()
{
    return Login(User, Password) + QList{OnDataPort().Reply("200 PORT command successful")};
}

// The commands of ReadyForTransfer() followed by `command`; the PORT line,
// whose port the system chooses, is checked for its form and left out.
QByteArrayList CommandsAfterPort(const ScriptedFtpServer &server)
{
    QByteArrayList commands = server.Commands();
    const qsizetype port = LoginCommands(User, Password).size();
    if (commands.size() <= port)
        return commands;
    static const QRegularExpression form(QStringLiteral("^PORT 127,0,0,1,(\\d{1,3}),(\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(commands.at(port)));
    if (match.hasMatch() && match.captured(1).toInt() < 256 && match.captured(2).toInt() < 256
        && match.captured(1).toInt() * 256 + match.captured(2).toInt() > 0)
        commands.removeAt(port);
    return commands;
}

// Bytes of every value, lines ended in all the ways, zero bytes: a store must
// send them unchanged.
QByteArray BinaryContent(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype at = 0; at < size; ++at)
        bytes[at] = char((at * 7 + at / 251) & 0xff);
    return bytes;
}

}  // namespace

class FtpTransferTest : public QObject {
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void listingRefused_data();
    void listingRefused();
    void listingLines_data();
    void listingLines();
    void dataConnectionNeverOpened();
    void dataStopsArriving();
    void serverClosesDuringTransfer_data();
    void serverClosesDuringTransfer();
    void dataConnectionFromOtherAddressIsRefused();
    void store_data();
    void store();
    void storeRefused_data();
    void storeRefused();
    void uploadStopsBeingTaken();
    void transferTrickles_data();
    void transferTrickles();
    void putOfFileThatCannotBeOpened_data();
    void putOfFileThatCannotBeOpened();
    void dataPortCommand_data();
    void dataPortCommand();
};

void FtpTransferTest::listing_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("preliminary");
    QTest::addColumn<QByteArray>("closing");  // one reply, or two lines for two replies

    QTest::newRow("LIST 125 226") << QByteArray("LIST") << QByteArray("125 Data connection already open")
                                  << QByteArray("226 Transfer complete");
    QTest::newRow("LIST 150 226") << QByteArray("LIST") << QByteArray("150 Opening data connection")
                                  << QByteArray("226 Transfer complete");
    QTest::newRow("LIST 154 226") << QByteArray("LIST") << QByteArray("154 Here it comes")
                                  << QByteArray("226 Transfer complete");
    QTest::newRow("LIST 150 225") << QByteArray("LIST") << QByteArray("150 Opening data connection")
                                  << QByteArray("225 Data connection open, transfer complete");
    QTest::newRow("LIST 150 250") << QByteArray("LIST") << QByteArray("150 Opening data connection")
                                  << QByteArray("250 Requested file action okay");
    QTest::newRow("LIST 150 426 226") << QByteArray("LIST") << QByteArray("150 Opening data connection")
                                      << QByteArray("426 Connection closed, transfer aborted\n226 Abort successful");
    QTest::newRow("LIST 150 450 225") << QByteArray("LIST") << QByteArray("150 Opening data connection")
                                      << QByteArray("450 Transfer aborted\n225 Closing data connection");
    QTest::newRow("LIST 150 226 of many lines") << QByteArray("LIST") << QByteArray("150-Opening\n150 data connection")
                                                << QByteArray("226-Transfer complete\n226 Total 2 entries");
    QTest::newRow("NLST 125 226") << QByteArray("NLST") << QByteArray("125 Data connection already open")
                                  << QByteArray("226 Transfer complete");
    QTest::newRow("NLST 150 426 226") << QByteArray("NLST") << QByteArray("150 Opening data connection")
                                      << QByteArray("426 Connection closed\n226 Abort successful");
    // Most servers send nothing after the 426 or 450 of an aborted transfer.
    QTest::newRow("LIST 150 426 alone") << QByteArray("LIST") << QByteArray("150 Opening data connection")
                                        << QByteArray("426 Failure writing network stream.");
    QTest::newRow("NLST 150 450 alone") << QByteArray("NLST") << QByteArray("150 Opening data connection")
                                        << QByteArray("450 Transfer aborted");
}

void FtpTransferTest::listing()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, preliminary);
    QFETCH(QByteArray, closing);
    // Where active mode works, the automatic mode sends what Active mode sends.
    for (const FtpTransferMode mode : {FtpTransferMode::Active, FtpTransferMode::Automatic}) {
        ScriptedFtpServer server(
            ReadyForTransfer()
            + QList{On(command).Reply(preliminary).SendData("index.html\r\nimages\r\n").Reply(closing)});
        FtpClient client;
        SetUp(client, server);
        client.TransferMode = mode;
        client.Connect();

        const QByteArrayList lines = command == "LIST" ? client.List() : client.NameList();

        QCOMPARE(lines, QByteArrayList({"index.html", "images"}));
        QVERIFY(client.Connected());
        QCOMPARE(CommandsAfterPort(server), LoginCommands(User, Password) + QByteArrayList{command});
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
}

void FtpTransferTest::listingRefused_data()
{
    QTest::addColumn<QByteArray>("portReply");
    QTest::addColumn<QByteArray>("listReplies");  // empty when LIST is not to come
    QTest::addColumn<bool>("sendsData");
    QTest::addColumn<QByteArray>("closing");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    // Active mode is chosen: the automatic mode would move to passive here.
    const QString hint = QStringLiteral("\nActive mode failed; the Passive or Automatic transfer mode may work");
    QTest::newRow("PORT refused") << QByteArray("500 PORT not understood") << QByteArray() << false << QByteArray()
                                  << 500 << "PORT not understood." + hint;
    QTest::newRow("LIST refused") << QByteArray("200 OK") << QByteArray("550 No files found") << false << QByteArray()
                                  << 550 << "No files found";
    QTest::newRow("server gives up before connecting")
        << QByteArray("200 OK") << QByteArray("150 Opening data connection\n425 Can't open data connection") << false
        << QByteArray() << 425 << "Can't open data connection." + hint;
    QTest::newRow("closing reply refused") << QByteArray("200 OK") << QByteArray("150 Opening data connection") << true
                                           << QByteArray("451 Local error") << 451 << "Local error";
    // A success reported before any data connection is no success, and its
    // text is not what went wrong.
    QTest::newRow("226 instead of 150")
        << QByteArray("200 OK") << QByteArray("226 Transfer complete") << false << QByteArray() << 226
        << "The server ended the transfer before the data connection was made: 226 Transfer complete";
    QTest::newRow("226 after 150, before the data connection")
        << QByteArray("200 OK") << QByteArray("150 Opening data connection\n226 Transfer complete") << false
        << QByteArray() << 226
        << "The server ended the transfer before the data connection was made: 226 Transfer complete";
    QTest::newRow("426 followed by a refusal")
        << QByteArray("200 OK") << QByteArray("150 Opening data connection") << true
        << QByteArray("426 Connection closed\n451 Local error") << 451 << "Local error";
}

void FtpTransferTest::listingRefused()
{
    QFETCH(QByteArray, portReply);
    QFETCH(QByteArray, listReplies);
    QFETCH(bool, sendsData);
    QFETCH(QByteArray, closing);
    QFETCH(int, code);
    QFETCH(QString, text);
    QList<Step> script = Login(User, Password) + QList{OnDataPort().Reply(portReply)};
    if (!listReplies.isEmpty()) {
        Step list = On("LIST").Reply(listReplies);
        if (sendsData)
            list.SendData("index.html\r\n");
        if (!closing.isEmpty())
            list.Reply(closing);
        script.append(list);
    }
    script += Conversation({"DELE robots.txt", "250 Deleted"});
    ScriptedFtpServer server(script);
    FtpClient client;
    SetUp(client, server);
    client.TransferMode = FtpTransferMode::Active;
    client.Connect();

    const auto error = Caught<EFtpReplyError>([&] { client.List(); });

    QVERIFY(error);
    QCOMPARE(error->Code(), code);
    QCOMPARE(error->Text(), text);
    // The connection stays open and in step: the next command gets its own reply.
    QVERIFY(client.Connected());
    client.Delete("robots.txt");
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::listingLines_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << QByteArrayList{"a", "b", "c", "d"};
    QTest::newRow("no break at the end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    // An empty line names nothing: it is left out.
    QTest::newRow("empty lines inside") << QByteArray("a\r\n\r\n\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("LF CR ends") << QByteArray("a\n\rb\n\r") << QByteArrayList{"a", "b"};
    QTest::newRow("only a break") << QByteArray("\r\n") << QByteArrayList{};
    QTest::newRow("two breaks") << QByteArray("\n\n") << QByteArrayList{};
    QTest::newRow("nothing") << QByteArray() << QByteArrayList{};
    QTest::newRow("zero byte ends the text") << QByteArray("a\r\nb\0c\r\nd\r\n", 12) << QByteArrayList{"a", "b"};
    QTest::newRow("zero byte first") << QByteArray("\0a\r\n", 4) << QByteArrayList{};
    QTest::newRow("spaces and bytes kept")
        << QByteArray("  name with spaces  \r\n\xe1rv\xedz\r\n\xc3\xa1rv\xc3\xadz\r\n")
        << QByteArrayList{"  name with spaces  ", "\xe1rv\xedz", "\xc3\xa1rv\xc3\xadz"};
}

void FtpTransferTest::listingLines()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArrayList, lines);
    ScriptedFtpServer server(ReadyForTransfer()
                             + QList{On("NLST").Reply("150 Opening data connection").SendData(data).Reply("226 Done")});
    FtpClient client;
    SetUp(client, server);
    client.Connect();

    QCOMPARE(client.NameList(), lines);
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::dataConnectionNeverOpened()
{
    ScriptedFtpServer server(ReadyForTransfer() + QList{On("LIST").Reply("150 Opening data connection")}
                             + ReadyForTransfer()
                             + QList{On("LIST").Reply("150 Opening").SendData("index.html\r\n").Reply("226 Done")});
    FtpClient client;
    FtpClient::Limits limits = TestLimits();
    limits.dataConnection = milliseconds(300);
    SetUp(client, server, limits);
    client.TransferMode = FtpTransferMode::Active;
    client.Connect();

    const auto error = Caught<ENetworkError>([&] { client.List(); });

    QVERIFY(error);
    QCOMPARE(error->Text(), "The server did not open the data connection within 300 milliseconds.\nActive mode "
                            "failed; the Passive or Automatic transfer mode may work");
    // A reply that may still come must not be taken for the next command's.
    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    client.Connect();
    QCOMPARE(client.List(), QByteArrayList{"index.html"});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::dataStopsArriving()
{
    ScriptedFtpServer server(ReadyForTransfer()
                             + QList{On("LIST").Reply("150 Opening data connection").WriteData("index.ht")});
    FtpClient client;
    FtpClient::Limits limits = TestLimits();
    limits.dataSilence = milliseconds(300);
    SetUp(client, server, limits);
    client.Connect();

    const auto error = Caught<ENetworkError>([&] { client.List(); });

    QVERIFY(error);
    QCOMPARE(error->Text(), "The server sent no data for 300 milliseconds");
    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::serverClosesDuringTransfer_data()
{
    QTest::addColumn<QByteArray>("sentFirst");  // over the data connection; empty for no connection
    QTest::addColumn<bool>("dataClosedFirst");

    QTest::newRow("before the data connection") << QByteArray() << false;
    QTest::newRow("while data flows") << QByteArray("index.html\r\nima") << false;
    QTest::newRow("before the closing reply") << QByteArray("index.html\r\n") << true;
}

void FtpTransferTest::serverClosesDuringTransfer()
{
    QFETCH(QByteArray, sentFirst);
    QFETCH(bool, dataClosedFirst);
    Step list = On("LIST").Reply("150 Opening data connection");
    if (!sentFirst.isEmpty())
        list.WriteData(sentFirst);
    if (dataClosedFirst)
        list.CloseData();
    list.CloseControl();
    ScriptedFtpServer server(ReadyForTransfer() + QList{list});
    FtpClient client;
    // Waits long enough that only noticing the closed connection ends the test soon.
    SetUp(client, server, TestLimits(milliseconds(20000)));
    client.Connect();

    const auto error = Caught<ENetworkError>([&] { client.List(); });

    QVERIFY(error);
    QCOMPARE(error->Text(), "The server closed the connection");
    QVERIFY(!client.Connected());
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::dataConnectionFromOtherAddressIsRefused()
{
    ScriptedFtpServer server(ReadyForTransfer()
                             + QList{On("LIST")
                                         .Reply("150 Opening data connection")
                                         .ProbeDataFrom(QHostAddress(QStringLiteral("127.0.0.2")))
                                         .SendData("index.html\r\n")
                                         .Reply("226 Done")});
    FtpClient client;
    SetUp(client, server);
    client.Connect();

    QCOMPARE(client.List(), QByteArrayList{"index.html"});
    QCOMPARE(server.Probes(), QList<bool>{true});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::store_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("remoteName");
    QTest::addColumn<QByteArray>("preliminary");
    QTest::addColumn<QByteArray>("closing");

    const QByteArray robots = "User-agent: *\r\nDisallow: images\r\n";
    QTest::newRow("150 226") << robots << QByteArray("robots.txt") << QByteArray("150 Ok to send data")
                             << QByteArray("226 Transfer complete");
    QTest::newRow("125 250") << robots << QByteArray("robots.txt") << QByteArray("125 Data connection already open")
                             << QByteArray("250 Stored");
    QTest::newRow("150 225") << robots << QByteArray("robots.txt") << QByteArray("150 Ok to send data")
                             << QByteArray("225 Closing data connection");
    QTest::newRow("empty file") << QByteArray() << QByteArray("robots.txt") << QByteArray("150 Ok to send data")
                                << QByteArray("226 Transfer complete");
    QTest::newRow("every byte value") << BinaryContent(256 * 3) << QByteArray("robots.txt")
                                      << QByteArray("150 Ok to send data") << QByteArray("226 Transfer complete");
    QTest::newRow("several chunks") << BinaryContent(1024 * 1024 + 17) << QByteArray("robots.txt")
                                    << QByteArray("150 Ok to send data") << QByteArray("226 Transfer complete");
    QTest::newRow("name with spaces and accents")
        << robots << QByteArray("new robots \xc3\xa1.txt") << QByteArray("150 Ok to send data")
        << QByteArray("226 Transfer complete");
}

void FtpTransferTest::store()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, remoteName);
    QFETCH(QByteArray, preliminary);
    QFETCH(QByteArray, closing);
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("2024-03-05_web_00417_robots.txt"));
    WriteFileBytes(path, content);
    ScriptedFtpServer server(ReadyForTransfer()
                             + QList{On("STOR " + remoteName).Reply(preliminary).ReceiveData().Reply(closing)});
    FtpClient client;
    SetUp(client, server);
    client.Connect();

    client.Put(path, remoteName);

    QCOMPARE(server.Uploads().size(), 1);
    QVERIFY(server.Uploads().first() == content);  // not QCOMPARE: a megabyte in a failure message helps no one
    QVERIFY(client.Connected());
    QCOMPARE(CommandsAfterPort(server), LoginCommands(User, Password) + QByteArrayList{"STOR " + remoteName});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::storeRefused_data()
{
    QTest::addColumn<QByteArray>("storReply");
    QTest::addColumn<QByteArray>("closing");  // empty when no data is to flow
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("STOR refused") << QByteArray("553 Not allowed") << QByteArray() << 553 << "Not allowed";
    QTest::newRow("STOR answered 154") << QByteArray("154 Strange") << QByteArray() << 154 << "Strange";
    QTest::newRow("STOR answered 226 at once")
        << QByteArray("226 Transfer complete") << QByteArray() << 226
        << "The server ended the transfer before the data connection was made: 226 Transfer complete";
    QTest::newRow("closing reply refused")
        << QByteArray("150 Ok to send data") << QByteArray("452 Disk full") << 452 << "Disk full";
    QTest::newRow("426 followed by a refusal")
        << QByteArray("150 Ok to send data") << QByteArray("426 Connection closed\n451 Local error") << 451
        << "Local error";
    // An aborted store is a failed one, also when a completion reply follows
    // (the stored file was cut short), and with no reply after it.
    QTest::newRow("426 then 226") << QByteArray("150 Ok to send data")
                                  << QByteArray("426 Connection closed\n226 Abort successful") << 426
                                  << "Connection closed";
    QTest::newRow("450 then 225") << QByteArray("150 Ok to send data")
                                  << QByteArray("450 Aborted\n225 Closing data connection") << 450 << "Aborted";
    QTest::newRow("426 alone") << QByteArray("150 Ok to send data") << QByteArray("426 Failure reading network stream.")
                               << 426 << "Failure reading network stream.";
}

void FtpTransferTest::storeRefused()
{
    QFETCH(QByteArray, storReply);
    QFETCH(QByteArray, closing);
    QFETCH(int, code);
    QFETCH(QString, text);
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("robots.txt"));
    WriteFileBytes(path, "User-agent: *\r\n");
    Step stor = On("STOR robots.txt").Reply(storReply);
    if (!closing.isEmpty())
        stor.ReceiveData().Reply(closing);
    ScriptedFtpServer server(ReadyForTransfer() + QList{stor} + Conversation({"DELE robots.txt", "250 Deleted"}));
    FtpClient client;
    SetUp(client, server);
    client.Connect();

    const auto error = Caught<EFtpReplyError>([&] { client.Put(path, "robots.txt"); });

    QVERIFY(error);
    QCOMPARE(error->Code(), code);
    QCOMPARE(error->Text(), text);
    QVERIFY(client.Connected());
    client.Delete("robots.txt");
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::uploadStopsBeingTaken()
{
    // The server opens the data connection and never reads: once the socket
    // buffers are full the client's writes make no progress. The file is
    // larger than any buffer on the way.
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("robots.txt"));
    WriteFileBytes(path, QByteArray(64 * 1024 * 1024, 'x'));
    ScriptedFtpServer server(ReadyForTransfer() + QList{On("STOR robots.txt").Reply("150 Ok to send data").OpenData()});
    FtpClient client;
    FtpClient::Limits limits = TestLimits();
    limits.dataSilence = milliseconds(300);
    SetUp(client, server, limits);
    client.Connect();

    const auto error = Caught<ENetworkError>([&] { client.Put(path, "robots.txt"); });

    QVERIFY(error);
    QCOMPARE(error->Text(), "The server took nothing over the data connection for 300 milliseconds");
    QVERIFY(!client.Connected());
    QVERIFY(server.WaitForClientClose());
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::transferTrickles_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<qint64>("floorBytes");  // in every 500 ms
    QTest::addColumn<QString>("error");  // empty when the transfer completes

    // A listing of 35 bytes, one byte every 50 ms: each comes well within the
    // silence limit, about ten of them in each stretch.
    QTest::newRow("listing below the floor")
        << false << qint64(1024)
        << "The server is too slow: less than 1024 bytes went over the data connection in 500 milliseconds";
    QTest::newRow("listing above the floor") << false << qint64(5) << QString();
    // The server takes a large file slowly: no stretch moves the floor.
    QTest::newRow("upload below the floor")
        << true << qint64(1024 * 1024 * 1024)
        << "The server is too slow: less than 1073741824 bytes went over the data connection in 500 milliseconds";
}

void FtpTransferTest::transferTrickles()
{
    QFETCH(bool, upload);
    QFETCH(qint64, floorBytes);
    QFETCH(QString, error);
    const QByteArray listing = "-rw-r--r-- 1 a a 5 Mar 5 index.html";
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("robots.txt"));
    Step transfer = On(upload ? "STOR robots.txt" : "LIST").Reply("150 Opening data connection");
    if (upload) {
        WriteFileBytes(path, QByteArray(16 * 1024 * 1024, 'x'));
        transfer.ReceiveData(16 * 1024, milliseconds(20));
    } else {
        for (const char byte : listing)
            transfer.WriteData(QByteArray(1, byte)).Pause(milliseconds(50));
        transfer.CloseData().Reply("226 Done");
    }
    ScriptedFtpServer server(ReadyForTransfer() + QList{transfer});
    FtpClient client;
    FtpClient::Limits limits = TestLimits();  // silence limits far above the stretch
    limits.transferFloorBytes = floorBytes;
    limits.transferFloorWindow = milliseconds(500);
    SetUp(client, server, limits);
    client.Connect();
    QElapsedTimer clock;
    clock.start();

    const auto caught = Caught<ENetworkError>([&] {
        if (upload)
            client.Put(path, "robots.txt");
        else
            QCOMPARE(client.List(), QByteArrayList{listing});
    });

    QCOMPARE(caught ? caught->Text() : QString(), error);
    QCOMPARE(client.Connected(), error.isEmpty());
    if (!error.isEmpty())  // at the end of the first or second stretch
        QVERIFY2(clock.elapsed() < 1300, qPrintable(QString::number(clock.elapsed())));
}

void FtpTransferTest::putOfFileThatCannotBeOpened_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << false;
    QTest::newRow("path relative to the working directory") << true;
}

void FtpTransferTest::putOfFileThatCannotBeOpened()
{
    QFETCH(bool, relative);
    WorkingDirectory working;
    const QString fullPath = working.FilePath(QStringLiteral("missing_robots.txt"));
    ScriptedFtpServer server(Login(User, Password));
    FtpClient client;
    SetUp(client, server);
    client.Connect();

    const auto error = Caught<EFileError>(
        [&] { client.Put(relative ? QStringLiteral("missing_robots.txt") : fullPath, "robots.txt"); });

    QVERIFY(error);
    QCOMPARE(error->Text(), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(fullPath));
    QVERIFY(client.Connected());
    QCOMPARE(server.Commands(), LoginCommands(User, Password));
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void FtpTransferTest::dataPortCommand_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("IPv4") << "127.0.0.1" << 1025 << QByteArray("PORT 127,0,0,1,4,1");
    QTest::newRow("IPv4, highest port") << "192.168.10.254" << 65535 << QByteArray("PORT 192,168,10,254,255,255");
    QTest::newRow("IPv4, port below 256") << "10.0.0.7" << 255 << QByteArray("PORT 10,0,0,7,0,255");
    QTest::newRow("IPv4 in IPv6 form") << "::ffff:127.0.0.1" << 256 << QByteArray("PORT 127,0,0,1,1,0");
    QTest::newRow("IPv6") << "::1" << 5282 << QByteArray("EPRT |2|::1|5282|");
    QTest::newRow("IPv6 with scope") << "fe80::1%lo" << 21 << QByteArray("EPRT |2|fe80::1|21|");
}

void FtpTransferTest::dataPortCommand()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QByteArray, command);

    QCOMPARE(DataPortCommand(QHostAddress(address), quint16(port)), command);
}

PEMBROOK_TEST(FtpTransferTest)
#include "FtpTransferTest.moc"
