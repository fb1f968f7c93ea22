// Next on page 4 through the real window: robots.txt built from the ticked
// rows, saved as the dated or the temporary file, uploaded after the old one
// is deleted or set aside, the connection ended, the log saved; and what
// stays after each kind of failure.

#include "app/widgets/KeyHookLineEdit.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

using namespace FtpScript;

namespace {

const QString User = QStringLiteral("anna");
const QString Password = QStringLiteral("secret");
const QDateTime ListingTime(QDate(2024, 3, 5), QTime(9, 7, 3));
// The numbers the window's generator gives, in order: more than any test
// draws, each below the smallest bound drawn for (999), no two alike.
constexpr std::initializer_list<int> GivenDraws = {417, 86, 213, 5, 904, 313, 271, 161, 998, 42, 650, 777};

namespace Message {
const QString Connect = LoggedText(LogSlot::ConnectFTP);
const QString Disconnect = LoggedText(LogSlot::DisconnectFTP);
const QString Reconnect = LoggedText(LogSlot::ReconnectFTP);
const QString QueryUserAgent = LoggedText(LogSlot::QueryUserAgent);
const QString AddUserAgent = LoggedText(LogSlot::AddUserAgent);
const QString BuildRobotsTxt = LoggedText(LogSlot::BuildRobotsTxt);
const QString SaveRobotsTxt = LoggedText(LogSlot::SaveRobotsTxt);
const QString Delete = LoggedText(LogSlot::LastRobotsTxtDelete);
const QString Rename = LoggedText(LogSlot::LastRobotsTxtRename);
const QString NoPrevious = LoggedText(LogSlot::NoPreviousRobotsTxt);
const QString Upload = LoggedText(LogSlot::NewRobotsTxtUpload);
const QString Check = LoggedText(LogSlot::CheckUploadedRobotsTxt);
const QString SaveLog = LoggedText(LogSlot::SaveLog);
// A listing that connects first, as page 2's Next writes it.
const QStringList Listing = Logged({LogSlot::ConnectFTP, LogSlot::ConnectionNotEncrypted, LogSlot::QueryList,
                                    LogSlot::BuildList, LogSlot::ListFilesAndDirs});
// Every press of Next on page 4 up to the local save.
const QStringList UpToSave = {QueryUserAgent, AddUserAgent, BuildRobotsTxt, SaveRobotsTxt};
}  // namespace Message

// The options of page 2 that Next on page 4 reads.
struct PageTwo {
    bool keepDatedFile = true;  // saveRobotsTxtCheckBox
    bool upload = false;  // uploadCheckBox
    bool overwrite = true;  // overwriteCheckBox
    bool saveLog = false;  // saveLogCheckBox
    QString userAgent;  // userAgentEdit
    int mode = 0;  // a ListingMode
    // keepCurrentRulesCheckBox: these runs publish the file built from the
    // ticks alone; ReviewPageTest merges into the current one.
    bool keepCurrentRules = false;
};

void ChoosePageTwo(MainWindowProbe &f, const PageTwo &options)
{
    const auto setTo = [](QCheckBox *box, bool ticked) {
        if (box->isChecked() != ticked)
            WindowFixture::Click(box);
    };
    // overwriteCheckBox takes clicks only while upload is ticked, and keeps its tick
    // when upload is cleared again.
    if (f.overwriteCheckBox()->isChecked() != options.overwrite) {
        setTo(f.uploadCheckBox(), true);
        setTo(f.overwriteCheckBox(), options.overwrite);
    }
    setTo(f.uploadCheckBox(), options.upload);
    setTo(f.saveRobotsTxtCheckBox(), options.keepDatedFile);
    setTo(f.saveLogCheckBox(), options.saveLog);
    setTo(f.keepCurrentRulesCheckBox(), options.keepCurrentRules);
    WindowFixture::Click(f.listingModeRadio(ListingMode(options.mode)));
    if (!options.userAgent.isEmpty())
        WindowFixture::TypeInto(f.userAgentEdit(), options.userAgent);
}

bool ShowsPageTwo(const MainWindowProbe &f, const PageTwo &options)
{
    return f.saveRobotsTxtCheckBox()->isChecked() == options.keepDatedFile
           && f.uploadCheckBox()->isChecked() == options.upload
           && f.overwriteCheckBox()->isChecked() == options.overwrite
           && f.saveLogCheckBox()->isChecked() == options.saveLog && f.userAgentEdit()->text() == options.userAgent
           && f.listingModeRadio(ListingMode(options.mode))->isChecked();
}

struct Account {
    QString user, password, host;
    quint16 port;
};

// Page 1 and page 2 filled as a user does, the window's generator given its
// numbers, then Next on page 2; true once page 4 shows.
bool OpenPage4(WindowFixture &w, const Account &account, const PageTwo &options)
{
    MainWindowProbe &f = w.form();
    w.FillPage1(account.user, account.password, account.host, account.port);
    f.SetClientLimits(TestLimits());  // a wait that runs out ends the test soon
    f.GiveRandomNumbers(GivenDraws);
    ChoosePageTwo(f, options);
    return ShowsPageTwo(f, options) && w.ListAndWaitForPage4();
}

// The names the window makes of GivenDraws, taken in the same order.
class Draws {
public:
    QString TempFileName() { return QStringLiteral("~TMP") + Padded(4) + QStringLiteral(".tmp"); }
    QString RunNumber() { return Padded(5); }
    QByteArray BackupName() { return "robots[" + Padded(5).toLatin1() + "].txt"; }

private:
    QString Padded(int width)
    {
        return QStringLiteral("%1").arg(std::data(GivenDraws)[next_++], width, 10, QLatin1Char('0'));
    }
    qsizetype next_ = 0;
};

// What one press of Next on page 4 draws first, in this order.
struct Attempt {
    explicit Attempt(Draws &draws) : tempFileName(draws.TempFileName()), runNumber(draws.RunNumber()) {}
    QString tempFileName;
    QString runNumber;
    QString DatedName(const QString &suffix, const QString &user = User) const
    {
        return ListingTime.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') + user + QLatin1Char('_')
               + runNumber + QLatin1Char('_') + suffix;
    }
};

using FtpSteps::Listing;
using FtpSteps::ReceivedCommands;
using FtpSteps::Store;

const QList<Step> Quit = {On("QUIT")};

// The listing showed no robots.txt; asked all the same, the server has none.
const Step NothingToDelete = On("DELE robots.txt").Reply("550 robots.txt: No such file or directory");
const Step NothingToRename = On("RNFR robots.txt").Reply("550 robots.txt: No such file or directory");

// The note of a failed store after the old robots.txt went.
const QString DeletedNote = QStringLiteral("Az előző robots.txt törölve, így a szerveren most nincs robots.txt.\n");

// What the client sends for login and the listing, PORT without its address.
const QByteArrayList ListingCommands =
    LoginCommands(User.toUtf8(), Password.toUtf8()) + QByteArrayList{"PORT", "LIST", "PORT", "NLST"};

Account AccountOf(const ScriptedFtpServer &server, const QString &user = User)
{
    return {user, Password, server.Host(), server.Port()};
}

Account AccountOf(const PyFtpd &ftpd) { return {ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port()}; }

// A scripted server whose script starts with the login, a window and the
// clock at ListingTime.
struct ScriptedRun {
    explicit ScriptedRun(const QList<Step> &afterLogin, const QString &userName = User)
        : server(Login(userName.toUtf8(), Password.toUtf8()) + afterLogin), user(userName)
    {
    }
    bool OpenPage4(const PageTwo &options) { return ::OpenPage4(w, AccountOf(server, user), options); }
    void PressNext() { WindowFixture::Publish(w.form()); }
    QString Problems() const { return server.Problems(); }

