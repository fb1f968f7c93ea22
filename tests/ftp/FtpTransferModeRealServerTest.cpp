// The transfer modes against a real server (pyftpdlib): listings and a store
// in passive mode, the automatic mode with a server that refuses active
// mode, and both modes over IPv6 on ::1 where the machine has it.

#include "ftp/FtpClient.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class FtpTransferModeRealServerTest : public QObject {
    Q_OBJECT

private slots:
    void wholeSession_data();
    void wholeSession();
};

void FtpTransferModeRealServerTest::wholeSession_data()
{
    QTest::addColumn<FtpTransferMode>("mode");
    QTest::addColumn<bool>("refuseActive");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<int>("notices");

    QTest::newRow("passive") << FtpTransferMode::Passive << false << false << 0;
    QTest::newRow("passive, server refuses active mode") << FtpTransferMode::Passive << true << false << 0;
    QTest::newRow("automatic, server refuses active mode") << FtpTransferMode::Automatic << true << false << 1;
    QTest::newRow("passive over IPv6") << FtpTransferMode::Passive << false << true << 0;
    QTest::newRow("active over IPv6") << FtpTransferMode::Active << false << true << 0;
    QTest::newRow("automatic over IPv6, server refuses EPRT") << FtpTransferMode::Automatic << true << true << 1;
}

void FtpTransferModeRealServerTest::wholeSession()
{
    QFETCH(FtpTransferMode, mode);
    QFETCH(bool, refuseActive);
    QFETCH(bool, ipv6);
    QFETCH(int, notices);
    if (ipv6 && !PyFtpd::HasIPv6Loopback())
        QSKIP("This machine has no IPv6 loopback address");
    PyFtpd server(PyFtpdOptions{refuseActive, ipv6});
    QVERIFY2(server.Started(), qPrintable(server.StartError()));
    WriteFileBytes(server.RootPath() + QStringLiteral("/index.html"), "<html></html>");
    QVERIFY(QDir(server.RootPath()).mkdir(QStringLiteral("images")));
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("robots.txt"));
    QByteArray content;
    for (int i = 0; i < 200000; ++i)
        content += char(i * 31 % 256);
    WriteFileBytes(path, content);
    FtpClient client;
    SetUpClient(client, server);
    client.TransferMode = mode;
    QStringList seen;
    client.OnNotice = [&](const FtpClient::Notice &notice) { seen.append(notice.detail); };

    client.Connect();
    const QByteArrayList detailed = client.List();
    QByteArrayList names = client.NameList();
    client.Put(path, "robots.txt");
    client.Quit();

    QCOMPARE(detailed.size(), 2);
    std::sort(names.begin(), names.end());
    QCOMPARE(names, QByteArrayList({"images", "index.html"}));
    QVERIFY(ReadFileBytes(server.RootPath() + QStringLiteral("/robots.txt")) == content);
    QCOMPARE(seen.size(), notices);
    if (notices > 0)
        QVERIFY2(seen.constFirst().startsWith(QStringLiteral("500 ")), qPrintable(seen.constFirst()));
}

PEMBROOK_TEST(FtpTransferModeRealServerTest)
#include "FtpTransferModeRealServerTest.moc"
