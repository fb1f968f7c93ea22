// The window while the network works: it is drawn, shows what has arrived,
// can be cancelled and closed at once, and starts no second piece of work.
// The scripted server trickles its listing, a chunk at a time.

#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace FtpScript;
using std::chrono::milliseconds;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Page 2 reached and set to list files only (one LIST, no NLST).
void ToPage2(WindowFixture &w, const ScriptedFtpServer &server)
{
    w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
    w->SetClientLimits(TestLimits());
    WindowFixture::Click(w->listingModeRadio(ListingMode::OnlyFiles));
}

// Presses page 2's Next without waiting for the listing.
void StartListing(WindowFixture &w) { WindowFixture::ClickAndGoOn(w->optionsNextButton()); }

qint64 LinesShown(WindowFixture &w)
{
    // "<lines> bejegyzés, <bytes> bájt érkezett"
    return w->named<QLabel>("Label14")->text().section(QLatin1Char(' '), 0, 0).toLongLong();
}

const QString Cancelled = QStringLiteral("A lista lekérése megszakítva.");
const QString kSourceDir = QString::fromLocal8Bit(qgetenv("PEMBROOK_SOURCE_DIR"));

}  // namespace

class LiveWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Page 3 shows at once; while the list trickles in, the window is
    // painted, the count grows, and nothing that starts work or changes the
    // connection can be used.
    void windowLivesWhileTheListArrives()
    {
        ScriptedFtpServer server(Login("web", "pw") + FtpSteps::TrickledListing(12, milliseconds(100)));
        WindowFixture w;
        MainWindowProbe &f = w.form();
        ToPage2(w, server);
        PaintCounter paints(f.fetchingPage());
        StartListing(w);
        QCOMPARE(w.VisiblePages(), QStringLiteral("3"));
        QVERIFY(f.cancelButton()->isVisible());
        QVERIFY(!f.transferModeAction(FtpTransferMode::Passive)->isEnabled());
        QVERIFY(!f.encryptionAction(FtpEncryption::None)->isEnabled());

        QList<qint64> counts;
        int paintsWhileWorking = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!f.Working())
                    return true;
                paintsWhileWorking = paints.count;
                f.window().update();
                if (counts.isEmpty() || counts.constLast() != LinesShown(w))
                    counts.append(LinesShown(w));
                return false;
            },
            10000));
        QVERIFY2(paintsWhileWorking >= 3, qPrintable(QString::number(paintsWhileWorking)));
        // The count went up in steps, not at once from nothing to all.
        QVERIFY2(counts.size() >= 3, qPrintable(QString::number(counts.size())));
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QVERIFY(std::any_of(counts.begin(), counts.end(), [](qint64 count) { return count > 0 && count < 120; }));

        QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("4"); }, 5000));
        QCOMPARE(f.checkList().Count(), 120);
        QCOMPARE(LinesShown(w), 120);
        QVERIFY(f.transferModeAction(FtpTransferMode::Passive)->isEnabled());
        QCOMPARE(w.errors(), QStringList());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // Cancel ends the listing within half a second; the next Next logs in
    // again and lists.
    void cancelStopsAtOnceAndTheNextListingReconnects()
    {
        ScriptedFtpServer server(Login("web", "pw") + FtpSteps::TrickledListing(30, milliseconds(100))
                                 + Login("web", "pw") + FtpSteps::TrickledListing(1, milliseconds(0)));
        WindowFixture w;
        MainWindowProbe &f = w.form();
        ToPage2(w, server);
        StartListing(w);
        QVERIFY(QTest::qWaitFor([&] { return LinesShown(w) > 0; }, 5000));
        WindowFixture::WaitUntilItTakesInput(f.cancelButton());

        QElapsedTimer stopping;
        stopping.start();
        QTest::mouseClick(f.cancelButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("2"); }, 2000));
        QVERIFY2(stopping.elapsed() < 500, qPrintable(QString::number(stopping.elapsed())));
        QVERIFY(!f.Working());
        QCOMPARE(w.LogMessages().constLast(), Cancelled);
        QCOMPARE(w.errors(), QStringList());
        QVERIFY(!f.client().Connected());
        QVERIFY(server.WaitForClientClose(1));

        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(f.checkList().Count(), 10);
        QCOMPARE(w.LogMessages().count(QStringLiteral("FTP Kapcsolódás...")), 2);
        QCOMPARE(server.Commands().count("USER web"), 2);
        QCOMPARE(w.errors(), QStringList());
    }

    // Closing the window during the listing ends it, and the connection,
    // within half a second; nothing is sent to the server on the way out.
    void closingDuringTheListingEndsPromptly()
    {
        ScriptedFtpServer server(Login("web", "pw") + FtpSteps::TrickledListing(30, milliseconds(100)));
        auto w = std::make_unique<WindowFixture>();
        ToPage2(*w, server);
        StartListing(*w);
        QVERIFY(QTest::qWaitFor([&] { return LinesShown(*w) > 0; }, 5000));

        QElapsedTimer ending;
        ending.start();
        QVERIFY((*w)->window().close());
        w.reset();
        QVERIFY2(ending.elapsed() < 500, qPrintable(QString::number(ending.elapsed())));
        // The server notices when it next reads, after the chunk it is at.
        QVERIFY(server.WaitForClientClose(1, milliseconds(5000)));
        QVERIFY(!server.Commands().contains("QUIT"));
    }

    // Page 4 comes when the listing is there and page 3 has shown for the
    // timer's period, whichever is later.
    void pageThreeShowsForOnePeriodAtLeast_data()
    {
        QTest::addColumn<int>("chunks");
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("fast listing") << 1 << 0;
        QTest::newRow("slow listing") << 15 << 100;
    }
    void pageThreeShowsForOnePeriodAtLeast()
    {
        QFETCH(int, chunks);
        QFETCH(int, pauseMs);
        ScriptedFtpServer server(Login("web", "pw") + FtpSteps::TrickledListing(chunks, milliseconds(pauseMs)));
        WindowFixture w;
        MainWindowProbe &f = w.form();
        ToPage2(w, server);
        QElapsedTimer shown;
        shown.start();
        StartListing(w);
        qint64 listed = -1;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (listed < 0 && !f.Working())
                    listed = shown.elapsed();
                return w.VisiblePages() == QLatin1String("4");
            },
            10000));
        const qint64 page4 = shown.elapsed();
        const int period = f.fetchingTimer()->interval();
        QVERIFY2(page4 >= period, qPrintable(QString::number(page4)));
        if (listed > period)  // no second period after a slow listing
            QVERIFY2(page4 - listed < 300, qPrintable(QStringLiteral("%1 after %2").arg(page4).arg(listed)));
        else
            QVERIFY2(page4 < period + 300, qPrintable(QString::number(page4)));
        QCOMPARE(f.checkList().Count(), chunks * 10);
    }

    // Cancel holds until page 4 shows: pressed as the listing ends, or once
    // it has arrived while page 3 still shows, it puts the listing aside.
    // Page 2 returns, and nothing more reaches the server. The server ends
    // the listing when the test lets it.
    void cancelAsTheListingEnds_data()
    {
        QTest::addColumn<bool>("arrived");
        QTest::newRow("as the end arrives") << false;
        QTest::newRow("once the listing has arrived") << true;
    }
    void cancelAsTheListingEnds()
    {
        QFETCH(bool, arrived);
        Step list = On("LIST").Reply("150 Here comes the listing");
        list.WriteData(FtpSteps::PageLines(0, 10)).Hold().CloseData().Reply("226 Done");
        ScriptedFtpServer server(Login("web", "pw") + QList<Step>{OnDataPort().Reply("200 PORT ok"), list});
        WindowFixture w;
        MainWindowProbe &f = w.form();
        ToPage2(w, server);
        f.SetFetchingPeriod(5000);  // page 3 shows until Cancel, however slow the machine
        StartListing(w);
        QVERIFY(QTest::qWaitFor([&] { return server.Holding() && LinesShown(w) > 0; }, 5000));
        WindowFixture::WaitUntilItTakesInput(f.cancelButton());

        server.Release();
        if (arrived) {
            QVERIFY(f.WaitForWork());
            QCOMPARE(w.VisiblePages(), QStringLiteral("3"));
        }
        QTest::mouseClick(f.cancelButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("2"); }, 2000));
        QVERIFY(f.WaitForWork());
        QCOMPARE(w.LogMessages().constLast(), Cancelled);
        QCOMPARE(f.checkList().Count(), 0);
        QVERIFY(!f.fetchingTimer()->isActive());
        QTest::qWait(300);  // page 4 does not come later either
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(server.Commands().constLast(), QByteArray("LIST"));
    }

    // The Language menu works while the list arrives: the window's texts
    // change at once, while the listing logs in the language it started
    // with; the work that follows logs in the new one. Transfer mode and
    // encryption stay out of reach meanwhile.
    void languageMenuWorksDuringTheListing()
    {
        ScriptedFtpServer server(Login("web", "pw") + FtpSteps::TrickledListing(10, milliseconds(100))
                                 + QList{On("QUIT")});
        WindowFixture w([](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkpath(QStringLiteral("Language"));
            QFile::copy(kSourceDir + QStringLiteral("/Language/English.ini"),
                        dir.FilePath(QStringLiteral("Language/English.ini")));
        });
        MainWindowProbe &f = w.form();
        ToPage2(w, server);
        StartListing(w);
        QVERIFY(QTest::qWaitFor([&] { return LinesShown(w) > 0; }, 5000));
        QVERIFY(f.Working());
        QAction *english = nullptr;
        for (QAction *item : f.languageMenu()->actions())
            if (item->text() == QLatin1String("English"))
                english = item;
        QVERIFY(english && english->isEnabled());
        QVERIFY(!f.transferModeAction(FtpTransferMode::Passive)->isEnabled());
        QVERIFY(!f.encryptionAction(FtpEncryption::None)->isEnabled());

        f.languageMenu()->popup(f.window().mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(f.languageMenu()));
        QTest::mouseClick(f.languageMenu(), Qt::LeftButton, {}, f.languageMenu()->actionGeometry(english).center());
        QVERIFY(f.Working());
        QCOMPARE(f.cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(f.named<QLabel>("Label7")->text(), QStringLiteral("Fetching the list..."));
        QVERIFY(QTest::qWaitFor(
            [&] { return f.named<QLabel>("Label14")->text().contains(QLatin1String("bytes received")); }, 1000));

        QVERIFY(QTest::qWaitFor([&] { return w.VisiblePages() == QLatin1String("4"); }, 10000));
        QVERIFY(f.transferModeAction(FtpTransferMode::Passive)->isEnabled());
        QCOMPARE(w.LogMessages(), Logged({LogSlot::ConnectFTP, LogSlot::ConnectionNotEncrypted, LogSlot::QueryList,
                                          LogSlot::BuildList, LogSlot::ListFilesAndDirs}));
        WindowFixture::Publish(f);
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(w.LogMessages().mid(5, 2), (QStringList{QStringLiteral("Reading the user agent..."),
                                                         QStringLiteral("Adding the user agent...")}));
        QCOMPARE(w.errors(), QStringList());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // While page 4's Next publishes, page 4's controls are disabled and the
    // page names the step under way; closing the window then lets the
    // upload finish before the program ends.
    void publishingShowsItsStepAndFinishesBeforeClosing()
    {
        const QByteArray expected = "User-agent: *\r\n";
        ScriptedFtpServer server(
            Login("web", "pw") + FtpSteps::TrickledListing(1, milliseconds(0))
            + QList<Step>{
                On("DELE robots.txt").Reply("550 No such file"),
                OnDataPort().Reply("200 PORT ok"),
                On("STOR robots.txt").Reply("150 Send it").Pause(milliseconds(800)).ReceiveData().Reply("226 Stored"),
                OnDataPort().Reply("200 PORT ok"),
                On("RETR robots.txt").Reply("150 Here it is").SendUpload().Reply("226 Sent"),
                On("QUIT"),
            });
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
        f.SetClientLimits(TestLimits());
        WindowFixture::Click(f.listingModeRadio(ListingMode::OnlyFiles));
        WindowFixture::Click(f.uploadCheckBox());
        QVERIFY(w.ListAndWaitForPage4());

        WindowFixture::Click(f.selectionNextButton());  // the review page
        WindowFixture::ClickAndGoOn(f.reviewNextButton());
        QVERIFY(f.Working());
        QVERIFY(QTest::qWaitFor([&] { return server.Commands().contains("STOR robots.txt"); }, 5000));
        QCOMPARE(w.VisiblePages(), QStringLiteral("6"));
        for (QWidget *control : std::initializer_list<QWidget *>{
                 f.reviewNextButton(), f.reviewBackButton(), f.folderRulesCheckBox(), f.selectionNextButton(),
                 f.selectionBackButton(), f.selectAllCheckBox(), f.entryList(), f.upButton()})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

        // The close waits for the upload; then the program ends.
        QVERIFY(!f.window().close());
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        giveUp.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(server.Uploads(), QByteArrayList{expected});
        QVERIFY(server.WaitForClientClose());  // the server has read all the client sent
        QCOMPARE(server.Commands().constLast(), QByteArray("QUIT"));
        QCOMPARE(w.errors(), QStringList());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};
PEMBROOK_TEST(LiveWindowTest)
#include "LiveWindowTest.moc"
