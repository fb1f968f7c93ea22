// robots.txt read as crawlers read it: lines of any ending, fields whatever
// their letter case and spacing, the groups that User-agent lines and rules
// form, and every byte kept, so that any file, even binary, is written back
// as it came. Huge and hostile files take time in proportion to their size.

#include "robots/RobotsTxtFile.h"
#include "robots/AgentRules.h"
#include "robots/ProductToken.h"
#include "robots/RobotsTxtMerge.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

namespace {
char KindLetter(RobotsTxtLineKind kind)
{
    switch (kind) {
    case RobotsTxtLineKind::Blank:
        return 'B';
    case RobotsTxtLineKind::Comment:
        return 'C';
    case RobotsTxtLineKind::UserAgent:
        return 'U';
    case RobotsTxtLineKind::Allow:
        return 'A';
    case RobotsTxtLineKind::Disallow:
        return 'D';
    case RobotsTxtLineKind::Sitemap:
        return 'S';
    case RobotsTxtLineKind::OtherField:
        return 'O';
    case RobotsTxtLineKind::NoColon:
        return 'N';
    }
    return '?';
}

// Each line as "<kind letter> <group> [<field>=<value>]".
QByteArrayList DescribeLines(const RobotsTxtFile &file)
{
    QByteArrayList lines;
    for (qsizetype index = 0; index < file.LineCount(); ++index) {
        const RobotsTxtLine line = file.Line(index);
        QByteArray text = QByteArray(1, KindLetter(line.kind)) + ' ' + QByteArray::number(line.group);
        if (!line.field.isEmpty() || !line.value.isEmpty())
            text += ' ' + line.field.toByteArray() + '=' + line.value.toByteArray();
        lines << text;
    }
    return lines;
}

// Each group as "<agent values, comma-separated> | <rule values>".
QByteArrayList DescribeGroups(const RobotsTxtFile &file)
{
    QByteArrayList groups;
    for (const RobotsTxtGroup &group : file.Groups()) {
        QByteArrayList agents, rules;
        for (const qsizetype line : group.agentLines)
            agents << file.Line(line).value.toByteArray();
        for (const qsizetype line : group.ruleLines)
            rules << file.Line(line).value.toByteArray();
        groups << agents.join(',') + " | " + rules.join(',');
    }
    return groups;
}

// The lines' bytes put together again, and each line's end where it
// belongs: only at its end, and missing on the last line only.
void CheckRoundTrip(const QByteArray &input)
{
    const RobotsTxtFile file(input);
    QByteArray joined;
    for (qsizetype index = 0; index < file.LineCount(); ++index) {
        const RobotsTxtLine line = file.Line(index);
        QCOMPARE(file.LineBytes(index), line.bytes);
        QVERIFY(line.bytes.endsWith(line.end));
        const QByteArrayView content = line.bytes.first(line.bytes.size() - line.end.size());
        QVERIFY(!content.contains('\r') && !content.contains('\n'));
        QVERIFY(line.end == "\r\n" || line.end == "\n" || line.end == "\r"
                || (line.end.isEmpty() && index == file.LineCount() - 1));
        joined += line.bytes;
    }
    QCOMPARE(joined, input);
    QCOMPARE(file.Bytes(), input);
}

// A large file as sites write them: comment, groups of crawlers with their
// rules, Sitemap lines between them; `lines` and `groups` say what it holds.
QByteArray LargeRealFile(qsizetype atLeast, qsizetype &lines, qsizetype &groups)
{
    QByteArray file = "\xEF\xBB\xBF# robots.txt for www.example.com\r\n";
    lines = 1;
    groups = 0;
    for (int group = 0; file.size() < atLeast; ++group) {
        file += "User-agent: Crawler" + QByteArray::number(group) + "\r\nuser-agent: Other-Bot_"
                + QByteArray::number(group) + "/1.0\r\n";
        for (int rule = 0; rule < 100; ++rule)
            file += (rule % 10 ? "Disallow: /shop/item-" : "Allow: /shop/item-") + QByteArray::number(rule)
                    + ".html # seasonal\r\n";
        file += "\r\nSitemap: https://www.example.com/sitemap-" + QByteArray::number(group) + ".xml\r\n\r\n";
        lines += 2 + 100 + 3;
        ++groups;
    }
    return file;
}
}  // namespace

