// The session the window drives: each piece of work runs on the worker
// thread and ends with its result or a typed error on the test's thread, with
// exactly the commands a user's steps send; the ticks of every folder opened
// go into robots.txt, and a stopped listing ends as cancelled, not as failed.

#include "session/SiteSession.h"
#include "files/LineFile.h"
#include "robots/LogSlots.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

using namespace FtpScript;
using FtpSteps::FolderListing;

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";
const QByteArrayList ListingCommands = {"PORT", "LIST", "PORT", "NLST"};

// Runs one piece of the session's work and waits (bounded) for its result.
template <class T, class Start>
std::optional<SessionResult<T>> Await(Start start)
{
    std::optional<SessionResult<T>> result;
    start([&](const SessionResult<T> &ended) { result.emplace(ended); });
    // An end that never comes leaves the result empty, which the test checks.
    static_cast<void>(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
    return result;
}

// Why a piece did not end well, for a failure message.
template <class T>
QByteArray Why(const std::optional<SessionResult<T>> &result)
{
    if (!result)
        return "no end within 30 s";
    return result->Ok() ? QByteArray() : result->Error().text.toUtf8();
}

// The old robots.txt deleted when there is one; none was listed.
const Step NoOldRobotsTxt = On("DELE robots.txt").Reply("550 No such file");

QByteArrayList NamesOf(const CheckListRows &rows)
{
    QByteArrayList names;
    for (const CheckListModel::Row &row : rows)
        names << row.name;
    return names;
}

QByteArrayList TickedNames(const CheckListRows &rows)
{
    QByteArrayList names;
    for (const CheckListModel::Row &row : rows)
        if (row.checked)
            names << row.name;
    return names;
}

CheckListRows Ticked(CheckListRows rows, const QByteArrayList &names)
{
    for (CheckListModel::Row &row : rows)
        row.checked = names.contains(row.name);
    return rows;
}

// A session in a fresh working directory, with the values page 1 gives it.
struct Visit {
    Visit(const QString &host, quint16 port, const QString &user, const QString &password,
          const QByteArray &folder = {})
    {
        session.SetLogMessages(BuiltInLogMessages());
        session.SetConnectionValues({user, password, host, port, folder});
        session.SetEncryption(FtpEncryption::None);
        session.OnClient([](FtpClient &client) { client.SetLimits(TestLimits()); });
        session.Random().Give({0, 0, 0});
    }

    std::optional<SessionResult<CheckListRows>> List(ListingMode mode = ListingMode::FilesAndDirs)
    {
        return Await<CheckListRows>([&](auto done) { session.List(mode, done); });
    }
    std::optional<SessionResult<ShownFolder>> Open(const QByteArray &name, const CheckListRows &shown)
    {
        return Await<ShownFolder>([&](auto done) { session.OpenFolder(name, ListingMode::FilesAndDirs, shown, done); });
    }
    std::optional<SessionResult<PublishedNames>> Publish(const CheckListRows &shown)
    {
        PublishOptions options;
        options.userName = QString::fromUtf8(User);
        options.upload = true;
        return Await<PublishedNames>(
            [&](auto done) { session.Publish({QStringLiteral("*")}, {}, options, shown, done); });
    }
    // Until the client has done what it was given so far.
    bool Connected()
    {
        bool connected = false, done = false;
        session.OnClient([&](FtpClient &client) { connected = client.Connected(); }, nullptr,
                         [&](const std::optional<QString> &) { done = true; });
        if (!QTest::qWaitFor([&] { return done; }, 30000))
            qFatal("The worker thread did not finish");
        return connected;
    }

    WorkingDirectory dir;
    SiteSession session;
};

struct ScriptedVisit : ScriptedFtpServer, Visit {
    explicit ScriptedVisit(const QList<Step> &script, const QByteArray &folder = {})
        : ScriptedFtpServer(script),
          Visit(QStringLiteral("127.0.0.1"), Port(), QString::fromUtf8(User), QString::fromUtf8(Password), folder)
    {
    }
    QByteArrayList Commands() const { return FtpSteps::ReceivedCommands(*this); }
};

}  // namespace

