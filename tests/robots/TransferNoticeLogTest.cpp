// The FTP client's notices reach the activity log during the listing and the
// publishing, each as its own line, and go nowhere once these are done.

#include "ftp/FtpClient.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"
#include "robots/RandomNumbers.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;

namespace {
const QByteArray User = "anna";
const QByteArray Password = "secret";
}  // namespace

class TransferNoticeLogTest : public QObject {
    Q_OBJECT

private slots:
    void listingLogsTheNotices_data();
    void listingLogsTheNotices();
    void publishingLogsTheMoveToPassive();
};

void TransferNoticeLogTest::listingLogsTheNotices_data()
{
    QTest::addColumn<FtpTransferMode>("mode");
    QTest::addColumn<QList<Step>>("dataSetUp");
    QTest::addColumn<QString>("notice");

    // In Automatic mode a refused PORT is followed by EPSV, and the notice line ends with the
    // server's whole reply in parentheses.
    QTest::newRow("PORT refused") << FtpTransferMode::Automatic
                                  << QList{OnDataPort().Reply("500 PORT not allowed"), OnEpsv()}
                                  << LoggedText(LogSlot::SwitchToPassive) + " (500 PORT not allowed)";
    // A reply of two lines and a stray control character stay on one log line.
    QTest::newRow("PORT refused in two lines")
        << FtpTransferMode::Automatic << QList{OnDataPort().Reply("501-No PORT\x07 here\n501 Use PASV"), OnEpsv()}
        << LoggedText(LogSlot::SwitchToPassive) + " (501 No PORT  here Use PASV)";
    QTest::newRow("PASV names another address")
        << FtpTransferMode::Passive
        << QList{On("EPSV").Reply("500 ?"), On("PASV").ReplyPassive("227 Passive (192,168,0,9,{p1},{p2})")}
        << LoggedText(LogSlot::PassiveAddressIgnored) + " (192.168.0.9)";
}

// The expected log puts the notice between QueryList and BuildList, so it has to be written while
// the listing's data connection is being set up.
void TransferNoticeLogTest::listingLogsTheNotices()
{
    QFETCH(FtpTransferMode, mode);
    QFETCH(QList<Step>, dataSetUp);
    QFETCH(QString, notice);
    ScriptedFtpServer server(
        Login(User, Password) + dataSetUp
        + QList{On("LIST").Reply("150 Go").SendData("-rw-r--r-- 1 a a 5 Jan 1 2024 index.html\r\n").Reply("226 Done")});
    FtpClient client;
    SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
    client.TransferMode = mode;
    // This handler is installed before the fetch. It must stay at zero calls during the listing,
    // because the fetch routes notices to the log instead.
    int earlierHandlerCalls = 0;
    client.OnNotice = [&](const FtpClient::Notice &) { ++earlierHandlerCalls; };
    ActivityLog log;
    log.Messages = BuiltInLogMessages();
    CheckListModel checkList;

    // A default SiteFolder stands for the login directory, so the script holds no CWD step.
    SiteFolder loginDirectory;
    FetchListing(client, log, ListingMode::OnlyFiles, checkList, loginDirectory);

    QCOMPARE(MessagesOf(log), (QStringList{LoggedText(LogSlot::ConnectFTP), LoggedText(LogSlot::ConnectionNotEncrypted),
                                           LoggedText(LogSlot::QueryList), notice, LoggedText(LogSlot::BuildList),
                                           LoggedText(LogSlot::ListFilesAndDirs)}));
    // The single LIST line names one file, so one row is expected.
    QCOMPARE(checkList.Count(), 1);
    QCOMPARE(earlierHandlerCalls, 0);
    // Calling OnNotice directly after the fetch shows whether the earlier handler was put back in
    // place.
    client.OnNotice(FtpClient::Notice{FtpClient::Notice::Kind::SwitchedToPassive, {}});
    QCOMPARE(earlierHandlerCalls, 1);  // the handler is given back
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

void TransferNoticeLogTest::publishingLogsTheMoveToPassive()
{
    WorkingDirectory working;
    // The refused DELE is passed over. The first STOR fails with 425 and is retried over EPSV. A
    // second EPSV then carries RETR, which reads the uploaded file back before QUIT.
    ScriptedFtpServer server(Login(User, Password)
                             + QList{On("DELE robots.txt").Reply("550 No such file"), OnDataPort().Reply("200 OK"),
                                     On("STOR robots.txt").Reply("425 No way"), OnEpsv(),
                                     On("STOR robots.txt").Reply("150 Go").ReceiveData().Reply("226 Stored"), OnEpsv(),
                                     On("RETR robots.txt").Reply("150 Go").SendUpload().Reply("226 Sent"), On("QUIT")});
    FtpClient client;
    SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
    ActivityLog log;
    log.Messages = BuiltInLogMessages();
    PublishOptions options;
    options.userName = QStringLiteral("anna");
    options.upload = true;
    const QByteArray robotsTxt = "User-agent: *\r\nDisallow: /images\r\n";
    RandomNumbers random;
    // A fixed seed keeps any random choice the same on every run.
    random.Seed(7);

    // An empty ServerDirectory means the file list has no robots.txt.
    ServerDirectory directory;  // the listing showed no robots.txt
    SiteFolder loginDirectory;
    PublishRobotsTxt(client, log, robotsTxt, options, directory, random, loginDirectory);

    const QStringList messages = MessagesOf(log);
    // The check starts from the upload line, so the lines before it, such as connect and delete,
    // are not pinned down.
    const qsizetype upload = messages.indexOf(LoggedText(LogSlot::NewRobotsTxtUpload));
    QVERIFY(upload >= 0);
    QCOMPARE(
        messages.mid(upload, 4),
        (QStringList{LoggedText(LogSlot::NewRobotsTxtUpload), LoggedText(LogSlot::SwitchToPassive) + " (425 No way)",
                     LoggedText(LogSlot::CheckUploadedRobotsTxt), LoggedText(LogSlot::DisconnectFTP)}));
    // The refused STOR got no data, so only the retried STOR yields an upload, and its bytes must
    // equal robotsTxt exactly.
    QCOMPARE(server.Uploads(), QByteArrayList{robotsTxt});
    QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
}

PEMBROOK_TEST(TransferNoticeLogTest)
#include "TransferNoticeLogTest.moc"
