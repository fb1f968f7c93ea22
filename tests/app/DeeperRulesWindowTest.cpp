// Folders opened on page 4 through the real window against pyftpdlib: a
// double click or Enter opens a folder, Up goes back, the path shows above
// the list, ticks stay with their folder, Select all acts on and shows the
// folder shown, and the published robots.txt disallows the deeper path. A
// scripted server lists folder names that no file system holds.

#include "robots/ActivityLog.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

void EnterOnRow(WindowFixture &w, const QByteArray &name)
{
    MainWindowProbe &f = w.form();
    f.entryList()->setFocus();
    f.entryList()->setCurrentIndex(f.checkList().index(w.RowOf(name)));
    QTest::keyClick(f.entryList(), Qt::Key_Return);
    WindowFixture::WaitForWorkOf(f.entryList());
}

QString PathShown(MainWindowProbe &f) { return f.named<QLabel>("Label13")->text(); }

// A listing in the default mode of folders only.
QList<FtpScript::Step> FolderListing(const QByteArrayList &folders)
{
    using namespace FtpScript;
    QByteArray detailed, nameOnly;
    for (const QByteArray &name : folders) {
        detailed += "drwxr-xr-x 2 u g 4096 Mar 05 09:07 " + name + "\r\n";
        nameOnly += name + "\r\n";
    }
    return {OnDataPort().Reply("200 PORT ok"), On("LIST").Reply("150 Here").SendData(detailed).Reply("226 Done"),
            OnDataPort().Reply("200 PORT ok"), On("NLST").Reply("150 Here").SendData(nameOnly).Reply("226 Done")};
}

}  // namespace

class DeeperRulesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void publishesADeeperPath()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        const QString site = ftpd.RootPath() + QStringLiteral("/public_html");
        QVERIFY(QDir(site).mkpath(QStringLiteral("images/private")));
        WriteFileBytes(site + QStringLiteral("/index.html"), "x");
        WriteFileBytes(site + QStringLiteral("/images/logo.png"), "x");
        WindowFixture w;
        MainWindowProbe &f = w.form();
        WindowFixture::TypeInto(f.siteFolderEdit(), QStringLiteral("public_html"));
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        WindowFixture::Click(f.uploadCheckBox());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(PathShown(f), QStringLiteral("/"));
        QVERIFY(!f.upButton()->isEnabled());

        w.DoubleClickRow("images");
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(PathShown(f), QStringLiteral("/images/"));
        QVERIFY(f.upButton()->isEnabled());
        QCOMPARE(w.RowOf("index.html"), -1);
        // Up is reached with Tab from page 4's Next.
        f.selectionNextButton()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.selectionNextButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.upButton()));
        // Select all here, then the logo cleared by hand.
        WindowFixture::Click(f.selectAllCheckBox());
        w.ToggleRow(w.RowOf("logo.png"));
        QCOMPARE(f.checkList().CheckedNames(), QByteArrayList{"private"});

        WindowFixture::Click(f.upButton());
        QCOMPARE(PathShown(f), QStringLiteral("/"));
        QCOMPARE(f.checkList().CheckedNames(), QByteArrayList());  // Select all stayed in /images/
        EnterOnRow(w, "images");
        QCOMPARE(PathShown(f), QStringLiteral("/images/"));
        QCOMPARE(f.checkList().CheckedNames(), QByteArrayList{"private"});
        const QStringList log = w.LogMessages();
        QCOMPARE(log.count(f.activityLog().Message(LogSlot::OpenFolder, "/images/")), 1);  // listed once

        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(ReadFileBytes(site + QStringLiteral("/robots.txt")),
                 QByteArray("User-agent: *\r\nDisallow: /images/private/\r\n"));
        QCOMPARE(QDir(ftpd.RootPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"public_html"});
        QVERIFY(!QFile::exists(site + QStringLiteral("/images/robots.txt")));
    }

    // A folder listed as "a/b" (an odd or hostile server) is shown, but a
    // double click or Enter does not open it, and its tooltip says why;
    // ticked, at the top or below, it gives a rule with the slash encoded.
    void folderNameHoldingASlash()
    {
        using namespace FtpScript;
        ScriptedFtpServer server(Login("web", "pw") + FolderListing({"a/b", "c"}) + QList{On("CWD c").Reply("250 Ok")}
                                 + FolderListing({"x/y"}) + QList{On("QUIT")});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
        f.SetClientLimits(TestLimits());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(CheckListNames(f.checkList()), (QByteArrayList{"a/b", "c"}));
        const auto tooltip = [&](const QByteArray &name) {
            return f.entryList()->model()->index(w.RowOf(name), 0).data(Qt::ToolTipRole).toString();
        };
        QCOMPARE(tooltip("a/b"), QStringLiteral("A mappa neve perjelet tartalmaz, ezért nem nyitható meg."));
        QCOMPARE(tooltip("c"), QString());

        const QByteArrayList commands = server.Commands();
        const QStringList log = w.LogMessages();
        w.DoubleClickRow("a/b");
        EnterOnRow(w, "a/b");
        QCOMPARE(PathShown(f), QStringLiteral("/"));
        QCOMPARE(server.Commands(), commands);
        QCOMPARE(w.LogMessages(), log);
        w.ToggleRow(w.RowOf("a/b"));

        w.DoubleClickRow("c");
        QCOMPARE(PathShown(f), QStringLiteral("/c/"));
        w.ToggleRow(w.RowOf("x/y"));
        WindowFixture::Click(f.upButton());
        QCOMPARE(f.checkList().CheckedNames(), QByteArrayList{"a/b"});

        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        const QStringList written = QDir(w.dir().Path()).entryList({QStringLiteral("*_robots.txt")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        QCOMPARE(ReadFileBytes(w.dir().FilePath(written.constFirst())),
                 QByteArray("User-agent: *\r\nDisallow: /a%2Fb/\r\nDisallow: /c/x%2Fy/\r\n"));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // Select all shows the state of the folder shown: after Up or opening a
    // folder it is ticked only when every entry there is, so one click ticks
    // a folder where nothing is ticked.
    void selectAllFollowsTheFolderShown()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        const QString root = ftpd.RootPath();
        QVERIFY(QDir(root).mkpath(QStringLiteral("images/private")));
        WriteFileBytes(root + QStringLiteral("/index.html"), "x");
        WriteFileBytes(root + QStringLiteral("/images/logo.png"), "x");
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        QVERIFY(w.ListAndWaitForPage4());
        QCheckBox *selectAll = f.selectAllCheckBox();
        QVERIFY(!selectAll->isChecked());

        w.DoubleClickRow("images");
        QVERIFY(!selectAll->isChecked());
        WindowFixture::Click(selectAll);
        QCOMPARE(f.checkList().CheckedNames().size(), 2);
        QVERIFY(selectAll->isChecked());

        WindowFixture::Click(f.upButton());  // nothing ticked here
        QVERIFY(!selectAll->isChecked());
        WindowFixture::Click(selectAll);  // one click ticks this folder
        QCOMPARE(f.checkList().CheckedNames().size(), f.checkList().Count());
        QVERIFY(selectAll->isChecked());

        EnterOnRow(w, "images");  // shown again as it was left
        QVERIFY(selectAll->isChecked());
        w.ToggleRow(w.RowOf("logo.png"));
        QVERIFY(!selectAll->isChecked());
        WindowFixture::Click(f.upButton());
        QVERIFY(selectAll->isChecked());
        QCOMPARE(w.errors(), QStringList());
    }
};
PEMBROOK_TEST(DeeperRulesWindowTest)
#include "DeeperRulesWindowTest.moc"
