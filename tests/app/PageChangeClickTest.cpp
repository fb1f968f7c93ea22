// Clicks and key presses across a page change, on the real window: where a
// button of the next page stands in the place of the button pressed, the end
// of a double click, or a click meant for the page before, reaches it while
// that page is new, and does nothing. Once the page has been on screen for a
// double-click interval, the same button works.

#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

using namespace FtpScript;
using std::chrono::milliseconds;

namespace {

const QString Cancelled = LoggedText(LogSlot::ListingCancelled);

// Page 2 reached, set to list files only (one LIST, no NLST).
void ToPage2(WindowFixture &w, const ScriptedFtpServer &server)
{
    w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
    w->SetClientLimits(TestLimits());
    WindowFixture::Click(w->listingModeRadio(ListingMode::OnlyFiles));
}

void ToPage4(WindowFixture &w, const ScriptedFtpServer &server)
{
    ToPage2(w, server);
    QVERIFY(w.ListAndWaitForPage4());
}

// Page 4's Next clicked: the review page shows.
void ToReviewPage(WindowFixture &w, const ScriptedFtpServer &server)
{
    ToPage4(w, server);
    WindowFixture::Click(w->selectionNextButton());
    QCOMPARE(w.VisiblePages(), QStringLiteral("6"));
}

// Page 3's count of the lines received so far.
qint64 LinesShown(MainWindowProbe &f)
{
    return f.named<QLabel>("Label14")->text().section(QLatin1Char(' '), 0, 0).toLongLong();
}

QPoint CentreInWindow(MainWindowProbe &f, QWidget *control)
{
    return control->mapTo(&f.window(), control->rect().center());
}

int DatedRobotsFiles(WindowFixture &w)
{
    return int(QDir(w.dir().Path()).entryList({QStringLiteral("*_robots.txt")}, QDir::Files).size());
}

// Two buttons at one place: a click on the first changes the page, and the
// second, of the page then shown, must not take the end of the double click.
struct ButtonPair {
    const char *name;
    QList<Step> script;
    // Brings the window to the first button's page.
    std::function<void(WindowFixture &, const ScriptedFtpServer &)> setUp;
    std::function<QPushButton *(MainWindowProbe &)> first, second;
    QString pageAfterFirst;  // the page the first click shows
    // Whether that page shows only once network work has ended: the second
    // click then follows as soon as it shows, within the interval.
    bool afterWork;
    // What holds when the second click did nothing.
    std::function<void(WindowFixture &, const ScriptedFtpServer &)> check;
};

QList<ButtonPair> ButtonPairs()
{
    const auto listed = Login("web", "pw") + FtpSteps::TrickledListing(1, milliseconds(0));
    return {
        {"page 1 Next, then page 2 Next",
         {},  // a listing would connect, and no connection is in the script
         [](WindowFixture &w, const ScriptedFtpServer &server) {
             WindowFixture::TypeInto(w->userNameEdit(), QStringLiteral("web"));
             WindowFixture::TypeInto(w->passwordEdit(), QStringLiteral("pw"));
             WindowFixture::TypeInto(w->hostEdit(), server.Host());
             WindowFixture::TypeInto(w->portEdit(), QString::number(server.Port()));
         },
         [](MainWindowProbe &f) { return f.connectionNextButton(); },
         [](MainWindowProbe &f) { return f.optionsNextButton(); },
         QStringLiteral("2"),
         false,
         [](WindowFixture &w, const ScriptedFtpServer &server) {
             QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
             QVERIFY(!w->Working());
             QCOMPARE(w.LogMessages(), QStringList());
             QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
         }},
        {"page 2 Next, then page 3 Cancel", Login("web", "pw") + FtpSteps::TrickledListing(3, milliseconds(100)),
         ToPage2, [](MainWindowProbe &f) { return f.optionsNextButton(); },
         [](MainWindowProbe &f) { return f.cancelButton(); }, QStringLiteral("3"), false,
         [](WindowFixture &w, const ScriptedFtpServer &server) {
             QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("4"); }, 5000));
             QCOMPARE(w->checkList().Count(), 30);
             QCOMPARE(server.Commands().count("LIST"), 1);
             QVERIFY(!w.LogMessages().contains(Cancelled));
             QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
         }},
        {"page 3 Cancel, then page 2 Next", Login("web", "pw") + FtpSteps::TrickledListing(30, milliseconds(100)),
         [](WindowFixture &w, const ScriptedFtpServer &server) {
             ToPage2(w, server);
             WindowFixture::ClickAndGoOn(w->optionsNextButton());
             QVERIFY(QTest::qWaitFor([&] { return LinesShown(w.form()) > 0; }, 5000));
         },
         [](MainWindowProbe &f) { return f.cancelButton(); }, [](MainWindowProbe &f) { return f.optionsNextButton(); },
         QStringLiteral("2"), true,
         [](WindowFixture &w, const ScriptedFtpServer &server) {
             QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
             QVERIFY(!w->Working());
             QCOMPARE(w.LogMessages().constLast(), Cancelled);
             QCOMPARE(server.Commands().count("USER web"), 1);
             QCOMPARE(server.Commands().count("LIST"), 1);
         }},
        {"page 4 Back, then page 2 Back", listed, ToPage4, [](MainWindowProbe &f) { return f.selectionBackButton(); },
         [](MainWindowProbe &f) { return f.optionsBackButton(); }, QStringLiteral("2"), false,
         [](WindowFixture &w, const ScriptedFtpServer &) {
             QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
             QCOMPARE(w->checkList().Count(), 0);
         }},
        {"page 4 Next, then the review page's Next", listed, ToPage4,
         [](MainWindowProbe &f) { return f.selectionNextButton(); },
         [](MainWindowProbe &f) { return f.reviewNextButton(); }, QStringLiteral("6"), false,
         [](WindowFixture &w, const ScriptedFtpServer &) {
             QCOMPARE(w.VisiblePages(), QStringLiteral("6"));
             QCOMPARE(DatedRobotsFiles(w), 0);
         }},
        {"review page Next, then page 5 Close", listed + QList{On("QUIT")}, ToReviewPage,
         [](MainWindowProbe &f) { return f.reviewNextButton(); }, [](MainWindowProbe &f) { return f.closeButton(); },
         QStringLiteral("5"), true,
         [](WindowFixture &w, const ScriptedFtpServer &server) {
             QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
             QVERIFY(!w->Ending());
             QCOMPARE(DatedRobotsFiles(w), 1);
             QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
         }},
    };
}

}  // namespace

