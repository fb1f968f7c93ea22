// The scripted FTP server reports every way a client strays from the script,
// so that the client tests built on it cannot pass by accident.

#include "support/ScriptedFtpServer.h"
#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/FtpClientSetup.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace FtpScript;

class ScriptedFtpServerTest : public QObject {
    Q_OBJECT

private slots:
    void unexpectedCommandIsReportedAndRefused();
    void stepNotReachedIsReported();
    void connectionNotInScriptIsReported();
};

void ScriptedFtpServerTest::unexpectedCommandIsReportedAndRefused()
{
    ScriptedFtpServer server(Conversation({"", "220 Ready", "USER bob", "230 Logged in"}));
    FtpClient client;
    SetUpClient(client, server, QStringLiteral("anna"), QStringLiteral("secret"));

    const auto error = Caught<EFtpReplyError>([&] { client.Connect(); });

    QVERIFY(error);
    QCOMPARE(error->Code(), 599);
    QCOMPARE(server.Commands(), QByteArrayList{"USER anna"});
    const QString problems = server.Problems(std::chrono::milliseconds(100));
    QVERIFY2(problems.contains("\"USER anna\" came while the script waited for \"USER bob\""), qPrintable(problems));
    QVERIFY2(problems.contains("Step 2 of 2, on \"USER bob\", did not finish"), qPrintable(problems));
}

void ScriptedFtpServerTest::stepNotReachedIsReported()
{
    ScriptedFtpServer server(Login("anna", "secret") + Conversation({"DELE robots.txt", "250 Deleted"}));
    FtpClient client;
    SetUpClient(client, server, QStringLiteral("anna"), QStringLiteral("secret"));

    client.Connect();

    QCOMPARE(server.Problems(std::chrono::milliseconds(100)), "Step 6 of 6, on \"DELE robots.txt\", did not finish");
}

void ScriptedFtpServerTest::connectionNotInScriptIsReported()
{
    ScriptedFtpServer server(Login("anna", "secret"));
    FtpClient client;
    SetUpClient(client, server, QStringLiteral("anna"), QStringLiteral("secret"),
                TestLimits(std::chrono::milliseconds(300)));
    client.Connect();
    client.Disconnect();

    QVERIFY(Caught<ENetworkError>([&] { client.Connect(); }));  // no greeting this time

    QVERIFY(server.WaitForClientClose(2));
    QCOMPARE(server.Problems(std::chrono::milliseconds(100)),
             "A connection came while the script waited for nothing more");
}

PEMBROOK_TEST(ScriptedFtpServerTest)
#include "ScriptedFtpServerTest.moc"
