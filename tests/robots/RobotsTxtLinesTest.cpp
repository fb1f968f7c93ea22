// The lines of robots.txt on their own: the User-agent line never breaks in
// two, and a Disallow line is one URL path in UTF-8 that keeps the server's
// bytes, with a slash after a folder; its path alone is the same.

#include "files/LineBuffer.h"
#include "robots/RobotsTxtLines.h"
#include "support/TestRegistry.h"

#include <QTest>

class RobotsTxtLinesTest : public QObject {
    Q_OBJECT
private slots:
    void userAgentIsOneLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("pasted rule") << QStringLiteral("Googlebot\r\nDisallow: /")
                                     << QByteArray("User-agent: GooglebotDisallow: /");
        QTest::newRow("trailing LF") << QStringLiteral("Googlebot\n") << QByteArray("User-agent: Googlebot");
        QTest::newRow("CR") << QStringLiteral("Google\rbot") << QByteArray("User-agent: Googlebot");
        QTest::newRow("vertical tab and form feed") << QStringLiteral("Google\vbot\f")
                                                    << QByteArray("User-agent: Googlebot");
        QTest::newRow("next line U+0085") << QStringLiteral("Google\u0085bot") << QByteArray("User-agent: Googlebot");
        QTest::newRow("line separator U+2028") << QStringLiteral("Google\u2028bot")
                                               << QByteArray("User-agent: Googlebot");
        QTest::newRow("paragraph separator U+2029") << QStringLiteral("Google\u2029bot")
                                                    << QByteArray("User-agent: Googlebot");
        QTest::newRow("nothing but breaks means every agent") << QStringLiteral("\r\n") << QByteArray("User-agent: *");
        QTest::newRow("blanks are an agent") << QStringLiteral("  ") << QByteArray("User-agent:   ");
        QTest::newRow("tab and spaces stay") << QStringLiteral(" a\tb ") << QByteArray("User-agent:  a\tb ");
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("Bot\u00e9") << QByteArray("User-agent: Bot\xC3\xA9");
    }
    void userAgentIsOneLine()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, line);
        QCOMPARE(UserAgentLine(typed), line);
    }

    void disallowLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("file") << QByteArray("css-tricks.html") << false << QByteArray("Disallow: /css-tricks.html");
        QTest::newRow("folder") << QByteArray("css") << true << QByteArray("Disallow: /css/");
        QTest::newRow("folder with a slash already") << QByteArray("/cgi-bin/") << true
                                                     << QByteArray("Disallow: /cgi-bin/");
        QTest::newRow("valid UTF-8 as it is") << QByteArray("caf\xC3\xA9 \xF0\x9F\x8D\x9E") << false
                                              << QByteArray("Disallow: /caf\xC3\xA9%20\xF0\x9F\x8D\x9E");
        QTest::newRow("Latin-2 bytes") << QByteArray("\xE1rv\xEDzt\xFBr\xF5.html") << false
                                       << QByteArray("Disallow: /%E1rv%EDzt%FBr%F5.html");
        QTest::newRow("sequence cut short at the end") << QByteArray("a\xC3") << true << QByteArray("Disallow: /a%C3/");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false << QByteArray("Disallow: /%C0%AF");
        QTest::newRow("overlong three-byte form") << QByteArray("\xE0\x80\xAF") << false
                                                  << QByteArray("Disallow: /%E0%80%AF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80x") << false << QByteArray("Disallow: /%ED%A0%80x");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false
                                        << QByteArray("Disallow: /%F4%90%80%80");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false << QByteArray("Disallow: /a%80z");
        QTest::newRow("line and paragraph separators")
            << QByteArray("a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d") << false
            << QByteArray("Disallow: /a%C2%85b%E2%80%A8c%E2%80%A9d");
        QTest::newRow("space") << QByteArray("my page.html") << false << QByteArray("Disallow: /my%20page.html");
        QTest::newRow("hash") << QByteArray("a#b") << false << QByteArray("Disallow: /a%23b");
        QTest::newRow("percent") << QByteArray("100%") << false << QByteArray("Disallow: /100%25");
        QTest::newRow("asterisk") << QByteArray("*.php") << false << QByteArray("Disallow: /%2A.php");
        QTest::newRow("dollar") << QByteArray("cost$") << false << QByteArray("Disallow: /cost%24");
        QTest::newRow("tab") << QByteArray("tab\tname") << false << QByteArray("Disallow: /tab%09name");
        QTest::newRow("delete") << QByteArray("del\x7f") << false << QByteArray("Disallow: /del%7F");
        QTest::newRow("query characters as they are") << QByteArray("q?x=1&y") << false
                                                      << QByteArray("Disallow: /q?x=1&y");
        QTest::newRow("other punctuation as it is") << QByteArray("a-b_c.~!'()+,;=@[]") << false
                                                    << QByteArray("Disallow: /a-b_c.~!'()+,;=@[]");
        QTest::newRow("UTF-8 file name") << QByteArray("caf\xC3\xA9.html") << false
                                         << QByteArray("Disallow: /caf\xC3\xA9.html");
        QTest::newRow("a leading slash is not doubled") << QByteArray("/cgi-bin") << false
                                                        << QByteArray("Disallow: /cgi-bin");
        QTest::newRow("nor are two") << QByteArray("//two") << false << QByteArray("Disallow: //two");
        QTest::newRow("reserved ASCII") << QByteArray("a b#c%d*e$f\tg\x7F") << false
                                        << QByteArray("Disallow: /a%20b%23c%25d%2Ae%24f%09g%7F");
    }
    void disallowLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(QByteArray, line);
        LineBuffer robotstxt;
        AddDisallowLine(robotstxt, name, folder);
        QCOMPARE(robotstxt.Lines(), QByteArrayList{line});
        QCOMPARE(robotstxt.Text(), line + "\r\n");  // the line's length was worked out right
        // The path alone is the line's, by which an existing rule is found.
        QCOMPARE(DisallowPath(name, folder), line.sliced(DisallowPrefix.size()));
    }
};

PEMBROOK_TEST(RobotsTxtLinesTest)
#include "RobotsTxtLinesTest.moc"
