// The new robots.txt from the current one and the ticks: exactly the chosen
// agent's rules for the listed entries change, in the agent's own groups
// only, and every other byte stays. Each case is also checked for what must
// hold of any merge: the diff gives the new file's lines, the agent's groups
// then hold exactly the ticked rules, and merging the result again with the
// same ticks changes nothing.

#include "robots/RobotsTxtMerge.h"
#include "files/LineBuffer.h"
#include "robots/AgentPresets.h"
#include "robots/AgentRules.h"
#include "robots/CheckListModel.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtLines.h"
#include "support/TestRegistry.h"

#include <QTest>

Q_DECLARE_METATYPE(RuleState)

namespace {
// "+/a/ -/b.html =/a/c/": the listed entries' rules, ticked (+, a Disallow),
// not (-) or let through (=, an Allow).
ManagedRules Rules(const QByteArray &ticks)
{
    ManagedRules rules;
    for (const QByteArray &rule : ticks.split(' '))
        if (!rule.isEmpty())
            rules.AddPath(rule.mid(1), rule.startsWith('+')   ? RuleState::Disallow
                                       : rule.startsWith('=') ? RuleState::Allow
                                                              : RuleState::None);
    return rules;
}

bool TickedSomewhere(const ManagedRules &rules, QByteArrayView path)
{
    for (qsizetype at = 0; at < rules.Count(); ++at)
        if (rules.Path(at) == path && rules.Ticked(at))
            return true;
    return false;
}

// A line's text without its end, and without the byte-order mark.
QByteArrayView Content(const RobotsTxtFile &file, qsizetype line)
{
    const QByteArrayView bytes = file.LineBytes(line);
    const qsizetype skip = line == 0 ? file.ByteOrderMarkSize() : 0;
    return bytes.sliced(skip, bytes.size() - skip - file.LineEnd(line).size());
}

// The diff's lines lie one after another in the new file and are its lines
// (after its byte-order mark); its kept and removed lines are the current
// file's, each once, in order.
void CheckDiff(const RobotsTxtFile &current, const MergedRobotsTxt &merged)
{
    const RobotsTxtFile result(merged.bytes);
    qsizetype newLine = 0, currentLine = 0, removedRules = 0;
    qsizetype at = result.ByteOrderMarkSize();
    for (const RobotsTxtDiffLine &line : merged.diff) {
        if (line.change == RobotsTxtDiffLine::Removed) {
            QCOMPARE(line.currentLine, currentLine++);
            const RobotsTxtLineKind kind = current.Kind(line.currentLine);
            QVERIFY(kind == RobotsTxtLineKind::Disallow || kind == RobotsTxtLineKind::Allow);
            ++removedRules;
            continue;
        }
        QCOMPARE(line.start, at);
        at += line.size;
        QVERIFY(newLine < result.LineCount());
        const QByteArrayView bytes = QByteArrayView(merged.bytes).sliced(line.start, line.size);
        QCOMPARE(bytes, result.LineBytes(newLine).sliced(newLine == 0 ? result.ByteOrderMarkSize() : 0));
        if (line.change == RobotsTxtDiffLine::Kept) {
            QCOMPARE(line.currentLine, currentLine++);
            QCOMPARE(Content(result, newLine), Content(current, line.currentLine));
        }
        ++newLine;
    }
    QCOMPARE(at, merged.bytes.size());
    QCOMPARE(newLine, result.LineCount());
    QCOMPARE(currentLine, current.LineCount());
    QCOMPARE(removedRules, merged.removed);
}

// Afterwards the agent's own groups hold each ticked rule (unless a group it
// shares held it already) and no unticked one, the groups it shares hold what
// they held, and the same ticks change nothing more.
void CheckOutcome(const RobotsTxtFile &current, const MergedRobotsTxt &merged, const QString &agent,
                  const ManagedRules &rules)
{
    const AgentRules before(current, agent);
    const RobotsTxtFile result(merged.bytes);
    const AgentRules after(result, agent);
    for (qsizetype at = 0; at < rules.Count(); ++at) {
        const QByteArrayView path = rules.Path(at);
        const AgentRules::Holding was = before.Holds(path), is = after.Holds(path);
        const QByteArray text = path.toByteArray();
        QVERIFY2(is.own == (TickedSomewhere(rules, path) && !(was.shared && !was.own)), text.constData());
        QVERIFY2(is.shared == was.shared, text.constData());
    }
    const MergedRobotsTxt again = MergeRobotsTxt(result, agent, rules);
    QCOMPARE(again.bytes, merged.bytes);
    QCOMPARE(again.added + again.removed, 0);
}

// What the site of the finished issue holds: a Sitemap line, a group of AI
// crawlers and a wildcard rule, in CR LF.
const QByteArray SiteFile = "User-agent: *\r\n"
                            "Disallow: /*.pdf$\r\n"
                            "Disallow: /cgi-bin/\r\n"
                            "Disallow: /old-shop/\r\n"
                            "\r\n"
                            "# AI crawlers\r\n"
                            "User-agent: GPTBot\r\n"
                            "User-agent: CCBot\r\n"
                            "User-agent: Google-Extended\r\n"
                            "Disallow: /\r\n"
                            "\r\n"
                            "Sitemap: https://www.example.com/sitemap.xml\r\n";

QByteArray Replace(QByteArray text, const QByteArray &before, const QByteArray &after)
{
    return text.replace(before, after);
}
}  // namespace

