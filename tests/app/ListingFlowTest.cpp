// Next on page 2 through the real window: connecting, the listing in each
// mode, robots.txt noted and taken out, the log, and Select all on page 4.

#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include "app/widgets/KeyHookLineEdit.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace FtpScript;

namespace {
// Takes the list by value and returns it sorted, so the caller's list is unchanged.
QByteArrayList Sorted(QByteArrayList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Every file holds the single byte "x". Names are UTF-8 bytes, decoded for the local file system,
// so the "café" name in the tests reaches the disk as intended.
void MakeSite(const QString &root, const QList<QByteArray> &files, const QList<QByteArray> &dirs)
{
    for (const QByteArray &file : files)
        WriteFileBytes(root + QLatin1Char('/') + QString::fromUtf8(file), "x");
    for (const QByteArray &dir : dirs)
        QDir(root).mkdir(QString::fromUtf8(dir));
}

// Maps the int used in the data rows to ListingMode and clicks its radio button, as a user would.
void ChooseMode(MainWindowProbe &form, int mode) { WindowFixture::Click(form.listingModeRadio(ListingMode(mode))); }
}  // namespace

class ListingFlowTest : public QObject {
    Q_OBJECT
private slots:
    // The expected names for each mode. Names with a double space, a leading space and a non-ASCII
    // character must come through intact. "robots.txt.bak" is an ordinary file. The site's
    // "Robots.TXT" appears in no row, because it is taken out of every list.
    void eachModeAgainstARealServer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArrayList>("expected");
        const QByteArrayList files = {"index.html", "my  page.html", "caf\xC3\xA9.html", "robots.txt.bak"};
        const QByteArrayList dirs = {"img", "cgi-bin", " lead"};
        QTest::newRow("files and directories") << 0 << files + dirs;
        QTest::newRow("files only") << 1 << files;
        QTest::newRow("directories only") << 2 << dirs;
    }
    void eachModeAgainstARealServer()
    {
        QFETCH(int, mode);
        QFETCH(QByteArrayList, expected);
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        // The site also holds Robots.TXT, which no expected list contains.
        MakeSite(ftpd.RootPath(), {"index.html", "my  page.html", "caf\xC3\xA9.html", "robots.txt.bak", "Robots.TXT"},
                 {"img", "cgi-bin", " lead"});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        ChooseMode(f, mode);
        WindowFixture::Click(f.optionsNextButton());
        QCOMPARE(w.errors(), QStringList());
        // After Next, page 3 stays up and the listing waits for the fetching timer to fire.
        QCOMPARE(w.VisiblePages(), QStringLiteral("3"));  // until the timer's tick
        QVERIFY(f.fetchingTimer()->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(w.VisiblePages(), QStringLiteral("4"), 3000);
        QVERIFY(!f.fetchingTimer()->isActive());

        // Sorted on both sides, because the server's order is not fixed.
        QCOMPARE(Sorted(CheckListNames(f.checkList())), Sorted(expected));
        // Robots.TXT counts as robots.txt in every mode, also when the check
        // list would not have shown it.
        QVERIFY(f.serverDirectory().RobotsTxtListed());
        // -1 means no row matches "robots.txt" in any letter case.
        QCOMPARE(f.checkList().FindCaseInsensitive("robots.txt"), -1);
        // No row is ticked after a listing.
        QCOMPARE(f.checkList().CheckedNames(), QByteArrayList());
        // The same five log lines in all three modes, including the final one, even when only
        // files or only directories are shown.
        QCOMPARE(w.LogMessages(), (QStringList{"FTP Kapcsolódás...", PlainFtpMessage, "Lista lekérése...",
                                               "Lista összeállítása...", "Fájlok és könyvtárak listázása..."}));
        // Names are shown decoded.
        if (mode != 2) {
            // Finds the row by its raw UTF-8 bytes, then checks that the shown text is the decoded
            // name.
            const int row = static_cast<int>(CheckListNames(f.checkList()).indexOf("caf\xC3\xA9.html"));
            QCOMPARE(f.checkList().Text(row), QStringLiteral("café.html"));
        }
    }

    // The first listing runs in files-only mode, the second in directories-only mode. The second
    // must reuse the connection, so no further connect message is logged.
    void aSecondListingRunsOverTheOpenConnection()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd.RootPath(), {"a.html", "robots.txt"}, {"d"});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        ChooseMode(f, 1);
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(CheckListNames(f.checkList()), QByteArrayList{"a.html"});
        QVERIFY(f.serverDirectory().RobotsTxtListed());

