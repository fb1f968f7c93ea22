// The site folder through the real window against pyftpdlib: a whole run
// that publishes into public_html and nothing into the login directory, the
// offer of a single web-root folder and its answers, a missing folder, and
// the field's place in the keyboard order.

#include "app/widgets/KeyHookLineEdit.h"
#include "robots/ActivityLog.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// Files of one byte and empty folders under `root`.
void MakeTree(const QString &root, const QStringList &files, const QStringList &folders)
{
    for (const QString &folder : folders)
        QVERIFY(QDir(root).mkpath(folder));
    for (const QString &file : files)
        WriteFileBytes(root + QLatin1Char('/') + file, "x");
}

QStringList EntriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Page 1 with the folder typed, then Next.
void FillPage1(WindowFixture &w, const PyFtpd &ftpd, const QString &folder)
{
    WindowFixture::TypeInto(w->siteFolderEdit(), folder);
    w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
}

// pyftpdlib lists in the file system's order.
QByteArrayList SortedRows(const MainWindowProbe &f)
{
    QByteArrayList rows = CheckListNames(f.checkList());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QByteArray StoredSettings(const WindowFixture &w)
{
    return ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini")));
}

}  // namespace

class SiteFolderWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The site lives in public_html: robots.txt is stored there, moving the
    // old one aside there, with paths from the site folder, and the login
    // directory gets nothing.
    void wholeRunPublishesIntoTheSiteFolder()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeTree(ftpd.RootPath(), {"notes.txt", "public_html/index.html", "public_html/robots.txt"},
                 {"mail", "public_html/images"});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        f.GiveRandomNumbers({417, 86, 213});
        FillPage1(w, ftpd, QStringLiteral("public_html"));
        WindowFixture::Click(f.uploadCheckBox());
        WindowFixture::Click(f.overwriteCheckBox());  // move the old one aside
        WindowFixture::Click(f.keepCurrentRulesCheckBox());  // the file of the ticks alone
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(SortedRows(f), (QByteArrayList{"images", "index.html"}));
        w.ToggleRow(static_cast<int>(CheckListNames(f.checkList()).indexOf("images")));
        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));

        const QString site = ftpd.RootPath() + QStringLiteral("/public_html");
        QCOMPARE(ReadFileBytes(site + QStringLiteral("/robots.txt")),
                 QByteArray("User-agent: *\r\nDisallow: /images/\r\n"));
        QCOMPARE(ReadFileBytes(site + QStringLiteral("/robots[00213].txt")), QByteArray("x"));
        QCOMPARE(EntriesOf(ftpd.RootPath()), (QStringList{"mail", "notes.txt", "public_html"}));
        const QStringList log = w.LogMessages();
        QCOMPARE(log.mid(0, 4),
                 (QStringList{LoggedText(LogSlot::ConnectFTP), LoggedText(LogSlot::ConnectionNotEncrypted),
                              f.activityLog().Message(LogSlot::ChangeToSiteFolder, "public_html"),
                              LoggedText(LogSlot::QueryList)}));
        QVERIFY(StoredSettings(w).contains("\r\nFolder=cHVibGljX2h0bWw=\r\n"));  // public_html
    }

    // A home directory with one web-root folder and no site of its own: the
    // user is asked, and only a yes makes it the site folder.
    void singleWebRootIsOffered_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addRow("accepted") << true << QByteArrayList{"img", "start.html"};
        QTest::addRow("declined") << false << QByteArrayList{"mail", "public_html"};
    }
    void singleWebRootIsOffered()
    {
        QFETCH(bool, accept);
        QFETCH(QByteArrayList, rows);
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeTree(ftpd.RootPath(), {"public_html/start.html"}, {"mail", "public_html/img"});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QuestionRecorder questions(accept);
        FillPage1(w, ftpd, QString());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(questions.asked, QStringList{f.activityLog().Message(LogSlot::OfferSiteFolder, "public_html")});
        QCOMPARE(SortedRows(f), rows);
        QCOMPARE(f.siteFolderEdit()->text(), accept ? QStringLiteral("public_html") : QString());
        QCOMPARE(StoredSettings(w).contains("\r\nFolder=cHVibGljX2h0bWw=\r\n"), accept);

        // Back and Next again: once chosen, the folder is not offered again;
        // a decline is asked again, since nothing was chosen.
        WindowFixture::Click(f.selectionBackButton());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(questions.asked.size(), accept ? 1 : 2);
        QCOMPARE(SortedRows(f), rows);
    }

    void noOfferWhereTheLoginDirectoryIsASite()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeTree(ftpd.RootPath(), {"Index.HTML"}, {"public_html"});
        WindowFixture w;
        QuestionRecorder questions(true);
        FillPage1(w, ftpd, QString());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(questions.asked, QStringList());
        QCOMPARE(SortedRows(w.form()), (QByteArrayList{"Index.HTML", "public_html"}));
    }

    // A folder that is not there: the error names it, page 2 stays, and the
    // fetching page never shows.
    void missingFolderKeepsPage2()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        WindowFixture w;
        FillPage1(w, ftpd, QStringLiteral("htdocs"));
        WindowFixture::Click(w->optionsNextButton());
        QCOMPARE(w.errors().size(), 1);
        QVERIFY2(w.errors().first().startsWith(w->activityLog().Message(LogSlot::SiteFolderMissing, "htdocs") + "\n"),
                 qPrintable(w.errors().first()));
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QVERIFY(!w->fetchingTimer()->isActive());
        QCOMPARE(w->checkList().Count(), 0);
    }

    // The field follows the port in the keyboard order, and Enter in it is
    // Next.
    void fieldIsReachedByKeyboard()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.window().activateWindow();
        f.portEdit()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.portEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.siteFolderEdit()));
        QTest::keyClicks(f.siteFolderEdit(), "www");
        WindowFixture::TypeInto(f.userNameEdit(), QStringLiteral("u"));
        WindowFixture::TypeInto(f.passwordEdit(), QStringLiteral("p"));
        WindowFixture::TypeInto(f.hostEdit(), QStringLiteral("127.0.0.1"));
        f.siteFolderEdit()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.siteFolderEdit(), Qt::Key_Return);
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(f.siteFolder().path, QByteArray("www"));
    }
};
PEMBROOK_TEST(SiteFolderWindowTest)
#include "SiteFolderWindowTest.moc"
