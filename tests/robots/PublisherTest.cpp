// Publishing without a window: robots.txt made from the ticked rows, saved
// under the name drawn for it, the old robots.txt deleted or moved aside by
// the listed name, the upload and its check, and what a retry after a
// failed store does, against a scripted server. The names publishing hands
// back are the files it wrote.

#include "robots/Publisher.h"
#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/RandomNumbers.h"
#include "robots/RobotsTxtMerge.h"
#include "support/Caught.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace FtpScript;
using OldRobotsTxt = ServerDirectory::OldRobotsTxt;

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";
const QDateTime PublishTime(QDate(2024, 3, 5), QTime(9, 7, 3));

// The login, after which the server ends the session when `ending` is
// given: its last reply, before it closes the connection.
QList<Step> LoginThen(const QByteArray &ending)
{
    QList<Step> login = Login(User, Password);
    if (!ending.isEmpty())
        login.last().Reply(ending).CloseControl();
    return login;
}

// A client already logged in to a scripted server, a check list and a log,
// in a fresh working directory at PublishTime.
struct Session {
    explicit Session(const QList<Step> &afterLogin, const QByteArray &ending = {})
        : server(LoginThen(ending) + afterLogin)
    {
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        log.Messages = BuiltInLogMessages();
        client.Connect();
    }
    // The file made from the ticked rows for `userAgent`, as the window
    // makes it when the site has no robots.txt.
    PublishedNames Publish(const PublishOptions &options, const QString &userAgent = {})
    {
        ManagedRules rules;
        for (const CheckListEntry &entry : checkList.CheckedEntries())
            rules.AddEntry(entry.name, entry.folder, entry.nameStart, true);
        robotsTxt = NewRobotsTxt(userAgent, rules).bytes;
        PublishOptions named = options;
        named.userName = QString::fromUtf8(User);
        return PublishRobotsTxt(client, log, robotsTxt, named, directory, random, site);
    }
    QByteArrayList CommandsAfterLogin() const
    {
        return FtpSteps::ReceivedCommands(server).mid(LoginCommands(User, Password).size());
    }

    WorkingDirectory workingDirectory;
    FixedClock clock{PublishTime};
    ScriptedFtpServer server;
    FtpClient client;
    ActivityLog log;
    CheckListModel checkList;
    ServerDirectory directory;
    QByteArray robotsTxt;  // the file published last
    RandomNumbers random;
    SiteFolder site;
};

const QStringList UpToSave =
    Logged({LogSlot::QueryUserAgent, LogSlot::AddUserAgent, LogSlot::BuildRobotsTxt, LogSlot::SaveRobotsTxt});

// <date>_<user>_<five digits>_<suffix> in `directory`; the number captured.
QRegularExpressionMatch MatchDated(const QString &path, const QString &directory, const QString &suffix)
{
    const QRegularExpression dated(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(directory + QStringLiteral("/2024-03-05_anna_"))
                                            + QStringLiteral("(\\d{5})_") + QRegularExpression::escape(suffix)));
    return dated.match(path);
}

const QRegularExpression BackupPattern(QStringLiteral("^robots\\[\\d{5}\\]\\.txt$"));

}  // namespace

