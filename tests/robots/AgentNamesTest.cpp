// The names typed in the user-agent field, each a crawler's product token,
// and the sitemap address: what is taken, and what is refused and why.

#include "robots/AgentNames.h"
#include "robots/SitemapUrl.h"
#include "support/TestRegistry.h"

#include <QTest>

Q_DECLARE_METATYPE(AgentNameError::Kind)

class AgentNamesTest : public QObject {
    Q_OBJECT
private slots:
    void taken_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one") << QStringLiteral("Googlebot") << QStringList{"Googlebot"};
        QTest::newRow("several, in the order typed")
            << QStringLiteral("GPTBot,CCBot, Google-Extended") << QStringList{"GPTBot", "CCBot", "Google-Extended"};
        QTest::newRow("blanks around names go")
            << QStringLiteral("  Bingbot ,\tDuckDuckBot  ") << QStringList{"Bingbot", "DuckDuckBot"};
        QTest::newRow("a name twice, in another case, once")
            << QStringLiteral("Googlebot, googlebot, Bingbot, GOOGLEBOT") << QStringList{"Googlebot", "Bingbot"};
        QTest::newRow("underscore and hyphen") << QStringLiteral("my_bot-x") << QStringList{"my_bot-x"};
        QTest::newRow("every crawler") << QStringLiteral("*") << QStringList{"*"};
        QTest::newRow("every crawler beside one") << QStringLiteral("*, GPTBot") << QStringList{"*", "GPTBot"};
        QTest::newRow("nothing typed: every crawler") << QString() << QStringList{"*"};
        QTest::newRow("blanks only: every crawler") << QStringLiteral("  \t") << QStringList{"*"};
    }
    void taken()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        const AgentNames parsed = ParseAgentNames(typed);
        QVERIFY(!parsed.error);
        QCOMPARE(parsed.names, names);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<AgentNameError::Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readAs");
        QTest::newRow("a version") << QStringLiteral("Googlebot/2.1") << AgentNameError::NotAToken
                                   << QStringLiteral("Googlebot/2.1") << QStringLiteral("Googlebot");
        QTest::newRow("the second of several")
            << QStringLiteral("GPTBot, Claude Bot, CCBot") << AgentNameError::NotAToken << QStringLiteral("Claude Bot")
            << QStringLiteral("Claude");
        QTest::newRow("a digit") << QStringLiteral("AI2Bot") << AgentNameError::NotAToken << QStringLiteral("AI2Bot")
                                 << QStringLiteral("AI");
        QTest::newRow("a letter beyond ASCII") << QStringLiteral("Bot\u00E9") << AgentNameError::NotAToken
                                               << QStringLiteral("Bot\u00E9") << QStringLiteral("Bot");
        QTest::newRow("a comment") << QStringLiteral("Googlebot # me") << AgentNameError::NotAToken
                                   << QStringLiteral("Googlebot # me") << QStringLiteral("Googlebot");
        QTest::newRow("a wildcard in a name")
            << QStringLiteral("*bot") << AgentNameError::NoToken << QStringLiteral("*bot") << QString();
        QTest::newRow("a slash first") << QStringLiteral("Bingbot, /bot") << AgentNameError::NoToken
                                       << QStringLiteral("/bot") << QString();
        QTest::newRow("a digit first") << QStringLiteral("2bot") << AgentNameError::NoToken << QStringLiteral("2bot")
                                       << QString();
        QTest::newRow("a comma at the end")
            << QStringLiteral("GPTBot,") << AgentNameError::Empty << QString() << QString();
        QTest::newRow("two commas") << QStringLiteral("GPTBot,, CCBot") << AgentNameError::Empty << QString()
                                    << QString();
        QTest::newRow("a comma alone") << QStringLiteral(" , ") << AgentNameError::Empty << QString() << QString();
        QTest::newRow("the first refused is told") << QStringLiteral("a/1, , b/2") << AgentNameError::NotAToken
                                                   << QStringLiteral("a/1") << QStringLiteral("a");
    }
    void refused()
    {
        QFETCH(QString, typed);
        QFETCH(AgentNameError::Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, readAs);
        const AgentNames parsed = ParseAgentNames(typed);
        QVERIFY(parsed.error);
        QVERIFY(parsed.names.isEmpty());
        QCOMPARE(parsed.error->kind, kind);
        QCOMPARE(parsed.error->typed, name);
        QCOMPARE(parsed.error->readAs, readAs);

        // The message names what was typed and what crawlers would read.
        const QString text = AgentNameErrorText(*parsed.error, BuiltInLogMessages());
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.contains(QLatin1String("%1")) && !text.contains(QLatin1String("%2")));
        QVERIFY2(text.contains(name), qPrintable(text));
        if (!readAs.isEmpty())
            QVERIFY2(text.contains(QStringLiteral(": ") + readAs), qPrintable(text));
    }

    // A name holding "%2" is put in as it is, not read as a place for the next value.
    void messageTakesNamesAsTheyAre()
    {
        LogMessages messages = BuiltInLogMessages();
        messages[int(LogSlot::AgentNameNotToken)] = QStringLiteral("[%1] [%2]");
        const AgentNames parsed = ParseAgentNames(QStringLiteral("a%2b"));
        QVERIFY(parsed.error);
        QCOMPARE(AgentNameErrorText(*parsed.error, messages), QStringLiteral("[a%2b] [a]"));
    }

    void sitemapUrl_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("line");  // empty: refused
        QTest::newRow("https") << QStringLiteral("https://www.example.com/sitemap.xml")
                               << QByteArray("https://www.example.com/sitemap.xml");
        QTest::newRow("http with a port and a query")
            << QStringLiteral("http://example.com:8080/map?part=2") << QByteArray("http://example.com:8080/map?part=2");
        QTest::newRow("the scheme in capitals")
            << QStringLiteral("HTTPS://example.com/s.xml") << QByteArray("https://example.com/s.xml");
        QTest::newRow("letters beyond ASCII are encoded") << QStringLiteral("https://example.com/t\u00E9rk\u00E9p.xml")
                                                          << QByteArray("https://example.com/t%C3%A9rk%C3%A9p.xml");
        QTest::newRow("a relative path") << QStringLiteral("/sitemap.xml") << QByteArray();
        QTest::newRow("no scheme") << QStringLiteral("www.example.com/sitemap.xml") << QByteArray();
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/sitemap.xml") << QByteArray();
        QTest::newRow("no host") << QStringLiteral("https:///sitemap.xml") << QByteArray();
        QTest::newRow("a space") << QStringLiteral("https://example.com/site map.xml") << QByteArray();
        QTest::newRow("a blank at the end") << QStringLiteral("https://example.com/s.xml ") << QByteArray();
        QTest::newRow("a line break") << QStringLiteral("https://example.com/s.xml\nDisallow: /") << QByteArray();
        QTest::newRow("a control character") << QStringLiteral("https://example.com/\x01s.xml") << QByteArray();
        QTest::newRow("a fragment, a comment in robots.txt")
            << QStringLiteral("https://example.com/s.xml#x") << QByteArray();
        QTest::newRow("what strict parsing refuses") << QStringLiteral("https://exa mple.com/") << QByteArray();
        QTest::newRow("a bad escape") << QStringLiteral("https://example.com/%zz") << QByteArray();
        QTest::newRow("nothing") << QString() << QByteArray();
    }
    void sitemapUrl()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, line);
        const std::optional<QByteArray> url = SitemapUrl(typed);
        QCOMPARE(url.value_or(QByteArray()), line);
    }
};

PEMBROOK_TEST(AgentNamesTest)
#include "AgentNamesTest.moc"