class RobotsTxtFileTest : public QObject {
    Q_OBJECT
private slots:
    void linesAndGroups_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QByteArrayList>("groups");
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{} << QByteArrayList{};
        QTest::newRow("two groups")
            << QByteArray("User-agent: *\nDisallow: /cgi-bin/\n\nUser-agent: Googlebot\nAllow: /public/\nDisallow: /\n")
            << QByteArrayList{"U 0 User-agent=*",         "D 0 Disallow=/cgi-bin/", "B 0",
                              "U 1 User-agent=Googlebot", "A 1 Allow=/public/",     "D 1 Disallow=/"}
            << QByteArrayList{"* | /cgi-bin/", "Googlebot | /public/,/"};
        QTest::newRow("AI crawlers in one group")
            << QByteArray("User-agent: GPTBot\nUser-agent: CCBot\nUser-agent: Google-Extended\nDisallow: /\n")
            << QByteArrayList{"U 0 User-agent=GPTBot", "U 0 User-agent=CCBot", "U 0 User-agent=Google-Extended",
                              "D 0 Disallow=/"}
            << QByteArrayList{"GPTBot,CCBot,Google-Extended | /"};
        QTest::newRow("Sitemap between groups")
            << QByteArray("User-agent: a\nDisallow: /x\nSitemap: https://example.com/sitemap.xml\n"
                          "User-agent: b\nDisallow: /y\n")
            << QByteArrayList{"U 0 User-agent=a", "D 0 Disallow=/x", "S 0 Sitemap=https://example.com/sitemap.xml",
                              "U 1 User-agent=b", "D 1 Disallow=/y"}
            << QByteArrayList{"a | /x", "b | /y"};
        QTest::newRow("Sitemap between agents does not end the group")
            << QByteArray("User-agent: a\nSitemap: https://example.com/s.xml\nUser-agent: b\nDisallow: /p\n")
            << QByteArrayList{"U 0 User-agent=a", "S 0 Sitemap=https://example.com/s.xml", "U 0 User-agent=b",
                              "D 0 Disallow=/p"}
            << QByteArrayList{"a,b | /p"};
        QTest::newRow("blank lines inside a group")
            << QByteArray("User-agent: a\n\nUser-agent: b\n\nDisallow: /x\n\n   \nDisallow: /y\nUser-agent: c\n"
                          "Disallow: /z")
            << QByteArrayList{"U 0 User-agent=a",
                              "B 0",
                              "U 0 User-agent=b",
                              "B 0",
                              "D 0 Disallow=/x",
                              "B 0",
                              "B 0",
                              "D 0 Disallow=/y",
                              "U 1 User-agent=c",
                              "D 1 Disallow=/z"}
            << QByteArrayList{"a,b | /x,/y", "c | /z"};
        QTest::newRow("comments") << QByteArray("# robots.txt of example.com\nUser-agent: * # everyone\n  # indented\n"
                                                "Disallow: /tmp/ # temporary\n#Disallow: /old/\nDisallow: /a#b\n")
                                  << QByteArrayList{"C -1", "U 0 User-agent=*", "C 0", "D 0 Disallow=/tmp/",
                                                    "C 0",  "D 0 Disallow=/a"}
                                  << QByteArrayList{"* | /tmp/,/a"};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFUser-agent: *\r\nDisallow: /a\r\n")
                                         << QByteArrayList{"U 0 User-agent=*", "D 0 Disallow=/a"}
                                         << QByteArrayList{"* | /a"};
        QTest::newRow("byte-order mark later is text")
            << QByteArray("# x\n\xEF\xBB\xBFUser-agent: *\n") << QByteArrayList{"C -1", "O -1 \xEF\xBB\xBFUser-agent=*"}
            << QByteArrayList{};
        QTest::newRow("CR-only line ends")
            << QByteArray("User-agent: *\rDisallow: /a\r\rDisallow: /b")
            << QByteArrayList{"U 0 User-agent=*", "D 0 Disallow=/a", "B 0", "D 0 Disallow=/b"}
            << QByteArrayList{"* | /a,/b"};
        QTest::newRow("mixed line ends")
            << QByteArray("User-agent: *\r\nDisallow: /a\nDisallow: /b\rDisallow: /c\r\r\nDisallow: /d")
            << QByteArrayList{"U 0 User-agent=*", "D 0 Disallow=/a", "D 0 Disallow=/b", "D 0 Disallow=/c", "B 0",
                              "D 0 Disallow=/d"}
            << QByteArrayList{"* | /a,/b,/c,/d"};
        QTest::newRow("unknown fields") << QByteArray(
            "User-agent: *\nCrawl-delay: 10\nHost: example.com\nDisallow: /a\nNoindex: /b\n"
            "Clean-param: ref /shop/\n") << QByteArrayList{"U 0 User-agent=*",     "O 0 Crawl-delay=10",
                                                           "O 0 Host=example.com", "D 0 Disallow=/a",
                                                           "O 0 Noindex=/b",       "O 0 Clean-param=ref /shop/"}
                                        << QByteArrayList{"* | /a"};
        QTest::newRow("lines without colon") << QByteArray("User-agent *\nDisallow /a\nhello world\n")
                                             << QByteArrayList{"N -1", "N -1", "N -1"} << QByteArrayList{};
        QTest::newRow("letter case and whitespace")
            << QByteArray("  USER-AGENT  :  Googlebot  \n\tdisALLOW\t:\t/a b \t\nALLOW:/c\nsItEmAp :x\n")
            << QByteArrayList{"U 0 USER-AGENT=Googlebot", "D 0 disALLOW=/a b", "A 0 ALLOW=/c", "S 0 sItEmAp=x"}
            << QByteArrayList{"Googlebot | /a b,/c"};
        QTest::newRow("misspelt fields are other fields")
            << QByteArray("User agent: a\nUseragent: b\nDissallow: /x\n")
            << QByteArrayList{"O -1 User agent=a", "O -1 Useragent=b", "O -1 Dissallow=/x"} << QByteArrayList{};
        QTest::newRow("rules before any agent belong to no group")
            << QByteArray("Disallow: /x\nUser-agent: *\nDisallow: /y\n")
            << QByteArrayList{"D -1 Disallow=/x", "U 0 User-agent=*", "D 0 Disallow=/y"} << QByteArrayList{"* | /y"};
        QTest::newRow("empty values") << QByteArray("User-agent:\nDisallow:\nAllow:   # nothing\n")
                                      << QByteArrayList{"U 0 User-agent=", "D 0 Disallow=", "A 0 Allow="}
                                      << QByteArrayList{" | ,"};
        QTest::newRow("colons after the first are the value's")
            << QByteArray("Sitemap: https://example.com:8080/sitemap.xml\nDisallow: /a:b\n")
            << QByteArrayList{"S -1 Sitemap=https://example.com:8080/sitemap.xml", "D -1 Disallow=/a:b"}
            << QByteArrayList{};
        QTest::newRow("a colon after the hash is the comment's")
            << QByteArray("#User-agent: x\nDisallow # : /a\n") << QByteArrayList{"C -1", "N -1"} << QByteArrayList{};
        QTest::newRow("agents without rules at the end")
            << QByteArray("User-agent: *\nDisallow: /a\n\nUser-agent: BadBot\n")
            << QByteArrayList{"U 0 User-agent=*", "D 0 Disallow=/a", "B 0", "U 1 User-agent=BadBot"}
            << QByteArrayList{"* | /a", "BadBot | "};
        QTest::newRow("zero bytes and other controls stay in the value")
            << QByteArrayLiteral("Disallow: /a\0b\x01\n")
            << QByteArrayList{QByteArrayLiteral("D -1 Disallow=/a\0b\x01")} << QByteArrayList{};
    }
    void linesAndGroups()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArrayList, lines);
        QFETCH(QByteArrayList, groups);
        const RobotsTxtFile file(input);
        QCOMPARE(DescribeLines(file), lines);
        QCOMPARE(DescribeGroups(file), groups);
        for (const RobotsTxtGroup &group : file.Groups())
            QCOMPARE(group.lastLine, std::max(group.agentLines.back(),
                                              group.ruleLines.empty() ? qsizetype(-1) : group.ruleLines.back()));
        CheckRoundTrip(input);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("one CR") << QByteArray("\r");
        QTest::newRow("CR CR LF LF") << QByteArray("\r\r\n\n");
        QTest::newRow("LF CR") << QByteArray("\n\r");
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("half a byte-order mark") << QByteArray("\xEF\xBB");
        QTest::newRow("byte-order mark and line end") << QByteArray("\xEF\xBB\xBF\r\n");
        QTest::newRow("no final line end") << QByteArray("User-agent: *\nDisallow: /a");
        QTest::newRow("zero bytes") << QByteArrayLiteral("\0\0\n\0");
        QTest::newRow("Latin-2 and broken UTF-8") << QByteArray("Disallow: /\xE1rv\xEDz\xC3\n\xFF\xFE");
        QByteArray garbage(64 * 1024, Qt::Uninitialized);
        QRandomGenerator random(29);
        for (char &byte : garbage)
            byte = char(random.bounded(256));
        QTest::newRow("binary garbage") << garbage;
        QByteArray lineEndsOnly(8 * 1024, Qt::Uninitialized);
        for (char &byte : lineEndsOnly)
            byte = random.bounded(2) ? '\r' : '\n';
        QTest::newRow("line ends of every kind") << lineEndsOnly;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, input);
        CheckRoundTrip(input);
    }

    void commonLineEnd_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("no line") << QByteArray() << QByteArray("\r\n");
        QTest::newRow("one line without end") << QByteArray("User-agent: *") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("\r");
        QTest::newRow("most lines LF") << QByteArray("a\r\nb\nc\nd\r") << QByteArray("\n");
        QTest::newRow("as many: the earlier") << QByteArray("a\nb\r\nc\r\nd\n") << QByteArray("\n");
    }
    void commonLineEnd()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, end);
        QCOMPARE(RobotsTxtFile(input).CommonLineEnd(), end);
    }

    void productToken_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("name alone") << QByteArray("Googlebot") << QByteArray("Googlebot");
        QTest::newRow("version after it") << QByteArray("Googlebot/2.1") << QByteArray("Googlebot");
        QTest::newRow("hyphen and underscore") << QByteArray("Google-Extended_x y") << QByteArray("Google-Extended_x");
        QTest::newRow("full browser string")
            << QByteArray("Mozilla/5.0 (compatible; Googlebot/2.1)") << QByteArray("Mozilla");
        QTest::newRow("every agent") << QByteArray("*") << QByteArray("*");
        QTest::newRow("star and more names none") << QByteArray("*bot") << QByteArray();
        QTest::newRow("digits first") << QByteArray("80legs") << QByteArray();
        QTest::newRow("UTF-8 letter ends it") << QByteArray("Bot\xC3\xA9x") << QByteArray("Bot");
    }
    void productToken()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, token);
        QCOMPARE(ProductToken(value), token);
    }

    void namesAgent_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<bool>("names");
        QTest::newRow("same") << QByteArray("Googlebot") << QByteArray("Googlebot") << true;
        QTest::newRow("letter case ignored") << QByteArray("GOOGLEBOT") << QByteArray("googlebot") << true;
        QTest::newRow("by product token") << QByteArray("googlebot/2.1") << QByteArray("Googlebot (+http://x)") << true;
        QTest::newRow("longer token is another agent")
            << QByteArray("Googlebot-Image") << QByteArray("Googlebot") << false;
        QTest::newRow("star names only star") << QByteArray("*") << QByteArray("Googlebot") << false;
        QTest::newRow("star") << QByteArray("*") << QByteArray("*") << true;
        QTest::newRow("no token, same bytes") << QByteArray("80legs") << QByteArray("80legs") << true;
        QTest::newRow("no token, other bytes") << QByteArray("80legs") << QByteArray("90legs") << false;
        QTest::newRow("token against none") << QByteArray("bot") << QByteArray("1bot") << false;
    }
    void namesAgent()
    {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, agent);
        QFETCH(bool, names);
        QCOMPARE(NamesAgent(value, agent), names);
    }

    // A file of 1 MiB as sites write them: every line and group found, every
    // byte kept.
    void largeRealFile()
    {
        qsizetype lines = 0, groups = 0;
        const QByteArray input = LargeRealFile(1024 * 1024, lines, groups);
        const RobotsTxtFile file(input);
        QCOMPARE(file.LineCount(), lines);
        QCOMPARE(qsizetype(file.Groups().size()), groups);
        for (const RobotsTxtGroup &group : file.Groups()) {
            QCOMPARE(group.agentLines.size(), size_t(2));
            QCOMPARE(group.ruleLines.size(), size_t(100));
        }
        const RobotsTxtLine last = file.Line(file.LineCount() - 2);
        QCOMPARE(last.kind, RobotsTxtLineKind::Sitemap);
        QCOMPARE(last.group, groups - 1);
        QCOMPARE(file.Line(0).kind, RobotsTxtLineKind::Comment);
        CheckRoundTrip(input);
    }

    // Files of 1 MiB built to be slow: parsing, finding an agent's rules
    // and a merge that changes every group stay in proportion to the size
    // (a step quadratic in the lines would take minutes here).
    void hostileFilesStayLinear_data()
    {
        QTest::addColumn<QByteArray>("input");
        constexpr qsizetype size = 1024 * 1024;
        QTest::newRow("line ends only") << QByteArray(size, '\r');
        QTest::newRow("one endless line") << QByteArray(size, 'x');
        QTest::newRow("one endless comment") << QByteArray(size, '#');
        QTest::newRow("one group of agents") << QByteArray("User-agent: a\n").repeated(size / 14);
        QTest::newRow("a group for every rule") << QByteArray("User-agent: a\nDisallow: /x\n").repeated(size / 27);
        QTest::newRow("colons") << QByteArray(size, ':');
    }
    void hostileFilesStayLinear()
    {
        QFETCH(QByteArray, input);
        QElapsedTimer timer;
        timer.start();
        const RobotsTxtFile file(input);
        ManagedRules rules;
        rules.AddPath("/x", false);
        rules.AddPath("/y", true);
        rules.AddPath("/z", true);
        const MergedRobotsTxt merged = MergeRobotsTxt(file, QStringLiteral("a"), rules);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
        CheckRoundTrip(input);
        // Every "/x" goes, and the new rules are added once.
        QVERIFY(!AgentRules(RobotsTxtFile(merged.bytes), QStringLiteral("a")).Holds("/x").own);
        QCOMPARE(merged.added, 2);
    }
};

PEMBROOK_TEST(RobotsTxtFileTest)
#include "RobotsTxtFileTest.moc"