class SiteSessionTest : public QObject {
    Q_OBJECT
private slots:
    // Listing, two folders down and back, and publishing: the rows come back
    // by value, a folder shown again is not listed again, and the ticks left
    // in each folder become its rules, in the order the folders were listed.
    void listOpenGoUpAndPublish()
    {
        const QList<Step> script = Login(User, Password) + QList{On("CWD public_html").Reply("250 Ok")}
                                   + FolderListing({"images/", "index.html"}) + QList{On("CWD images").Reply("250 Ok")}
                                   + FolderListing({"private/", "logo.png"})
                                   + QList{On("CDUP").Reply("250 Ok"), NoOldRobotsTxt} + FtpSteps::Store()
                                   + QList{On("QUIT")};
        ScriptedVisit v(script, "public_html");

        const auto listed = v.List();
        QVERIFY2(listed && listed->Ok(), Why(listed).constData());
        QCOMPARE(NamesOf(listed->Value()), (QByteArrayList{"images", "index.html"}));
        QVERIFY(!v.session.Working());

        const auto images = v.Open("images", Ticked(listed->Value(), {"index.html"}));
        QVERIFY2(images && images->Ok(), Why(images).constData());
        QCOMPARE(images->Value().path, QStringLiteral("/images/"));
        QCOMPARE(NamesOf(images->Value().rows), (QByteArrayList{"private", "logo.png"}));

        const std::optional<ShownFolder> top = v.session.GoUp(Ticked(images->Value().rows, {"private"}));
        QVERIFY(top);
        QCOMPARE(top->path, QStringLiteral("/"));
        QCOMPARE(TickedNames(top->rows), QByteArrayList{"index.html"});  // the ticks as they were left
        QCOMPARE(top->ticksWithin, (std::vector<bool>{true, false}));  // images holds a tick
        QVERIFY(!v.session.GoUp(top->rows));  // nothing above the site folder

        const auto again = v.Open("images", top->rows);  // no listing: shown as it was left
        QVERIFY(again && again->Ok());
        QCOMPARE(TickedNames(again->Value().rows), QByteArrayList{"private"});

        const auto published = v.Publish(again->Value().rows);
        QVERIFY2(published && published->Ok(), Why(published).constData());
        const QByteArray expected = "User-agent: *\r\nDisallow: /index.html\r\nDisallow: /images/private/\r\n";
        QCOMPARE(v.session.RobotsTxt(), expected);
        QCOMPARE(v.Uploads(), QByteArrayList{expected});
        QCOMPARE(ReadFileBytes(published->Value().robotsTxtPath), expected);
        QVERIFY(published->Value().backupName.isEmpty());
        QVERIFY(published->Value().uploaded);
        QCOMPARE(published->Value().rules, 2);

        QVERIFY2(v.Problems().isEmpty(), qPrintable(v.Problems()));  // also waits for QUIT
        const QByteArrayList commands =
            LoginCommands(User, Password) + QByteArrayList{"CWD public_html"} + ListingCommands
            + QByteArrayList{"CWD images"} + ListingCommands
            + QByteArrayList{"CDUP", "DELE robots.txt", "PORT", "STOR robots.txt", "PORT", "RETR robots.txt", "QUIT"};
        QCOMPARE(v.Commands(), commands);
    }

    // Page 3's count runs on over the listing's two transfers (LIST, then
    // the names by NLST), and starts afresh with the next piece of work.
    void progressRunsOnOverBothListings()
    {
        ScriptedVisit v(Login(User, Password) + FolderListing({"a.html", "b.html", "img/"})
                        + FolderListing({"c.html"}));
        const auto listed = v.List();
        QVERIFY2(listed && listed->Ok(), Why(listed).constData());
        const QByteArray detailed = FtpSteps::DetailedLine("a.html") + FtpSteps::DetailedLine("b.html")
                                    + "drwxr-xr-x 2 u g 4096 Mar 05 09:07 img\r\n";
        const QByteArray nameOnly = "a.html\r\nb.html\r\nimg\r\n";
        QCOMPARE(v.session.Progress().lines, 6);
        QCOMPARE(v.session.Progress().bytes, detailed.size() + nameOnly.size());
        const auto again = v.List();
        QVERIFY2(again && again->Ok(), Why(again).constData());
        QCOMPARE(v.session.Progress().lines, 2);
    }