        // Back, then directories only: the list holds only the new entries.
        QFile::remove(ftpd.RootPath() + QStringLiteral("/robots.txt"));
        WindowFixture::Click(f.selectionBackButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        // Back to page 2 empties the check list.
        QCOMPARE(f.checkList().Count(), 0);
        ChooseMode(f, 2);
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(CheckListNames(f.checkList()), QByteArrayList{"d"});
        // The flag is recomputed by the new listing and is now false.
        QVERIFY(!f.serverDirectory().RobotsTxtListed());
        // The first listing read the robots.txt it showed; the second has none to read.
        QCOMPARE(w.LogMessages().at(5), LoggedText(LogSlot::ReadCurrentRobotsTxt));
        QCOMPARE(w.LogMessages().mid(6),
                 (QStringList{"Lista lekérése...", "Lista összeállítása...", "Fájlok és könyvtárak listázása..."}));
    }

    // Returning to page 1 and going on with unchanged data keeps the connection. Editing the host
    // ends it as soon as Next on page 1 is clicked, before any listing runs.
    void otherConnectionDataOnPage1EndTheOpenConnection()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        QVERIFY(w.ListAndWaitForPage4());
        QVERIFY(f.client().Connected());
        WindowFixture::Click(f.selectionBackButton());
        WindowFixture::Click(f.optionsBackButton());
        // The same data again keeps the connection.
        WindowFixture::Click(f.connectionNextButton());
        QVERIFY(f.client().Connected());
        WindowFixture::Click(f.optionsBackButton());
        WindowFixture::TypeInto(f.hostEdit(), QStringLiteral("localhost"));
        WindowFixture::Click(f.connectionNextButton());
        QVERIFY(!f.client().Connected());
        QVERIFY(w.ListAndWaitForPage4());
        // One connect for the first listing and one after the host edit.
        QCOMPARE(w.LogMessages().count(QStringLiteral("FTP Kapcsolódás...")), 2);
        QCOMPARE(w.errors(), QStringList());
    }

    // The check list offers only entries of the directory: in every mode,
    // empty and blank lines, "/", "." and ".." are left out, so Select all can
    // never disallow the whole site or every dot path. Real dot-files stay,
    // the server's order stays, the first robots.txt (any letter case) is
    // taken out, and folders are known as such.
    void checkListOffersOnlyEntries_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("nameOnly");
        QTest::addColumn<QByteArrayList>("rows");  // "d|name" for a folder
        QTest::addColumn<QByteArray>("robotsTxtName");
        // The name-only listing holds ".", "..", an empty line, blank and tab lines, "/", two
        // robots names in different cases, dot entries, and a few lines ending "\n\r". Only real
        // names survive, in server order. ROBOTS.txt comes first, so it is the one taken out and
        // recorded. The later "robots.txt" stays as an ordinary row. "ghost", which is absent from
        // LIST, is kept as a file.
        const QByteArray nameOnly = ".\r\n..\r\nzeta\r\n\r\n   \r\n\t\r\n/\r\nROBOTS.txt\r\nrobots.txt\r\n"
                                    ".htaccess\r\n.well-known\n\rcss\n\ralpha\n\rghost\r\n";
        QTest::newRow("files and directories")
            << 0 << nameOnly
            << QByteArrayList{"zeta", "robots.txt", ".htaccess", "d|.well-known", "d|css", "alpha", "ghost"}
            << QByteArray("ROBOTS.txt");
        // Modes 1 and 2 send no name listing, so their rows come from LIST alone. The "d" type
        // letter marks folders, and ROBOTS.txt is still the recorded name.
        QTest::newRow("files only") << 1 << QByteArray() << QByteArrayList{"zeta", ".htaccess", "alpha"}
                                    << QByteArray("ROBOTS.txt");
        QTest::newRow("directories only")
            << 2 << QByteArray() << QByteArrayList{"d|.well-known", "d|css"} << QByteArray("ROBOTS.txt");
    }
    void checkListOffersOnlyEntries()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, nameOnly);
        QFETCH(QByteArrayList, rows);
        QFETCH(QByteArray, robotsTxtName);
        // Login, then one LIST whose lines include "." and "..", which must not become rows.
        QList<Step> script = Login("u", "p")
                             + QList<Step>{OnDataPort().Reply("200 PORT ok"),
                                           On("LIST")
                                               .Reply("150 Here")
                                               .SendData("drwxr-xr-x 3 u g 4096 Mar 05 09:07 .\r\n"
                                                         "drwxr-xr-x 9 u g 4096 Mar 05 09:07 ..\r\n"
                                                         "-rw-r--r-- 1 u g 5 Mar 05 09:07 zeta\r\n"
                                                         "-rw-r--r-- 1 u g 5 Mar 05 09:07 ROBOTS.txt\r\n"
                                                         "-rw-r--r-- 1 u g 5 Mar 05 09:07 .htaccess\r\n"
                                                         "drwxr-xr-x 2 u g 4096 Mar 05 09:07 .well-known\r\n"
                                                         "drwxr-xr-x 2 u g 4096 Mar 05 09:07 css\r\n"
                                                         "-rw-r--r-- 1 u g 5 Mar 05 09:07 alpha\r\n")
                                               .Reply("226 Done")};
        // Only mode 0 adds the NLST steps to the script, and the empty Problems() at the end
        // requires the client's commands to follow the script.
        if (mode == 0)
            script << OnDataPort().Reply("200 PORT ok")
                   << On("NLST").Reply("150 Here").SendData(nameOnly).Reply("226 Done");
        ScriptedFtpServer server(script);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        ChooseMode(f, mode);
        QVERIFY(w.ListAndWaitForPage4());
        QByteArrayList shown;
        for (int row = 0; row < f.checkList().Count(); ++row)
            shown << (f.checkList().Folder(row) ? "d|" : "") + f.checkList().Name(row);
        QCOMPARE(shown, rows);
        // The robots.txt name is recorded exactly as the server spelled it.
        QCOMPARE(f.serverDirectory().robotsTxtName, robotsTxtName);
        WindowFixture::Click(f.selectAllCheckBox());
        // Select all ticks every row. Because no row is ".", "..", "/" or blank, ticking all of
        // them can never produce such an entry.
        QCOMPARE(f.checkList().CheckedNames().size(), rows.size());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // A listing that the server says is incomplete is shown, and the log
    // says that entries are missing, in the server's words.
    void incompleteListingIsLogged_data()
    {
        // listEnd and nameListEnd are the final replies to LIST and NLST. Each row lists the extra
        // log lines expected beyond the standard five.
        QTest::addColumn<QByteArray>("listEnd");
        QTest::addColumn<QByteArray>("nameListEnd");
        QTest::addColumn<QStringList>("logged");
        const QString prefix = QStringLiteral("A lista hiányos, a szerver szerint: ");
        QTest::newRow("LIST cut at 10000")
            << QByteArray("226 Output truncated to 10000 matches") << QByteArray("226 Done")
            << QStringList{prefix + QStringLiteral("Output truncated to 10000 matches")};
        // A multi-line "226-" reply: the logged reason joins the text of both lines with one
        // space, giving "Listing TRUNCATED by the server Done".
        QTest::newRow("NLST truncated, said in many lines")
            << QByteArray("226 Done") << QByteArray("226-Listing TRUNCATED by the server\n226 Done")
            << QStringList{prefix + QStringLiteral("Listing TRUNCATED by the server Done")};
        // A 426 followed by a 226: only the 426 line's text is logged.
        QTest::newRow("LIST aborted") << QByteArray("426 Connection closed; transfer aborted\n226 Closing")
                                      << QByteArray("226 Done")
                                      << QStringList{prefix + QStringLiteral("Connection closed; transfer aborted")};
        // A plain completion logs nothing extra.
        QTest::newRow("complete") << QByteArray("226 Transfer complete") << QByteArray("226 Done") << QStringList{};
    }
    void incompleteListingIsLogged()
    {
        QFETCH(QByteArray, listEnd);
        QFETCH(QByteArray, nameListEnd);
        QFETCH(QStringList, logged);
        ScriptedFtpServer server(
            Login("u", "p")
            + QList<Step>{
                OnDataPort().Reply("200 PORT ok"),
                On("LIST").Reply("150 Here").SendData("-rw-r--r-- 1 u g 5 Mar 05 09:07 a.html\r\n").Reply(listEnd),
                OnDataPort().Reply("200 PORT ok"),
                On("NLST").Reply("150 Here").SendData("a.html\r\n").Reply(nameListEnd)});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(CheckListNames(f.checkList()), QByteArrayList{"a.html"});
        const QStringList standard{"FTP Kapcsolódás...", PlainFtpMessage, "Lista lekérése...", "Lista összeállítása...",
                                   "Fájlok és könyvtárak listázása..."};
        // removeOne takes out one copy of each standard line, leaving only the extra lines in
        // order.
        QStringList messages = w.LogMessages();
        for (const QString &line : standard)
            messages.removeOne(line);
        QCOMPARE(messages, logged);
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // The server ends the session while page 4 is shown; Back and Next on
    // page 2 connect anew instead of failing on the dead connection.
    void idleConnectionIsReopenedForTheNextListing()
    {
        // The steps of one full listing: LIST, then NLST, each with its own PORT.
        const QList<Step> listing = {
            OnDataPort().Reply("200 PORT ok"),
            On("LIST").Reply("150 Here").SendData("-rw-r--r-- 1 u g 5 Mar 05 09:07 a.html\r\n").Reply("226 Done"),
            OnDataPort().Reply("200 PORT ok"), On("NLST").Reply("150 Here").SendData("a.html\r\n").Reply("226 Done")};
        QList<Step> first = listing;
        // After the first run's final 226, the server waits 50 ms, sends 421 and closes the
        // control connection, leaving the client on page 4 with a dead connection.
        first.last().Pause(milliseconds(50)).Reply("421 No activity for 300 seconds").CloseControl();
        // The script expects a fresh login before the second listing.
        ScriptedFtpServer server(Login("u", "p") + first + Login("u", "p") + listing);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        QVERIFY(w.ListAndWaitForPage4());
        WindowFixture::Click(f.selectionBackButton());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(CheckListNames(f.checkList()), QByteArrayList{"a.html"});
        const QStringList listed{"Lista lekérése...", "Lista összeállítása...", "Fájlok és könyvtárak listázása..."};
        const QStringList reconnected{"A szerver bontotta a kapcsolatot: No activity for 300 seconds",
                                      "FTP Kapcsolódás...", PlainFtpMessage};
        // The first run's lines, then the logged 421 text, a new connect, and the second run's
        // lines. No error is shown.
        QCOMPARE(w.LogMessages(), (QStringList{"FTP Kapcsolódás...", PlainFtpMessage} + listed + reconnected + listed));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // A LIST that holds only "total 0" gives no entries, and the client must then skip the NLST.
    void emptyDirectorySendsNoNameListing()
    {
        ScriptedFtpServer server(Login("u", "p")
                                 + QList<Step>{
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("LIST").Reply("150 Here").SendData("total 0\r\n").Reply("226 Done"),
                                 });
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        f.serverDirectory().robotsTxtName = "robots.txt";
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(f.checkList().Count(), 0);
        QVERIFY(!f.serverDirectory().RobotsTxtListed());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
        QVERIFY(!server.Commands().contains("NLST"));
    }

    // A refused login stops on page 2 with no listing, no timer, and no open connection.
    void refusedLoginLeavesPage2()
    {
        ScriptedFtpServer server({
            OnConnect().Reply("220 Hello"),
            On("USER u").Reply("331 Password please"),
            On("PASS wrong").Reply("530 Login incorrect."),
        });
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("wrong"), server.Host(), server.Port());
        WindowFixture::Click(f.optionsNextButton());
        // The error is the reply text without its 530 code. That text already ends in a period.
        QCOMPARE(w.errors(), QStringList{QStringLiteral("Login incorrect.")});
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(w.LogMessages(), QStringList{QStringLiteral("FTP Kapcsolódás...")});
        QCOMPARE(f.checkList().Count(), 0);
        QVERIFY(!f.fetchingTimer()->isActive());
        QVERIFY(!f.client().Connected());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // A failed NLST after a successful LIST must not leave half-built results behind.
    void failedNameListingLeavesListAndFlagUnchanged()
    {
        ScriptedFtpServer server(Login("u", "p")
                                 + QList<Step>{
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("LIST")
                                         .Reply("150 Here")
                                         .SendData("-rw-r--r-- 1 u g 5 Mar 05 09:07 robots.txt\r\n")
                                         .Reply("226 Done"),
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("NLST").Reply("550 No name listing here"),
                                 });
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        WindowFixture::Click(f.optionsNextButton());
        QCOMPARE(w.errors(), QStringList{QStringLiteral("No name listing here.")});
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(f.checkList().Count(), 0);
        // LIST showed robots.txt, but the failure leaves the flag as it was at the start.
        QVERIFY(!f.serverDirectory().RobotsTxtListed());
        // The last log line is the one written before the NLST. Nothing is logged after the
        // failure.
        QCOMPARE(w.LogMessages().constLast(), QStringLiteral("Fájlok és könyvtárak listázása..."));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    void selectAll()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd.RootPath(), {"a", "b", "c"}, {});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(f.checkList().Count(), 3);
        WindowFixture::Click(f.selectAllCheckBox());
        QCOMPARE(f.checkList().CheckedNames().size(), 3);
        QVERIFY(f.selectAllCheckBox()->isChecked());
        // Select all is ticked exactly while every row is.
        w.ToggleRow(1);
        QCOMPARE(f.checkList().CheckedNames().size(), 2);
        QVERIFY(!f.selectAllCheckBox()->isChecked());
        WindowFixture::Click(f.selectAllCheckBox());
        QCOMPARE(f.checkList().CheckedNames().size(), 3);
        WindowFixture::Click(f.selectAllCheckBox());  // clearing clears every tick
        QCOMPARE(f.checkList().CheckedNames(), QByteArrayList());
        w.ToggleRow(0);
        w.ToggleRow(2);
        QVERIFY(!f.selectAllCheckBox()->isChecked());
        // Ticking the last unticked row by hand ticks Select all as well.
        w.ToggleRow(1);  // the last one ticked by hand
        QVERIFY(f.selectAllCheckBox()->isChecked());
        // Back clears the list and Select all.
        WindowFixture::Click(f.selectionBackButton());
        QVERIFY(!f.selectAllCheckBox()->isChecked());
        QCOMPARE(f.checkList().Count(), 0);
        // A click over an empty list leaves Select all unticked.
        WindowFixture::Click(f.selectAllCheckBox());  // over an empty list: nothing to do
        QCOMPARE(f.checkList().Count(), 0);
        QVERIFY(!f.selectAllCheckBox()->isChecked());
    }

    // After publishing, New listing returns to page 1 and resets every option set below to its
    // default. Page 1's fields are kept.
    void newListingResetsTheWizardToPage1()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd.RootPath(), {"a.html"}, {"d"});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        // Sets several options to non-default values, so the reset can be seen.
        WindowFixture::Click(f.uploadCheckBox());
        WindowFixture::Click(f.overwriteCheckBox());  // move the old one aside
        WindowFixture::Click(f.saveLogCheckBox());
        WindowFixture::Click(f.listingModeRadio(ListingMode::OnlyDirs));
        WindowFixture::TypeInto(f.userAgentEdit(), QStringLiteral("Googlebot"));
        QVERIFY(w.ListAndWaitForPage4());
        WindowFixture::Click(f.selectAllCheckBox());
        // Publishing ends on page 5 with the connection closed and a robots.txt built.
        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(!f.client().Connected());
        QVERIFY(!f.robotsTxt().isEmpty());

        // A click at once would be the second half of a double click.
        QTest::qWait(QApplication::doubleClickInterval());
        // Clears the list, the log and the built robots.txt, as checked below.
        WindowFixture::Click(f.newListingButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
        QCOMPARE(f.checkList().Count(), 0);
        QCOMPARE(f.activityLog().Lines(), QStringList());
        QVERIFY(f.robotsTxt().isEmpty());
        QVERIFY(f.saveRobotsTxtCheckBox()->isChecked());
        QVERIFY(!f.uploadCheckBox()->isChecked());
        QVERIFY(f.overwriteCheckBox()->isChecked());
        // Overwrite is ticked again but disabled, following the upload box, which is now unticked.
        QVERIFY(!f.overwriteCheckBox()->isEnabled());
        QVERIFY(!f.saveLogCheckBox()->isChecked());
        QVERIFY(!f.selectAllCheckBox()->isChecked());
        QVERIFY(f.listingModeRadio(ListingMode::FilesAndDirs)->isChecked());
        QCOMPARE(f.userAgentEdit()->text(), QString());
        // Page 1 keeps its fields, the password too.
        QCOMPARE(f.passwordEdit()->text(), ftpd.Password());
        QVERIFY(f.connectionNextButton()->isEnabled());
        // The next run connects again.
        WindowFixture::Click(f.connectionNextButton());
        // Tab reaches the selected radio button, not the one clicked before,
        // so Space there leaves the listing mode as it is.
        f.uploadCheckBox()->setFocus(Qt::TabFocusReason);
        // Tab from the upload box lands on the checked radio button, FilesAndDirs, not on
        // OnlyDirs, which was clicked before the reset.
        QTest::keyClick(f.uploadCheckBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.listingModeRadio(ListingMode::FilesAndDirs)));
        // Space on the radio that is already checked leaves FilesAndDirs selected.
        QTest::keyClick(f.listingModeRadio(ListingMode::FilesAndDirs), Qt::Key_Space);
        QVERIFY(f.listingModeRadio(ListingMode::FilesAndDirs)->isChecked());
        QVERIFY(w.ListAndWaitForPage4());
        // The log was cleared, and the connection closed by publishing is opened anew, so the
        // first line is the connect message.
        QCOMPARE(w.LogMessages().constFirst(), QStringLiteral("FTP Kapcsolódás..."));
    }

    // Closing the window drops the connection without sending QUIT to the server.
    void closingTheWindowEndsTheConnectionWithoutQuit()
    {
        ScriptedFtpServer server(Login("u", "p")
                                 + QList<Step>{
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("LIST").Reply("150 Here").SendData("").Reply("226 Done"),
                                 });
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), server.Host(), server.Port());
        QVERIFY(w.ListAndWaitForPage4());
        // close() returns true when the window accepts the close.
        QVERIFY(f.window().close());
        QVERIFY(!f.client().Connected());  // once what the close asked has been done
        // The server must see the client close the connection.
        QVERIFY(server.WaitForClientClose());
        QVERIFY(!server.Commands().contains("QUIT"));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};
PEMBROOK_TEST(ListingFlowTest)
#include "ListingFlowTest.moc"
