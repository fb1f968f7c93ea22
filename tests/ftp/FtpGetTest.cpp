// Fetching a file into memory against the scripted server, in active and
// passive mode: the exact commands, a missing file told apart from other
// refusals, a transfer the server aborts, and a file over the limit, which
// is cut short while the session goes on in step.

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/FtpClientSetup.h"
#include "support/FtpSteps.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;

Q_DECLARE_METATYPE(FtpScript::Step)
Q_DECLARE_METATYPE(FtpTransferMode)

namespace {

const QByteArray User = "anna";
const QByteArray Password = "secret";
constexpr qsizetype Limit = 1000;

// Lines ended in every way, zero bytes and bytes past ASCII: a fetch hands
// them back unchanged.
QByteArray Content(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype at = 0; at < size; ++at)
        bytes[at] = char((at * 13 + at / 7) & 0xff);
    return bytes;
}

Step DataPortStep(FtpTransferMode mode)
{
    return mode == FtpTransferMode::Active ? OnDataPort().Reply("200 PORT ok") : OnEpsv();
}

}  // namespace

class FtpGetTest : public QObject {
    Q_OBJECT
private slots:
    // Each case is followed by DELE, whose answer shows that the session
    // is still in step: no reply of the fetch is left over or missed.
    void get_data()
    {
        QTest::addColumn<FtpTransferMode>("mode");
        QTest::addColumn<Step>("retr");
        QTest::addColumn<QByteArray>("expected");  // what the fetch gives when it succeeds
        QTest::addColumn<QString>("failure");  // empty, "no such file", "too large" or "reply"
        QTest::addColumn<int>("code");  // of a failure's reply

        const QByteArray whole = Content(Limit);
        const QByteArray over = Content(Limit + 500);
        for (const FtpTransferMode mode : {FtpTransferMode::Active, FtpTransferMode::Passive}) {
            const char *name = mode == FtpTransferMode::Active ? "active" : "passive";
            QTest::addRow("%s: whole file at the limit", name)
                << mode << On("RETR robots.txt").Reply("150 Opening").SendData(whole).Reply("226 Done") << whole
                << QString() << 0;
            QTest::addRow("%s: empty file", name)
                << mode << On("RETR robots.txt").Reply("125 Transfer starting").SendData({}).Reply("226 Done")
                << QByteArray() << QString() << 0;
            QTest::addRow("%s: 550, no such file", name)
                << mode << On("RETR robots.txt").Reply("550 robots.txt: No such file or directory") << QByteArray()
                << QStringLiteral("no such file") << 550;
            QTest::addRow("%s: 450, busy", name) << mode << On("RETR robots.txt").Reply("450 File busy") << QByteArray()
                                                 << QStringLiteral("reply") << 450;
            QTest::addRow("%s: 426 after data", name)
                << mode << On("RETR robots.txt").Reply("150 Opening").SendData(whole.first(300)).Reply("426 Aborted")
                << QByteArray() << QStringLiteral("reply") << 426;
            QTest::addRow("%s: over the limit, server aborts", name)
                << mode
                << On("RETR robots.txt")
                       .Reply("150 Opening")
                       .SendData(over)
                       .Reply("426 Connection closed; transfer aborted")
                << QByteArray() << QStringLiteral("too large") << 0;
            // Pure-FTPd ends it so: its figures under a preliminary code.
            QTest::addRow("%s: over the limit, figures under 150", name)
                << mode
                << On("RETR robots.txt")
                       .Reply("150 Opening")
                       .SendData(over)
                       .Reply("150 0.004 seconds (measured here), 941.21 Mbytes per second")
                << QByteArray() << QStringLiteral("too large") << 0;
            QTest::addRow("%s: over the limit, server sent all", name)
                << mode << On("RETR robots.txt").Reply("150 Opening").SendData(over).Reply("226 Done") << QByteArray()
                << QStringLiteral("too large") << 0;
        }
    }
    void get()
    {
        QFETCH(FtpTransferMode, mode);
        QFETCH(Step, retr);
        QFETCH(QByteArray, expected);
        QFETCH(QString, failure);
        QFETCH(int, code);
        ScriptedFtpServer server(Login(User, Password)
                                 + QList{DataPortStep(mode), retr, On("DELE old.txt").Reply("250 Deleted")});
        FtpClient client;
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        client.TransferMode = mode;
        client.Connect();

        QByteArray got;
        QString caught;
        int caughtCode = 0;
        try {
            got = client.Get("robots.txt", Limit);
        } catch (const ENoSuchFile &error) {
            caught = QStringLiteral("no such file");
            caughtCode = error.Code();
        } catch (const EFtpReplyError &error) {
            caught = QStringLiteral("reply");
            caughtCode = error.Code();
        } catch (const EFileTooLarge &error) {
            caught = QStringLiteral("too large");
            QCOMPARE(error.MaxBytes(), Limit);
        }
        QCOMPARE(caught, failure);
        QCOMPARE(caughtCode, code);
        QCOMPARE(got, expected);

        QVERIFY(client.Connected());
        client.Delete("old.txt");
        const QByteArray dataPort = mode == FtpTransferMode::Active ? "PORT" : "EPSV";
        QCOMPARE(FtpSteps::ReceivedCommands(server).mid(LoginCommands(User, Password).size()),
                 (QByteArrayList{dataPort, "RETR robots.txt", "DELE old.txt"}));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // A server may end a transfer that was cut short once more, later (one
    // over TLS does when it lets go of the connection): that 226 or 426
    // answers no command and is passed over, while after a whole transfer
    // a 226 to a command is refused as ever.
    void lateEndOfACutTransfer_data()
    {
        QTest::addColumn<qsizetype>("sent");
        QTest::addColumn<bool>("passedOver");
        QTest::newRow("cut short") << Limit + 1 << true;
        QTest::newRow("whole") << Limit << false;
    }
    void lateEndOfACutTransfer()
    {
        QFETCH(qsizetype, sent);
        QFETCH(bool, passedOver);
        ScriptedFtpServer server(
            Login(User, Password)
            + QList{OnDataPort().Reply("200 PORT ok"),
                    On("RETR robots.txt").Reply("150 Opening").SendData(Content(sent)).Reply("226 Done"),
                    On("DELE old.txt").Reply("226 Transfer complete").Reply("250 Deleted")});
        FtpClient client;
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        client.TransferMode = FtpTransferMode::Active;
        client.Connect();
        QCOMPARE(Caught<EFileTooLarge>([&] { client.Get("robots.txt", Limit); }).has_value(), passedOver);

        const auto refused = Caught<EFtpReplyError>([&] { client.Delete("old.txt"); });
        QCOMPARE(!refused, passedOver);
        if (refused)
            QCOMPARE(refused->Text(), QStringLiteral("The server sent an unexpected reply: 226 Transfer complete"));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    // A name that would split the command costs no command.
    void unsendableName()
    {
        ScriptedFtpServer server(Login(User, Password));
        FtpClient client;
        SetUpClient(client, server, QString::fromUtf8(User), QString::fromUtf8(Password));
        client.Connect();
        QVERIFY(Caught<PembrookError>([&] { client.Get("robots.txt\r\nDELE index.html", Limit); }));
        QVERIFY(client.Connected());
        QCOMPARE(server.Commands(), LoginCommands(User, Password));
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }
};

PEMBROOK_TEST(FtpGetTest)
#include "FtpGetTest.moc"