class RobotsTxtMergeTest : public QObject {
    Q_OBJECT
private slots:
    void merge_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QByteArray>("ticks");
        QTest::addColumn<QByteArray>("merged");
        QTest::addColumn<QList<qsizetype>>("addedRemovedKept");
        QTest::addColumn<QByteArrayList>("sharedKept");
        const QString all;  // typed as nothing: every agent, "*"

        QTest::newRow("one more folder ticked: one line added, no other byte changed")
            << SiteFile << all << QByteArray("+/cgi-bin/ +/old-shop/ +/images/ -/about.html -/report.pdf")
            << Replace(SiteFile, "Disallow: /old-shop/\r\n", "Disallow: /old-shop/\r\nDisallow: /images/\r\n")
            << QList<qsizetype>{1, 0, 4} << QByteArrayList{};
        QTest::newRow("nothing ticked or unticked") << SiteFile << all << QByteArray("+/cgi-bin/ +/old-shop/ -/img/")
                                                    << SiteFile << QList<qsizetype>{0, 0, 4} << QByteArrayList{};
        QTest::newRow("nothing listed") << SiteFile << all << QByteArray() << SiteFile << QList<qsizetype>{0, 0, 4}
                                        << QByteArrayList{};
        QTest::newRow("tick removed, wildcard and AI crawlers kept")
            << SiteFile << all << QByteArray("+/cgi-bin/ -/old-shop/ -/a.pdf")
            << Replace(SiteFile, "Disallow: /old-shop/\r\n", "") << QList<qsizetype>{0, 1, 3} << QByteArrayList{};
        QTest::newRow("ticks removed and added together")
            << SiteFile << all << QByteArray("-/cgi-bin/ -/old-shop/ +/new/ +/b.html")
            << Replace(SiteFile, "Disallow: /cgi-bin/\r\nDisallow: /old-shop/\r\n",
                       "Disallow: /new/\r\nDisallow: /b.html\r\n")
            << QList<qsizetype>{2, 2, 2} << QByteArrayList{};
        QTest::newRow("an AI crawler's shared group is untouched and reported")
            << SiteFile << QStringLiteral("GPTBot") << QByteArray("-/") << SiteFile << QList<qsizetype>{0, 0, 4}
            << QByteArrayList{"/"};
        QTest::newRow("a rule for an agent of a shared group goes into a new group at the end")
            << SiteFile << QStringLiteral("CCBot") << QByteArray("+/ +/drafts/")
            << SiteFile + "\r\nUser-agent: CCBot\r\nDisallow: /drafts/\r\n"
            << QList<qsizetype>{1, 0, 4} << QByteArrayList{};
        QTest::newRow("a new group at the end, after one blank line")
            << QByteArray("User-agent: *\nDisallow: /a/\n") << QStringLiteral("Googlebot") << QByteArray("+/b/ -/a/")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: Googlebot\nDisallow: /b/\n")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("a file that ends in a blank line gets no second one")
            << QByteArray("User-agent: *\nDisallow: /a/\n\n") << QStringLiteral("Googlebot") << QByteArray("+/b/")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: Googlebot\nDisallow: /b/\n")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("the agent by its product token, any letter case")
            << QByteArray("User-agent: googlebot/2.1\nDisallow: /a/\nDisallow: /b/\n") << QStringLiteral("Googlebot")
            << QByteArray("-/a/ +/b/ +/c/") << QByteArray("User-agent: googlebot/2.1\nDisallow: /b/\nDisallow: /c/\n")
            << QList<qsizetype>{1, 1, 1} << QByteArrayList{};
        QTest::newRow("another agent's group is not the chosen one's")
            << QByteArray("User-agent: Googlebot\nDisallow: /a/\n") << all << QByteArray("-/a/")
            << QByteArray("User-agent: Googlebot\nDisallow: /a/\n") << QList<qsizetype>{0, 0, 1} << QByteArrayList{};
        QTest::newRow("shared group untouched while the own group changes")
            << QByteArray("User-agent: Googlebot\nUser-agent: Bingbot\nDisallow: /private/\nDisallow: /tmp/\n\n"
                          "User-agent: Googlebot\nDisallow: /private/\nDisallow: /a/\n")
            << QStringLiteral("Googlebot") << QByteArray("-/private/ -/tmp/ +/a/ +/b/")
            << QByteArray("User-agent: Googlebot\nUser-agent: Bingbot\nDisallow: /private/\nDisallow: /tmp/\n\n"
                          "User-agent: Googlebot\nDisallow: /a/\nDisallow: /b/\n")
            << QList<qsizetype>{1, 1, 3} << QByteArrayList{"/private/", "/tmp/"};
        QTest::newRow("a rule a shared group holds is not added again")
            << QByteArray("User-agent: a\nUser-agent: b\nDisallow: /x/\n") << QStringLiteral("a") << QByteArray("+/x/")
            << QByteArray("User-agent: a\nUser-agent: b\nDisallow: /x/\n") << QList<qsizetype>{0, 0, 1}
            << QByteArrayList{};
        QTest::newRow("taken out of every own group, added to the first")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nSitemap: /s.xml\n\nUser-agent: *\nDisallow: /a/\n"
                          "Allow: /a/b\n")
            << all << QByteArray("-/a/ +/c/")
            << QByteArray("User-agent: *\nDisallow: /c/\n\nSitemap: /s.xml\n\nUser-agent: *\nAllow: /a/b\n")
            << QList<qsizetype>{1, 2, 1} << QByteArrayList{};
        QTest::newRow("Allow, other fields and rules outside groups stay")
            << QByteArray("Disallow: /a/\nUser-agent: *\nAllow: /a/\nNoindex: /a/\n# Disallow: /a/\nDisallow: /a/\n")
            << all << QByteArray("-/a/")
            << QByteArray("Disallow: /a/\nUser-agent: *\nAllow: /a/\nNoindex: /a/\n# Disallow: /a/\n")
            << QList<qsizetype>{0, 1, 2} << QByteArrayList{};
        QTest::newRow("a rule with a comment, and written twice, goes whole")
            << QByteArray("User-agent: *\nDisallow: /a/ # old shop\nDisallow:/a/\nDisallow: /b/\n") << all
            << QByteArray("-/a/ +/b/") << QByteArray("User-agent: *\nDisallow: /b/\n") << QList<qsizetype>{0, 2, 1}
            << QByteArrayList{};
        QTest::newRow("two entries with one path: one tick keeps it")
            << QByteArray("User-agent: *\nDisallow: /a%20b\n") << all << QByteArray("-/a%20b +/a%20b")
            << QByteArray("User-agent: *\nDisallow: /a%20b\n") << QList<qsizetype>{0, 0, 1} << QByteArrayList{};
        QTest::newRow("a path ticked twice is added once")
            << QByteArray("User-agent: *\n") << all << QByteArray("+/a/ +/a/")
            << QByteArray("User-agent: *\nDisallow: /a/\n") << QList<qsizetype>{1, 0, 0} << QByteArrayList{};
        QTest::newRow("an emptied group keeps an empty rule when a group follows")
            << QByteArray("User-agent: Googlebot\r\nDisallow: /a/\r\nDisallow: /b/\r\n\r\nUser-agent: *\r\n"
                          "Disallow: /c/\r\n")
            << QStringLiteral("Googlebot") << QByteArray("-/a/ -/b/ -/c/")
            << QByteArray("User-agent: Googlebot\r\nDisallow:\r\n\r\nUser-agent: *\r\nDisallow: /c/\r\n")
            << QList<qsizetype>{0, 2, 1} << QByteArrayList{};
        QTest::newRow("an emptied last group needs none")
            << QByteArray("User-agent: *\nDisallow: /c/\n\nUser-agent: Googlebot\nDisallow: /a/\n")
            << QStringLiteral("Googlebot") << QByteArray("-/a/")
            << QByteArray("User-agent: *\nDisallow: /c/\n\nUser-agent: Googlebot\n") << QList<qsizetype>{0, 1, 1}
            << QByteArrayList{};
        QTest::newRow("agents without rules at the end are not joined")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: BadBot\n") << QStringLiteral("Googlebot")
            << QByteArray("+/b/")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: Googlebot\nDisallow: /b/\n\n"
                          "User-agent: BadBot\n")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("the agent's own group without rules gets them")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: Googlebot\n") << QStringLiteral("Googlebot")
            << QByteArray("+/b/")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: Googlebot\nDisallow: /b/\n")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("byte-order mark stays first")
            << QByteArray("\xEF\xBB\xBFUser-agent: BadBot\n") << QStringLiteral("Googlebot") << QByteArray("+/b/")
            << QByteArray("\xEF\xBB\xBFUser-agent: Googlebot\nDisallow: /b/\n\nUser-agent: BadBot\n")
            << QList<qsizetype>{1, 0, 0} << QByteArrayList{};
        QTest::newRow("byte-order mark and a rule")
            << QByteArray("\xEF\xBB\xBFUser-agent: *\r\nDisallow: /a/\r\n") << all << QByteArray("-/a/ +/b/")
            << QByteArray("\xEF\xBB\xBFUser-agent: *\r\nDisallow: /b/\r\n") << QList<qsizetype>{1, 1, 0}
            << QByteArrayList{};
        QTest::newRow("CR-only file") << QByteArray("User-agent: *\rDisallow: /a/\rDisallow: /b/\r") << all
                                      << QByteArray("-/a/ +/b/ +/c/")
                                      << QByteArray("User-agent: *\rDisallow: /b/\rDisallow: /c/\r")
                                      << QList<qsizetype>{1, 1, 1} << QByteArrayList{};
        QTest::newRow("CR-only file, new group")
            << QByteArray("User-agent: *\rDisallow: /a/\r") << QStringLiteral("Googlebot") << QByteArray("+/c/")
            << QByteArray("User-agent: *\rDisallow: /a/\r\rUser-agent: "
                          "Googlebot\rDisallow: /c/\r")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("LF-only file") << QByteArray("User-agent: *\nDisallow: /a/\n\nSitemap: /s.xml\n") << all
                                      << QByteArray("+/a/ +/b/")
                                      << QByteArray("User-agent: *\nDisallow: /a/\nDisallow: /b/\n\nSitemap: /s.xml\n")
                                      << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("mixed ends: added lines end as the line they follow")
            << QByteArray("User-agent: *\r\nDisallow: /a/\n\nSitemap: /s.xml\r\n") << all << QByteArray("+/b/")
            << QByteArray("User-agent: *\r\nDisallow: /a/\nDisallow: /b/\n\nSitemap: /s.xml\r\n")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
        QTest::newRow("a last line without an end gets the file's")
            << QByteArray("User-agent: *\nDisallow: /a/") << all << QByteArray("+/b/")
            << QByteArray("User-agent: *\nDisallow: /a/\nDisallow: /b/\n") << QList<qsizetype>{1, 0, 1}
            << QByteArrayList{};
        QTest::newRow("CR LF where no line has an end")
            << QByteArray("# nothing yet") << all << QByteArray("+/a/")
            << QByteArray("# nothing yet\r\n\r\nUser-agent: *\r\nDisallow: /a/\r\n") << QList<qsizetype>{1, 0, 0}
            << QByteArrayList{};
        QTest::newRow("an empty file") << QByteArray() << all << QByteArray("+/a/ +/b.html")
                                       << QByteArray("User-agent: *\r\nDisallow: /a/\r\nDisallow: /b.html\r\n")
                                       << QList<qsizetype>{2, 0, 0} << QByteArrayList{};
        QTest::newRow("an empty file stays empty with nothing ticked")
            << QByteArray() << all << QByteArray("-/a/") << QByteArray() << QList<qsizetype>{0, 0, 0}
            << QByteArrayList{};
        QTest::newRow("binary bytes around the agent's group stay")
            << QByteArrayLiteral("\xFF\xFE\0\nUser-agent: *\nDisallow: /a/\n\x80\x81") << all << QByteArray("+/b/")
            << QByteArrayLiteral("\xFF\xFE\0\nUser-agent: *\nDisallow: /a/\nDisallow: /b/\n\x80\x81")
            << QList<qsizetype>{1, 0, 1} << QByteArrayList{};
    }
    void merge()
    {
        QFETCH(QByteArray, current);
        QFETCH(QString, agent);
        QFETCH(QByteArray, ticks);
        QFETCH(QByteArray, merged);
        QFETCH(QList<qsizetype>, addedRemovedKept);
        QFETCH(QByteArrayList, sharedKept);
        const RobotsTxtFile file(current);
        const ManagedRules rules = Rules(ticks);
        const MergedRobotsTxt result = MergeRobotsTxt(file, agent, rules);
        QCOMPARE(result.bytes, merged);
        QCOMPARE((QList<qsizetype>{result.added, result.removed, result.kept}), addedRemovedKept);
        QCOMPARE(result.sharedRulesKept, sharedKept);
        CheckDiff(file, result);
        CheckOutcome(file, result, agent, rules);
    }

    // The entries' rules are found as the program writes them: percent-encoded,
    // a slash after a folder; the same name written otherwise is not theirs.
    void entriesFoundByTheirWrittenRule()
    {
        const RobotsTxtFile file("User-agent: *\n"
                                 "Disallow: /my%20page.html\n"
                                 "Disallow: /caf\xC3\xA9/\n"
                                 "Disallow: /100%\n"
                                 "Disallow: /images\n");
        const AgentRules rules(file, QString());
        QVERIFY(rules.Held(RulePath("my page.html", false, 0)));
        QVERIFY(rules.Held(RulePath("caf\xC3\xA9", true, 0)));
        QVERIFY(!rules.Held(RulePath("100%", false, 0)));  // written "/100%25"
        QVERIFY(!rules.Held(RulePath("images", true, 0)));  // "/images/", not "/images"
        QVERIFY(rules.Held(RulePath("images", false, 0)));
    }

    void agentGroups_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("shared");
        QTest::newRow("own group") << QStringLiteral("Googlebot") << QByteArray("/own/") << true << false;
        QTest::newRow("shared group") << QStringLiteral("Googlebot") << QByteArray("/shared/") << false << true;
        QTest::newRow("both") << QStringLiteral("Googlebot") << QByteArray("/both/") << true << true;
        QTest::newRow("an Allow is no Disallow")
            << QStringLiteral("Googlebot") << QByteArray("/allowed/") << false << false;
        QTest::newRow("another agent's") << QStringLiteral("Googlebot") << QByteArray("/star/") << false << false;
        QTest::newRow("typed nothing: every agent") << QString() << QByteArray("/star/") << true << false;
        QTest::newRow("typed with a version")
            << QStringLiteral("googlebot/2.1") << QByteArray("/own/") << true << false;
        QTest::newRow("typed with blanks and a comment")
            << QStringLiteral("  Googlebot # me") << QByteArray("/own/") << true << false;
        QTest::newRow("another agent of the shared group")
            << QStringLiteral("Bingbot") << QByteArray("/shared/") << false << true;
    }
    void agentGroups()
    {
        QFETCH(QString, agent);
        QFETCH(QByteArray, path);
        QFETCH(bool, own);
        QFETCH(bool, shared);
        const RobotsTxtFile file("User-agent: *\nDisallow: /star/\n\n"
                                 "User-agent: Googlebot\nDisallow: /own/\nDisallow: /both/\nAllow: /allowed/\n\n"
                                 "User-agent: Googlebot\nUser-agent: Bingbot\nDisallow: /shared/\nDisallow: /both/\n");
        const AgentRules rules(file, agent);
        QCOMPARE(rules.Holds(path).own, own);
        QCOMPARE(rules.Holds(path).shared, shared);
        QCOMPARE(rules.Held(path), own || shared);
    }

    // The listed entries' rules, a hundred thousand in one buffer, are each
    // entry's as DisallowPath writes it, however often the buffer grew.
    void managedRulesKeepEachEntrysPath()
    {
        ManagedRules rules;
        QList<CheckListEntry> entries;
        for (int at = 0; at < 100000; ++at)
            entries.append({"entry " + QByteArray::number(at) + (at % 3 ? "" : "\xE9"), at % 2 == 0});
        for (qsizetype at = 0; at < entries.size(); ++at)
            rules.AddEntry(entries[at].name, entries[at].folder, 0, at % 5 == 0);
        rules.AddPath("/as/written%20", true);
        QCOMPARE(rules.Count(), entries.size() + 1);
        for (qsizetype at = 0; at < entries.size(); ++at) {
            QCOMPARE(rules.Path(at), RulePath(entries[at].name, entries[at].folder, 0));
            QCOMPARE(rules.Ticked(at), at % 5 == 0);
        }
        QCOMPARE(rules.Path(entries.size()), "/as/written%20");
    }

    // Several agents in one group, Allow rules, the whole site and the
    // Sitemap line: exact bytes, and the same choices again change nothing.
    void mergeChoices_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QStringList>("agents");
        QTest::addColumn<QByteArray>("ticks");
        QTest::addColumn<int>("wholeSite");  // -1: not chosen, 0: against, 1: chosen
        QTest::addColumn<QByteArray>("sitemap");
        QTest::addColumn<QByteArray>("merged");
        QTest::addColumn<QList<qsizetype>>("addedRemoved");
        const QByteArray noSitemap;
        const QByteArray sitemap = "https://www.example.com/sitemap.xml";
        const QByteArray threeGroups = "User-agent: *\r\nDisallow: /cgi-bin/\r\n\r\n"
                                       "User-agent: GPTBot\nUser-agent: CCBot\nDisallow: /a/\n\n"
                                       "User-agent: Googlebot\rDisallow: /b/\r";

        QTest::newRow("several agents: a new group, a line for each in the order typed")
            << SiteFile << QStringList{"Googlebot", "Bingbot"} << QByteArray("+/private/ -/cgi-bin/") << -1 << noSitemap
            << SiteFile + "\r\nUser-agent: Googlebot\r\nUser-agent: Bingbot\r\nDisallow: /private/\r\n"
            << QList<qsizetype>{1, 0};
        QTest::newRow("the group that names exactly the agents, in any order and case")
            << SiteFile << QStringList{"ccbot", "Google-Extended", "GPTBot"} << QByteArray("+/drafts/") << -1
            << noSitemap
            << Replace(SiteFile, "Disallow: /\r\n\r\nSitemap", "Disallow: /\r\nDisallow: /drafts/\r\n\r\nSitemap")
            << QList<qsizetype>{1, 0};
        QTest::newRow("only that group changes; the others stay byte for byte")
            << threeGroups << QStringList{"CCBot", "GPTBot"} << QByteArray("-/a/ +/c/ -/cgi-bin/ -/b/") << -1
            << noSitemap << Replace(threeGroups, "Disallow: /a/\n", "Disallow: /c/\n") << QList<qsizetype>{1, 1};
        QTest::newRow("a group that names only some of the agents is another's")
            << QByteArray("User-agent: GPTBot\nDisallow: /a/\n") << QStringList{"GPTBot", "CCBot"}
            << QByteArray("+/a/ -/b/") << -1 << noSitemap
            << QByteArray("User-agent: GPTBot\nDisallow: /a/\n\nUser-agent: GPTBot\nUser-agent: CCBot\nDisallow: /a/\n")
            << QList<qsizetype>{1, 0};
        QTest::newRow("a group that names others as well holds their rules but is not edited")
            << QByteArray("User-agent: GPTBot\nUser-agent: CCBot\nUser-agent: Bytespider\nDisallow: /a/\n")
            << QStringList{"GPTBot", "CCBot"} << QByteArray("+/a/ +/b/") << -1 << noSitemap
            << QByteArray("User-agent: GPTBot\nUser-agent: CCBot\nUser-agent: Bytespider\nDisallow: /a/\n\n"
                          "User-agent: GPTBot\nUser-agent: CCBot\nDisallow: /b/\n")
            << QList<qsizetype>{1, 0};
        QTest::newRow("an Allow goes before the group's first rule")
            << QByteArray("User-agent: *\r\n# shop\r\nDisallow: /shop/\r\n") << QStringList{"*"}
            << QByteArray("+/shop/ =/shop/open/") << -1 << noSitemap
            << QByteArray("User-agent: *\r\n# shop\r\nAllow: /shop/open/\r\nDisallow: /shop/\r\n")
            << QList<qsizetype>{1, 0};
        QTest::newRow("Allow and Disallow in a group without rules: Allow first")
            << QByteArray("User-agent: Googlebot\n") << QStringList{"Googlebot"} << QByteArray("+/shop/ =/shop/open/")
            << -1 << noSitemap << QByteArray("User-agent: Googlebot\nAllow: /shop/open/\nDisallow: /shop/\n")
            << QList<qsizetype>{2, 0};
        QTest::newRow("Allow taken back") << QByteArray("User-agent: *\nAllow: /shop/open/\nDisallow: /shop/\n")
                                          << QStringList{"*"} << QByteArray("+/shop/ -/shop/open/") << -1 << noSitemap
                                          << QByteArray("User-agent: *\nDisallow: /shop/\n") << QList<qsizetype>{0, 1};
        QTest::newRow("an Allow becomes a Disallow")
            << QByteArray("User-agent: *\nAllow: /shop/open/\nDisallow: /shop/\n") << QStringList{"*"}
            << QByteArray("+/shop/ +/shop/open/") << -1 << noSitemap
            << QByteArray("User-agent: *\nDisallow: /shop/\nDisallow: /shop/open/\n") << QList<qsizetype>{1, 1};
        QTest::newRow("a Disallow becomes an Allow")
            << QByteArray("User-agent: *\nDisallow: /a/\nDisallow: /a/b/\n") << QStringList{"*"}
            << QByteArray("+/a/ =/a/b/") << -1 << noSitemap
            << QByteArray("User-agent: *\nAllow: /a/b/\nDisallow: /a/\n") << QList<qsizetype>{1, 1};
        QTest::newRow("an entry has one rule: its Allow beside its Disallow goes")
            << QByteArray("User-agent: *\nAllow: /c/\nDisallow: /c/\n") << QStringList{"*"} << QByteArray("+/c/") << -1
            << noSitemap << QByteArray("User-agent: *\nDisallow: /c/\n") << QList<qsizetype>{0, 1};
        QTest::newRow("an Allow of another group stays")
            << QByteArray("User-agent: Googlebot\nAllow: /a/b/\n\nUser-agent: *\nDisallow: /a/\n") << QStringList{"*"}
            << QByteArray("+/a/ -/a/b/") << -1 << noSitemap
            << QByteArray("User-agent: Googlebot\nAllow: /a/b/\n\nUser-agent: *\nDisallow: /a/\n")
            << QList<qsizetype>{0, 0};
        QTest::newRow("the whole site in place of the entries' rules; the Allow stays")
            << QByteArray("User-agent: GPTBot\nDisallow: /a/\nAllow: /a/b/\n") << QStringList{"GPTBot"}
            << QByteArray("+/a/ =/a/b/ +/c/") << 1 << noSitemap
            << QByteArray("User-agent: GPTBot\nAllow: /a/b/\nDisallow: /\n") << QList<qsizetype>{1, 1};
        QTest::newRow("the whole site for several agents, a new group")
            << SiteFile << QStringList{"Bytespider", "ClaudeBot"} << QByteArray("+/a/") << 1 << noSitemap
            << SiteFile + "\r\nUser-agent: Bytespider\r\nUser-agent: ClaudeBot\r\nDisallow: /\r\n"
            << QList<qsizetype>{1, 0};
        QTest::newRow("the whole site held already")
            << SiteFile << QStringList{"GPTBot", "CCBot", "Google-Extended"} << QByteArray() << 1 << noSitemap
            << SiteFile << QList<qsizetype>{0, 0};
        QTest::newRow("the whole site taken back")
            << QByteArray("User-agent: GPTBot\nDisallow: /\n") << QStringList{"GPTBot"} << QByteArray("+/a/") << 0
            << noSitemap << QByteArray("User-agent: GPTBot\nDisallow: /a/\n") << QList<qsizetype>{1, 1};
        QTest::newRow("the whole site not chosen: its rule stays")
            << QByteArray("User-agent: GPTBot\nDisallow: /\n") << QStringList{"GPTBot"} << QByteArray("+/a/") << -1
            << noSitemap << QByteArray("User-agent: GPTBot\nDisallow: /\nDisallow: /a/\n") << QList<qsizetype>{1, 0};
        QTest::newRow("a Sitemap line at the end, after a blank line")
            << QByteArray("User-agent: *\nDisallow: /a/\n") << QStringList{"*"} << QByteArray("+/a/") << -1 << sitemap
            << QByteArray("User-agent: *\nDisallow: /a/\n\nSitemap: " + sitemap + "\n") << QList<qsizetype>{0, 0};
        QTest::newRow("a Sitemap line after the new group")
            << QByteArray("User-agent: *\nDisallow: /a/\n") << QStringList{"Googlebot"} << QByteArray("+/b/") << -1
            << sitemap
            << QByteArray("User-agent: *\nDisallow: /a/\n\nUser-agent: Googlebot\nDisallow: /b/\n\nSitemap: " + sitemap
                          + "\n")
            << QList<qsizetype>{1, 0};
        QTest::newRow("a Sitemap line after the last line, which had no end")
            << QByteArray("User-agent: *\r\nDisallow: /a/") << QStringList{"*"} << QByteArray() << -1 << sitemap
            << QByteArray("User-agent: *\r\nDisallow: /a/\r\n\r\nSitemap: " + sitemap + "\r\n")
            << QList<qsizetype>{0, 0};
        QTest::newRow("the file's Sitemap line is not added again")
            << QByteArray("User-agent: *\nDisallow: /a/\n\nsitemap:" + sitemap + " # the main one\n")
            << QStringList{"*"} << QByteArray("+/a/") << -1 << sitemap
            << QByteArray("User-agent: *\nDisallow: /a/\n\nsitemap:" + sitemap + " # the main one\n")
            << QList<qsizetype>{0, 0};
        QTest::newRow("another address is added")
            << SiteFile << QStringList{"*"} << QByteArray() << -1 << QByteArray("https://www.example.com/news.xml")
            << SiteFile + "\r\nSitemap: https://www.example.com/news.xml\r\n"
            << QList<qsizetype>{0, 0};
        QTest::newRow("the address is compared exactly")
            << SiteFile << QStringList{"*"} << QByteArray() << -1 << QByteArray("https://www.example.com/SITEMAP.xml")
            << SiteFile + "\r\nSitemap: https://www.example.com/SITEMAP.xml\r\n"
            << QList<qsizetype>{0, 0};
        QTest::newRow("an empty file with a sitemap only")
            << QByteArray() << QStringList{"*"} << QByteArray() << -1 << sitemap
            << QByteArray("Sitemap: " + sitemap + "\r\n") << QList<qsizetype>{0, 0};
    }
    void mergeChoices()
    {
        QFETCH(QByteArray, current);
        QFETCH(QStringList, agents);
        QFETCH(QByteArray, ticks);
        QFETCH(int, wholeSite);
        QFETCH(QByteArray, sitemap);
        QFETCH(QByteArray, merged);
        QFETCH(QList<qsizetype>, addedRemoved);
        RobotsTxtChoices choices;
        if (wholeSite >= 0)
            choices.wholeSite = wholeSite == 1;
        choices.sitemap = sitemap;
        const RobotsTxtFile file(current);
        const ManagedRules rules = Rules(ticks);
        const MergedRobotsTxt result = MergeRobotsTxt(file, agents, rules, choices);
        QCOMPARE(result.bytes, merged);
        QCOMPARE((QList<qsizetype>{result.added, result.removed}), addedRemoved);
        QCOMPARE(result.sitemapAdded, !sitemap.isEmpty() && !current.contains(sitemap));
        CheckDiff(file, result);

        const RobotsTxtFile resultFile(result.bytes);
        const AgentRules after(resultFile, agents);
        for (qsizetype at = 0; at < rules.Count(); ++at)
            if (after.Holds(rules.Path(at)).own && rules.State(at) != RuleState::Disallow)
                QFAIL(rules.Path(at).toByteArray().constData());
        if (wholeSite >= 0)
            QCOMPARE(after.WholeSite(), wholeSite == 1);
        const MergedRobotsTxt again = MergeRobotsTxt(resultFile, agents, rules, choices);
        QCOMPARE(again.bytes, result.bytes);
        QCOMPARE(again.added + again.removed, 0);
        QVERIFY(!again.sitemapAdded);
    }

    // What page 4 shows for an entry: the rule the agents' group holds.
    void ruleStates_data()
    {
        QTest::addColumn<QStringList>("agents");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<RuleState>("state");
        QTest::newRow("Disallow") << QStringList{"GPTBot", "CCBot"} << QByteArray("/a/") << RuleState::Disallow;
        QTest::newRow("Allow") << QStringList{"CCBot", "GPTBot"} << QByteArray("/a/b/") << RuleState::Allow;
        QTest::newRow("both: the Disallow")
            << QStringList{"GPTBot", "CCBot"} << QByteArray("/c/") << RuleState::Disallow;
        QTest::newRow("none") << QStringList{"GPTBot", "CCBot"} << QByteArray("/d/") << RuleState::None;
        QTest::newRow("a group of one of them is not theirs")
            << QStringList{"GPTBot", "CCBot"} << QByteArray("/gpt/") << RuleState::None;
        QTest::newRow("one of them alone") << QStringList{"GPTBot"} << QByteArray("/gpt/") << RuleState::Disallow;
        QTest::newRow("one of them alone, in the shared group")
            << QStringList{"CCBot"} << QByteArray("/a/") << RuleState::Disallow;
        QTest::newRow("the group names them and another")
            << QStringList{"GPTBot", "CCBot"} << QByteArray("/shared/") << RuleState::Disallow;
    }
    void ruleStates()
    {
        QFETCH(QStringList, agents);
        QFETCH(QByteArray, path);
        QFETCH(RuleState, state);
        const RobotsTxtFile file("User-agent: GPTBot\nDisallow: /gpt/\n\n"
                                 "User-agent: gptbot/1.0\nUser-agent: CCBot\n"
                                 "Disallow: /a/\nAllow: /a/b/\nAllow: /c/\nDisallow: /c/\n\n"
                                 "User-agent: GPTBot\nUser-agent: Bytespider\nUser-agent: CCBot\nDisallow: /shared/\n");
        QCOMPARE(AgentRules(file, agents).StateOf(path), state);
    }

    // Without a current file: a User-agent line for each agent, the Allow
    // rules, then the Disallow rules (or the whole site), then the sitemap.
    void newFileForSeveralAgents()
    {
        RobotsTxtChoices choices;
        choices.sitemap = "https://example.com/s.xml";
        const ManagedRules rules = Rules("+/shop/ =/shop/open/ -/about.html +/cgi-bin/");
        const MergedRobotsTxt result = NewRobotsTxt({"GPTBot", "CCBot", "Google-Extended"}, rules, choices);
        QCOMPARE(result.bytes, QByteArray("User-agent: GPTBot\r\nUser-agent: CCBot\r\nUser-agent: Google-Extended\r\n"
                                          "Allow: /shop/open/\r\nDisallow: /shop/\r\nDisallow: /cgi-bin/\r\n\r\n"
                                          "Sitemap: https://example.com/s.xml\r\n"));
        QCOMPARE(result.added, 3);
        QVERIFY(result.sitemapAdded);
        CheckDiff(RobotsTxtFile(), result);

        choices.wholeSite = true;
        choices.sitemap.clear();
        const MergedRobotsTxt wholeSite = NewRobotsTxt({"Bytespider"}, rules, choices);
        QCOMPARE(wholeSite.bytes, QByteArray("User-agent: Bytespider\r\nAllow: /shop/open/\r\nDisallow: /\r\n"));
        CheckDiff(RobotsTxtFile(), wholeSite);
    }

    // Each group shipped makes a file of a line for each of its names, and
    // editing that file again finds the group.
    void newFileForEachPreset()
    {
        const AgentPresets presets =
            ReadAgentPresets(qEnvironmentVariable("PEMBROOK_SOURCE_DIR") + QStringLiteral("/data/agents.ini"));
        const ManagedRules rules = Rules("+/private/ =/private/open/");
        for (int group = 0; group < AgentGroupCount; ++group) {
            QStringList names;
            QByteArray expected;
            for (const AgentPreset &preset : presets.groups[size_t(group)]) {
                names.append(preset.name);
                expected += "User-agent: " + preset.name.toUtf8() + "\r\n";
            }
            QVERIFY(!names.isEmpty());
            expected += "Allow: /private/open/\r\nDisallow: /private/\r\n";
            const MergedRobotsTxt built = NewRobotsTxt(names, rules);
            QCOMPARE(built.bytes, expected);
            const RobotsTxtFile file(built.bytes);
            const AgentRules agents(file, names);
            QCOMPARE(agents.FirstOwnGroup(), 0);
            QCOMPARE(agents.StateOf("/private/"), RuleState::Disallow);
            QCOMPARE(agents.StateOf("/private/open/"), RuleState::Allow);
            QCOMPARE(MergeRobotsTxt(agents, rules).bytes, built.bytes);
        }
    }

    // Without a current file the result is robots.txt as built without one:
    // the User-agent line and every ticked entry's Disallow line, CR LF.
    void noCurrentFileIsTheFileBuiltFromTicks()
    {
        const QList<CheckListEntry> entries = {
            {"images", true}, {"my page.html", false}, {"\xE1rv\xEDzt\xFBr\xF5", true}, {"a#b", false}};
        const QList<bool> ticked = {true, false, true, true};
        LineBuffer built;
        built.AddLine(UserAgentLine(QStringLiteral("Googlebot")));
        ManagedRules rules;
        for (qsizetype at = 0; at < entries.size(); ++at) {
            rules.AddEntry(entries[at].name, entries[at].folder, 0, ticked[at]);
            if (ticked[at])
                AddDisallowLine(built, entries[at].name, entries[at].folder, 0);
        }
        const MergedRobotsTxt result = NewRobotsTxt(QStringLiteral("Googlebot"), rules);
        QCOMPARE(result.bytes, built.Text());
        QCOMPARE(result.added, 3);
        CheckDiff(RobotsTxtFile(), result);
        QCOMPARE(result.diff.size(), size_t(4));
        QCOMPARE(NewRobotsTxt(QString(), {}).bytes, QByteArray("User-agent: *\r\n"));
    }
};

PEMBROOK_TEST(RobotsTxtMergeTest)
#include "RobotsTxtMergeTest.moc"
