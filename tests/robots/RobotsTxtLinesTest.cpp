// The lines of robots.txt on their own: the User-agent line never breaks in
// two, and a Disallow line is one URL path in UTF-8 that keeps the server's
// bytes, with a slash after a folder: the path a browser requests for the
// entry.

#include "robots/RobotsTxtLines.h"
#include "files/LineBuffer.h"
#include "robots/UrlPathNormal.h"
#include "support/BrowserUrl.h"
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
        QTest::newRow("vertical tab and form feed")
            << QStringLiteral("Google\vbot\f") << QByteArray("User-agent: Googlebot");
        QTest::newRow("next line U+0085") << QStringLiteral("Google\u0085bot") << QByteArray("User-agent: Googlebot");
        QTest::newRow("line separator U+2028")
            << QStringLiteral("Google\u2028bot") << QByteArray("User-agent: Googlebot");
        QTest::newRow("paragraph separator U+2029")
            << QStringLiteral("Google\u2029bot") << QByteArray("User-agent: Googlebot");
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
        QTest::newRow("folder with a slash already")
            << QByteArray("/cgi-bin/") << true << QByteArray("Disallow: /cgi-bin/");
        QTest::newRow("valid UTF-8 as it is") << QByteArray("caf\xC3\xA9 \xF0\x9F\x8D\x9E") << false
                                              << QByteArray("Disallow: /caf\xC3\xA9%20\xF0\x9F\x8D\x9E");
        QTest::newRow("Latin-2 bytes") << QByteArray("\xE1rv\xEDzt\xFBr\xF5.html") << false
                                       << QByteArray("Disallow: /%E1rv%EDzt%FBr%F5.html");
        QTest::newRow("sequence cut short at the end") << QByteArray("a\xC3") << true << QByteArray("Disallow: /a%C3/");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false << QByteArray("Disallow: /%C0%AF");
        QTest::newRow("overlong three-byte form")
            << QByteArray("\xE0\x80\xAF") << false << QByteArray("Disallow: /%E0%80%AF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80x") << false << QByteArray("Disallow: /%ED%A0%80x");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false
                                        << QByteArray("Disallow: /%F4%90%80%80");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false << QByteArray("Disallow: /a%80z");
        QTest::newRow("line and paragraph separators")
            << QByteArray("a\xC2\x85"
                          "b\xE2\x80\xA8"
                          "c\xE2\x80\xA9"
                          "d")
            << false << QByteArray("Disallow: /a%C2%85b%E2%80%A8c%E2%80%A9d");
        QTest::newRow("space") << QByteArray("my page.html") << false << QByteArray("Disallow: /my%20page.html");
        QTest::newRow("hash") << QByteArray("a#b") << false << QByteArray("Disallow: /a%23b");
        QTest::newRow("percent") << QByteArray("100%") << false << QByteArray("Disallow: /100%25");
        QTest::newRow("asterisk") << QByteArray("*.php") << false << QByteArray("Disallow: /%2A.php");
        QTest::newRow("dollar") << QByteArray("cost$") << false << QByteArray("Disallow: /cost%24");
        QTest::newRow("tab") << QByteArray("tab\tname") << false << QByteArray("Disallow: /tab%09name");
        QTest::newRow("delete") << QByteArray("del\x7f") << false << QByteArray("Disallow: /del%7F");
        QTest::newRow("question mark, the rest of a query as it is")
            << QByteArray("q?x=1&y") << false << QByteArray("Disallow: /q%3Fx=1&y");
        QTest::newRow("what browsers encode in a path")
            << QByteArray("\"<>?`{}") << false << QByteArray("Disallow: /%22%3C%3E%3F%60%7B%7D");
        QTest::newRow("backslash, which browsers read as a slash")
            << QByteArray("a\\b") << true << QByteArray("Disallow: /a%5Cb/");
        QTest::newRow("other punctuation as it is")
            << QByteArray("a-b_c.~!'()+,;=@[]^|:") << false << QByteArray("Disallow: /a-b_c.~!'()+,;=@[]^|:");
        QTest::newRow("UTF-8 file name") << QByteArray("caf\xC3\xA9.html") << false
                                         << QByteArray("Disallow: /caf\xC3\xA9.html");
        QTest::newRow("a leading slash is not doubled")
            << QByteArray("/cgi-bin") << false << QByteArray("Disallow: /cgi-bin");
        QTest::newRow("nor are two") << QByteArray("//two") << false << QByteArray("Disallow: //two");
        QTest::newRow("reserved ASCII") << QByteArray("a b#c%d*e$f\tg\x7F") << false
                                        << QByteArray("Disallow: /a%20b%23c%25d%2Ae%24f%09g%7F");
        QTest::newRow("page?.html") << QByteArray("page?.html") << false << QByteArray("Disallow: /page%3F.html");
    }
    void disallowLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(QByteArray, line);
        LineBuffer robotstxt;
        AddDisallowLine(robotstxt, name, folder, 0);
        QCOMPARE(robotstxt.Lines(), QByteArrayList{line});
        QCOMPARE(robotstxt.Text(), line + "\r\n");  // the line's length was worked out right
    }

    // A slash within an entry's own name is no folder: it is encoded, while
    // the slashes between the folders it lies in stand.
    void slashWithinAName_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("nameStart");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("folder") << QByteArray("a/b") << true << 0 << QByteArray("Disallow: /a%2Fb/");
        QTest::newRow("file") << QByteArray("x/y.html") << false << 0 << QByteArray("Disallow: /x%2Fy.html");
        QTest::newRow("two in a row") << QByteArray("a//b") << true << 0 << QByteArray("Disallow: /a%2F%2Fb/");
        QTest::newRow("a folder's trailing slash stands")
            << QByteArray("a/b/") << true << 0 << QByteArray("Disallow: /a%2Fb/");
        QTest::newRow("in a folder") << QByteArray("images/a/b") << true << 7 << QByteArray("Disallow: /images/a%2Fb/");
        QTest::newRow("the folders' slashes stand")
            << QByteArray("a/b/c d") << false << 4 << QByteArray("Disallow: /a/b/c%20d");
        QTest::newRow("a name below a folder starting with a slash")
            << QByteArray("d//x") << false << 2 << QByteArray("Disallow: /d/%2Fx");
    }
    void slashWithinAName()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, folder);
        QFETCH(int, nameStart);
        QFETCH(QByteArray, line);
        LineBuffer robotstxt;
        AddDisallowLine(robotstxt, path, folder, nameStart);
        QCOMPARE(robotstxt.Text(), line + "\r\n");
    }

    // Every name's rule is the URL a browser forms for it, compared in the
    // one form crawlers compare paths in, and decodes to the server's exact
    // bytes; it is one line of UTF-8 with no blank, comment or wildcard.
    void ruleIsTheBrowsersUrl_data()
    {
        QTest::addColumn<QByteArrayList>("folders");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        for (int byte = 0; byte < 256; ++byte) {
            const QByteArray name = QByteArray("a") + char(byte) + "z";
            QTest::addRow("byte %02X", byte) << QByteArrayList() << name << false;
            QTest::addRow("byte %02X, folder below a folder", byte) << QByteArrayList{"f"} << name << true;
        }
        const auto row = [](const char *tag, const QByteArrayList &folders, const QByteArray &name, bool folder) {
            QTest::newRow(tag) << folders << name << folder;
        };
        row("UTF-8 letters", {"k\xC3\xA9pek"},
            "\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91 t\xC3\xBCk\xC3\xB6rf\xC3\xBAr\xC3\xB3g\xC3\xA9p.jpg", false);
        row("CJK and emoji", {}, "\xE3\x83\x84 \xF0\x9F\x8D\x9E", true);
        row("a byte-order mark first", {},
            "\xEF\xBB\xBF"
            "bom.txt",
            false);
        row("line and paragraph separators", {},
            "a\xC2\x85"
            "b\xE2\x80\xA8"
            "c\xE2\x80\xA9",
            false);
        row("Latin-2 bytes", {"\xE9kezet"}, "\xE1rv\xEDzt\xFBr\xF5.html", false);
        row("a cut sequence, then ASCII", {},
            "a\xC3"
            "b",
            false);
        row("surrogate and overlong forms", {}, "\xED\xA0\x80\xC0\xAF\xE0\x80\xAF", false);
        row("a slash within the name", {"docs"}, "a/b", true);
        row("escapes that are the name's own", {}, "%41%2F%zz%", false);
        row("a query and a fragment that are the name's", {}, "index.php?id=1#top", false);
        row("a long name", {}, QByteArray(300, 'x') + " " + QByteArray(300, '\xC3'), false);
        row("deep", {"a b", "c#d", "e?f", "g%h"}, "i*j$", false);
    }
    void ruleIsTheBrowsersUrl()
    {
        QFETCH(QByteArrayList, folders);
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        const QByteArray folderPath = folders.join('/');
        const QByteArray path = folderPath.isEmpty() ? name : folderPath + '/' + name;
        const qsizetype nameStart = folderPath.isEmpty() ? 0 : folderPath.size() + 1;
        const QByteArray rule = RulePath(path, folder, nameStart);
        QCOMPARE(NormalisedUrlPath(rule), NormalisedUrlPath(BrowserUrlPath(folders, name, folder)));
        QCOMPARE(QByteArray::fromPercentEncoding(rule), '/' + path + (folder ? "/" : ""));
        QVERIFY2(QByteArrayView(rule).isValidUtf8(), rule.constData());
        for (const char byte : rule)
            QVERIFY2(static_cast<unsigned char>(byte) > ' ' && byte != '#' && byte != '*' && byte != '$'
                         && byte != '\x7F',
                     rule.constData());
        LineBuffer robotstxt;
        AddDisallowLine(robotstxt, path, folder, nameStart);
        QCOMPARE(robotstxt.Text(), "Disallow: " + rule + "\r\n");
    }

    // Where the rules differ from QUrl's path encoding: QUrl also encodes
    // "^" and "|", which the URL standard, and so browsers, leave in a path
    // (the matcher and the independent parsers take either form alike); it
    // leaves "*" and "$", which are wildcards in a rule; and it encodes
    // letters beyond ASCII, which crawlers encode before comparing and the
    // rules keep readable.
    void differencesFromQUrl()
    {
        QByteArray onlyQUrl, onlyRules;
        for (int byte = 1; byte < 128; ++byte) {
            if (byte == '/')
                continue;
            const QByteArray name(1, char(byte));
            const bool rules = RulePath(name, false, 0) != '/' + name;
            const bool qurl = BrowserUrlPath({}, name, false) != '/' + name;
            if (qurl && !rules)
                onlyQUrl += char(byte);
            if (rules && !qurl)
                onlyRules += char(byte);
        }
        QCOMPARE(onlyQUrl, QByteArray("^|"));
        QCOMPARE(onlyRules, QByteArray("$*"));
        QCOMPARE(RulePath("\xC3\xA9", false, 0), QByteArray("/\xC3\xA9"));
        QCOMPARE(BrowserUrlPath({}, "\xC3\xA9", false), QByteArray("/%C3%A9"));
    }
};

PEMBROOK_TEST(RobotsTxtLinesTest)
#include "RobotsTxtLinesTest.moc"
