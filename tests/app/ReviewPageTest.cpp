// The current robots.txt and the review page through the real window
// against pyftpdlib: entries whose rules the current file holds start ticked,
// page 4 greys what another rule blocks, the review page shows the new file
// with its added line marked and the counts, Back keeps the ticks, and the
// server ends up with exactly the bytes reviewed; with the option unticked
// the file is built from the ticks alone; a file that blocks the whole site
// is warned of.

#include "robots/ActivityLog.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace {

// A site's robots.txt with what owners keep there: a Sitemap line, a group
// of AI crawlers, a wildcard rule, and one folder's rule for every crawler.
const QByteArray CurrentFile = "# kept as written\n"
                               "User-agent: *\n"
                               "Disallow: /old-shop/\n"
                               "Disallow: /*.pdf$\n"
                               "\n"
                               "Sitemap: https://example.org/sitemap.xml\n"
                               "\n"
                               "User-agent: GPTBot\n"
                               "User-agent: CCBot\n"
                               "Disallow: /\n";

// The same with the rule of one more folder at the end of the group of "*".
const QByteArray WithImages = "# kept as written\n"
                              "User-agent: *\n"
                              "Disallow: /old-shop/\n"
                              "Disallow: /*.pdf$\n"
                              "Disallow: /images/\n"
                              "\n"
                              "Sitemap: https://example.org/sitemap.xml\n"
                              "\n"
                              "User-agent: GPTBot\n"
                              "User-agent: CCBot\n"
                              "Disallow: /\n";

