// The site folder on the server: the client changes to it once per
// connection before the listing and before publishing, a folder the server
// refuses stops the listing with an error that names it, and a login
// directory that looks like a home directory offers its one web-root folder.

#include "platform/Errors.h"
#include "robots/WebRootGuess.h"
#include "support/Caught.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedSite.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;

namespace {

using Session = ScriptedSite;
const QByteArray User = ScriptedSite::User;
const QByteArray Password = ScriptedSite::Password;

ListingEntry Dir(const char *name) { return {name, EntryKind::Directory}; }
ListingEntry File(const char *name) { return {name, EntryKind::File}; }
ListingEntry Link(const char *name) { return {name, EntryKind::SymbolicLink}; }

}  // namespace

class SiteFolderTest : public QObject {
    Q_OBJECT
private slots:
    // One CWD on each connection, before LIST and NLST; the upload on the same
    // connection works in the folder already (DELE or RNFR/RNTO, then STOR),
    // and after a new connection the folder is entered again first.
    void folderIsEnteredOncePerConnection_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArrayList>("clearing");
        QTest::addRow("old robots.txt deleted") << true << QByteArrayList{"DELE robots.txt"};
        QTest::addRow("old robots.txt moved aside")
            << false << QByteArrayList{"RNFR robots.txt", "RNTO robots[00000].txt"};
    }
    void folderIsEnteredOncePerConnection()
    {
        QFETCH(bool, overwrite);
        QFETCH(QByteArrayList, clearing);
        QList<Step> clear;
        if (overwrite)
            clear = {On("DELE robots.txt").Reply("250 Deleted")};
        else
            clear = {On("RNFR robots.txt").Reply("350 Ready"), OnPrefix("RNTO ").Reply("250 Renamed")};
        const QList<Step> script = Login(User, Password) + QList{On("CWD public_html").Reply("250 Now there")}
                                   + FtpSteps::Listing({"index.html", "robots.txt"}) + clear + FtpSteps::Store()
                                   + QList{On("QUIT")} + Login(User, Password)
                                   + QList{On("CWD public_html").Reply("250 Now there")}
                                   + FtpSteps::Listing({"index.html"});
        Session s(script, "public_html");
        s.Fetch();
        QCOMPARE(CheckListNames(s.checkList), QByteArrayList{"index.html"});
        s.checkList.SetChecked(0, true);
        s.random.Give({0, 0, 0});
        s.Publish(overwrite);
        QCOMPARE(s.robotsTxt, QByteArray("User-agent: *\r\nDisallow: /index.html\r\n"));
        s.checkList.Clear();
        s.Fetch();  // publishing ended the connection: a new one enters the folder again

        const QByteArrayList login = LoginCommands(User, Password);
        const QByteArrayList listing = {"PORT", "LIST", "PORT", "NLST"};
        const QByteArrayList cwd = {"CWD public_html"};
        const QByteArrayList store = FtpSteps::StoreCommands + QByteArrayList{"QUIT"};
        QCOMPARE(s.Commands(), login + cwd + listing + clearing + store + login + cwd + listing);
        QCOMPARE(s.server.Uploads(), QByteArrayList{"User-agent: *\r\nDisallow: /index.html\r\n"});
        QCOMPARE(
            MessagesOf(s.log).mid(0, 4),
            (QStringList{LoggedText(LogSlot::ConnectFTP), LoggedText(LogSlot::ConnectionNotEncrypted),
                         s.log.Message(LogSlot::ChangeToSiteFolder, "public_html"), LoggedText(LogSlot::QueryList)}));
        QVERIFY2(s.server.Problems().isEmpty(), qPrintable(s.server.Problems()));
    }

    // Without a folder the wire is the login directory's, as it always was.
    void noFolderSendsNoCwd()
    {
        Session s(Login(User, Password) + FtpSteps::Listing({"a.html"}), {});
        s.Fetch();
        const QByteArrayList listing = {"PORT", "LIST", "PORT", "NLST"};
        QCOMPARE(s.Commands(), LoginCommands(User, Password) + listing);
        QVERIFY2(s.server.Problems().isEmpty(), qPrintable(s.server.Problems()));
    }

    // A folder the server refuses: an error naming it with the server's
    // words, nothing listed, and the next attempt tries the folder again.
    void missingFolderStopsTheListing()
    {
        const QList<Step> script = Login(User, Password)
                                   + QList{On("CWD htdocs").Reply("550 htdocs: No such file or directory"),
                                           On("CWD htdocs").Reply("250 There now")}
                                   + FtpSteps::Listing({"a.html"});
        Session s(script, "htdocs");
        const auto error = Caught<EFtpReplyError>([&] { s.Fetch(); });
        QVERIFY(error);
        QCOMPARE(error->Code(), 550);
        QCOMPARE(error->Text(),
                 s.log.Message(LogSlot::SiteFolderMissing, "htdocs") + "\nhtdocs: No such file or directory");
        QCOMPARE(s.checkList.Count(), 0);
        QVERIFY(s.client.Connected());
        QVERIFY(!s.site.entered);

        s.Fetch();
        QCOMPARE(CheckListNames(s.checkList), QByteArrayList{"a.html"});
        QVERIFY2(s.server.Problems().isEmpty(), qPrintable(s.server.Problems()));
    }

    // A line break in the folder would smuggle in a command: nothing of it
    // is sent.
    void folderWithLineBreakIsNotSent()
    {
        Session s(Login(User, Password), "www\r\nDELE index.html");
        const auto error = Caught<PembrookError>([&] { s.Fetch(); });
        QVERIFY(error);
        QCOMPARE(s.Commands(), LoginCommands(User, Password));
        QVERIFY2(s.server.Problems().isEmpty(), qPrintable(s.server.Problems()));
    }

    // Which listings of the login directory offer a web-root folder.
    void webRootGuess_data()
    {
        QTest::addColumn<QList<ListingEntry>>("entries");
        QTest::addColumn<QByteArray>("guess");
        QTest::addRow("one public_html") << QList{Dir("mail"), Dir("public_html"), File(".bashrc")}
                                         << QByteArray("public_html");
        QTest::addRow("letter case kept as listed") << QList{Dir("HTDocs")} << QByteArray("HTDocs");
        QTest::addRow("httpdocs") << QList{Dir("httpdocs"), Dir("logs")} << QByteArray("httpdocs");
        QTest::addRow("www as a link beside public_html")
            << QList{Dir("public_html"), Link("www")} << QByteArray("public_html");
        QTest::addRow("index.html present") << QList{Dir("public_html"), File("index.html")} << QByteArray();
        QTest::addRow("INDEX.PHP present") << QList{Dir("www"), File("INDEX.PHP")} << QByteArray();
        QTest::addRow("index.htm present") << QList{File("index.htm"), Dir("www")} << QByteArray();
        QTest::addRow("robots.txt present") << QList{Dir("www"), File("Robots.txt")} << QByteArray();
        QTest::addRow("two web roots") << QList{Dir("www"), Dir("htdocs")} << QByteArray();
        QTest::addRow("public_html is a file") << QList{File("public_html")} << QByteArray();
        QTest::addRow("none") << QList{Dir("images"), File("a.html")} << QByteArray();
        QTest::addRow("empty") << QList<ListingEntry>{} << QByteArray();
    }
    void webRootGuess()
    {
        QFETCH(QList<ListingEntry>, entries);
        QFETCH(QByteArray, guess);
        QCOMPARE(GuessWebRoot(entries), guess);
    }

    // The listing offers the guess only for the login directory itself.
    void listingOffersTheGuessOnlyWithoutAFolder()
    {
        const QByteArray home = "drwxr-xr-x 2 u g 4096 Mar 05 09:07 public_html\r\n";
        const QList<Step> listing = {OnDataPort().Reply("200 PORT ok"),
                                     On("LIST").Reply("150 Here").SendData(home).Reply("226 Done"),
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("NLST").Reply("150 Here").SendData("public_html\r\n").Reply("226 Done")};
        Session login(Login(User, Password) + listing, {});
        QCOMPARE(login.Fetch().webRootGuess, QByteArray("public_html"));
        Session inFolder(Login(User, Password) + QList{On("CWD home").Reply("250 Ok")} + listing, "home");
        QCOMPARE(inFolder.Fetch().webRootGuess, QByteArray());
    }
};
PEMBROOK_TEST(SiteFolderTest)
#include "SiteFolderTest.moc"
