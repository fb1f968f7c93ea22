// Folders below the site folder, without a window: the commands that take
// the client into a folder and back, the rows each listing mode offers there,
// ticks kept per folder while moving around, and the rules they give, in the
// order the folders were listed.

#include "robots/FolderSelection.h"
#include "files/LineBuffer.h"
#include "robots/RobotsTxtLines.h"
#include "robots/RobotsTxtMerge.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedSite.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;
using FtpSteps::FolderListing;

namespace {

using Session = ScriptedSite;
const QByteArray User = ScriptedSite::User;
const QByteArray Password = ScriptedSite::Password;

}  // namespace

class FolderSelectionTest : public QObject {
    Q_OBJECT
private slots:
    // Down two folders, up to the top and into another: one CWD per step
    // down, CDUP out of the folders not on the way, nothing for a folder
    // shown again; publishing goes back to the site folder first. The rules
    // follow the order in which the folders were listed.
    void movingAroundKeepsTicksAndOrdersTheRules()
    {
        const QList<Step> script =
            Login(User, Password) + QList{On("CWD public_html").Reply("250 Ok")}
            + FolderListing({"images/", "index.html", "docs/"}) + QList{On("CWD images").Reply("250 Ok")}
            + FolderListing({"private/", "logo.png"}) + QList{On("CWD private").Reply("250 Ok")}
            + FolderListing({"secret one.html"})
            + QList{On("CDUP").Reply("250 Ok"), On("CDUP").Reply("200 Ok"), On("CWD docs").Reply("250 Ok")}
            + FolderListing({"a b.html", "old/"}) + QList{On("CDUP").Reply("250 Ok")} + FtpSteps::Store()
            + QList{On("QUIT")};
        Session s(script, "public_html");
        s.Fetch();
        s.Tick("index.html");
        s.Open("images");
        QCOMPARE(s.folders.ShownAsPath(), QStringLiteral("/images/"));
        QCOMPARE(s.Ticked(), QByteArrayList());
        s.Tick("private");
        s.Open("private");
        s.checkList.SetAllChecked(true);  // Select all: this folder only
        s.Up();
        QCOMPARE(s.Ticked(), QByteArrayList{"private"});
        s.Up();
        QCOMPARE(s.folders.ShownAsPath(), QStringLiteral("/"));
        QCOMPARE(s.Ticked(), QByteArrayList{"index.html"});
        s.Open("images");  // shown again as it was left, without a listing
        QCOMPARE(s.Ticked(), QByteArrayList{"private"});
        s.Up();
        s.Open("docs");
        s.Tick("old");
        s.Tick("a b.html");

        s.directory.oldRobotsTxt = ServerDirectory::OldRobotsTxt::NoneThere;
        s.Publish();
        const QByteArray expected = "User-agent: *\r\nDisallow: /index.html\r\nDisallow: /images/private/\r\n"
                                    "Disallow: /images/private/secret%20one.html\r\nDisallow: /docs/a%20b.html\r\n"
                                    "Disallow: /docs/old/\r\n";
        QCOMPARE(s.robotsTxt, expected);
        QCOMPARE(s.server.Uploads(), QByteArrayList{expected});

        QVERIFY2(s.server.Problems().isEmpty(), qPrintable(s.server.Problems()));  // also waits for QUIT
        const QByteArrayList listing = {"PORT", "LIST", "PORT", "NLST"};
        QByteArrayList commands = LoginCommands(User, Password);
        commands << "CWD public_html" << listing << "CWD images" << listing << "CWD private" << listing << "CDUP"
                 << "CDUP"
                 << "CWD docs" << listing << "CDUP" << FtpSteps::StoreCommands << "QUIT";
        QCOMPARE(s.Commands(), commands);
        const QStringList log = MessagesOf(s.log);
        for (const char *opened : {"/images/", "/images/private/", "/docs/"})
            QVERIFY2(log.contains(s.log.Message(LogSlot::OpenFolder, QString::fromLatin1(opened))), opened);
    }

    // Which rows of the folder shown hold ticks further down: a folder
    // opened before with a tick in it or in a folder opened below it; the
    // ticks of the folder left count as they were left.
    void ticksWithinOpenedFolders()
    {
        FolderSelection folders;
        CheckListModel checkList, listed;
        checkList.ReplaceAll(QList<CheckListEntry>{{"a", true}, {"b", true}, {"c", true}, {"f.html"}});
        listed.ReplaceAll(QList<CheckListEntry>{{"inner", true}, {"x.html"}});
        folders.Listed("a", listed, checkList);
        listed.ReplaceAll(QList<CheckListEntry>{{"deep.html"}});
        folders.Listed("a/inner", listed, checkList);
        checkList.SetChecked(0, true);  // a/inner/deep.html
        listed.ReplaceAll(QList<CheckListEntry>{{"y.html"}});
        folders.Show({}, checkList);
        folders.Listed("b", listed, checkList);  // opened, nothing ticked
        folders.Show({}, checkList);
        QCOMPARE(folders.TicksWithin(checkList), (std::vector<bool>{true, false, false, false}));
        folders.Show("a", checkList);
        QCOMPARE(folders.TicksWithin(checkList), (std::vector<bool>{true, false}));

        checkList.SetChecked(1, true);  // a/x.html
        folders.Show("a/inner", checkList);
        checkList.SetChecked(0, false);
        QCOMPARE(folders.TicksWithin(checkList), (std::vector<bool>{false}));
        folders.Show({}, checkList);
        QCOMPARE(folders.TicksWithin(checkList), (std::vector<bool>{true, false, false, false}));  // a/x.html
        folders.Show("a", checkList);
        QCOMPARE(folders.TicksWithin(checkList), (std::vector<bool>{false, false}));
        checkList.SetChecked(1, false);
        folders.Show({}, checkList);
        QCOMPARE(folders.TicksWithin(checkList), (std::vector<bool>{false, false, false, false}));
    }

    // A folder's rows in each listing mode, and the slash its folders get.
    void folderRowsInEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("rules");
        QTest::addRow("files and folders")
            << int(ListingMode::FilesAndDirs) << QByteArray("Disallow: /d/sub/\r\nDisallow: /d/f.html\r\n");
        QTest::addRow("files only") << int(ListingMode::OnlyFiles) << QByteArray("Disallow: /d/f.html\r\n");
        QTest::addRow("folders only") << int(ListingMode::OnlyDirs) << QByteArray("Disallow: /d/sub/\r\n");
    }
    void folderRowsInEachMode()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, rules);
        const auto listingMode = ListingMode(mode);
        const QList<Step> listing = FolderListing({"sub/", "f.html"});
        const auto forMode = [&](const QList<Step> &steps) {
            return listingMode == ListingMode::FilesAndDirs ? steps : steps.mid(0, 2);
        };
        Session s(Login(User, Password) + forMode(FolderListing({"d/"})) + QList{On("CWD d").Reply("250 Ok")}
                  + forMode(listing));
        s.Fetch(listingMode);
        s.Open("d", listingMode);
        s.checkList.SetAllChecked(true);
        LineBuffer lines;
        for (const CheckListEntry &entry : s.folders.Disallowed(s.checkList))
            AddDisallowLine(lines, entry.name, entry.folder, entry.nameStart);
        QCOMPARE(lines.Text(), rules);
        QCOMPARE(NewRobotsTxt(QString(), s.folders.Rules(s.checkList)).bytes, "User-agent: *\r\n" + rules);
        QVERIFY2(s.server.Problems().isEmpty(), qPrintable(s.server.Problems()));
    }
};
PEMBROOK_TEST(FolderSelectionTest)
#include "FolderSelectionTest.moc"
