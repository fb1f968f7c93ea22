// How texts are joined and ended for the user: one full stop at a sentence's
// end, never two, and an IPv6 host with its port written in brackets.

#include "platform/ErrorTexts.h"
#include "support/TestRegistry.h"

#include <QTest>

class ErrorTextsTest : public QObject {
    Q_OBJECT
private slots:
    void sentenceEndsInOneFullStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no stop") << "550 Permission denied"
                                 << "550 Permission denied.";
        QTest::newRow("the server's own stop") << "550 Permission denied."
                                               << "550 Permission denied.";
        QTest::newRow("ellipsis") << "Wait..."
                                  << "Wait...";
        QTest::newRow("ellipsis character") << "Wait…"
                                            << "Wait…";
        QTest::newRow("question") << "Continue?"
                                  << "Continue?";
        QTest::newRow("exclamation") << "Denied!"
                                     << "Denied!";
        QTest::newRow("parenthesis") << "Not offered (500 AUTH)"
                                     << "Not offered (500 AUTH)";
        QTest::newRow("quote") << "Cannot open \"a\""
                               << "Cannot open \"a\"";
        QTest::newRow("digit") << "Port 21"
                               << "Port 21.";
        QTest::newRow("letter beyond ASCII") << "Zugriff verweigert: Datei ä"
                                             << "Zugriff verweigert: Datei ä.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sentenceEndsInOneFullStop()
    {
        QFETCH(QString, text);
        QFETCH(QString, sentence);
        QCOMPARE(ErrorTexts::Sentence(text), sentence);
        QCOMPARE(ErrorTexts::Sentence(sentence), sentence);  // ending twice adds nothing
    }

    // Every text built from a reply or an error ends its sentence once.
    void joinedTextsEndTheirSentenceOnce_data()
    {
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("expected");
        const QString denied = QStringLiteral("550 Permission denied.");
        const QString refused = QStringLiteral("500 PORT not allowed");
        QTest::newRow("both modes, the server's stop")
            << ErrorTexts::BothModesFailed(denied, "No PASV")
            << "Active mode failed: 550 Permission denied.\nPassive mode failed too: No PASV";
        QTest::newRow("both modes, no stop")
            << ErrorTexts::BothModesFailed(refused, "No PASV")
            << "Active mode failed: 500 PORT not allowed.\nPassive mode failed too: No PASV";
        QTest::newRow("active, the server's stop")
            << ErrorTexts::ActiveModeFailed(denied)
            << "550 Permission denied.\nActive mode failed; the Passive or Automatic transfer mode may work";
        QTest::newRow("active, no stop") << ErrorTexts::ActiveModeFailed(
            refused) << "500 PORT not allowed.\nActive mode failed; the Passive or Automatic transfer mode may work";
        QTest::newRow("passive, the server's stop")
            << ErrorTexts::PassiveModeFailed(denied)
            << "550 Permission denied.\nPassive mode failed; the Active or Automatic transfer mode may work";
        QTest::newRow("passive, no stop")
            << ErrorTexts::PassiveModeFailed("No PASV")
            << "No PASV.\nPassive mode failed; the Active or Automatic transfer mode may work";
    }
    void joinedTextsEndTheirSentenceOnce()
    {
        QFETCH(QString, joined);
        QFETCH(QString, expected);
        QCOMPARE(joined, expected);
        QVERIFY(!joined.contains(QLatin1String("..")));
    }

    void hostAndPort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << "ftp.example.org" << 21 << "ftp.example.org:21";
        QTest::newRow("IPv4") << "127.0.0.1" << 2121 << "127.0.0.1:2121";
        QTest::newRow("IPv6 loopback") << "::1" << 22040 << "[::1]:22040";
        QTest::newRow("IPv6") << "2001:db8::7" << 21 << "[2001:db8::7]:21";
        QTest::newRow("IPv6 with zone") << "fe80::1%eth0" << 21 << "[fe80::1%eth0]:21";
        QTest::newRow("IPv6 already bracketed") << "[::1]" << 21 << "[::1]:21";
    }
    void hostAndPort()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, shown);
        QCOMPARE(ErrorTexts::HostAndPort(host, port), shown);
    }
};
PEMBROOK_TEST(ErrorTextsTest)
#include "ErrorTextsTest.moc"