    ScriptedFtpServer server;
    QString user;
    WindowFixture w;
    FixedClock clock{ListingTime};
};

// Every entry below `root` as "path => bytes", sorted; a directory as
// "path/".
QByteArrayList Tree(const QString &root, const QStringList &leaveOut = {})
{
    QByteArrayList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (leaveOut.contains(relative))
            continue;
        entries << (it.fileInfo().isDir() ? relative.toUtf8() + '/' : relative.toUtf8() + " => " + ReadFileBytes(path));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

QByteArray Entry(const QString &name, const QByteArray &bytes) { return name.toUtf8() + " => " + bytes; }

// The working directory's files apart from settings.ini, which page 1 writes.
QByteArrayList LocalFiles(WindowFixture &w) { return Tree(w.dir().Path(), {QStringLiteral("settings.ini")}); }

int RowOf(MainWindowProbe &f, const QByteArray &name)
{
    for (int row = 0; row < f.checkList().Count(); ++row)
        if (f.checkList().Name(row) == name)
            return row;
    return -1;
}

const QByteArray OldRobotsTxt = "User-agent: *\r\nDisallow: /old/\r\n";

const QString kSourceDir = QString::fromLocal8Bit(qgetenv("PEMBROOK_SOURCE_DIR"));

// The shipped language files in the working directory.
void WithShippedLanguages(const WorkingDirectory &dir)
{
    const QDir shipped(kSourceDir + QStringLiteral("/Language"));
    QDir(dir.Path()).mkpath(QStringLiteral("Language"));
    for (const QString &name : shipped.entryList({QStringLiteral("*.ini")}, QDir::Files))
        QFile::copy(shipped.filePath(name), dir.FilePath(QStringLiteral("Language/") + name));
}

}  // namespace

class PublishFlowTest : public QObject {
    Q_OBJECT
private slots:
    // Every branch of saving and publishing against a real server.
    void againstARealServer_data()
    {
        QTest::addColumn<bool>("keepDatedFile");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("existed");
        for (const bool keepDatedFile : {true, false})
            for (const bool upload : {true, false})
                for (const bool overwrite : {true, false})
                    for (const bool existed : {true, false})
                        QTest::addRow("%s, %s, %s, %s", keepDatedFile ? "dated file" : "temporary file",
                                      upload ? "upload" : "no upload", overwrite ? "delete old" : "keep old",
                                      existed ? "robots.txt there" : "no robots.txt")
                            << keepDatedFile << upload << overwrite << existed;
    }
    void againstARealServer()
    {
        QFETCH(bool, keepDatedFile);
        QFETCH(bool, upload);
        QFETCH(bool, overwrite);
        QFETCH(bool, existed);
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        const QString root = ftpd.RootPath();
        WriteFileBytes(root + QStringLiteral("/index.html"), "<html>home</html>");
        WriteFileBytes(root + QStringLiteral("/private.html"), "secret");
        QVERIFY(QDir(root).mkdir(QStringLiteral("cgi-bin")));
        WriteFileBytes(root + QStringLiteral("/cgi-bin/run.cgi"), "#!/bin/sh\n");
        if (existed)
            WriteFileBytes(root + QStringLiteral("/robots.txt"), OldRobotsTxt);
        const QByteArrayList before = Tree(root);

        WindowFixture w;
        MainWindowProbe &f = w.form();
        FixedClock clock(ListingTime);
        TempDirOverride temp;
        QVERIFY(OpenPage4(w, AccountOf(ftpd), {keepDatedFile, upload, overwrite}));
        QCOMPARE(f.serverDirectory().RobotsTxtListed(), existed);
        const int privateRow = RowOf(f, "private.html");
        const int cgiRow = RowOf(f, "cgi-bin");
        QVERIFY(privateRow >= 0 && cgiRow >= 0);
        w.ToggleRow(privateRow);
        w.ToggleRow(cgiRow);
        // Disallow lines follow the list's order, which is the server's.
        // A folder gets a trailing slash, so it does not block /cgi-bin.html.
        const QByteArray robots = QByteArray("User-agent: *\r\n")
                                  + (privateRow < cgiRow ? "Disallow: /private.html\r\nDisallow: /cgi-bin/\r\n"
                                                         : "Disallow: /cgi-bin/\r\nDisallow: /private.html\r\n");
        Draws draws;
        const Attempt attempt(draws);

        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(!f.client().Connected());

        QStringList messages = Message::Listing + Message::UpToSave;
        QByteArrayList server = before;
        if (upload) {
            // The server is asked for an old robots.txt whether the listing
            // showed one or not.
            messages << (overwrite ? Message::Delete : Message::Rename);
            if (existed) {
                server.removeOne(Entry(QStringLiteral("robots.txt"), OldRobotsTxt));
                if (!overwrite)
                    server << Entry(QString::fromLatin1(draws.BackupName()), OldRobotsTxt);
            } else {
                messages << Message::NoPrevious;
            }
            messages << Message::Upload << Message::Check;
            server << Entry(QStringLiteral("robots.txt"), robots);
            std::sort(server.begin(), server.end());
        }
        messages << Message::Disconnect;
        QCOMPARE(w.LogMessages(), messages);
        QTRY_COMPARE_WITH_TIMEOUT(Tree(root), server, 3000);

        const QByteArrayList dated = {Entry(attempt.DatedName(QStringLiteral("robots.txt"), ftpd.User()), robots)};
        const QByteArrayList temporary = {Entry(attempt.tempFileName, robots)};
        QCOMPARE(LocalFiles(w), keepDatedFile ? dated : QByteArrayList());
        QCOMPARE(Tree(temp.Path()), keepDatedFile ? QByteArrayList() : temporary);
    }

