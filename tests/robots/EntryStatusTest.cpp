// What the new robots.txt does to each listed entry: free, blocked by its
// own tick, blocked by another rule although not ticked, or ticked and still
// allowed, each with the rule that decided.

#include "robots/EntryStatus.h"
#include "robots/ManagedRules.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtMerge.h"
#include "support/TestRegistry.h"

#include <QTest>

namespace {
QList<RobotsGroup> GroupsOf(const QByteArray &robots) { return RobotsGroupsOf(RobotsTxtFile(QByteArray(robots))); }
}  // namespace

Q_DECLARE_METATYPE(EntryStatus)

class EntryStatusTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the new file, the agent as typed, an entry's rule path and
    // tick, its status and the line of the rule that decided (0: none).
    void status_data()
    {
        QTest::addColumn<QByteArray>("robots");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<EntryStatus>("status");
        QTest::addColumn<int>("line");
        const auto row = [](const char *name, const QByteArray &robots, const char *agent, const QByteArray &path,
                            bool ticked, EntryStatus status, int line) {
            QTest::newRow(name) << robots << QString::fromUtf8(agent) << path << ticked << status << line;
        };
        using enum EntryStatus;
        const QByteArray own = "User-agent: Googlebot\nDisallow: /a.html\n";
        row("unticked, no rule matches", own, "Googlebot", "/b.html", false, Free, 0);
        row("ticked, its own rule", own, "Googlebot", "/a.html", true, Ticked, 2);
        row("ticked, a version typed after the agent", "User-agent: Googlebot/2.1\nDisallow: /a.html\n",
            "Googlebot/2.1", "/a.html", true, Ticked, 2);
        row("ticked, its rule in another crawler's group only", own, "Bingbot", "/a.html", true, TickedButAllowed, 0);
        row("ticked, an agent that names no crawler", "User-agent: *bot\nDisallow: /a.html\n", "*bot", "/a.html", true,
            TickedButAllowed, 0);

        const QByteArray others = "User-agent: Googlebot\n"  // 1
                                  "Disallow: /*.pdf$\n"  // 2
                                  "Disallow: /images/\n"  // 3
                                  "Disallow: /page\n"  // 4
                                  "Allow: /images/public/\n"  // 5
                                  "Disallow: /keep.html\n"  // 6
                                  "Allow: /keep.html\n"  // 7
                                  "Disallow: /old/a.html\n"  // 8
                                  "Allow: /old/a.html$\n";  // 9
        row("unticked, a wildcard", others, "Googlebot", "/docs/price.pdf", false, BlockedByOther, 2);
        row("unticked, its folder's rule", others, "Googlebot", "/images/logo.png", false, BlockedByOther, 3);
        row("unticked, a folder inside a blocked one", others, "Googlebot", "/images/thumbs/", false, BlockedByOther,
            3);
        row("unticked, a file whose name the rule starts", others, "Googlebot", "/page.html", false, BlockedByOther, 4);
        row("unticked, an Allow opens its folder again", others, "Googlebot", "/images/public/a.png", false, Free, 5);
        row("ticked, an Allow of one length wins", others, "Googlebot", "/keep.html", true, TickedButAllowed, 7);
        row("ticked, a longer Allow wins", others, "Googlebot", "/old/a.html", true, TickedButAllowed, 9);
        row("ticked, blocked by a wider rule as well", others, "Googlebot", "/images/a.png", true, Ticked, 3);
        row("ticked, a file its folder's Allow opens", others, "Googlebot", "/images/public/b.png", true,
            TickedButAllowed, 5);

        // Groups that name other crawlers as well, and "*" once the agent is named.
        const QByteArray shared = "User-agent: *\n"  // 1
                                  "Disallow: /star.html\n"  // 2
                                  "\n"  // 3
                                  "User-agent: Googlebot\n"  // 4
                                  "User-agent: Bingbot\n"  // 5
                                  "Disallow: /shared.html\n";  // 6
        row("unticked, a group shared with another crawler", shared, "Googlebot", "/shared.html", false, BlockedByOther,
            6);
        row("unticked, the rules of * do not apply", shared, "Googlebot", "/star.html", false, Free, 0);
        row("unticked, * applies to a crawler no group names", shared, "Yandex", "/star.html", false, BlockedByOther,
            2);
        row("typed *: the rules of *", shared, "*", "/star.html", true, Ticked, 2);

        // The rule path is the URL a crawler requests, escapes and all.
        const QByteArray escaped = "User-agent: *\nDisallow: /page%3F.html\nDisallow: /what?\n";
        row("ticked, an escaped question mark", escaped, "*", "/page%3F.html", true, Ticked, 2);
        row("unticked, a query is no escaped question mark", escaped, "*", "/what%3F.html", false, Free, 0);
        row("a whole site blocked", "User-agent: *\nDisallow: /\n", "*", "/any/", false, BlockedByOther, 2);
        row("robots.txt itself is always allowed", "User-agent: *\nDisallow: /\n", "*", "/robots.txt", true,
            TickedButAllowed, 0);
    }
    void status()
    {
        QFETCH(QByteArray, robots);
        QFETCH(QString, agent);
        QFETCH(QByteArray, path);
        QFETCH(bool, ticked);
        QFETCH(EntryStatus, status);
        QFETCH(int, line);
        const QList<RobotsGroup> groups = GroupsOf(robots);
        const EntryMark mark = EntryMarker(groups, agent.toUtf8()).Mark(path, ticked);
        QCOMPARE(mark.status, status);
        QCOMPARE(mark.rule.line, line);
        if (line > 0) {
            // The rule's own line, as the file has it.
            const QByteArray fileLine = robots.split('\n').at(line - 1);
            QCOMPARE(RuleLine(mark.rule).toLower(), fileLine.toLower());
        }
    }

    // As page 4 uses it: the current file merged with the ticks, read back,
    // and every listed entry marked in list order. An unticked entry whose
    // rule the merge took out is free again; the current file's wildcard and
    // Allow rules, and a ticked folder, decide for the others.
    void mergedFileMarksEveryEntry()
    {
        const RobotsTxtFile current(QByteArray("User-agent: Googlebot\n"  // 1
                                               "Disallow: /old.html\n"  // 2
                                               "Disallow: /*.pdf$\n"  // 3
                                               "Allow: /keep.html\n"));  // 4
        ManagedRules rules;
        rules.AddPath("/old.html", false);
        rules.AddPath("/price.pdf", false);
        rules.AddPath("/keep.html", true);
        rules.AddPath("/images/", true);
        rules.AddPath("/images/a.jpg", false);
        rules.AddPath("/index.html", false);
        rules.AddPath("/new.html", true);
        const MergedRobotsTxt merged = MergeRobotsTxt(current, QStringLiteral("Googlebot"), rules);
        const RobotsTxtFile newFile(merged.bytes);
        const std::vector<EntryMark> marks = EntryMarker(RobotsGroupsOf(newFile), "Googlebot").Marks(rules);

        using enum EntryStatus;
        const QList<EntryStatus> statuses{Free, BlockedByOther, TickedButAllowed, Ticked, BlockedByOther, Free, Ticked};
        QCOMPARE(qsizetype(marks.size()), statuses.size());
        QByteArrayList decided;
        for (size_t at = 0; at < marks.size(); ++at) {
            QCOMPARE(marks[at].status, statuses[qsizetype(at)]);
            decided << (marks[at].rule.line > 0 ? newFile.LineBytes(marks[at].rule.line - 1).trimmed().toByteArray()
                                                : QByteArray());
        }
        QCOMPARE(decided, (QByteArrayList{"", "Disallow: /*.pdf$", "Allow: /keep.html", "Disallow: /images/",
                                          "Disallow: /images/", "", "Disallow: /new.html"}));
    }
};

PEMBROOK_TEST(EntryStatusTest)
#include "EntryStatusTest.moc"
