// Fetching the listing without a window: which names the check list
// offers in each listing mode and in what order, which are folders, what is
// known of an old robots.txt, and what the log says, against a scripted
// server.

#include "robots/ListingFetch.h"
#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "support/Caught.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";

// A client pointed at a scripted server whose script starts with the login.
struct Session {
    explicit Session(const QList<Step> &afterLogin) : server(Login(User, Password) + afterLogin)
    {
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        log.Messages = BuiltInLogMessages();
    }
    ServerDirectory Fetch(ListingMode mode) { return FetchListing(client, log, mode, checkList, site); }

    ScriptedFtpServer server;
    FtpClient client;
    ActivityLog log;
    CheckListModel checkList;
    SiteFolder site;
};

// PORT and LIST sending `data`, ended by `finalReply`.
QList<Step> DetailedListing(const QByteArray &data, const QByteArray &finalReply = "226 Done")
{
    return {OnDataPort().Reply("200 PORT ok"), On("LIST").Reply("150 Here").SendData(data).Reply(finalReply)};
}

QList<Step> NameListing(const QByteArray &data)
{
    return {OnDataPort().Reply("200 PORT ok"), On("NLST").Reply("150 Here").SendData(data).Reply("226 Done")};
}

QList<bool> Folders(const CheckListModel &checkList)
{
    QList<bool> folders;
    for (int row = 0; row < checkList.Count(); ++row)
        folders << checkList.Folder(row);
    return folders;
}

const QByteArray Directory = "drwxr-xr-x 2 u g 4096 Mar 05 09:07 ";
const QByteArray File = "-rw-r--r-- 1 u g 5 Mar 05 09:07 ";
const QByteArray Link = "lrwxrwxrwx 1 u g 10 Mar 05 09:07 ";

const QStringList ListingLog = Logged({LogSlot::ConnectFTP, LogSlot::ConnectionNotEncrypted, LogSlot::QueryList,
                                       LogSlot::BuildList, LogSlot::ListFilesAndDirs});

}  // namespace

