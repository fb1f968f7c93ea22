// Faults of the FTP server met through the real page flow: the server drops
// the connection or falls silent at each stage, sends what is no reply or a
// reply without end, a listing that is huge or garbage, or closes on every
// command. Each fault ends in one error box, with the page, the lists, the
// log and the local files as promised, within the client's bounded waits; the
// window takes the next click, and a second try works once the server
// behaves.

#include "robots/LogSlots.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

using namespace FtpScript;

namespace {

const QByteArray kUser = "web";
const QByteArray kPassword = "pw";

// The client's waits while it meets a fault: short, so that a silent server
// costs little. A silent server keeps quiet well past them.
constexpr milliseconds kShortWait{300};
constexpr milliseconds kSilence{900};
// A click that meets a fault ends after a short wait or two, never after all
// that a misbehaving server would make it wait.
constexpr qint64 kClickBoundMs = 2000;

const QByteArray kListing = "-rw-r--r--   1 web      web           120 Mar 05 09:07 index.html\r\n";

const QList<LogSlot> kListingLog{LogSlot::ConnectFTP, LogSlot::ConnectionNotEncrypted, LogSlot::QueryList,
                                 LogSlot::BuildList, LogSlot::ListFilesAndDirs};

QList<Step> LoginSteps() { return Login(kUser, kPassword); }

Step ListCommand(const QByteArray &data)
{
    return On("LIST").Reply("150 Here comes the listing").SendData(data).Reply("226 Done");
}

// One listing in the default mode: the detailed one, then the names.
QList<Step> ListingSteps()
{
    return {OnDataPort().Reply("200 PORT ok"), ListCommand(kListing), OnDataPort().Reply("200 PORT ok"),
            On("NLST").Reply("150 Here come the names").SendData("index.html\r\n").Reply("226 Done")};
}

// A reply that goes on for `bytes` and more, line after line.
QByteArray EndlessReply(qsizetype bytes)
{
    QByteArray reply = "220-Welcome\r\n";
    while (reply.size() <= bytes)
        reply += "220-and there is more to say\r\n";
    return reply;
}

// A reply that does not end, a line every 50 ms, for three seconds or for
// `lines` lines.
Step TricklingReply(Step step, const QByteArray &line, int lines = 60)
{
    for (int count = 0; count < lines; ++count)
        step.Raw(line + "\r\n").Pause(milliseconds(50));
    return step;
}

// Listing data a byte at a time, each well within the silence limit.
Step TricklingData(Step step, const QByteArray &data)
{
    for (const char byte : data)
        step.WriteData(QByteArray(1, byte)).Pause(milliseconds(50));
    return step;
}

// What the server does from the start of a stage to its fault, and what the
// fault leaves: the error box's text and the log lines of the stage.
struct Fault {
    const char *name;
    QList<Step> steps;
    QString error;
    QList<LogSlot> logged;
    FtpClient::Limits limits = TestLimits(kShortWait);
    bool staysConnected = false;  // the server refused, in step
};

// Faults met by Next on page 2, from connecting to the end of the listing.
QList<Fault> ListingFaults()
{
    const QList<LogSlot> connecting{LogSlot::ConnectFTP};
    const QList<LogSlot> listing{LogSlot::ConnectFTP, LogSlot::ConnectionNotEncrypted, LogSlot::QueryList};
    const QString closed = QStringLiteral("The server closed the connection.");
    const QString silent = QStringLiteral("The server did not reply within 300 milliseconds.");
    const Step port = OnDataPort().Reply("200 PORT ok");
    const Step listingStarts = On("LIST").Reply("150 Here comes the listing").WriteData(kListing.left(30));
    FtpClient::Limits smallListings = TestLimits(kShortWait);
    smallListings.listingBytes = 1024 * 1024;
    FtpClient::Limits rateFloor = TestLimits(kShortWait);
    rateFloor.transferFloorWindow = milliseconds(500);

    return {
        {"dropped before the greeting", {OnConnect().CloseControl()}, closed, connecting},
        {"dropped after USER", {OnConnect().Reply("220 Ready"), On("USER web").CloseControl()}, closed, connecting},
        {"dropped in the middle of LIST", LoginSteps() + QList{port, Step(listingStarts).CloseControl()}, closed,
         listing},
        {"silent instead of the greeting", {OnConnect().Pause(kSilence)}, silent, connecting},
        {"silent after USER", {OnConnect().Reply("220 Ready"), On("USER web").Pause(kSilence)}, silent, connecting},
        {"silent in the middle of LIST", LoginSteps() + QList{port, Step(listingStarts).Pause(kSilence)},
         "The server sent no data for 300 milliseconds.", listing},
        {"reply without a code",
         {OnConnect().Raw("Welcome to the server\r\n")},
         "The server sent a line that is not an FTP reply: \"Welcome to the server\"",
         connecting},
        {"code of two digits",
         {OnConnect().Raw("22 Ready\r\n")},
         "The server sent a line that is not an FTP reply: \"22 Ready\"",
         connecting},
        {"reply of many lines without end",
         {OnConnect().Raw(EndlessReply(2 * 1024 * 1024))},
         "The server sent a reply longer than 1048576 bytes.",
         connecting},
        {"reply trickling without end",
         {TricklingReply(OnConnect(), "220-still greeting")},
         "The server is too slow: its reply did not come whole within 300 milliseconds.",
         connecting},
        {"LIST trickling", LoginSteps() + QList{port, TricklingData(On("LIST").Reply("150 Here"), kListing.left(20))},
         "The server is too slow: less than 1024 bytes went over the data connection in 500 milliseconds.", listing,
         rateFloor},
        {"226 before the data connection",
         LoginSteps() + QList{port, On("LIST").Reply("150 Here comes the listing\n226 Transfer complete")},
         "The server ended the transfer before the data connection was made: 226 Transfer complete.", listing,
         TestLimits(kShortWait), true},
        {"reply line of 16385 characters",
         {OnConnect().Reply("220 " + QByteArray(16381, 'x'))},
         "The server sent a reply line longer than 16384 characters.",
         connecting},
        {"listing beyond the limit", LoginSteps() + QList{port, ListCommand(QByteArray(2 * 1024 * 1024, 'x'))},
         "The server sent more than 1048576 bytes of data.", listing, smallListings},
        {"421 as the greeting",
         {OnConnect().Reply("421 Too many users").CloseControl()},
         "Too many users.",
         connecting},
        {"421 to USER",
         {OnConnect().Reply("220 Ready"), On("USER web").Reply("421 Not now").CloseControl()},
         "Not now.",
         connecting},
        {"421 to PASS",
         {OnConnect().Reply("220 Ready"), On("USER web").Reply("331 Password"),
          On("PASS pw").Reply("421 Not now").CloseControl()},
         "Not now.",
         connecting},
        {"421 to PORT", LoginSteps() + QList{OnDataPort().Reply("421 Not now").CloseControl()}, "Not now.", listing},
        {"421 to LIST", LoginSteps() + QList{port, On("LIST").Reply("421 Not now").CloseControl()}, "Not now.",
         listing},
    };
}

// Faults met by Next on page 4 while robots.txt is uploaded.
QList<Fault> UploadFaults()
{
    const QList<LogSlot> publishing{
        LogSlot::QueryUserAgent,      LogSlot::AddUserAgent,        LogSlot::BuildRobotsTxt,    LogSlot::SaveRobotsTxt,
        LogSlot::LastRobotsTxtDelete, LogSlot::NoPreviousRobotsTxt, LogSlot::NewRobotsTxtUpload};
    const Step port = OnDataPort().Reply("200 PORT ok");
    const Step storeStarts = On("STOR robots.txt").Reply("150 Send it");
    return {
        {"dropped in the middle of STOR",
         {port, Step(storeStarts).ReceiveData().CloseControl()},
         "The server closed the connection.",
         publishing},
        {"silent in the middle of STOR",
         {port, Step(storeStarts).ReceiveData().Pause(kSilence)},
         "The server did not reply within 300 milliseconds.",
         publishing},
        {"silent instead of opening the data connection",
         {port, Step(storeStarts).Pause(kSilence)},
         "The server did not open the data connection within 300 milliseconds.\nActive mode failed; the Passive or "
         "Automatic transfer mode may work.",
         publishing},
        {"421 to STOR", {port, On("STOR robots.txt").Reply("421 Not now").CloseControl()}, "Not now.", publishing},
        // Its lines stop before the client gives up, so that the server
        // writes nothing to a closed connection.
        {"closing reply of STOR trickling",
         {port, TricklingReply(Step(storeStarts).ReceiveData(), "226-still storing", 4).Pause(kSilence)},
         "The server is too slow: its reply did not come whole within 300 milliseconds.",
         publishing},
    };
}

QStringList SavedRobotsFiles(const WindowFixture &w)
{
    const QDir dir(w.dir().Path());
    QStringList paths;
    for (const QString &name : dir.entryList({QStringLiteral("*_robots.txt")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

qint64 TimedClick(QAbstractButton *button)
{
    WindowFixture::WaitUntilItTakesInput(button);
    QElapsedTimer clock;
    clock.start();
    WindowFixture::Click(button);
    return clock.elapsed();
}

void StartSession(WindowFixture &w, const ScriptedFtpServer &server)
{
    w.FillPage1(QString::fromUtf8(kUser), QString::fromUtf8(kPassword), server.Host(), server.Port());
    w->SetClientLimits(TestLimits());
}

// One test row per fault, by its index in the list.
void AddFaultRows(const QList<Fault> &faults)
{
    QTest::addColumn<int>("fault");
    for (int i = 0; i < faults.size(); ++i)
        QTest::newRow(faults[i].name) << i;
}

}  // namespace

class FaultTest : public QObject {
    Q_OBJECT

private slots:
    void listingFaults_data() { AddFaultRows(ListingFaults()); }
    void listingFaults()
    {
        QFETCH(int, fault);
        const Fault f = ListingFaults().at(fault);
        ScriptedFtpServer server(f.steps + (f.staysConnected ? QList<Step>{} : LoginSteps()) + ListingSteps());
        WindowFixture w;
        StartSession(w, server);
        w->SetClientTransferMode(FtpTransferMode::Active);  // the faults of the active-mode wire
        w->SetClientLimits(f.limits);

        const qint64 elapsed = TimedClick(w->optionsNextButton());

        QVERIFY2(elapsed < kClickBoundMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QCOMPARE(w.errors(), QStringList{f.error});
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QVERIFY(!w->fetchingTimer()->isActive());
        QCOMPARE(w->client().Connected(), f.staysConnected);
        QCOMPARE(w->checkList().Count(), 0);
        QVERIFY(!w->serverDirectory().RobotsTxtListed());
        QCOMPARE(w.LogMessages(), Logged(f.logged));

        // Once the server behaves, the same button lists, over a new
        // connection where the old one was closed.
        w->SetClientLimits(TestLimits());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(w.errors().size(), 1);
        QCOMPARE(CheckListNames(w.form().checkList()), QByteArrayList{"index.html"});
        QCOMPARE(w.LogMessages().mid(f.logged.size()), Logged(kListingLog).mid(f.staysConnected ? 2 : 0));
    }

    void uploadFaults_data() { AddFaultRows(UploadFaults()); }
    void uploadFaults()
    {
        QFETCH(int, fault);
        const Fault f = UploadFaults().at(fault);
        // No robots.txt was listed; the server is asked all the same, says
        // there is none, and the retry goes straight to the store.
        const Step nothingToDelete = On("DELE robots.txt").Reply("550 No such file");
        ScriptedFtpServer server(LoginSteps() + ListingSteps() + QList{nothingToDelete} + f.steps + LoginSteps()
                                 + FtpSteps::Store() + QList{On("QUIT")});
        WindowFixture w;
        StartSession(w, server);
        w->SetClientTransferMode(FtpTransferMode::Active);  // the faults of the active-mode wire
        WindowFixture::Click(w->uploadCheckBox());  // upload robots.txt
        QVERIFY(w.ListAndWaitForPage4());
        w.ToggleRow(0);
        w->SetClientLimits(f.limits);

        WindowFixture::Click(w->selectionNextButton());  // the review page
        const qint64 elapsed = TimedClick(w->reviewNextButton());

        QVERIFY2(elapsed < kClickBoundMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        QCOMPARE(w.errors(), QStringList{f.error});
        QCOMPARE(w.VisiblePages(), QStringLiteral("4"));
        QVERIFY(!w->client().Connected());
        QCOMPARE(w.LogMessages().mid(kListingLog.size()), Logged(f.logged));
        QCOMPARE(w->checkList().CheckedNames(), QByteArrayList{"index.html"});
        // The local robots.txt was saved whole before the upload began.
        const QStringList saved = SavedRobotsFiles(w);
        QCOMPARE(saved.size(), 1);
        const QByteArray robotsTxt = ReadFileBytes(saved.constFirst());
        QVERIFY2(robotsTxt.startsWith("User-agent: *\r\n") && robotsTxt.endsWith("index.html\r\n"),
                 robotsTxt.constData());

        // Once the server behaves, the same button reconnects and publishes.
        w->SetClientLimits(TestLimits());
        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors().size(), 1);
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(w.LogMessages().at(kListingLog.size() + f.logged.size()),
                 Logged({LogSlot::ReconnectFTP}).constFirst());
        QVERIFY(!server.Uploads().isEmpty());
        QCOMPARE(server.Uploads().constLast(), robotsTxt);
        QCOMPARE(ReadFileBytes(saved.constFirst()), robotsTxt);
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // Names that no file system makes: a name longer than 4096 bytes is left
    // out of the list, and one log line says how many were; a name listing
    // of nothing but line breaks gives no rows and costs no memory per
    // break. The window stays quick.
    void namesNoFileSystemMakes_data()
    {
        QTest::addColumn<QByteArray>("nameOnly");
        QTest::addColumn<QByteArray>("detailedExtra");
        QTest::addColumn<QStringList>("extraLog");
        QTest::newRow("10 MB of line breaks")
            << QByteArray(10 * 1000 * 1000, '\n') + "index.html\r\n" + QByteArray(100, '\r') << QByteArray()
            << QStringList{};
        const QByteArray longName(5000, 'n');
        QTest::newRow("names of 5000 and 4097 bytes")
            << longName + "\r\nindex.html\r\n" + QByteArray(4097, 'm') + "\r\n" + QByteArray(4096, 'k') + "\r\n"
            << "-rw-r--r--   1 web      web           120 Mar 05 09:07 " + longName + "\r\n"
            << QStringList{QStringLiteral("2 túl hosszú nevű sor kimaradt a listából.")};
    }
    void namesNoFileSystemMakes()
    {
        QFETCH(QByteArray, nameOnly);
        QFETCH(QByteArray, detailedExtra);
        QFETCH(QStringList, extraLog);
        const Step port = OnDataPort().Reply("200 PORT ok");
        ScriptedFtpServer server(LoginSteps()
                                 + QList{port, ListCommand(kListing + detailedExtra), port,
                                         On("NLST").Reply("150 Names").SendData(nameOnly).Reply("226 Done")});
        WindowFixture w;
        StartSession(w, server);
        const qint64 peakBefore = PeakMegabytes();

        QVERIFY(w.ListAndWaitForPage4());

        QCOMPARE(w.errors(), QStringList());
        QByteArrayList expected{"index.html"};
        if (!extraLog.isEmpty())
            expected << QByteArray(4096, 'k');  // the longest name a file system takes stays
        QCOMPARE(CheckListNames(w.form().checkList()), expected);
        QCOMPARE(w.LogMessages(), Logged(kListingLog) + extraLog);
        const qint64 grown = PeakMegabytes() - peakBefore;
        if (!kSanitized)
            QVERIFY2(grown < 150, qPrintable(QStringLiteral("%1 MB").arg(grown)));
        QCOMPARE(TimedClick(w->selectAllCheckBox()) < kClickBoundMs, true);
        QCOMPARE(w->checkList().CheckedNames().size(), expected.size());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // A listing of 50 MB arrives whole and fills the check list; the memory
    // it takes stays a small multiple of its size.
    void fiftyMegabyteListing()
    {
        constexpr qsizetype size = 50 * 1000 * 1000;
        QByteArray listing;
        listing.reserve(size + 100);
        int entries = 0;
        while (listing.size() < size)
            listing += "-rw-r--r--   1 web      web          1234 Mar 05 09:07 page-" + QByteArray::number(++entries)
                       + ".html\r\n";
        ScriptedFtpServer server(LoginSteps() + QList{OnDataPort().Reply("200 PORT ok"), ListCommand(listing)});
        listing.clear();
        listing.squeeze();
        WindowFixture w;
        StartSession(w, server);
        WindowFixture::Click(
            w->listingModeRadio(ListingMode::OnlyFiles));  // files only: every parsed entry goes into the list
        const qint64 peakBefore = PeakMegabytes();

        QVERIFY(w.ListAndWaitForPage4());

        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w->checkList().Count(), entries);
        QCOMPARE(w->checkList().Name(entries - 1), "page-" + QByteArray::number(entries) + ".html");
        const qint64 grown = PeakMegabytes() - peakBefore;
        qInfo("peak memory grew by %lld MB for %d entries", grown, entries);
        // The listing is held by the server's send buffer, the client's
        // receive buffer, its lines and the check list; ten times its size
        // would be absurd. Sanitizer builds keep freed memory aside.
        if (!kSanitized)
            QVERIFY2(grown < 500, qPrintable(QStringLiteral("%1 MB").arg(grown)));
        // The window takes the next click at once.
        WindowFixture::Click(w->selectAllCheckBox());
        QCOMPARE(w->checkList().CheckedNames().size(), entries);
    }

    void garbageAsListing_data()
    {
        QTest::addColumn<bool>("withZeroBytes");
        QTest::newRow("every byte value") << true;
        QTest::newRow("no zero byte, so every line is read") << false;
    }
    // Whatever the parser makes of garbage, the names it gives are cut from
    // the data, and the window goes on with the next listing.
    void garbageAsListing()
    {
        QFETCH(bool, withZeroBytes);
        QByteArray garbage(256 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(20240305);
        generator.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
        if (!withZeroBytes)
            garbage.replace('\0', ' ');
        const Step port = OnDataPort().Reply("200 PORT ok");
        ScriptedFtpServer server(LoginSteps() + QList{port, ListCommand(garbage), port, ListCommand(kListing)});
        WindowFixture w;
        StartSession(w, server);
        WindowFixture::Click(w->listingModeRadio(ListingMode::OnlyFiles));

        QVERIFY(w.ListAndWaitForPage4());

        QCOMPARE(w.errors(), QStringList());
        for (const QByteArray &name : CheckListNames(w.form().checkList())) {
            QVERIFY2(garbage.contains(name), qPrintable(Printable(name)));
            QVERIFY(!name.contains('\r') && !name.contains('\n') && !name.contains('\0'));
        }
        WindowFixture::Click(w->selectionBackButton());
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(CheckListNames(w.form().checkList()), QByteArrayList{"index.html"});
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};

PEMBROOK_TEST(FaultTest)
#include "FaultTest.moc"
