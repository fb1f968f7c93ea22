// Folders opened on page 4 through the real window against pyftpdlib: a
// double click or Enter opens a folder, Up goes back, the path shows above
// the list, ticks stay with their folder, Select all acts on the folder
// shown, and the published robots.txt disallows the deeper path.

#include "robots/ActivityLog.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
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

        WindowFixture::Click(f.selectionNextButton());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(ReadFileBytes(site + QStringLiteral("/robots.txt")),
                 QByteArray("User-agent: *\r\nDisallow: /images/private/\r\n"));
        QCOMPARE(QDir(ftpd.RootPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"public_html"});
        QVERIFY(!QFile::exists(site + QStringLiteral("/images/robots.txt")));
    }
};
PEMBROOK_TEST(DeeperRulesWindowTest)
#include "DeeperRulesWindowTest.moc"