    // With "Upload robots.txt" unticked, Next on page 4 needs no server: the
    // dated robots.txt is written when the server has stopped or has ended
    // the session since the listing, and nothing reaches it; a session
    // still open is ended with QUIT, as before.
    void localOnlyRunNeedsNoServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("server stopped") << QStringLiteral("stopped");
        QTest::newRow("session ended by the server") << QStringLiteral("ended");
        QTest::newRow("session open") << QStringLiteral("open");
    }
    void localOnlyRunNeedsNoServer()
    {
        QFETCH(QString, server);
        const bool open = server == QLatin1String("open");
        QList<Step> script = Login(User.toUtf8(), Password.toUtf8()) + Listing({"a.html"});
        if (server == QLatin1String("ended"))
            script.last().Reply("421 Idle timeout").CloseControl();
        if (open)
            script += Quit;
        auto scripted = std::make_unique<ScriptedFtpServer>(script);
        WindowFixture w;
        FixedClock clock(ListingTime);
        QVERIFY(OpenPage4(w, AccountOf(*scripted), {}));
        if (server == QLatin1String("stopped"))
            scripted.reset();
        else if (!open)  // until the server has closed the session
            QVERIFY2(scripted->Problems().isEmpty(), qPrintable(scripted->Problems()));
        w.ToggleRow(0);
        Draws draws;
        const Attempt attempt(draws);

        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(LocalFiles(w), QByteArrayList{Entry(attempt.DatedName(QStringLiteral("robots.txt")),
                                                     "User-agent: *\r\nDisallow: /a.html\r\n")});
        QVERIFY(!w->client().Connected());
        const QStringList afterListing = w.LogMessages().mid(Message::Listing.size());
        const QStringList quit = Message::UpToSave + QStringList{Message::Disconnect};
        if (server == QLatin1String("stopped"))  // the connection may or may not be seen gone before QUIT
            QVERIFY2(afterListing == Message::UpToSave || afterListing == quit,
                     qPrintable(afterListing.join(QLatin1Char('|'))));
        else
            QCOMPARE(afterListing, open ? quit : Message::UpToSave);
        if (scripted) {
            if (open)
                QVERIFY(scripted->WaitForClientClose());
            QVERIFY2(scripted->Problems().isEmpty(), qPrintable(scripted->Problems()));
            QCOMPARE(ReceivedCommands(*scripted), open ? ListingCommands + QByteArrayList{"QUIT"} : ListingCommands);
        }
    }

    // Page 5 says that the work is done, in the language shown, also when
    // the language changes there; every shipped text fits. Asked to delete
    // a robots.txt that the listing did not show, the server says it has
    // none, and the log says so.
    void page5SaysDone()
    {
        ScriptedFtpServer server(Login(User.toUtf8(), Password.toUtf8()) + Listing({"a.html"}) + QList{NothingToDelete}
                                 + Store() + Quit);
        WindowFixture w(WithShippedLanguages);
        FixedClock clock(ListingTime);
        QVERIFY(OpenPage4(w, AccountOf(server), {.upload = true}));
        QLabel *caption = w->named<QLabel>("Label5");
        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(caption->text(), QStringLiteral("5. lépés: Kész."));
        const QStringList published = {Message::Delete, Message::NoPrevious, Message::Upload, Message::Check,
                                       Message::Disconnect};
        QCOMPARE(w.LogMessages().mid(Message::Listing.size()), Message::UpToSave + published);

        using Language = std::pair<QString, QString>;  // the name, and its text for page 5
        const QList<Language> languages = {Language{QStringLiteral("English"), QStringLiteral("Step 5: Done.")},
                                           Language{QStringLiteral("Deutsch"), QStringLiteral("Schritt 5: Fertig.")},
                                           Language{QStringLiteral("Magyar"), QStringLiteral("5. lépés: Kész.")}};
        for (const auto &[language, done] : languages) {
            w->ApplyLanguage(language);
            QCOMPARE(caption->text(), done);
            QCOMPARE(caption->toolTip(), QString());
            QCOMPARE(w.TextsThatDoNotFit().join(QStringLiteral("; ")), QString());
        }
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    void localFilesHoldExactBytes()
    {
        ScriptedRun run(Listing({"index.html", "private"}) + Quit);
        QVERIFY(run.OpenPage4({.saveLog = true, .userAgent = QStringLiteral("Googlebot")}));
        run.w.ToggleRow(1);
        run.clock.Set(ListingTime.addSecs(1));
        Draws draws;
        const Attempt attempt(draws);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));

        const QByteArray robots = "User-agent: Googlebot\r\nDisallow: /private\r\n";
        // UTF-8, no byte-order mark, CR LF after every line; the log ends
        // with the line announcing its own save.
        const QByteArray log = "2024-03-05-09-07-03 - FTP Kapcsolódás...\r\n"
                               "2024-03-05-09-07-03 - "
                               + PlainFtpMessage.toUtf8()
                               + "\r\n"
                                 "2024-03-05-09-07-03 - Lista lekérése...\r\n"
                                 "2024-03-05-09-07-03 - Lista összeállítása...\r\n"
                                 "2024-03-05-09-07-03 - Fájlok és könyvtárak listázása...\r\n"
                                 "2024-03-05-09-07-04 - User-agent lekérése...\r\n"
                                 "2024-03-05-09-07-04 - User-agent hozzáadása...\r\n"
                                 "2024-03-05-09-07-04 - robots.txt összeállítása...\r\n"
                                 "2024-03-05-09-07-04 - robots.txt mentése...\r\n"
                                 "2024-03-05-09-07-04 - FTP kapcsolat bontása...\r\n"
                                 "2024-03-05-09-07-04 - Napló mentése...\r\n";
        QCOMPARE(LocalFiles(run.w), (QByteArrayList{Entry(attempt.DatedName(QStringLiteral("log.txt")), log),
                                                    Entry(attempt.DatedName(QStringLiteral("robots.txt")), robots)}));
        QCOMPARE(run.w->activityLog().Lines().join(QStringLiteral("\r\n")).toUtf8() + "\r\n",
                 log);  // page 5 shows it all