class ListingFetchTest : public QObject {
    Q_OBJECT
private slots:
    // The rows each mode offers, the folders among them and what is known
    // of robots.txt, which is never offered.
    void rowsOfEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("detailed");
        QTest::addColumn<QByteArray>("nameOnly");  // empty: NLST is not sent
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<QList<bool>>("folders");
        QTest::addColumn<QByteArray>("robotsTxtName");
        const QByteArray mixed =
            Directory + "css\r\n" + File + "b.html\r\n" + File + "robots.txt\r\n" + Link + "a -> about\r\n";
        QTest::newRow("files and folders: the name listing's order, folders from the detailed one")
            << 0 << mixed << QByteArray("b.html\r\nrobots.txt\r\nghost\r\ncss\r\na\r\n")
            << QByteArrayList{"b.html", "ghost", "css", "a"} << QList<bool>{false, false, true, false}
            << QByteArray("robots.txt");
        QTest::newRow("only files: links are no files")
            << 1 << mixed << QByteArray() << QByteArrayList{"b.html"} << QList<bool>{false} << QByteArray("robots.txt");
        QTest::newRow("only folders") << 2 << mixed << QByteArray() << QByteArrayList{"css"} << QList<bool>{true}
                                      << QByteArray("robots.txt");
        QTest::newRow("names that cannot be ticked")
            << 0 << QByteArray(File + "a\r\n") << QByteArray("a\r\n.\r\n..\r\n/\r\n  \r\n\t\r\n") << QByteArrayList{"a"}
            << QList<bool>{false} << QByteArray();
        const QByteArrayList odd = {"my page.html", "a#b",
                                    "100%",         "*.php",
                                    "cost$",        "tab\tname",
                                    "del\x7f",      "caf\xC3\xA9.html",
                                    "q?x=1&y",      "a-b_c.~!'()+,;=@[]",
                                    "/cgi-bin",     "//two"};
        QTest::newRow("odd names kept byte for byte")
            << 0 << QByteArray(File + "index.html\r\n") << odd.join("\r\n") + "\r\n"
            << odd << QList<bool>(odd.size(), false) << QByteArray();
        QTest::newRow("robots.txt in another case, only in the name listing")
            << 0 << QByteArray(File + "a\r\n") << QByteArray("a\r\nROBOTS.TXT\r\n") << QByteArrayList{"a"}
            << QList<bool>{false} << QByteArray("ROBOTS.TXT");
        QTest::newRow("a robots.txt folder counts as well")
            << 2 << QByteArray(Directory + "robots.txt\r\n" + Directory + "img\r\n") << QByteArray()
            << QByteArrayList{"img"} << QList<bool>{true} << QByteArray("robots.txt");
        QTest::newRow("an empty directory asks for no names")
            << 0 << QByteArray() << QByteArray() << QByteArrayList{} << QList<bool>{} << QByteArray();
    }
    void rowsOfEachMode()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, detailed);
        QFETCH(QByteArray, nameOnly);
        QFETCH(QByteArrayList, rows);
        QFETCH(QList<bool>, folders);
        QFETCH(QByteArray, robotsTxtName);
        const bool names = mode == 0 && !detailed.isEmpty();
        Session session(DetailedListing(detailed) + (names ? NameListing(nameOnly) : QList<Step>{}));
        const ServerDirectory server = session.Fetch(static_cast<ListingMode>(mode));

        QCOMPARE(CheckListNames(session.checkList), rows);
        QCOMPARE(Folders(session.checkList), folders);
        QCOMPARE(session.checkList.CheckedNames(), QByteArrayList());
        QCOMPARE(server.robotsTxtName, robotsTxtName);
        QCOMPARE(server.oldRobotsTxt, ServerDirectory::OldRobotsTxt::AsListed);
        QCOMPARE(MessagesOf(session.log), ListingLog);
        QByteArrayList commands = LoginCommands(User, Password) + QByteArrayList{"PORT", "LIST"};
        if (names)
            commands << "PORT"
                     << "NLST";
        QVERIFY2(session.server.Problems().isEmpty(), qPrintable(session.server.Problems()));
        QCOMPARE(FtpSteps::ReceivedCommands(session.server), commands);
    }

    // What each row is comes from the detailed listing: a link stays a link
    // (also one to a folder, which is not opened as a folder), and a name
    // only the name listing holds has no kind given, so it shows as a file.
    void rowKindsFromTheDetailedListing()
    {
        const QByteArray detailed =
            Directory + "css\r\n" + File + "b.html\r\n" + Link + "a -> about\r\n" + Link + "docs -> css\r\n";
        Session session(DetailedListing(detailed) + NameListing("b.html\r\nghost\r\ncss\r\na\r\ndocs\r\n"));
        session.Fetch(ListingMode::FilesAndDirs);
        using Kind = CheckListModel::RowKind;
        QList<Kind> kinds;
        for (int row = 0; row < session.checkList.Count(); ++row)
            kinds << session.checkList.Kind(row);
        QCOMPARE(CheckListNames(session.checkList), (QByteArrayList{"b.html", "ghost", "css", "a", "docs"}));
        QCOMPARE(kinds, (QList<Kind>{Kind::File, Kind::File, Kind::Folder, Kind::Link, Kind::Link}));
        QVERIFY(!session.checkList.CanOpen(4));
    }

    // Every name of the detailed listing is kept, whatever the mode offers,
    // so that a backup name never takes one of them.
    void listedNamesKeepEveryEntry()
    {
        Session session(DetailedListing(Directory + "css\r\n" + File + "robots[00001].txt\r\n" + File + "a\r\n"));
        const ServerDirectory server = session.Fetch(ListingMode::OnlyDirs);
        QCOMPARE(server.listedNames, (QByteArrayList{"css", "robots[00001].txt", "a"}));
        QCOMPARE(CheckListNames(session.checkList), QByteArrayList{"css"});
    }

    // Only files and only folders add to the rows there are; files and
    // folders replace them.
    void rowsAddedOrReplaced_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::newRow("files and folders") << 0 << QByteArrayList{"a"};
        QTest::newRow("only files") << 1 << QByteArrayList{"earlier", "a"};
    }
    void rowsAddedOrReplaced()
    {
        QFETCH(int, mode);
        QFETCH(QByteArrayList, rows);
        Session session(DetailedListing(File + "a\r\n") + (mode == 0 ? NameListing("a\r\n") : QList<Step>{}));
        session.checkList.ReplaceAll(QByteArrayList{"earlier"});
        session.Fetch(static_cast<ListingMode>(mode));
        QCOMPARE(CheckListNames(session.checkList), rows);
    }

    // A listing the server calls cut short is used, and the log says so in
    // the server's words.
    void incompleteListing_data()
    {
        QTest::addColumn<QByteArray>("finalReply");
        QTest::addColumn<QString>("logged");  // empty: nothing more
        QTest::newRow("complete") << QByteArray("226 Done") << QString();
        QTest::newRow("226 truncated") << QByteArray("226 Listing TRUNCATED at 1000 entries")
                                       << QStringLiteral("Listing TRUNCATED at 1000 entries");
        QTest::newRow("426, then 226") << QByteArray("426 Connection lost\n226 Closing")
                                       << QStringLiteral("Connection lost");
        QTest::newRow("450, then 226") << QByteArray("450 Busy, try later\n226 Closing")
                                       << QStringLiteral("Busy, try later");
    }
    void incompleteListing()
    {
        QFETCH(QByteArray, finalReply);
        QFETCH(QString, logged);
        Session session(DetailedListing(File + "a\r\n", finalReply));
        session.Fetch(ListingMode::OnlyFiles);
        QCOMPARE(CheckListNames(session.checkList), QByteArrayList{"a"});
        QStringList expected = ListingLog;
        if (!logged.isEmpty())
            expected.insert(3, session.log.Message(LogSlot::ListIncomplete, logged));
        QCOMPARE(MessagesOf(session.log), expected);
    }

    // Names too long for any file system are left out, and the log counts
    // them.
    void longNamesLeftOut()
    {
        const QByteArray longest(LongestName, 'x');
        const QByteArray tooLong(LongestName + 1, 'y');
        Session session(DetailedListing(File + longest + "\r\n" + File + tooLong + "\r\n" + File + tooLong + "z\r\n"));
        session.Fetch(ListingMode::OnlyFiles);
        QCOMPARE(CheckListNames(session.checkList), QByteArrayList{longest});
        QCOMPARE(MessagesOf(session.log),
                 ListingLog + QStringList{session.log.Message(LogSlot::LongNamesLeftOut, QStringLiteral("2"))});
    }

    // A refused listing throws and leaves the rows as they were.
    void refusedListingChangesNothing()
    {
        Session session({OnDataPort().Reply("200 PORT ok"), On("LIST").Reply("550 Permission denied")});
        session.checkList.ReplaceAll(QByteArrayList{"earlier"});
        const auto error = Caught<PembrookError>([&] { session.Fetch(ListingMode::FilesAndDirs); });
        QVERIFY(error);
        QCOMPARE(error->Text(), QStringLiteral("Permission denied"));
        QCOMPARE(CheckListNames(session.checkList), QByteArrayList{"earlier"});
    }

    void offeredNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("plain") << QByteArray("index.html") << true;
        QTest::newRow("hidden file") << QByteArray(".htaccess") << true;
        QTest::newRow("three dots") << QByteArray("...") << true;
        QTest::newRow("inner blank") << QByteArray(" a ") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("blanks and tabs") << QByteArray(" \t ") << false;
        QTest::newRow("root") << QByteArray("/") << false;
        QTest::newRow("dot") << QByteArray(".") << false;
        QTest::newRow("dot dot") << QByteArray("..") << false;
        QTest::newRow("longest") << QByteArray(LongestName, 'x') << true;
        QTest::newRow("one byte longer") << QByteArray(LongestName + 1, 'x') << false;
    }
    void offeredNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, offered);
        QCOMPARE(IsOffered(name), offered);
    }
};

PEMBROOK_TEST(ListingFetchTest)
#include "ListingFetchTest.moc"