class PageChangeClickTest : public QObject {
    Q_OBJECT
private slots:
    void doubleClickAcrossAPageChange_data()
    {
        QTest::addColumn<int>("pair");
        const QList<ButtonPair> pairs = ButtonPairs();
        for (int i = 0; i < pairs.size(); ++i)
            QTest::newRow(pairs.at(i).name) << i;
    }
    void doubleClickAcrossAPageChange()
    {
        QFETCH(int, pair);
        const ButtonPair p = ButtonPairs().at(pair);
        ScriptedFtpServer server(p.script);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        p.setUp(w, server);
        if (QTest::currentTestFailed())
            return;
        QPushButton *first = p.first(f);
        const QPoint at = CentreInWindow(f, first);
        QCOMPARE(CentreInWindow(f, p.second(f)), at);
        WindowFixture::WaitUntilItTakesInput(first);
        QWindow *window = f.window().windowHandle();

        QElapsedTimer sinceFirst;
        sinceFirst.start();
        if (p.afterWork) {
            // The page comes when the work ends; the second click at once.
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == p.pageAfterFirst; }, 5000));
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            QVERIFY2(sinceFirst.elapsed() < QApplication::doubleClickInterval(),
                     qPrintable(QStringLiteral("the page took %1 ms").arg(sinceFirst.elapsed())));
        } else {
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
            QCOMPARE(w.VisiblePages(), p.pageAfterFirst);
        }
        QVERIFY(f.WaitForWork());
        QTest::qWait(50);  // anything the second click set off shows by now
        p.check(w, server);
        QCOMPARE(w.errors(), QStringList());
    }

    // The click on Cancel that lands as page 4 appears, in its place: page
    // 4's Next takes it only once page 4 has been seen.
    void clickMeantForPage3AsPage4Appears()
    {
        ScriptedFtpServer server(Login("web", "pw") + FtpSteps::TrickledListing(1, milliseconds(0))
                                 + QList{On("QUIT")});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        ToPage2(w, server);
        WindowFixture::ClickAndGoOn(f.optionsNextButton());
        const QPoint cancelAt = CentreInWindow(f, f.cancelButton());
        QCOMPARE(CentreInWindow(f, f.selectionNextButton()), cancelAt);
        QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("4"); }, 5000));

        QTest::mouseClick(f.window().windowHandle(), Qt::LeftButton, {}, cancelAt);
        QVERIFY(f.WaitForWork());
        QCOMPARE(w.VisiblePages(), QStringLiteral("4"));
        QCOMPARE(DatedRobotsFiles(w), 0);
        QVERIFY(!w.LogMessages().contains(Cancelled));

        WindowFixture::WaitUntilItTakesInput(f.selectionNextButton());
        QTest::mouseClick(f.window().windowHandle(), Qt::LeftButton, {}, cancelAt);
        QCOMPARE(w.VisiblePages(), QStringLiteral("6"));
        QCOMPARE(DatedRobotsFiles(w), 0);
        WindowFixture::Click(f.reviewNextButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(DatedRobotsFiles(w), 1);
        QCOMPARE(w.errors(), QStringList());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // Keys that press a button are held back the same way: Space, Enter on
    // page 2's Next as page 2 appears, and Enter in a page-1 field as page 1
    // appears again.
    void keyOnANewPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("key");
        QTest::newRow("page 2 Next, Space") << "2" << int(Qt::Key_Space);
        QTest::newRow("page 2 Next, Return") << "2" << int(Qt::Key_Return);
        QTest::newRow("page 2 Next, keypad Enter") << "2" << int(Qt::Key_Enter);
        QTest::newRow("page 1, Return in a field") << "1" << int(Qt::Key_Return);
    }
    void keyOnANewPage()
    {
        QFETCH(QString, page);
        QFETCH(int, key);
        // Page 2's Next lists; page 1's Next only shows page 2.
        const bool onPage2 = page == QLatin1String("2");
        ScriptedFtpServer server(onPage2 ? Login("web", "pw") + FtpSteps::Listing({"a.html"}) : QList<Step>{});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
        w->SetClientLimits(TestLimits());
        QWidget *target = f.optionsNextButton();
        if (!onPage2) {
            WindowFixture::Click(f.optionsBackButton());
            target = f.hostEdit();
        }
        const auto press = [&] {
            target->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(target, Qt::Key(key));
            return f.WaitForWork();
        };
        // As the page appears: nothing.
        QVERIFY(f.InputIgnoredFor(target == f.hostEdit() ? f.connectionNextButton() : target) > 0);
        QVERIFY(press());
        QCOMPARE(w.VisiblePages(), page);
        QCOMPARE(w.LogMessages(), QStringList());

        WindowFixture::WaitUntilItTakesInput(f.connectionNextButton());
        WindowFixture::WaitUntilItTakesInput(f.optionsNextButton());
        QVERIFY(press());
        if (onPage2) {
            QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("4"); }, 5000));
            QCOMPARE(server.Commands().count("LIST"), 1);
        } else {
            QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        }
        QCOMPARE(w.errors(), QStringList());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};
PEMBROOK_TEST(PageChangeClickTest)
#include "PageChangeClickTest.moc"