class PublisherTest : public QObject {
    Q_OBJECT
private slots:
    // The ticked rows in list order, duplicates kept, a folder with a slash
    // after it; the agent as typed, or every agent.
    void robotsTxtFromTheTickedRows_data()
    {
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QList<CheckListEntry>>("rows");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QByteArray>("robots");
        const QList<CheckListEntry> ab = {{"a.html"}, {"b"}};
        QTest::newRow("nothing ticked") << QString() << ab << QList<int>{} << QByteArray("User-agent: *\r\n");
        QTest::newRow("agent as typed") << QStringLiteral(" Googlebot-Image ") << ab << QList<int>{0}
                                        << QByteArray("User-agent:  Googlebot-Image \r\nDisallow: /a.html\r\n");
        QTest::newRow("list order and duplicates kept")
            << QString() << QList<CheckListEntry>{{"b"}, {"a"}, {"b"}, {"c"}} << QList<int>{2, 0, 1}
            << QByteArray("User-agent: *\r\nDisallow: /b\r\nDisallow: /a\r\nDisallow: /b\r\n");
        QTest::newRow("folders get a slash")
            << QString() << QList<CheckListEntry>{{"css", true}, {"css-tricks.html"}, {"img/", true}}
            << QList<int>{0, 1, 2}
            << QByteArray("User-agent: *\r\nDisallow: /css/\r\nDisallow: /css-tricks.html\r\nDisallow: /img/\r\n");
    }
    void robotsTxtFromTheTickedRows()
    {
        QFETCH(QString, userAgent);
        QFETCH(QList<CheckListEntry>, rows);
        QFETCH(QList<int>, ticked);
        QFETCH(QByteArray, robots);
        Session session({On("QUIT")});
        session.checkList.ReplaceAll(rows);
        for (const int row : ticked)
            session.checkList.SetChecked(row, true);
        const PublishedNames published = session.Publish({}, userAgent);

        const QString directory = session.workingDirectory.Path();
        QVERIFY2(MatchDated(published.robotsTxtPath, directory, QStringLiteral("robots.txt")).hasMatch(),
                 qPrintable(published.robotsTxtPath));
        QCOMPARE(ReadFileBytes(published.robotsTxtPath), robots);
        QCOMPARE(QDir(directory).entryList(QDir::Files), QStringList{QFileInfo(published.robotsTxtPath).fileName()});
        QCOMPARE(session.robotsTxt, robots);
        QCOMPARE(published.logPath, QString());
        QCOMPARE(published.backupName, QByteArray());
        QCOMPARE(MessagesOf(session.log), UpToSave + Logged({LogSlot::DisconnectFTP}));
        QVERIFY(!session.client.Connected());
        QVERIFY(session.server.WaitForClientClose());
        QCOMPARE(session.CommandsAfterLogin(), QByteArrayList{"QUIT"});
    }