        QVERIFY(run.server.WaitForClientClose());
        QCOMPARE(ReceivedCommands(run.server), ListingCommands + QByteArrayList{"QUIT"});
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // The agent typed and the rows ticked in the window reach robots.txt;
    // the rules of each line are RobotsTxtLinesTest's and PublisherTest's.
    void robotsTxtLines_data()
    {
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QList<int>>("tickedRows");  // in the order ticked
        QTest::addColumn<QByteArray>("robots");
        QTest::newRow("nothing ticked") << QString() << QByteArrayList{"a.html", "b"} << QList<int>{}
                                        << QByteArray("User-agent: *\r\n");
        QTest::newRow("agent without the blanks around it")
            << QStringLiteral(" Googlebot-Image ") << QByteArrayList{"a.html"} << QList<int>{0}
            << QByteArray("User-agent: Googlebot-Image\r\nDisallow: /a.html\r\n");
        QTest::newRow("two agents share the rules")
            << QStringLiteral("Googlebot,Bingbot") << QByteArrayList{"a.html"} << QList<int>{0}
            << QByteArray("User-agent: Googlebot\r\nUser-agent: Bingbot\r\nDisallow: /a.html\r\n");
        QTest::newRow("list order and duplicates kept")
            << QString() << QByteArrayList{"b", "a", "b", "c"} << QList<int>{2, 0, 1}
            << QByteArray("User-agent: *\r\nDisallow: /b\r\nDisallow: /a\r\nDisallow: /b\r\n");
    }
    void robotsTxtLines()
    {
        QFETCH(QString, userAgent);
        QFETCH(QByteArrayList, names);
        QFETCH(QList<int>, tickedRows);
        QFETCH(QByteArray, robots);
        ScriptedRun run(Listing({"index.html"}, names) + Quit);
        QVERIFY(run.OpenPage4({.userAgent = userAgent}));
        QCOMPARE(run.w->checkList().Count(), names.size());
        for (const int row : tickedRows)
            run.w.ToggleRow(row);
        QCOMPARE(run.w->checkList().CheckedNames().size(), tickedRows.size());
        Draws draws;
        const Attempt attempt(draws);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(LocalFiles(run.w), QByteArrayList{Entry(attempt.DatedName(QStringLiteral("robots.txt")), robots)});
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // The commands of a successful upload, in order, and the bytes stored.
    // The old robots.txt that goes is the one named exactly robots.txt, which
    // crawlers read; when none was listed, the server is asked for it and
    // answers that it has none.
    void uploadCommands_data()
    {
        QTest::addColumn<bool>("keepDatedFile");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("listedAs");  // empty: not listed
        QTest::addColumn<QByteArrayList>("commands");  // after the listing
        Draws draws;
        const Attempt before(draws);  // a backup number is drawn third
        const QByteArray backup = draws.BackupName();
        const QByteArrayList store = FtpSteps::StoreCommands + QByteArrayList{"QUIT"};
        const QByteArrayList rename = {"RNFR robots.txt", "RNTO " + backup};
        QTest::newRow("dated file, old deleted")
            << true << true << QByteArray("robots.txt") << QByteArrayList{"DELE robots.txt"} + store;
        QTest::newRow("dated file, old set aside") << true << false << QByteArray("robots.txt") << rename + store;
        QTest::newRow("temporary file, old deleted")
            << false << true << QByteArray("robots.txt") << QByteArrayList{"DELE robots.txt"} + store;
        QTest::newRow("temporary file, old set aside") << false << false << QByteArray("robots.txt") << rename + store;
        QTest::newRow("listed as Robots.TXT, robots.txt deleted")
            << true << true << QByteArray("Robots.TXT") << QByteArrayList{"DELE robots.txt"} + store;
        QTest::newRow("listed as Robots.TXT, robots.txt set aside")
            << true << false << QByteArray("Robots.TXT") << rename + store;
        QTest::newRow("none listed, DELE finds none")
            << true << true << QByteArray() << QByteArrayList{"DELE robots.txt"} + store;
        QTest::newRow("none listed, RNFR finds none")
            << true << false << QByteArray() << QByteArrayList{"RNFR robots.txt"} + store;
        QTest::newRow("none listed, RNFR finds one") << true << false << QByteArray("-") << rename + store;
    }
    void uploadCommands()
    {
        QFETCH(bool, keepDatedFile);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, listedAs);
        QFETCH(QByteArrayList, commands);
        // "-": the listing showed none, but the server has one all the same
        // (a listing cut short, or lines the parser cannot read).
        const bool listed = !listedAs.isEmpty() && listedAs != "-";
        QList<Step> tail;
        for (const QByteArray &command : commands) {
            if (command.startsWith("DELE"))
                tail << On(command).Reply(listedAs.isEmpty() ? "550 No such file" : "250 Deleted");
            else if (command.startsWith("RNFR"))
                tail << On(command).Reply(listedAs.isEmpty() ? "550 No such file" : "350 Ready for the new name");
            else if (command.startsWith("RNTO"))
                tail << On(command).Reply("250 Renamed");
        }
        const QByteArrayList names = listed ? QByteArrayList{listedAs, "a.html"} : QByteArrayList{"a.html"};
        ScriptedRun run(Listing(names) + tail + Store() + Quit);
        QVERIFY(run.OpenPage4({.keepDatedFile = keepDatedFile, .upload = true, .overwrite = overwrite}));
        QCOMPARE(run.w->checkList().Count(), 1);  // robots.txt is not offered
        run.w.ToggleRow(0);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(!run.w->client().Connected());
        QVERIFY(run.server.WaitForClientClose());
        QCOMPARE(ReceivedCommands(run.server), ListingCommands + commands);
        QCOMPARE(run.server.Uploads(), QByteArrayList{"User-agent: *\r\nDisallow: /a.html\r\n"});
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // Final replies of the store that end it well.
    void storeEndsWell_data()
    {
        QTest::addColumn<QByteArray>("finalReplies");
        QTest::newRow("226") << QByteArray("226 Transfer complete");
        QTest::newRow("250") << QByteArray("250 File stored");
        QTest::newRow("225") << QByteArray("225 Data connection open");
    }
    void storeEndsWell()
    {
        QFETCH(QByteArray, finalReplies);
        ScriptedRun run(Listing({"a.html"}) + QList{NothingToDelete} + Store(finalReplies) + Quit);
        QVERIFY(run.OpenPage4({.upload = true}));
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(run.w.LogMessages().constLast(), Message::Disconnect);
        QVERIFY(run.server.WaitForClientClose());
        QCOMPARE(ReceivedCommands(run.server), (ListingCommands + QByteArrayList{"DELE robots.txt"}
                                                + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
        QCOMPARE(run.server.Uploads(), QByteArrayList{"User-agent: *\r\n"});
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // A refused step ends the work: its text is shown, page 4 stays, nothing
    // further is sent, the local file stays. A listed robots.txt must go
    // before anything is stored; one that was not listed may be missing
    // (550), but any other refusal stops as well.
    void refusedStep_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QList<Step>>("tail");
        QTest::addColumn<QByteArrayList>("commands");  // after the listing
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("lastMessage");
        Draws draws;
        const Attempt before(draws);  // a backup number is drawn third
        const QByteArray rnto = "RNTO " + draws.BackupName();
        const Step deleted = On("DELE robots.txt").Reply("250 Deleted");
        QTest::newRow("DELE") << true << true << QList<Step>{On("DELE robots.txt").Reply("550 Permission denied")}
                              << QByteArrayList{"DELE robots.txt"} << QStringLiteral("Permission denied.")
                              << Message::Delete;
        QTest::newRow("DELE of an unlisted file, not 550")
            << false << true << QList<Step>{On("DELE robots.txt").Reply("450 File busy")}
            << QByteArrayList{"DELE robots.txt"} << QStringLiteral("File busy.") << Message::Delete;
        QTest::newRow("RNFR") << true << false << QList<Step>{On("RNFR robots.txt").Reply("550 Permission denied")}
                              << QByteArrayList{"RNFR robots.txt"} << QStringLiteral("Permission denied.")
                              << Message::Rename;
        QTest::newRow("RNFR of an unlisted file, not 550")
            << false << false << QList<Step>{On("RNFR robots.txt").Reply("530 Not logged in")}
            << QByteArrayList{"RNFR robots.txt"} << QStringLiteral("Not logged in.") << Message::Rename;
        QTest::newRow("RNTO") << true << false
                              << QList<Step>{On("RNFR robots.txt").Reply("350 Ready for the new name"),
                                             On(rnto).Reply("553 Name not allowed")}
                              << QByteArrayList{"RNFR robots.txt", rnto} << QStringLiteral("Name not allowed.")
                              << Message::Rename;
        QTest::newRow("RNTO of an unlisted file, 550")
            << false << false
            << QList<Step>{On("RNFR robots.txt").Reply("350 Ready for the new name"),
                           On(rnto).Reply("550 Name not allowed")}
            << QByteArrayList{"RNFR robots.txt", rnto} << QStringLiteral("Name not allowed.") << Message::Rename;
        QTest::newRow("PORT") << true << true << QList<Step>{deleted, OnDataPort().Reply("501 No data port here")}
                              << QByteArrayList{"DELE robots.txt", "PORT"}
                              << DeletedNote
                                     + QStringLiteral("No data port here.\nActive mode failed; the Passive or "
                                                      "Automatic transfer mode may work.")
                              << Message::Upload;
        QTest::newRow("STOR") << true << true
                              << QList<Step>{deleted, OnDataPort().Reply("200 PORT ok"),
                                             On("STOR robots.txt").Reply("553 Could not create file")}
                              << QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"}
                              << DeletedNote + QStringLiteral("Could not create file.") << Message::Upload;
        QTest::newRow("STOR with nothing deleted")
            << false << true
            << QList<Step>{NothingToDelete, OnDataPort().Reply("200 PORT ok"),
                           On("STOR robots.txt").Reply("553 Could not create file")}
            << QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"} << QStringLiteral("Could not create file.")
            << Message::Upload;
        QTest::newRow("final reply") << true << true << QList<Step>{deleted} + Store("451 Local error in processing")
                                     << QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"}
                                     << DeletedNote + QStringLiteral("Local error in processing.") << Message::Upload;
        QTest::newRow("426 then 451") << true << true << QList<Step>{deleted} + Store("426 Aborted\n451 Gave up")
                                      << QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"}
                                      << DeletedNote + QStringLiteral("Gave up.") << Message::Upload;
        // An aborted store failed, also when a completion reply follows: the
        // file on the server was cut short.
        QTest::newRow("426 then 226") << true << true
                                      << QList<Step>{deleted}
                                             + Store("426 Connection closed; transfer aborted\n226 Closing")
                                      << QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"}
                                      << DeletedNote + QStringLiteral("Connection closed; transfer aborted.")
                                      << Message::Upload;
        QTest::newRow("450 alone") << true << true << QList<Step>{deleted} + Store("450 Transfer interrupted")
                                   << QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"}
                                   << DeletedNote + QStringLiteral("Transfer interrupted.") << Message::Upload;
    }
    void refusedStep()
    {
        QFETCH(bool, listed);
        QFETCH(bool, overwrite);
        QFETCH(QList<Step>, tail);
        QFETCH(QByteArrayList, commands);
        QFETCH(QString, error);
        QFETCH(QString, lastMessage);
        ScriptedRun run(Listing(listed ? QByteArrayList{"robots.txt", "a.html"} : QByteArrayList{"a.html"}) + tail);
        run.w->SetClientTransferMode(FtpTransferMode::Active);  // a refused PORT is not tried in passive mode
        QVERIFY(run.OpenPage4({.upload = true, .overwrite = overwrite}));
        run.w.ToggleRow(0);
        Draws draws;
        const Attempt attempt(draws);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList{error});
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("4"));
        QCOMPARE(run.w.LogMessages().constLast(), lastMessage);
        QVERIFY(run.w->client().Connected());  // a refusal leaves the connection open
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
        QCOMPARE(ReceivedCommands(run.server), ListingCommands + commands);
        QCOMPARE(LocalFiles(run.w), QByteArrayList{Entry(attempt.DatedName(QStringLiteral("robots.txt")),
                                                         "User-agent: *\r\nDisallow: /a.html\r\n")});
    }

    // Once the old robots.txt was deleted or moved aside, a store that failed
    // is retried without leaving page 4: the retry stores at once, and the
    // error of the failure said that the server has no robots.txt now.
    void retryAfterTheOldFileWent_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("listedAs");
        QTest::newRow("deleted") << true << QByteArray("robots.txt");
        QTest::newRow("moved aside") << false << QByteArray("robots.txt");
        QTest::newRow("deleted, listed as Robots.TXT") << true << QByteArray("Robots.TXT");
        QTest::newRow("moved aside, listed as Robots.TXT") << false << QByteArray("Robots.TXT");
    }
    void retryAfterTheOldFileWent()
    {
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, listedAs);
        Draws draws;
        const Attempt first(draws);
        const QByteArray backup = draws.BackupName();
        const QList<Step> clear =
            overwrite ? QList{On("DELE robots.txt").Reply("250 Deleted")}
                      : QList{On("RNFR robots.txt").Reply("350 Go on"), On("RNTO " + backup).Reply("250 Renamed")};
        ScriptedRun run(Listing({listedAs, "a.html"}) + clear
                        + QList<Step>{OnDataPort().Reply("200 PORT ok"),
                                      On("STOR robots.txt").Reply("452 Insufficient storage space")}
                        + Store() + Quit);
        QVERIFY(run.OpenPage4({.upload = true, .overwrite = overwrite}));
        QCOMPARE(run.w->serverDirectory().robotsTxtName, listedAs);
        run.PressNext();
        const QString note = overwrite ? DeletedNote
                                       : QStringLiteral("Az előző robots.txt átnevezve erre: %1, így a szerveren most "
                                                        "nincs robots.txt.\n")
                                             .arg(QString::fromLatin1(backup));
        QCOMPARE(run.w.errors(), QStringList{note + QStringLiteral("Insufficient storage space.")});
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("4"));

        run.PressNext();
        QCOMPARE(run.w.errors().size(), 1);
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(run.w.LogMessages(),
                 (Message::Listing + Message::UpToSave
                  + QStringList{overwrite ? Message::Delete : Message::Rename, Message::Upload} + Message::UpToSave
                  + QStringList{Message::Upload, Message::Check, Message::Disconnect}));
        QCOMPARE(run.server.Uploads(), QByteArrayList{"User-agent: *\r\n"});
        QVERIFY(run.server.WaitForClientClose());
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    void retryAfterARefusedUploadWritesEachLineOnce()
    {
        ScriptedRun run(Listing({"a.html"})
                        + QList<Step>{NothingToDelete, OnDataPort().Reply("200 PORT ok"),
                                      On("STOR robots.txt").Reply("452 Insufficient storage space")}
                        + Store() + Quit);
        QVERIFY(run.OpenPage4({.upload = true}));
        run.w.ToggleRow(0);
        Draws draws;
        const Attempt first(draws);
        const Attempt second(draws);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList{QStringLiteral("Insufficient storage space.")});
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("4"));
        run.PressNext();
        QCOMPARE(run.w.errors().size(), 1);
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));

        const QByteArray robots = "User-agent: *\r\nDisallow: /a.html\r\n";
        QCOMPARE(run.server.Uploads(), QByteArrayList{robots});
        QCOMPARE(run.w->robotsTxt(), robots);
        QByteArrayList local = {Entry(first.DatedName(QStringLiteral("robots.txt")), robots)};
        if (second.runNumber != first.runNumber)
            local << Entry(second.DatedName(QStringLiteral("robots.txt")), robots);
        std::sort(local.begin(), local.end());
        QCOMPARE(LocalFiles(run.w), local);
        // The connection stayed open, so the second press does not reconnect;
        // the server said it has no robots.txt, so it is not asked again.
        QCOMPARE(run.w.LogMessages(),
                 (Message::Listing + Message::UpToSave
                  + QStringList{Message::Delete, Message::NoPrevious, Message::Upload} + Message::UpToSave
                  + QStringList{Message::Upload, Message::Check, Message::Disconnect}));
        QVERIFY(run.server.WaitForClientClose());
        QCOMPARE(ReceivedCommands(run.server),
                 (ListingCommands + QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"}
                  + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // The server ends the connection while page 4 is shown (its idle limit):
    // closed, or a 421 first. Next notices it before sending anything,
    // reconnects, and publishes at the first press, leaving one dated file.
    void idleConnectionEndedByTheServer_data()
    {
        QTest::addColumn<QByteArray>("ending");  // the server's last reply; empty for none
        QTest::addColumn<bool>("closes");
        QTest::newRow("closed") << QByteArray() << true;
        QTest::newRow("421, then closed") << QByteArray("421 Timeout: closing control connection.") << true;
        QTest::newRow("421, left open") << QByteArray("421 Idle timeout") << false;
    }
    void idleConnectionEndedByTheServer()
    {
        QFETCH(QByteArray, ending);
        QFETCH(bool, closes);
        QList<Step> listing = Listing({"a.html"});
        listing.last().Pause(milliseconds(100));
        if (!ending.isEmpty())
            listing.last().Reply(ending);
        if (closes)
            listing.last().CloseControl();
        // Left open, the old connection is served until the client closes it.
        ScriptedRun run(listing + Login(User.toUtf8(), Password.toUtf8()) + QList{NothingToDelete} + Store() + Quit);
        QVERIFY(run.OpenPage4({.upload = true}));
        run.w.ToggleRow(0);
        QVERIFY(run.w->client().Connected());
        QTest::qWait(300);  // the user ticks while the server ends the session
        Draws draws;
        const Attempt attempt(draws);

        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QStringList reconnect{Message::Reconnect, PlainFtpMessage};
        if (!ending.isEmpty())
            reconnect.prepend(QStringLiteral("A szerver bontotta a kapcsolatot: ")
                              + QString::fromLatin1(ending.mid(4)));
        QCOMPARE(run.w.LogMessages(), (Message::Listing + reconnect + Message::UpToSave
                                       + QStringList{Message::Delete, Message::NoPrevious, Message::Upload,
                                                     Message::Check, Message::Disconnect}));
        const QByteArray robots = "User-agent: *\r\nDisallow: /a.html\r\n";
        QCOMPARE(run.server.Uploads(), QByteArrayList{robots});
        QCOMPARE(LocalFiles(run.w), QByteArrayList{Entry(attempt.DatedName(QStringLiteral("robots.txt")), robots)});
        QVERIFY(run.server.WaitForClientClose(closes ? 1 : 2));
        QCOMPARE(ReceivedCommands(run.server),
                 (ListingCommands + LoginCommands(User.toUtf8(), Password.toUtf8()) + QByteArrayList{"DELE robots.txt"}
                  + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // An earlier backup in the listing is never overwritten: the number is
    // drawn again while its name is listed.
    void backupNameAvoidsListedNames()
    {
        Draws draws;
        const Attempt before(draws);  // a backup number is drawn third
        const QByteArray firstDraw = draws.BackupName();
        const QByteArray secondDraw = draws.BackupName();
        const QByteArray thirdDraw = draws.BackupName();
        QVERIFY(firstDraw != secondDraw && secondDraw != thirdDraw && firstDraw != thirdDraw);
        ScriptedRun run(Listing({"robots.txt", firstDraw, "index.html", secondDraw})
                        + QList<Step>{On("RNFR robots.txt").Reply("350 Ready for the new name"),
                                      On("RNTO " + thirdDraw).Reply("250 Renamed")}
                        + Store() + Quit);
        QVERIFY(run.OpenPage4({.upload = true, .overwrite = false}));
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(run.server.WaitForClientClose());
        QCOMPARE(ReceivedCommands(run.server), (ListingCommands + QByteArrayList{"RNFR robots.txt", "RNTO " + thirdDraw}
                                                + FtpSteps::StoreCommands + QByteArrayList{"QUIT"}));
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // The dated file cannot be created: the error names it, nothing is
    // written anywhere else, and nothing is uploaded.
    void datedFileCannotBeCreated_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("removeWorkingDirectory");
        QTest::newRow("working directory removed") << User << true;
        QTest::newRow("user name holding a slash") << QStringLiteral("we/b") << false;
    }
    void datedFileCannotBeCreated()
    {
        QFETCH(QString, user);
        QFETCH(bool, removeWorkingDirectory);
        ScriptedRun run(Listing({"a.html"}), user);
        QVERIFY(run.OpenPage4({.upload = true}));
        if (removeWorkingDirectory)
            QVERIFY(QDir(run.w.dir().Path()).removeRecursively());
        Draws draws;
        const QString name = Attempt(draws).DatedName(QStringLiteral("robots.txt"), user);
        run.PressNext();

        QCOMPARE(run.w.errors().size(), 1);
        static const QRegularExpression createError(QStringLiteral("^Cannot create file \"(.+)\"\\. .+\\.$"));
        const QRegularExpressionMatch match = createError.match(run.w.errors().constFirst());
        QVERIFY2(match.hasMatch() && match.captured(1).endsWith(name), qPrintable(run.w.errors().constFirst()));
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("4"));
        QCOMPARE(run.w.LogMessages().constLast(), Message::SaveRobotsTxt);
        QCOMPARE(run.w->robotsTxt(), QByteArray("User-agent: *\r\n"));
        QVERIFY(!QFileInfo::exists(QDir::rootPath() + name));
        if (removeWorkingDirectory)
            QVERIFY(!QFileInfo::exists(run.w.dir().Path()));
        else
            QCOMPARE(LocalFiles(run.w), QByteArrayList());
        QVERIFY(run.w->client().Connected());
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
        QCOMPARE(ReceivedCommands(run.server),
                 (LoginCommands(user.toUtf8(), Password.toUtf8()) + QByteArrayList{"PORT", "LIST", "PORT", "NLST"}));
    }

    // The temporary file is ours alone: created owner-only, and whatever
    // stands at its path is replaced, never followed or written through.
    void temporaryFile_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing") << QStringLiteral("nothing");
        QTest::newRow("link to a file elsewhere") << QStringLiteral("link");
        QTest::newRow("link to a missing file") << QStringLiteral("dangling link");
        QTest::newRow("an earlier readable file") << QStringLiteral("file");
    }
    void temporaryFile()
    {
        QFETCH(QString, planted);
        QTemporaryDir elsewhere;  // outside the temporary directory in use
        ScriptedRun run(Listing({"a.html"}) + QList{NothingToDelete} + Store() + Quit);
        TempDirOverride temp;
        const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
        if (planted != QStringLiteral("dangling link"))
            WriteFileBytes(target, "precious");
        Draws draws;
        const QString path = temp.FilePath(Attempt(draws).tempFileName);
        if (planted.contains(QStringLiteral("link")))
            QVERIFY(QFile::link(target, path));
        if (planted == QStringLiteral("file")) {
            WriteFileBytes(path, "an earlier run's robots.txt\r\n");
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        QVERIFY(run.OpenPage4({.keepDatedFile = false, .upload = true}));
        run.w.ToggleRow(0);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));

        const QByteArray robots = "User-agent: *\r\nDisallow: /a.html\r\n";
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(status.st_mode & 07777, mode_t(0600));
        QCOMPARE(ReadFileBytes(path), robots);
        QCOMPARE(Tree(elsewhere.path()), planted == QStringLiteral("dangling link")
                                             ? QByteArrayList()
                                             : QByteArrayList{Entry(QStringLiteral("precious.txt"), "precious")});
        QCOMPARE(run.server.Uploads(), QByteArrayList{robots});
        QCOMPARE(LocalFiles(run.w), QByteArrayList());
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // A ticked folder is written with a trailing slash, so that "css" does
    // not also block /css-tricks.html; a file, a link and a name the
    // detailed listing did not show get none.
    void foldersGetATrailingSlash_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("rules");
        QTest::newRow("files and directories")
            << 0 << QByteArray("Disallow: /css/\r\nDisallow: /css-tricks.html\r\nDisallow: /a\r\nDisallow: /ghost\r\n");
        QTest::newRow("files only") << 1 << QByteArray("Disallow: /css-tricks.html\r\n");
        QTest::newRow("directories only") << 2 << QByteArray("Disallow: /css/\r\n");
    }
    void foldersGetATrailingSlash()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, rules);
        QList<Step> script = {OnDataPort().Reply("200 PORT ok"),
                              On("LIST")
                                  .Reply("150 Here")
                                  .SendData("drwxr-xr-x 2 u g 4096 Mar 05 09:07 css\r\n"
                                            "-rw-r--r-- 1 u g 5 Mar 05 09:07 css-tricks.html\r\n"
                                            "lrwxrwxrwx 1 u g 10 Mar 05 09:07 a -> about\r\n")
                                  .Reply("226 Done")};
        if (mode == 0)
            script
                << OnDataPort().Reply("200 PORT ok")
                << On("NLST").Reply("150 Here").SendData("css\r\ncss-tricks.html\r\na\r\nghost\r\n").Reply("226 Done");
        ScriptedRun run(script + Quit);
        QVERIFY(run.OpenPage4({.mode = mode}));
        WindowFixture::Click(run.w->selectAllCheckBox());  // Select all
        Draws draws;
        const Attempt attempt(draws);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(LocalFiles(run.w),
                 QByteArrayList{Entry(attempt.DatedName(QStringLiteral("robots.txt")), "User-agent: *\r\n" + rules)});
        QVERIFY2(run.Problems().isEmpty(), qPrintable(run.Problems()));
    }

    // A pasted agent with a line break never becomes a rule of its own: the
    // field holds it as one line, which is no crawler's name, and page 2's
    // Next refuses it with the name crawlers would read, before any listing.
    void pastedAgentIsRefused()
    {
        ScriptedRun run(Listing({"a.html"}) + Quit);
        QGuiApplication::clipboard()->setText(QStringLiteral("Googlebot\r\nDisallow: /\u2028"));
        run.w.FillPage1(User, Password, run.server.Host(), run.server.Port());
        run.w->userAgentEdit()->setFocus();
        QTest::keyClick(run.w->userAgentEdit(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(run.w->userAgentEdit()->text().startsWith(QStringLiteral("Googlebot")));
        WindowFixture::Click(run.w->optionsNextButton());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(run.w.errors().size(), 1);
        QVERIFY2(run.w.errors().constFirst().contains(QStringLiteral("Googlebot.")),
                 qPrintable(run.w.errors().constFirst()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(run.w->userAgentEdit()));
        QCOMPARE(QDir(run.w.dir().Path()).entryList({QStringLiteral("*robots.txt")}, QDir::Files), QStringList());
    }

    // The dated file of the longest name the file system takes (255 bytes)
    // is saved: the new content is written beside it under a short name.
    void datedFileOfTheLongestName()
    {
        const QString user(255 - int(QByteArray("2024-03-05__00417_robots.txt").size()), QLatin1Char('w'));
        ScriptedRun run(Listing({"a.html"}) + Quit, user);
        QVERIFY(run.OpenPage4({}));
        Draws draws;
        const QString name = Attempt(draws).DatedName(QStringLiteral("robots.txt"), user);
        QCOMPARE(name.toUtf8().size(), 255);
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(LocalFiles(run.w), QByteArrayList{Entry(name, "User-agent: *\r\n")});
    }

    // A link planted at the dated file's name is replaced by a file of its
    // own, which takes no permissions from the link's target.
    void linkAtTheDatedNamePassesNoPermissions()
    {
        struct UserMask {
            mode_t previous = ::umask(022);
            ~UserMask() { ::umask(previous); }
        } mask;
        ScriptedRun run(Listing({"a.html"}) + Quit);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("open.txt"));
        WriteFileBytes(target, "open to all");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0666) == 0);
        QVERIFY(run.OpenPage4({}));
        Draws draws;
        const QString path = run.w.dir().FilePath(Attempt(draws).DatedName(QStringLiteral("robots.txt")));
        QVERIFY(QFile::link(target, path));
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISREG(status.st_mode));
        QCOMPARE(status.st_mode & 07777, mode_t(0644));
        QCOMPARE(ReadFileBytes(path), QByteArray("User-agent: *\r\n"));
        QCOMPARE(ReadFileBytes(target), QByteArray("open to all"));
    }

    // Another user's file at the temporary file's name (here a directory,
    // which is not ours to remove either): the number is drawn again.
    void temporaryNameTakenIsDrawnAgain()
    {
        ScriptedRun run(Listing({"a.html"}) + Quit);
        TempDirOverride temp;
        Draws draws;
        const Attempt attempt(draws);
        const QString taken = temp.FilePath(attempt.tempFileName);
        const QString drawnAgain = temp.FilePath(draws.TempFileName());
        QVERIFY(taken != drawnAgain);
        QVERIFY(QDir().mkdir(taken));
        QVERIFY(run.OpenPage4({.keepDatedFile = false}));
        run.PressNext();
        QCOMPARE(run.w.errors(), QStringList());
        QCOMPARE(run.w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(QFileInfo(taken).isDir());
        QCOMPARE(ReadFileBytes(drawnAgain), QByteArray("User-agent: *\r\n"));
    }

    // On a real server, where letter case counts, a file listed as
    // Robots.TXT is another file than the robots.txt crawlers read: it is
    // left as it is, and robots.txt is stored beside it.
    void oldFileInAnotherCaseOnARealServer_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("replace") << true;
        QTest::newRow("keep") << false;
    }
    void oldFileInAnotherCaseOnARealServer()
    {
        QFETCH(bool, overwrite);
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        const QString root = ftpd.RootPath();
        WriteFileBytes(root + QStringLiteral("/index.html"), "<html>home</html>");
        WriteFileBytes(root + QStringLiteral("/Robots.TXT"), OldRobotsTxt);
        WindowFixture w;
        FixedClock clock(ListingTime);
        QVERIFY(OpenPage4(w, AccountOf(ftpd), {.upload = true, .overwrite = overwrite}));
        QCOMPARE(w->serverDirectory().robotsTxtName, QByteArray("Robots.TXT"));
        Draws draws;
        const Attempt attempt(draws);
        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QByteArrayList server = {Entry(QStringLiteral("index.html"), "<html>home</html>"),
                                 Entry(QStringLiteral("Robots.TXT"), OldRobotsTxt),
                                 Entry(QStringLiteral("robots.txt"), "User-agent: *\r\n")};
        std::sort(server.begin(), server.end());
        QTRY_COMPARE_WITH_TIMEOUT(Tree(root), server, 3000);
    }
};
PEMBROOK_TEST(PublishFlowTest)
#include "PublishFlowTest.moc"