    // A failure of each piece ends as Failed with the error's text and leaves
    // what it would have changed as it was: no rows, the folder shown, the
    // log's last step.
    void eachFailureIsReportedAsFailed_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QList<Step>>("tail");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addRow("list") << "list"
                              << QList{OnDataPort().Reply("200 PORT ok"), On("LIST").Reply("550 No listing today")}
                              << QByteArrayList{"PORT", "LIST"};
        QTest::addRow("open folder") << "open" << QList{On("CWD images").Reply("550 No such folder")}
                                     << (ListingCommands + QByteArrayList{"CWD images"});
        QTest::addRow("publish") << "publish"
                                 << QList{NoOldRobotsTxt, OnDataPort().Reply("200 PORT ok"),
                                          On("STOR robots.txt").Reply("553 Not allowed here")}
                                 << (ListingCommands + QByteArrayList{"DELE robots.txt", "PORT", "STOR robots.txt"});
    }
    void eachFailureIsReportedAsFailed()
    {
        QFETCH(QString, piece);
        QFETCH(QList<Step>, tail);
        QFETCH(QByteArrayList, commands);
        QList<Step> script = Login(User, Password);
        if (piece != QLatin1String("list"))
            script += FolderListing({"images/", "index.html"});
        ScriptedVisit v(script + tail);

        const auto listed = v.List();
        QVERIFY(listed);
        if (piece == QLatin1String("list")) {
            QVERIFY(!listed->Ok());
            QCOMPARE(listed->Error().kind, SessionError::Kind::Failed);
            QVERIFY2(listed->Error().text.contains(QStringLiteral("No listing today")),
                     qPrintable(listed->Error().text));
        } else if (piece == QLatin1String("open")) {
            QVERIFY(listed->Ok());
            const auto opened = v.Open("images", listed->Value());
            QVERIFY(opened && !opened->Ok());
            QCOMPARE(opened->Error().kind, SessionError::Kind::Failed);
            QVERIFY2(opened->Error().text.contains(QStringLiteral("No such folder")), qPrintable(opened->Error().text));
            QVERIFY(!v.session.GoUp(listed->Value()));  // still at the site folder
        } else {
            QVERIFY(listed->Ok());
            const auto published = v.Publish(Ticked(listed->Value(), {"index.html"}));
            QVERIFY(published && !published->Ok());
            QCOMPARE(published->Error().kind, SessionError::Kind::Failed);
            QVERIFY2(published->Error().text.contains(QStringLiteral("Not allowed here")),
                     qPrintable(published->Error().text));
        }
        QVERIFY(!v.session.Working());
        QTRY_COMPARE_WITH_TIMEOUT(v.Commands(), LoginCommands(User, Password) + commands, 5000);
    }

    // Cancel while the listing waits on the server: it ends as Cancelled (not
    // as a failure), the log says so, and the connection is closed, so that
    // the next listing logs in afresh. Cancel with no listing under way does
    // nothing.
    void cancelStopsTheListing()
    {
        const QList<Step> script = Login(User, Password) + QList{OnDataPort().Reply("200 PORT ok"), On("LIST").Hold()};
        ScriptedVisit v(script);
        QVERIFY(!v.session.Cancel());

        std::optional<SessionResult<CheckListRows>> result;
        v.session.List(ListingMode::FilesAndDirs,
                       [&](const SessionResult<CheckListRows> &ended) { result.emplace(ended); });
        QVERIFY(v.session.Working());
        QTRY_VERIFY_WITH_TIMEOUT(v.Holding(), 10000);
        QVERIFY(v.session.Cancel());
        QCOMPARE(v.session.CurrentState(), SiteSession::State::Cancelling);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);  // within a wait's slice, not the server's silence
        v.Release();
        QVERIFY(result->Cancelled());
        QVERIFY(result->Error().text.isEmpty());
        QVERIFY(!v.session.Working());
        QCOMPARE(MessagesOf(v.session.Log()).constLast(), LoggedText(LogSlot::ListingCancelled));
        QVERIFY(!v.Connected());
        QCOMPARE(v.Commands(), (LoginCommands(User, Password) + QByteArrayList{"PORT", "LIST"}));
    }

    // A listing that has arrived but is not wanted any more: the folders are
    // forgotten and the log says so; the connection, idle, stays open.
    void listingPutAside()
    {
        ScriptedVisit v(Login(User, Password) + FolderListing({"images/", "index.html"}));
        const auto listed = v.List();
        QVERIFY2(listed && listed->Ok(), Why(listed).constData());
        v.session.PutListingAside();
        QCOMPARE(MessagesOf(v.session.Log()).constLast(), LoggedText(LogSlot::ListingCancelled));
        QVERIFY(!v.session.Cancel());
        QVERIFY(v.Connected());
    }

    // A login directory that looks like a home directory: the offer is asked
    // on this thread, and a yes lists the web-root folder instead, on the
    // same connection.
    void offeredSiteFolderIsListed_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addRow("accepted") << true;
        QTest::addRow("declined") << false;
    }
    void offeredSiteFolderIsListed()
    {
        QFETCH(bool, accepted);
        const QList<Step> home = FolderListing({"public_html/", ".bashrc"});
        QList<Step> script = Login(User, Password) + home;
        if (accepted)
            script += QList{On("CWD public_html").Reply("250 Ok")} + FolderListing({"index.html"});
        ScriptedVisit v(script);
        QByteArrayList offered;
        v.session.OfferSiteFolder = [&](const QByteArray &folder) {
            offered << folder;
            return accepted;
        };
        const auto listed = v.List();
        QVERIFY2(listed && listed->Ok(), Why(listed).constData());
        QCOMPARE(offered, QByteArrayList{"public_html"});
        QCOMPARE(NamesOf(listed->Value()),
                 (accepted ? QByteArrayList{"index.html"} : QByteArrayList{"public_html", ".bashrc"}));
        QByteArrayList commands = LoginCommands(User, Password) + ListingCommands;
        if (accepted)
            commands += QByteArrayList{"CWD public_html"} + ListingCommands;
        QCOMPARE(v.Commands(), commands);
    }

    // A language chosen while work runs: the work keeps the log's texts it
    // started with, and the new ones hold from its end.
    void logTextsChangeBetweenPieces()
    {
        const QList<Step> script =
            Login(User, Password) + QList{OnDataPort().Reply("200 PORT ok"), On("LIST").Hold().Reply("550 Gone")};
        ScriptedVisit v(script);
        std::optional<SessionResult<CheckListRows>> result;
        v.session.List(ListingMode::FilesAndDirs,
                       [&](const SessionResult<CheckListRows> &ended) { result.emplace(ended); });
        QTRY_VERIFY_WITH_TIMEOUT(v.Holding(), 10000);
        LogMessages other = BuiltInLogMessages();
        other[static_cast<int>(LogSlot::QueryList)] = QStringLiteral("Listing...");
        v.session.SetLogMessages(other);
        QCOMPARE(v.session.Log().Message(LogSlot::QueryList), LoggedText(LogSlot::QueryList));
        v.Release();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        QCOMPARE(v.session.Log().Message(LogSlot::QueryList), QStringLiteral("Listing..."));
    }

    // The same visit against a real server: list, open a folder, publish.
    void wholeVisitAgainstPyftpdlib()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        QVERIFY(QDir(ftpd.RootPath()).mkpath(QStringLiteral("site/images")));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/site/index.html"), "<html></html>");
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/site/images/logo.png"), "png");
        Visit v(ftpd.Host(), ftpd.Port(), ftpd.User(), ftpd.Password(), "site");

        const auto listed = v.List();
        QVERIFY2(listed && listed->Ok(), Why(listed).constData());
        QCOMPARE(NamesOf(listed->Value()), (QByteArrayList{"images", "index.html"}));
        const auto images = v.Open("images", Ticked(listed->Value(), {"index.html"}));
        QVERIFY2(images && images->Ok(), Why(images).constData());
        QCOMPARE(NamesOf(images->Value().rows), QByteArrayList{"logo.png"});
        const auto published = v.Publish(Ticked(images->Value().rows, {"logo.png"}));
        QVERIFY2(published && published->Ok(), Why(published).constData());
        QCOMPARE(ReadFileBytes(ftpd.RootPath() + QStringLiteral("/site/robots.txt")),
                 QByteArray("User-agent: *\r\nDisallow: /index.html\r\nDisallow: /images/logo.png\r\n"));
        QVERIFY(!v.Connected());
    }
};

PEMBROOK_TEST(SiteSessionTest)
#include "SiteSessionTest.moc"