// A site folder (the login directory) with robots.txt holding `robotsTxt`.
void MakeSite(const PyFtpd &ftpd, const QByteArray &robotsTxt)
{
    const QDir root(ftpd.RootPath());
    for (const char *folder : {"old-shop", "images"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    WriteFileBytes(root.filePath(QStringLiteral("index.html")), "x");
    WriteFileBytes(root.filePath(QStringLiteral("manual.pdf")), "x");
    WriteFileBytes(root.filePath(QStringLiteral("robots.txt")), robotsTxt);
}

// Page 1 filled, upload ticked (replacing the old file), the current file's
// rules kept as asked, and page 4 shown.
bool OpenPage4(WindowFixture &w, const PyFtpd &ftpd, bool keepCurrentRules)
{
    MainWindowProbe &f = w.form();
    w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
    WindowFixture::Click(f.uploadCheckBox());
    if (f.keepCurrentRulesCheckBox()->isChecked() != keepCurrentRules)
        WindowFixture::Click(f.keepCurrentRulesCheckBox());
    return w.ListAndWaitForPage4();
}

QByteArrayList TickedNames(const MainWindowProbe &f)
{
    QByteArrayList ticked;
    for (int row = 0; row < f.checkList().Count(); ++row)
        if (f.checkList().Checked(row))
            ticked << f.checkList().Name(row);
    std::sort(ticked.begin(), ticked.end());
    return ticked;
}

// The review page's lines with the mark each block carries.
QStringList MarkedLines(const QPlainTextEdit *view, int mark)
{
    QStringList lines;
    for (QTextBlock block = view->document()->firstBlock(); block.isValid(); block = block.next())
        if (block.userState() == mark)
            lines << block.text();
    return lines;
}

QStringList Notices(const MainWindowProbe &f)
{
    QStringList notices;
    for (int row = 0; row < f.reviewNoticeList()->count(); ++row)
        notices << f.reviewNoticeList()->item(row)->text();
    return notices;
}

}  // namespace

class ReviewPageTest : public QObject {
    Q_OBJECT
private slots:
    // The current file's folder rule ticks its entry; ticking one more folder
    // adds exactly one line, which the review page shows marked before the
    // server gets exactly those bytes.
    void oneMoreFolderAddsOneLineAndTheServerHoldsTheReviewedBytes()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd, CurrentFile);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QVERIFY(OpenPage4(w, ftpd, true));
        QVERIFY(w.LogMessages().contains(LoggedText(LogSlot::ReadCurrentRobotsTxt)));
        QCOMPARE(TickedNames(f), QByteArrayList{"old-shop"});

        // Page 4 greys what the wildcard blocks, and names the rule.
        f.ShowMarks();
        const int pdf = w.RowOf("manual.pdf");
        QCOMPARE(f.checkList().Status(pdf), EntryStatus::BlockedByOther);
        const QString tip = f.checkList().data(f.checkList().index(pdf), Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("Disallow: /*.pdf$")), qPrintable(tip));
        QCOMPARE(f.checkList().Status(w.RowOf("index.html")), EntryStatus::Free);

        w.ToggleRow(w.RowOf("images"));
        WindowFixture::Click(f.selectionNextButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("6"));
        QCOMPARE(MarkedLines(f.reviewFileView(), ReviewPage::AddedLine), QStringList{"+ Disallow: /images/"});
        QCOMPARE(MarkedLines(f.reviewFileView(), ReviewPage::RemovedLine), QStringList());
        QVERIFY(
            f.reviewFileView()->toPlainText().contains(QStringLiteral("  Sitemap: https://example.org/sitemap.xml")));
        QCOMPARE(f.named<QLabel>("Label17")->text(), QStringLiteral("Szabályok: 1 új, 0 törölve, 3 megmarad."));
        QVERIFY(f.named<QLabel>("Label18")->text().startsWith(QStringLiteral("Helyi fájl: ")));

        // Back keeps the ticks; Next reviews them again.
        WindowFixture::Click(f.reviewBackButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("4"));
        QCOMPARE(TickedNames(f), (QByteArrayList{"images", "old-shop"}));
        WindowFixture::Click(f.selectionNextButton());
        WindowFixture::Click(f.reviewNextButton());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(f.robotsTxt(), WithImages);
        QCOMPARE(ReadFileBytes(ftpd.RootPath() + QStringLiteral("/robots.txt")), WithImages);
    }

    // Unticking an entry of the current file takes its line out, shown where
    // it stood.
    void untickedRuleIsShownRemoved()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd, CurrentFile);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QVERIFY(OpenPage4(w, ftpd, true));
        w.ToggleRow(w.RowOf("old-shop"));
        WindowFixture::Click(f.selectionNextButton());
        QCOMPARE(MarkedLines(f.reviewFileView(), ReviewPage::RemovedLine), QStringList{"- Disallow: /old-shop/"});
        const QStringList lines = f.reviewFileView()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.indexOf(QStringLiteral("- Disallow: /old-shop/")), 2);
        QCOMPARE(f.named<QLabel>("Label17")->text(), QStringLiteral("Szabályok: 0 új, 1 törölve, 2 megmarad."));
    }

    // With the option unticked nothing is read or ticked, and the file is
    // the one built from the ticks alone.
    void optionUntickedGivesTheFileOfTheTicks()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd, CurrentFile);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QVERIFY(OpenPage4(w, ftpd, false));
        QVERIFY(!w.LogMessages().contains(LoggedText(LogSlot::ReadCurrentRobotsTxt)));
        QCOMPARE(TickedNames(f), QByteArrayList());
        w.ToggleRow(w.RowOf("images"));
        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        const QByteArray expected = "User-agent: *\r\nDisallow: /images/\r\n";
        QCOMPARE(ReadFileBytes(ftpd.RootPath() + QStringLiteral("/robots.txt")), expected);
        QCOMPARE(ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini"))).contains("KeepCurrentRules=No"), true);
    }

    // A file that keeps every crawler out of the whole site is warned of on
    // the review page and in the log when it is published.
    void wholeSiteBlockedIsWarned()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd, "User-agent: *\nDisallow: /\n");
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QVERIFY(OpenPage4(w, ftpd, true));
        WindowFixture::Click(f.selectionNextButton());
        const QStringList notices = Notices(f);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.constFirst().startsWith(QStringLiteral("A robots.txt a teljes webhelyet tiltja")),
                 qPrintable(notices.constFirst()));
        WindowFixture::Click(f.reviewNextButton());
        QCOMPARE(w.errors(), QStringList());
        QVERIFY(w.LogMessages().contains(notices.constFirst()));
    }

    // Tab leads from the text to the buttons.
    void tabReachesTheTextAndTheButtons()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        MakeSite(ftpd, CurrentFile);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QVERIFY(OpenPage4(w, ftpd, true));
        WindowFixture::Click(f.selectionNextButton());
        f.reviewFileView()->setFocus(Qt::TabFocusReason);
        QList<QWidget *> reached;
        for (int press = 0; press < 4; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QVERIFY(reached.contains(f.reviewBackButton()));
        QVERIFY(reached.contains(f.reviewNextButton()));
    }
};

PEMBROOK_TEST(ReviewPageTest)
#include "ReviewPageTest.moc"
