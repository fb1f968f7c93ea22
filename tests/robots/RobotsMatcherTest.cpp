// The matcher on its own: the published examples of how crawlers read
// robots.txt (the standard's own and the largest search engine's), the
// groups that apply to a crawler, the one form paths are compared in, the
// product token of a User-agent value, and a file that blocks the whole site.

#include "robots/RobotsMatcher.h"
#include "robots/ProductToken.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsTxtFile.h"
#include "robots/UrlPathNormal.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <random>

namespace {
// The standard's simple example, with its line numbers.
const QByteArray StandardExample = "User-Agent: *\n"  // 1
                                   "Disallow: *.gif$\n"  // 2
                                   "Disallow: /example/\n"  // 3
                                   "Allow: /publications/\n"  // 4
                                   "\n"  // 5
                                   "User-Agent: foobot\n"  // 6
                                   "Disallow:/\n"  // 7
                                   "Allow:/example/page.html\n"  // 8
                                   "Allow:/example/allowed.gif\n"  // 9
                                   "\n"  // 10
                                   "User-Agent: barbot\n"  // 11
                                   "User-Agent: bazbot\n"  // 12
                                   "Disallow: /example/page.html\n"  // 13
                                   "\n"  // 14
                                   "User-Agent: quxbot\n";  // 15

QByteArray OneRule(const QByteArray &rule) { return "User-agent: *\nDisallow: " + rule + "\n"; }
}  // namespace

class RobotsMatcherTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: a file, the crawler, the URL's path, whether it is allowed
    // and the line of the rule that decided (0: none matched).
    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("robots");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("line");
        const auto row = [](const char *name, const QByteArray &robots, const QByteArray &agent, const QByteArray &path,
                            bool allowed,
                            int line) { QTest::newRow(name) << robots << agent << path << allowed << line; };

        // The standard's simple example.
        row("*: a .gif anywhere", StandardExample, "otherbot", "/images/a.gif", false, 2);
        row("*: .gif$ is the end of the URL, query and all", StandardExample, "otherbot", "/a.gif?size=2", true, 0);
        row("*: a folder", StandardExample, "otherbot", "/example/a.html", false, 3);
        row("*: the longer Allow wins over .gif", StandardExample, "otherbot", "/publications/a.gif", true, 4);
        row("*: nothing matches", StandardExample, "otherbot", "/index.html", true, 0);
        row("foobot: everything else is closed", StandardExample, "foobot", "/index.html", false, 7);
        row("foobot: the page it may fetch", StandardExample, "foobot", "/example/page.html", true, 8);
        row("foobot: the picture it may fetch", StandardExample, "foobot", "/example/allowed.gif", true, 9);
        row("foobot: robots.txt is always allowed", StandardExample, "foobot", "/robots.txt", true, 0);
        row("foobot: letter case of the token", StandardExample, "FooBot", "/", false, 7);
        row("foobot: a version after the token", StandardExample, "foobot/2.1", "/", false, 7);
        row("barbot: one group for two crawlers", StandardExample, "barbot", "/example/page.html", false, 13);
        row("bazbot: the same group", StandardExample, "bazbot", "/example/page.html", false, 13);
        row("bazbot: the rules of * are not inherited", StandardExample, "bazbot", "/example/other.html", true, 0);
        row("quxbot: an empty group of its own allows all", StandardExample, "quxbot", "/example/", true, 0);
        row("a token that only starts like foobot is another", StandardExample, "foobotnews", "/example/x", false, 3);

        // The standard's longest match.
        const QByteArray longest =
            "User-Agent: foobot\nAllow: /example/page/\nDisallow: /example/page/disallowed.gif\n";
        row("longest match: the Disallow rule", longest, "foobot", "/example/page/disallowed.gif", false, 3);
        row("longest match: the Allow rule", longest, "foobot", "/example/page/other.gif", true, 2);

        // Groups naming one crawler are one group; * does not apply then.
        const QByteArray merged = "user-agent: ExampleBot\ndisallow: /foo\ndisallow: /bar\n\n"
                                  "user-agent: *\ndisallow: /all\n\n"
                                  "user-agent: ExampleBot\ndisallow: /baz\n";
        row("merged groups: the first", merged, "ExampleBot", "/foo", false, 2);
        row("merged groups: the second", merged, "examplebot", "/baz/x", false, 9);
        row("merged groups: * left aside", merged, "ExampleBot", "/all", true, 0);
        row("* alone for a crawler no group names", merged, "OtherBot", "/all", false, 6);
        row("the crawler * takes the * group", merged, "*", "/foo", true, 0);
        const QByteArray noStar = "user-agent: BazBot\ndisallow: /baz\n";
        row("no group for the crawler and no *", noStar, "ExampleBot", "/baz", true, 0);
        row("a token from a value with a version", "User-agent: Googlebot/2.1\nDisallow: /x\n", "googlebot", "/x",
            false, 2);
        row("a longer token is another crawler", "User-agent: Googlebot-News\nDisallow: /x\n", "Googlebot", "/x", true,
            0);
        row("no groups at all", "", "Googlebot", "/", true, 0);
        row("an empty Disallow blocks nothing", "User-agent: *\nDisallow:\n", "bot", "/", true, 0);

        // The standard's percent-encoding examples.
        row("a query compared as it is", OneRule("/foo/bar?baz=quz"), "bot", "/foo/bar?baz=quz", false, 2);
        row("a query that differs", OneRule("/foo/bar?baz=quz"), "bot", "/foo/bar?baz=qux", true, 0);
        row("UTF-8 in the rule, encoded in the URL", OneRule("/foo/bar/\xE3\x83\x84"), "bot", "/foo/bar/%E3%83%84",
            false, 2);
        row("encoded in both", OneRule("/foo/bar/%E3%83%84"), "bot", "/foo/bar/%e3%83%84", false, 2);
        row("encoded in the rule, UTF-8 in the URL", OneRule("/foo/bar/%E3%83%84"), "bot", "/foo/bar/\xE3\x83\x84",
            false, 2);
        row("unreserved letters encoded in the rule", OneRule("/foo/bar/%62%61%7A"), "bot", "/foo/bar/baz", false, 2);
        row("unreserved letters encoded in the URL", OneRule("/foo/bar/baz"), "bot", "/foo/bar/%62%61%7A", false, 2);
        row("an encoded slash is no folder", OneRule("/a%2Fb"), "bot", "/a/b", true, 0);
        row("nor is a folder an encoded slash", OneRule("/a/b"), "bot", "/a%2fb", true, 0);
        row("an encoded question mark is no query", OneRule("/page?"), "bot", "/page%3F.html", true, 0);
        row("a question mark encoded in both", OneRule("/page%3F.html"), "bot", "/page%3f.html", false, 2);
        row("a tilde either way", OneRule("/%7euser/"), "bot", "/~user/index.html", false, 2);
        row("a caret either way", OneRule("/a^b"), "bot", "/a%5Eb", false, 2);
        row("a space either way", OneRule("/a%20b"), "bot", "/a b", false, 2);

        // The standard's special characters.
        row("an encoded asterisk is the URL's own", OneRule("/path/file-with-a-%2A.html"), "bot",
            "/path/file-with-a-*.html", false, 2);
        row("and no wildcard", OneRule("/path/file-with-a-%2A.html"), "bot", "/path/file-with-a-b.html", true, 0);
        row("an encoded dollar is the URL's own", OneRule("/path/foo-%24"), "bot", "/path/foo-$", false, 2);
        row("and no end", OneRule("/path/foo-%24"), "bot", "/path/foo-$/more", false, 2);
        row("a dollar within a rule is a dollar", OneRule("/a$b"), "bot", "/a$b", false, 2);
        const QByteArray exactly = "User-agent: *\nDisallow: /\nAllow: /this/path/exactly$\n";
        row("$: exactly that path", exactly, "bot", "/this/path/exactly", true, 3);
        row("$: not below it", exactly, "bot", "/this/path/exactly/more", false, 2);
        row("*: any octets between", OneRule("/this/*/exactly"), "bot", "/this/any/thing/exactly/more", false, 2);
        row("*: the parts in turn", OneRule("/this/*/exactly"), "bot", "/this/exactly", true, 0);

        // The largest search engine's examples of paths.
        row("/ matches the root", OneRule("/"), "bot", "/", false, 2);
        row("/ matches everything below", OneRule("/"), "bot", "/any/page.html", false, 2);
        row("/* is /", OneRule("/*"), "bot", "/any", false, 2);
        row("/$ the root only", OneRule("/$"), "bot", "/", false, 2);
        row("/$ nothing else", OneRule("/$"), "bot", "/page.html", true, 0);
        for (const char *path : {"/fish", "/fish.html", "/fish/salmon.html", "/fishheads", "/fishheads/yummy.html",
                                 "/fish.php?id=anything"})
            row(qPrintable(QByteArray("/fish matches ") + path), OneRule("/fish"), "bot", path, false, 2);
        for (const char *path : {"/Fish.asp", "/catfish", "/?id=fish", "/desert/fish"})
            row(qPrintable(QByteArray("/fish does not match ") + path), OneRule("/fish"), "bot", path, true, 0);
        row("/fish* is /fish", OneRule("/fish*"), "bot", "/fishheads/yummy.html", false, 2);
        row("/fish* is case-sensitive", OneRule("/fish*"), "bot", "/Fish.asp", true, 0);
        for (const char *path : {"/fish/", "/fish/?id=anything", "/fish/salmon.htm"})
            row(qPrintable(QByteArray("/fish/ matches ") + path), OneRule("/fish/"), "bot", path, false, 2);
        for (const char *path : {"/fish", "/fish.html", "/animals/fish/", "/Fish/Salmon.asp"})
            row(qPrintable(QByteArray("/fish/ does not match ") + path), OneRule("/fish/"), "bot", path, true, 0);
        for (const char *path : {"/index.php", "/filename.php", "/folder/filename.php",
                                 "/folder/filename.php?parameters", "/folder/any.php.file.html", "/filename.php/"})
            row(qPrintable(QByteArray("/*.php matches ") + path), OneRule("/*.php"), "bot", path, false, 2);
        for (const char *path : {"/", "/windows.PHP"})
            row(qPrintable(QByteArray("/*.php does not match ") + path), OneRule("/*.php"), "bot", path, true, 0);
        for (const char *path : {"/filename.php", "/folder/filename.php"})
            row(qPrintable(QByteArray("/*.php$ matches ") + path), OneRule("/*.php$"), "bot", path, false, 2);
        for (const char *path : {"/filename.php?parameters", "/filename.php/", "/filename.php5", "/windows.PHP"})
            row(qPrintable(QByteArray("/*.php$ does not match ") + path), OneRule("/*.php$"), "bot", path, true, 0);
        row("/fish*.php matches /fish.php", OneRule("/fish*.php"), "bot", "/fish.php", false, 2);
        row("/fish*.php matches deeper", OneRule("/fish*.php"), "bot", "/fishheads/catfish.php?parameters", false, 2);
        row("/fish*.php is case-sensitive", OneRule("/fish*.php"), "bot", "/Fish.PHP", true, 0);
        row("a part found late still leaves room for the end", OneRule("/*a*ab$"), "bot", "/xaaab", false, 2);
        row("the end must come after the parts before it", OneRule("/*ab*b$"), "bot", "/xab", true, 0);

        // Its examples of which rule wins.
        row("the longer Allow", "User-agent: *\nAllow: /p\nDisallow: /\n", "bot", "/page", true, 2);
        row("Allow between equals", "User-agent: *\nDisallow: /folder\nAllow: /folder\n", "bot", "/folder/page", true,
            3);
        row("a longer wildcard Disallow", "User-agent: *\nAllow: /page\nDisallow: /*.htm\n", "bot", "/page.htm", false,
            3);
        row("Allow between a wildcard and a path of one length", "User-agent: *\nDisallow: /*.ph\nAllow: /page\n",
            "bot", "/page.php5", true, 3);
        row("Allow between a path and a wildcard of one length", "User-agent: *\nDisallow: /page\nAllow: /*.ph\n",
            "bot", "/page.php5", true, 3);
        row("Allow between a whole path and a wildcard", "User-agent: *\nDisallow: /a*\nAllow: /a$\n", "bot", "/a",
            true, 3);
        row("the root allowed, the rest not: the root", "User-agent: *\nAllow: /$\nDisallow: /\n", "bot", "/", true, 2);
        row("the root allowed, the rest not: a page", "User-agent: *\nAllow: /$\nDisallow: /\n", "bot", "/page.htm",
            false, 3);
        row("of two wildcard rules the one that matches", "User-agent: *\nDisallow: /*.gif\nAllow: /*.jpg\n", "bot",
            "/a.gif", false, 2);
        row("Allow between two wildcard rules", "User-agent: *\nDisallow: /*.gif\nAllow: /a*gif\n", "bot", "/a.gif",
            true, 3);
        row("the first of equal rules", "User-agent: *\nDisallow: /a\nDisallow: /a\n", "bot", "/a", false, 2);
    }
    void verdicts()
    {
        QFETCH(QByteArray, robots);
        QFETCH(QByteArray, agent);
        QFETCH(QByteArray, path);
        QFETCH(bool, allowed);
        QFETCH(int, line);
        const RobotsMatcher matcher(RobotsGroupsOf(RobotsTxtFile(QByteArray(robots))), agent);
        const RobotsVerdict verdict = matcher.Check(path);
        QCOMPARE(verdict.allowed, allowed);
        QCOMPARE(verdict.rule ? verdict.rule->line : 0, line);
    }

    // The tree of literal parts and the wildcard rules kept by it decide as
    // trying every rule on its own does: of the rules that match, the
    // longest, Allow between equals. Random rules and paths over a few
    // characters, so that many rules match each path.
    void indexDecidesAsEveryRuleAlone()
    {
        std::mt19937 random(9309);
        const auto draw = [&](QByteArrayView alphabet, int longest) {
            QByteArray drawn = "/";
            for (int length = int(random() % longest); length > 0; --length)
                drawn += alphabet[random() % alphabet.size()];
            return drawn;
        };
        RobotsGroup group{{"*"}, {}};
        for (int rule = 0; rule < 400; ++rule) {
            QByteArray path = draw("ab.*", 7);
            if (random() % 4 == 0)
                path += '$';
            group.rules.append({random() % 2 == 0, random() % 8 == 0 ? path.mid(1) : path, rule + 1, 0});
        }
        const RobotsMatcher matcher({group}, "bot");
        std::vector<RobotsMatcher> alone;
        for (const RobotsRule &rule : group.rules)
            alone.emplace_back(QList<RobotsGroup>{{{"*"}, {rule}}}, "bot");
        for (int round = 0; round < 3000; ++round) {
            const QByteArray path = draw("ab.", 10);
            const RobotsRule *best = nullptr;
            for (size_t at = 0; at < alone.size(); ++at) {
                const RobotsRule &rule = group.rules[qsizetype(at)];
                // Without "%", and with "$" only at the end, a rule's length is its size.
                if (alone[at].Check(path).rule
                    && (!best || rule.path.size() > best->path.size()
                        || (rule.path.size() == best->path.size() && rule.allow && !best->allow)))
                    best = &rule;
            }
            const RobotsVerdict verdict = matcher.Check(path);
            QCOMPARE(verdict.allowed, !best || best->allow);
            QCOMPARE(verdict.rule ? verdict.rule->path.size() : -1, best ? best->path.size() : -1);
        }
    }

    // Only the groups of the crawler count; a group that names it leaves
    // those of "*" aside even when it has no rules.
    void groupsThatApply()
    {
        const QList<RobotsGroup> groups = RobotsGroupsOf(RobotsTxtFile(QByteArray(StandardExample)));
        const auto lines = [&](const RobotsMatcher &matcher) {
            QList<int> found;
            for (const RobotsRule &rule : matcher.Rules())
                found << rule.line;
            return found;
        };
        const RobotsMatcher other(groups, "otherbot"), foo(groups, "FOOBOT"), qux(groups, "quxbot"),
            everyone(groups, "*");
        QVERIFY(!other.NamesAgent());
        QCOMPARE(lines(other), (QList<int>{2, 3, 4}));
        QVERIFY(foo.NamesAgent());
        QCOMPARE(lines(foo), (QList<int>{7, 8, 9}));
        QVERIFY(qux.NamesAgent());
        QCOMPARE(lines(qux), QList<int>());
        QVERIFY(!everyone.NamesAgent());
        QCOMPARE(lines(everyone), (QList<int>{2, 3, 4}));
    }

    void token_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("a plain token") << QByteArray("Googlebot") << QByteArray("Googlebot");
        QTest::newRow("a version") << QByteArray("Googlebot/2.1") << QByteArray("Googlebot");
        QTest::newRow("hyphen and underscore") << QByteArray("Google-Extended_x") << QByteArray("Google-Extended_x");
        QTest::newRow("a digit ends it") << QByteArray("bot2") << QByteArray("bot");
        QTest::newRow("a blank ends it") << QByteArray("Google bot") << QByteArray("Google");
        QTest::newRow("blanks before") << QByteArray(" \tBingbot") << QByteArray("Bingbot");
        QTest::newRow("every crawler") << QByteArray("*") << QByteArray("*");
        QTest::newRow("every crawler, then a blank") << QByteArray("* # all") << QByteArray("*");
        QTest::newRow("an asterisk starting a name") << QByteArray("*bot") << QByteArray();
        QTest::newRow("no letter first") << QByteArray("/bot") << QByteArray();
        QTest::newRow("a letter beyond ASCII ends it") << QByteArray("Bot\xC3\xA9") << QByteArray("Bot");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void token()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, token);
        QCOMPARE(ProductToken(value), token);
    }

    void normalForm_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("normal");
        QTest::newRow("already normal") << QByteArray("/a/b.html?x=1&y=%2F") << QByteArray("/a/b.html?x=1&y=%2F");
        QTest::newRow("unreserved decoded") << QByteArray("/%7e%41%2d%2E%5f%30") << QByteArray("/~A-._0");
        QTest::newRow("reserved stays, in capitals") << QByteArray("/a%2fb%3f%23%25") << QByteArray("/a%2Fb%3F%23%25");
        QTest::newRow("beyond ASCII encoded") << QByteArray("/\xE3\x83\x84") << QByteArray("/%E3%83%84");
        QTest::newRow("bytes no URL holds")
            << QByteArray("/ \"#<>\\^`{|}\x7F\x01") << QByteArray("/%20%22%23%3C%3E%5C%5E%60%7B%7C%7D%7F%01");
        QTest::newRow("wildcards of a path") << QByteArray("/a*b$") << QByteArray("/a%2Ab%24");
        QTest::newRow("their escapes stay") << QByteArray("/a%2ab%24") << QByteArray("/a%2Ab%24");
        QTest::newRow("reserved characters stand") << QByteArray("/:@!&'()+,;=[]") << QByteArray("/:@!&'()+,;=[]");
        QTest::newRow("a lone percent") << QByteArray("/100%") << QByteArray("/100%25");
        QTest::newRow("a percent and one digit") << QByteArray("/%4") << QByteArray("/%254");
        QTest::newRow("a percent before no digits") << QByteArray("/%zz%4g") << QByteArray("/%25zz%254g");
    }
    void normalForm()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, normal);
        QCOMPARE(NormalisedUrlPath(path), normal);
        QCOMPARE(NormalisedUrlPath(normal), normal);  // one form: normal already
    }

    // "Disallow: /" and its like, for the crawler's groups, unless an Allow
    // rule opens part of the site again.
    void wholeSite_data()
    {
        QTest::addColumn<QByteArray>("robots");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<int>("line");  // 0: the site is not blocked as a whole
        QTest::newRow("/") << QByteArray("User-agent: *\nDisallow: /\n") << QByteArray("bot") << 2;
        QTest::newRow("/*") << QByteArray("User-agent: *\nDisallow: /*\n") << QByteArray("bot") << 2;
        QTest::newRow("*") << QByteArray("User-agent: *\nDisallow: *\n") << QByteArray("bot") << 2;
        QTest::newRow("the widest of two")
            << QByteArray("User-agent: *\nDisallow: /\nDisallow: /**\n") << QByteArray("bot") << 3;
        QTest::newRow("beside other rules")
            << QByteArray("User-agent: *\nDisallow: /a\nDisallow: /\n") << QByteArray("bot") << 3;
        QTest::newRow("an Allow shorter than it")
            << QByteArray("User-agent: *\nDisallow: /*\nAllow: /\n") << QByteArray("bot") << 2;
        QTest::newRow("an Allow opens a folder")
            << QByteArray("User-agent: *\nDisallow: /\nAllow: /public/\n") << QByteArray("bot") << 0;
        QTest::newRow("the root only") << QByteArray("User-agent: *\nDisallow: /$\n") << QByteArray("bot") << 0;
        QTest::newRow("a folder") << QByteArray("User-agent: *\nDisallow: /a/\n") << QByteArray("bot") << 0;
        QTest::newRow("another crawler's group")
            << QByteArray("User-agent: other\nDisallow: /\n") << QByteArray("bot") << 0;
        QTest::newRow("its own group") << QByteArray("User-agent: *\nDisallow:\n\nUser-agent: bot\nDisallow: /\n")
                                       << QByteArray("Bot") << 5;
    }
    void wholeSite()
    {
        QFETCH(QByteArray, robots);
        QFETCH(QByteArray, agent);
        QFETCH(int, line);
        const RobotsMatcher matcher(RobotsGroupsOf(RobotsTxtFile(QByteArray(robots))), agent);
        const RobotsRule *rule = matcher.WholeSiteDisallow();
        QCOMPARE(rule ? rule->line : 0, line);
        if (rule)
            QVERIFY(!matcher.Allowed("/any/page.html"));
    }
};

PEMBROOK_TEST(RobotsMatcherTest)
#include "RobotsMatcherTest.moc"
