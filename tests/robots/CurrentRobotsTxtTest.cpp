// Reading the site's current robots.txt after the listing, against the
// scripted server: fetched only when the listing showed it by its exact
// name, from the site folder; a 550 is no file, a file over the limit and
// other failures are unreadable, and the log tells why.

#include "robots/CurrentRobotsTxt.h"
#include "ftp/FtpClient.h"
#include "robots/ActivityLog.h"
#include "robots/RobotsTxtLimits.h"
#include "robots/ServerConnection.h"
#include "robots/ServerDirectory.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;
using State = CurrentRobotsTxt::State;

namespace {
// The same user and password go into the server's login script and into the client's setup, so the
// scripted login matches what the client sends.
const QByteArray User = "anna";
const QByteArray Password = "secret";
// The file mixes CRLF and LF line ends and holds a blank line; rows that read it expect these
// bytes back unchanged.
const QByteArray Current = "User-agent: *\r\nDisallow: /old-shop/\r\n\r\nSitemap: https://example.org/sitemap.xml\n";
}  // namespace

class CurrentRobotsTxtTest : public QObject {
    Q_OBJECT
private slots:
    // Each row scripts what the server answers after the login; read() adds the login before these
    // steps and a QUIT after them.
    void read_data()
    {
        QTest::addColumn<QByteArray>("listedAs");  // empty: not listed
        QTest::addColumn<QByteArray>("below");  // where the client is below the site folder
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<LogSlot>>("logged");

        // Each fetch opens a data port first, so the scripted PORT reply comes before the answer
        // to RETR.
        const auto retr = [](const Step &answer) { return QList{OnDataPort().Reply("200 PORT ok"), answer}; };
        const QList<LogSlot> reading = {LogSlot::ReadCurrentRobotsTxt};
        QTest::newRow("read") << QByteArray("robots.txt") << QByteArray()
                              << retr(On("RETR robots.txt").Reply("150 Opening").SendData(Current).Reply("226 Done"))
                              << int(State::Read) << Current << reading;
        // With the client one folder below the site folder, the script expects a CDUP before the
        // RETR, so the file is read from the site folder.
        QTest::newRow("read from the site folder")
            << QByteArray("robots.txt") << QByteArray("images")
            << QList{On("CDUP").Reply("250 Ok")}
                   + retr(On("RETR robots.txt").Reply("150 Opening").SendData(Current).Reply("226 Done"))
            << int(State::Read) << Current << reading;
        // With no steps scripted, any command the client sent would not match the script and would
        // show among the server's problems.
        QTest::newRow("not listed") << QByteArray() << QByteArray() << QList<Step>{} << int(State::None) << QByteArray()
                                    << QList<LogSlot>{};
        // Only the exact name leads to a fetch: a name in another case gives None, with no request
        // and no log line.
        QTest::newRow("listed in another case") << QByteArray("Robots.TXT") << QByteArray() << QList<Step>{}
                                                << int(State::None) << QByteArray() << QList<LogSlot>{};
        // A 550 reply gives None, not Unreadable, although the read was already logged.
        QTest::newRow("gone since the listing")
            << QByteArray("robots.txt") << QByteArray() << retr(On("RETR robots.txt").Reply("550 No such file"))
            << int(State::None) << QByteArray() << reading;
        // One byte past RobotsTxtReadLimit makes the file Unreadable and leaves bytes empty.
        QTest::newRow("over the limit") << QByteArray("robots.txt") << QByteArray()
                                        << retr(On("RETR robots.txt")
                                                    .Reply("150 Opening")
                                                    .SendData(QByteArray(RobotsTxtReadLimit + 1, '#'))
                                                    .Reply("226 Done"))
                                        << int(State::Unreadable) << QByteArray()
                                        << (reading + QList{LogSlot::CurrentRobotsTxtTooLarge});
        QTest::newRow("refused otherwise")
            << QByteArray("robots.txt") << QByteArray() << retr(On("RETR robots.txt").Reply("451 Local error"))
            << int(State::Unreadable) << QByteArray() << (reading + QList{LogSlot::CurrentRobotsTxtUnreadable});
    }
    void read()
    {
        QFETCH(QByteArray, listedAs);
        QFETCH(QByteArray, below);
        QFETCH(QList<Step>, steps);
        QFETCH(int, state);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<LogSlot>, logged);
        // The script runs in order: login, then the row's steps, then QUIT.
        ScriptedFtpServer server(Login(User, Password) + steps + QList{On("QUIT")});
        FtpClient client;
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        client.Connect();
        ActivityLog log;
        log.Messages = BuiltInLogMessages();
        ServerDirectory directory;
        // An empty name here stands for a listing that did not show robots.txt.
        directory.robotsTxtName = listedAs;
        SiteFolder site{{}, true, below};

        const CurrentRobotsTxt current = ReadCurrentRobotsTxt(client, log, directory, site);

        QCOMPARE(int(current.state), state);
        QCOMPARE(current.bytes, bytes);
        // The two failure messages take an argument, so the last expected message is rebuilt: with
        // the limit as a number, or with the reply text without its code.
        QStringList messages = Logged(logged);
        if (logged.contains(LogSlot::CurrentRobotsTxtTooLarge))
            messages.last() = log.Message(LogSlot::CurrentRobotsTxtTooLarge, QString::number(RobotsTxtReadLimit));
        if (logged.contains(LogSlot::CurrentRobotsTxtUnreadable))
            messages.last() = log.Message(LogSlot::CurrentRobotsTxtUnreadable, QStringLiteral("Local error"));
        QCOMPARE(MessagesOf(log), messages);
        // The error is the last logged message only when the file is Unreadable, and empty
        // otherwise.
        QCOMPARE(current.error, state == int(State::Unreadable) ? messages.last() : QString());
        // The read leaves the client in the site folder, so nothing is left below it.
        QCOMPARE(site.below, QByteArray());
        client.Quit();  // the session is still in step
        // A closed session with no problems means every scripted step was met in order.
        QVERIFY(server.WaitForClientClose());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};

PEMBROOK_TEST(CurrentRobotsTxtTest)
#include "CurrentRobotsTxtTest.moc"