    // Without the upload the server is not needed: an open connection is
    // ended with QUIT as before, while no connection, or one the server has
    // ended, is not opened again; robots.txt is written all the same.
    void withoutUploadNothingConnects_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::newRow("open") << QStringLiteral("open");
        QTest::newRow("closed by the client") << QStringLiteral("closed");
        QTest::newRow("ended by the server") << QStringLiteral("ended");
    }
    void withoutUploadNothingConnects()
    {
        QFETCH(QString, connection);
        const bool open = connection == QLatin1String("open");
        const bool ended = connection == QLatin1String("ended");
        Session session(open ? QList<Step>{On("QUIT")} : QList<Step>{},
                        ended ? QByteArray("421 Idle timeout") : QByteArray());
        if (connection == QLatin1String("closed"))
            session.client.Disconnect();
        if (ended)  // until the server has closed the connection
            QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
        session.checkList.ReplaceAll(QByteArrayList{"a.html"});
        session.checkList.SetChecked(0, true);
        const PublishedNames published = session.Publish({});

        QCOMPARE(ReadFileBytes(published.robotsTxtPath), QByteArray("User-agent: *\r\nDisallow: /a.html\r\n"));
        QCOMPARE(MessagesOf(session.log), open ? UpToSave + Logged({LogSlot::DisconnectFTP}) : UpToSave);
        QVERIFY(!session.client.Connected());
        if (!ended)
            QVERIFY(session.server.WaitForClientClose());
        QCOMPARE(session.CommandsAfterLogin(), open ? QByteArrayList{"QUIT"} : QByteArrayList{});
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
    }

    // The log is saved under the robots.txt file's number; without the
    // dated file, robots.txt goes to a temporary file of the user's own.
    void filesWritten_data()
    {
        QTest::addColumn<bool>("keepDatedFile");
        QTest::newRow("dated robots.txt and log") << true;
        QTest::newRow("temporary robots.txt, dated log") << false;
    }
    void filesWritten()
    {
        QFETCH(bool, keepDatedFile);
        TempDirOverride temp;
        Session session({On("QUIT")});
        const PublishedNames published = session.Publish({.keepDatedFile = keepDatedFile, .saveLog = true});

        const QString directory = session.workingDirectory.Path();
        const QRegularExpressionMatch log = MatchDated(published.logPath, directory, QStringLiteral("log.txt"));
        QVERIFY2(log.hasMatch(), qPrintable(published.logPath));
        QVERIFY(ReadFileBytes(published.logPath).endsWith(LoggedText(LogSlot::SaveLog).toUtf8() + "\r\n"));
        QStringList local{QFileInfo(published.logPath).fileName()};
        if (keepDatedFile) {
            const QRegularExpressionMatch robots =
                MatchDated(published.robotsTxtPath, directory, QStringLiteral("robots.txt"));
            QVERIFY2(robots.hasMatch(), qPrintable(published.robotsTxtPath));
            QCOMPARE(robots.captured(1), log.captured(1));
            local << QFileInfo(published.robotsTxtPath).fileName();
        } else {
            static const QRegularExpression temporary(QStringLiteral("^~TMP\\d{4}\\.tmp$"));
            QCOMPARE(QFileInfo(published.robotsTxtPath).path(), temp.Path());
            QVERIFY2(temporary.match(QFileInfo(published.robotsTxtPath).fileName()).hasMatch(),
                     qPrintable(published.robotsTxtPath));
            QCOMPARE(QFile::permissions(published.robotsTxtPath),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        }
        QCOMPARE(ReadFileBytes(published.robotsTxtPath), QByteArray("User-agent: *\r\n"));
        local.sort();
        QCOMPARE(QDir(directory).entryList(QDir::Files, QDir::Name), local);
    }

    // Each name is made of its draw, padded with zeros: the temporary file's
    // number first, then the run number of the dated files, then the backup's.
    void namesMadeOfTheDraws()
    {
        TempDirOverride temp;
        Session session(
            QList<Step>{On("RNFR robots.txt").Reply("350 Go on"), On("RNTO robots[00678].txt").Reply("250 Renamed")}
            + FtpSteps::Store() + QList{On("QUIT")});
        session.directory.robotsTxtName = "robots.txt";
        session.random.Give({12, 345, 678});
        const PublishedNames published = session.Publish({.upload = true, .overwriteExisting = false, .saveLog = true});
        const QString dated = session.workingDirectory.Path() + QStringLiteral("/2024-03-05_anna_00345_");
        QCOMPARE(published.robotsTxtPath, dated + QStringLiteral("robots.txt"));
        QCOMPARE(published.logPath, dated + QStringLiteral("log.txt"));
        QCOMPARE(published.backupName, QByteArray("robots[00678].txt"));
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));

        Session again({On("QUIT")});
        again.random.Give({12, 345});
        QCOMPARE(again.Publish({.keepDatedFile = false}).robotsTxtPath, temp.FilePath(QStringLiteral("~TMP0012.tmp")));
    }

    // The old robots.txt goes by the listed name before the new one is
    // stored; one that was not listed is asked for all the same, and a 550
    // then means there is none. A backup's name is handed back.
    void oldRobotsTxtThenUpload_data()
    {
        QTest::addColumn<QByteArray>("listedAs");  // empty: not listed
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QList<Step>>("clear");
        QTest::addColumn<int>("outcome");
        QTest::newRow("listed, deleted") << QByteArray("robots.txt") << true
                                         << QList<Step>{On("DELE robots.txt").Reply("250 Deleted")}
                                         << int(OldRobotsTxt::Deleted);
        // Crawlers read robots.txt by its exact name: that one goes, and a
        // name in another case is another file where case counts.
        QTest::newRow("listed in another case, robots.txt none")
            << QByteArray("Robots.TXT") << true << QList<Step>{On("DELE robots.txt").Reply("550 No such file")}
            << int(OldRobotsTxt::NoneThere);
        QTest::newRow("listed in another case, robots.txt deleted")
            << QByteArray("Robots.TXT") << true << QList<Step>{On("DELE robots.txt").Reply("250 Deleted")}
            << int(OldRobotsTxt::Deleted);
        QTest::newRow("listed in another case, robots.txt moved aside")
            << QByteArray("Robots.TXT") << false
            << QList<Step>{On("RNFR robots.txt").Reply("350 Go on"), OnPrefix("RNTO robots[").Reply("250 Renamed")}
            << int(OldRobotsTxt::MovedAside);
        QTest::newRow("none listed, DELE finds none")
            << QByteArray() << true << QList<Step>{On("DELE robots.txt").Reply("550 No such file")}
            << int(OldRobotsTxt::NoneThere);
        QTest::newRow("none listed, RNFR finds none")
            << QByteArray() << false << QList<Step>{On("RNFR robots.txt").Reply("550 No such file")}
            << int(OldRobotsTxt::NoneThere);
        QTest::newRow("none listed, RNFR finds one")
            << QByteArray() << false
            << QList<Step>{On("RNFR robots.txt").Reply("350 Go on"), OnPrefix("RNTO robots[").Reply("250 Renamed")}
            << int(OldRobotsTxt::MovedAside);
    }
    void oldRobotsTxtThenUpload()
    {
        QFETCH(QByteArray, listedAs);
        QFETCH(bool, overwrite);
        QFETCH(QList<Step>, clear);
        QFETCH(int, outcome);
        Session session(clear + FtpSteps::Store() + QList{On("QUIT")});
        session.directory.robotsTxtName = listedAs;
        session.directory.listedNames = {"a.html"};
        session.checkList.ReplaceAll(QByteArrayList{"a.html"});
        session.checkList.SetChecked(0, true);
        const PublishedNames published = session.Publish({.upload = true, .overwriteExisting = overwrite});

        QCOMPARE(int(session.directory.oldRobotsTxt), outcome);
        QByteArrayList commands;
        const QByteArray oldName = "robots.txt";
        if (overwrite) {
            commands << "DELE " + oldName;
            QCOMPARE(published.backupName, QByteArray());
        } else {
            commands << "RNFR " + oldName;
            if (outcome == int(OldRobotsTxt::MovedAside)) {
                QVERIFY2(BackupPattern.match(QString::fromLatin1(published.backupName)).hasMatch(),
                         published.backupName.constData());
                QCOMPARE(session.directory.backupName, published.backupName);
                commands << "RNTO " + published.backupName;
            } else {
                QCOMPARE(published.backupName, QByteArray());
            }
        }
        QVERIFY(session.server.WaitForClientClose());
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
        QCOMPARE(session.CommandsAfterLogin(), (commands + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
        const QByteArray robots = "User-agent: *\r\nDisallow: /a.html\r\n";
        QCOMPARE(session.server.Uploads(), QByteArrayList{robots});
        QCOMPARE(ReadFileBytes(published.robotsTxtPath), robots);
        // A 550 there is told in the log: the server had none.
        QList<LogSlot> logged = {overwrite ? LogSlot::LastRobotsTxtDelete : LogSlot::LastRobotsTxtRename};
        if (outcome == int(OldRobotsTxt::NoneThere))
            logged << LogSlot::NoPreviousRobotsTxt;
        QCOMPARE(MessagesOf(session.log),
                 UpToSave
                     + Logged(logged
                              + QList{LogSlot::NewRobotsTxtUpload, LogSlot::CheckUploadedRobotsTxt,
                                      LogSlot::DisconnectFTP}));
    }

    // Encryption required after a plain login: the plain connection ends
    // with QUIT before anything else, and the new one gets no further than
    // the server's refusal of TLS. Nothing of the upload goes out in clear.
    void stricterEncryptionEndsThePlainConnection()
    {
        Session session(
            {On("QUIT"), OnConnect().Reply("220 Plain server"), On("AUTH TLS").Reply("502 Not available"), On("QUIT")});
        session.directory.robotsTxtName = "robots.txt";
        session.client.Encryption = FtpEncryption::Required;

        const auto refused =
            Caught<EEncryptionRefused>([&] { session.Publish({.upload = true, .overwriteExisting = true}); });

        QVERIFY(refused);
        QVERIFY(session.server.WaitForClientClose(2));
        QCOMPARE(session.CommandsAfterLogin(), (QByteArrayList{"QUIT", "AUTH TLS", "QUIT"}));
        QCOMPARE(session.server.Uploads(), QByteArrayList());
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
    }

    // A backup never takes a name the last listing showed: with all but
    // every hundredth number taken, the one drawn is among those left.
    void backupNameIsNeverAListedName()
    {
        Session session(
            QList<Step>{On("RNFR robots.txt").Reply("350 Go on"), OnPrefix("RNTO robots[").Reply("250 Renamed")}
            + FtpSteps::Store() + QList{On("QUIT")});
        session.directory.robotsTxtName = "robots.txt";
        for (int number = 0; number < 99999; ++number)
            if (number % 100 != 7)
                session.directory.listedNames
                    << QStringLiteral("ROBOTS[%1].TXT").arg(number, 5, 10, QLatin1Char('0')).toLatin1();
        const PublishedNames published = session.Publish({.upload = true, .overwriteExisting = false});
        QVERIFY2(BackupPattern.match(QString::fromLatin1(published.backupName)).hasMatch(),
                 published.backupName.constData());
        QCOMPARE(published.backupName.mid(7, 5).toInt() % 100, 7);
        QVERIFY(session.server.WaitForClientClose());
        QCOMPARE(session.CommandsAfterLogin(), (QByteArrayList{"RNFR robots.txt", "RNTO " + published.backupName}
                                                + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
    }

    // A store that fails after the old file went says that the server has
    // no robots.txt now; the retry stores at once and hands back the same
    // backup name.
    void retryAfterTheOldFileWent_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("deleted") << true;
        QTest::newRow("moved aside") << false;
    }
    void retryAfterTheOldFileWent()
    {
        QFETCH(bool, overwrite);
        const QList<Step> clear =
            overwrite ? QList{On("DELE robots.txt").Reply("250 Deleted")}
                      : QList{On("RNFR robots.txt").Reply("350 Go on"), OnPrefix("RNTO robots[").Reply("250 Renamed")};
        Session session(clear
                        + QList<Step>{OnDataPort().Reply("200 PORT ok"),
                                      On("STOR robots.txt").Reply("452 Insufficient storage space")}
                        + FtpSteps::Store() + QList{On("QUIT")});
        session.directory.robotsTxtName = "robots.txt";
        const PublishOptions options{.upload = true, .overwriteExisting = overwrite};
        const auto error = Caught<PembrookError>([&] { session.Publish(options); });
        QVERIFY(error);
        const QByteArray backup = session.directory.backupName;
        const QString note = overwrite
                                 ? session.log.Message(LogSlot::UploadFailedOldDeleted)
                                 : session.log.Message(LogSlot::UploadFailedOldMoved, QString::fromLatin1(backup));
        QCOMPARE(error->Text(), note + QStringLiteral("\nInsufficient storage space"));
        QCOMPARE(session.directory.oldRobotsTxt, overwrite ? OldRobotsTxt::Deleted : OldRobotsTxt::MovedAside);
        QVERIFY(session.client.Connected());

        const PublishedNames published = session.Publish(options);
        QCOMPARE(published.backupName, backup);
        QCOMPARE(session.server.Uploads(), QByteArrayList{"User-agent: *\r\n"});
        QVERIFY(session.server.WaitForClientClose());
        const QByteArrayList cleared =
            overwrite ? QByteArrayList{"DELE robots.txt"} : QByteArrayList{"RNFR robots.txt", "RNTO " + backup};
        QCOMPARE(session.CommandsAfterLogin(), (cleared + QByteArrayList{"PORT", "STOR robots.txt"}
                                                + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
    }

    // robots.txt fetched again after the store must hold the bytes sent; a
    // server that holds others fails the run with what it holds: its size
    // and its first line that differs, line end written out, when short.
    void storedBytesAreCheckedAfterTheUpload_data()
    {
        QTest::addColumn<Step>("retr");
        QTest::addColumn<QString>("size");  // empty: no file at all
        QTest::addColumn<QString>("firstDifference");  // empty: none told
        const QByteArray longLine = "Disallow: /" + QByteArray(300, 'a') + "\r\n";
        QTest::newRow("line ends changed")
            << On("RETR robots.txt").Reply("150 Go").SendData("User-agent: *\nDisallow: /a.html\n").Reply("226 Ok")
            << QStringLiteral("32") << QStringLiteral("1: \"User-agent: *\\n\"");
        QTest::newRow("another line")
            << On("RETR robots.txt").Reply("150 Go").SendData("User-agent: *\r\nDisallow: /b.html\r\n").Reply("226 Ok")
            << QStringLiteral("34") << QStringLiteral("2: \"Disallow: /b.html\\r\\n\"");
        QTest::newRow("a line too long to show")
            << On("RETR robots.txt").Reply("150 Go").SendData("User-agent: *\r\n" + longLine).Reply("226 Ok")
            << QString::number(15 + longLine.size()) << QStringLiteral("2");
        QTest::newRow("cut short")
            << On("RETR robots.txt").Reply("150 Go").SendData("User-agent: *\r\nDis").Reply("226 Ok")
            << QStringLiteral("18") << QString();
        QTest::newRow("empty") << On("RETR robots.txt").Reply("150 Go").SendData({}).Reply("226 Ok")
                               << QStringLiteral("0") << QString();
        QTest::newRow("none there") << On("RETR robots.txt").Reply("550 No such file") << QString() << QString();
    }
    void storedBytesAreCheckedAfterTheUpload()
    {
        QFETCH(Step, retr);
        QFETCH(QString, size);
        QFETCH(QString, firstDifference);
        Session session({On("DELE robots.txt").Reply("250 Deleted"), OnDataPort().Reply("200 PORT ok"),
                         On("STOR robots.txt").Reply("150 Ok to send data").ReceiveData().Reply("226 Stored"),
                         OnDataPort().Reply("200 PORT ok"), retr});
        session.directory.robotsTxtName = "robots.txt";
        session.checkList.ReplaceAll(QByteArrayList{"a.html"});
        session.checkList.SetChecked(0, true);

        const auto error = Caught<PembrookError>([&] { session.Publish({.upload = true}); });

        QVERIFY(error);
        QString expected = size.isEmpty() ? session.log.Message(LogSlot::UploadedRobotsTxtMissing)
                                          : session.log.Message(LogSlot::UploadedRobotsTxtDiffers, size);
        if (!firstDifference.isEmpty())
            expected +=
                QLatin1Char('\n') + session.log.Message(LogSlot::UploadedRobotsTxtFirstDifference, firstDifference);
        QCOMPARE(error->Text(), expected);
        QCOMPARE(session.server.Uploads(), QByteArrayList{"User-agent: *\r\nDisallow: /a.html\r\n"});
        QCOMPARE(MessagesOf(session.log).constLast(), LoggedText(LogSlot::CheckUploadedRobotsTxt));
        QVERIFY(session.client.Connected());
        QCOMPARE(session.CommandsAfterLogin(), QByteArrayList{"DELE robots.txt"} + FtpSteps::StoreCommands);
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
    }
};

PEMBROOK_TEST(PublisherTest)
#include "PublisherTest.moc"
