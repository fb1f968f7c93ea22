// The warnings about a new robots.txt, each with its values: every one
// where it must show, and none where the file is sound, at the limits
// themselves included.

#include "robots/RobotsTxtWarnings.h"
#include "robots/CheckListModel.h"
#include "robots/FolderSelection.h"
#include "robots/RobotsTxtLimits.h"
#include "support/TestRegistry.h"

#include <QTest>

// Runs a data-driven Qt test that feeds byte strings through RobotsTxtFile and RobotsTxtWarnings,
// together with a user-agent and a list of ticked folders with their files. It checks the
// resulting warnings as "Key(values)" strings against expected lists, in order. Filled and Rules
// build inputs of an exact byte size or rule count for the limit rows. Two further tests check how
// a warning's text is filled from a message table, and how FolderSelection and CheckListModel
// together yield the ticked folders. The metatype declaration lets a QTest column hold
// QList<TickedFolderFiles>.
Q_DECLARE_METATYPE(TickedFolderFiles)

namespace {
// The slots' keys, to show a warning by its kind.
constexpr auto SlotKeys = std::to_array<const char *>({
#define PEMBROOK_LOG_SLOT_KEY(key, text) #key,
    PEMBROOK_LOG_SLOTS(PEMBROOK_LOG_SLOT_KEY)
#undef PEMBROOK_LOG_SLOT_KEY
});

// Indexes SlotKeys by the slot's integer value, so it holds only while LogSlot values follow the
// order of PEMBROOK_LOG_SLOTS; a warning with no values still gets "()", as in "ByteOrderMark()".
QStringList Described(const QList<RobotsTxtWarning> &warnings)
{
    QStringList described;
    for (const RobotsTxtWarning &warning : warnings)
        described << QString::fromLatin1(SlotKeys[int(warning.slot)]) + QLatin1Char('(')
                         + warning.values.join(QStringLiteral(", ")) + QLatin1Char(')');
    return described;
}

// `head`, a comment that fills the file up to `size` bytes, then `tail`.
QByteArray Filled(const QByteArray &head, qsizetype size, const QByteArray &tail)
{
    // The 2 counts the '#' and the '\n', so the result is exactly `size` bytes; size must be at
    // least head.size() + tail.size() + 2. With a 27-byte head and a 13-byte tail, size 100 gives
    // 58 'x' bytes.
    return head + '#' + QByteArray(size - head.size() - tail.size() - 2, 'x') + '\n' + tail;
}

QByteArray Rules(int count)
{
    // Counts as `count` rules under one group, e.g. Rules(2) is "User-agent: *\nDisallow:
    // /p0\nDisallow: /p1\n".
    QByteArray robots = "User-agent: *\n";
    for (int rule = 0; rule < count; ++rule)
        robots += "Disallow: /p" + QByteArray::number(rule) + "\n";
    return robots;
}
}  // namespace

class RobotsTxtWarningsTest : public QObject {
    Q_OBJECT
private slots:
    void warnings_data()
    {
        // The column order must match the order the row lambda streams values in, and the names
        // must match the QFETCH names in warnings().
        QTest::addColumn<QByteArray>("robots");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QList<TickedFolderFiles>>("tickedFolders");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char *name, const QByteArray &robots, const char *agent,
                            const QList<TickedFolderFiles> &folders, const QStringList &expected) {
            QTest::newRow(name) << robots << QString::fromUtf8(agent) << folders << expected;
        };
        // A sound base for the folder rows, so only folder warnings can appear there.
        const QByteArray plain = "User-agent: Googlebot\nDisallow: /a.html\n";
        row("a sound file", plain, "Googlebot", {}, {});
        row("no file at all", "", "Googlebot", {}, {});

        // The whole site, for each crawler named.
        row("Disallow: / for *", "User-agent: *\nDisallow: /\n", "Googlebot", {},
            {"WholeSiteBlocked(*, 2, Disallow: /)"});
        row("/* for the agent", "User-agent: Googlebot\nDisallow: /a\nDisallow: /*\n", "Googlebot", {},
            {"WholeSiteBlocked(Googlebot, 3, Disallow: /*)"});
        // An Allow of "/" or of a folder lifts the block, and "/$" matches only the home page, so
        // none of these three warns.
        row("Allow: / opens it again", "User-agent: *\nDisallow: /\nAllow: /\n", "*", {}, {});
        row("an Allow opens a folder", "User-agent: *\nDisallow: /\nAllow: /public/\n", "*", {}, {});
        row("the home page only", "User-agent: *\nDisallow: /$\n", "*", {}, {});
        row("each crawler once, letter case aside",
            "User-agent: bot\nDisallow: /\n\nUser-agent: BOT\nDisallow: /x\n\nUser-agent: other\nDisallow: /\n", "*",
            {}, {"WholeSiteBlocked(bot, 2, Disallow: /)", "WholeSiteBlocked(other, 8, Disallow: /)"});

        // Style sheets and scripts among a ticked folder's files.
        row("a ticked folder of style sheets", plain, "Googlebot", {{"assets", {"logo.png", "site.css"}}},
            {"StyleOrScriptFolder(/assets/)"});
        // The extension is matched whatever its letter case, and a nested path is reported between
        // slashes.
        row("a script in capitals, deeper down", plain, "Googlebot", {{"static/v2", {"APP.JS"}}},
            {"StyleOrScriptFolder(/static/v2/)"});
        row("only pictures", plain, "Googlebot", {{"images", {"a.png", "b.jpg"}}}, {});
        // Only the final suffix counts, so ".css.bak", ".json" and ".jsx" do not match.
        row("names that merely hold the extension", plain, "Googlebot",
            {{"data", {"site.css.bak", "data.json", "notes.jsx"}}}, {});
        row("an empty folder", plain, "Googlebot", {{"empty", {}}}, {});

        // The limits, at them and past them.
        const QByteArray head = "User-agent: *\nDisallow: /a\n";
        // At the limit itself nothing warns.
        row("exactly 500 KiB", Filled(head, RobotsTxtByteLimit, "Disallow: /b\n"), "*", {}, {});
        // The tail starts 12 bytes before the limit, and only its newline lies past it, so 0 rules
        // are reported as past the limit.
        row("a byte more: the rule within still counts", Filled(head, RobotsTxtByteLimit + 1, "Disallow: /b\n"), "*",
            {}, {"OverByteLimit(501, 0)"});
        // The 26-byte tail starts right at the limit, so both of its rules lie wholly past it.
        row("two rules past 500 KiB", Filled(head, RobotsTxtByteLimit + 26, "Disallow: /b\nDisallow: /c\n"), "*", {},
            {"OverByteLimit(501, 2)"});
        row("exactly 2 048 rules", Rules(RobotsTxtRuleLimit), "*", {}, {});
        // Rules(limit + 2) holds 2050 rules, 2 of them over the limit.
        row("2 050 rules", Rules(RobotsTxtRuleLimit + 2), "*", {}, {"OverRuleLimit(2050, 2)"});

        // User-agent values as crawlers read them.
        row("a version after the name", "User-agent: Googlebot/2.1\nDisallow: /a\n", "Googlebot/2.1", {},
            {"UserAgentNotAToken(Googlebot/2.1, 1, Googlebot)"});
        row("a blank in the name", "User-agent: Google bot\nDisallow: /a\n", "*", {},
            {"UserAgentNotAToken(Google bot, 1, Google)"});
        // Each offending group is reported with its own line, 1 and 4.
        row("no letter first", "User-agent: *bot\nDisallow: /a\n\nUser-agent: 2bot\nDisallow: /b\n", "*", {},
            {"UserAgentNamesNoCrawler(*bot, 1)", "UserAgentNamesNoCrawler(2bot, 4)"});
        // An identical value is reported once, at its first line.
        row("each value once", "User-agent: a/1\nDisallow: /a\n\nUser-agent: a/1\nDisallow: /b\n", "*", {},
            {"UserAgentNotAToken(a/1, 1, a)"});
        // Hyphens and underscores are allowed, and two User-agent lines may share one group.
        row("valid names", "User-agent: Google-Extended_x\nUser-agent: *\nDisallow: /a\n", "*", {}, {});

        // After the UTF-8 byte-order mark the first line still parses, so no other warning shows.
        row("a byte-order mark", "\xEF\xBB\xBFUser-agent: *\nDisallow: /a\n", "*", {}, {"ByteOrderMark()"});

        // The agent's own group leaves the rules of "*" aside.
        const QByteArray star = "User-agent: *\n"
                                "Disallow: /private/\n"
                                "Disallow: /tmp/\n"
                                "Allow: /tmp/\n"
                                "Disallow:\n"
                                "\n"
                                "User-agent: Googlebot\n"
                                "Disallow: /tmp/\n";
        // "/private/" and "Allow: /tmp/" are missing from the Googlebot group, which makes 2; the
        // empty "Disallow:" is not counted, as the row at 122 confirms.
        row("rules of * the agent no longer follows", star, "Googlebot", {}, {"StarRulesNotFollowed(Googlebot, 2)"});
        // A lower-case agent with a version still finds the group and is reported by its token.
        row("as typed with a version", star, "googlebot/2.1", {}, {"StarRulesNotFollowed(googlebot, 2)"});
        // Bingbot has no group of its own, so it follows "*" and nothing is lost.
        row("a crawler no group names follows *", star, "Bingbot", {}, {});
        row("the agent holds every rule of *",
            "User-agent: *\nDisallow: /a\nDisallow:\n\nUser-agent: Googlebot\nDisallow: /a\n", "Googlebot", {}, {});

        row("several, in order", "\xEF\xBB\xBFUser-agent: *\nDisallow: /\n\nUser-agent: Googlebot/2.1\nDisallow: /a\n",
            "Googlebot", {{"css", {"a.css"}}},
            {"WholeSiteBlocked(*, 2, Disallow: /)", "StyleOrScriptFolder(/css/)",
             "UserAgentNotAToken(Googlebot/2.1, 4, Googlebot)", "ByteOrderMark()",
             "StarRulesNotFollowed(Googlebot, 1)"});
    }
    void warnings()
    {
        QFETCH(QByteArray, robots);
        QFETCH(QString, agent);
        QFETCH(QList<TickedFolderFiles>, tickedFolders);
        QFETCH(QStringList, expected);
        // Comparing described strings checks the order as well as the values.
        QCOMPARE(Described(RobotsTxtWarnings(RobotsTxtFile(QByteArray(robots)), agent, tickedFolders)), expected);
    }

    // The texts as the review page and the log show them.
    void textsWithTheirValues()
    {
        const RobotsTxtFile file(QByteArray("User-agent: *\nDisallow: /\n"));
        const QList<RobotsTxtWarning> warnings = RobotsTxtWarnings(file, QStringLiteral("*"), {});
        QCOMPARE(warnings.size(), 1);
        // Only the WholeSiteBlocked entry is filled; its %1 to %3 take the warning's values in
        // order.
        LogMessages english;
        english[int(LogSlot::WholeSiteBlocked)] =
            QStringLiteral("robots.txt blocks the whole site for %1 (line %2: %3).");
        QCOMPARE(warnings[0].Text(english),
                 QStringLiteral("robots.txt blocks the whole site for * (line 2: Disallow: /)."));
        // The built-in table has its own wording but takes the same three values.
        QCOMPARE(warnings[0].Text(BuiltInLogMessages()),
                 QStringLiteral("A robots.txt a teljes webhelyet tiltja ennek: * (2. sor: Disallow: /)."));
    }

    // The folders ticked and opened on page 4, with the files listed in
    // them; a folder ticked but never opened, and one opened but not ticked,
    // say nothing.
    void tickedFoldersFromPageFour()
    {
        FolderSelection folders;
        CheckListModel checkList;
        // "closed" is ticked but never listed, and "open" is listed but has its third flag unset,
        // so neither appears in the result.
        checkList.SetRows(
            {{"assets", true, true}, {"closed", true, true}, {"open", true, false}, {"a.css", false, true}});
        // Builds the listing of one path and reports it to `folders` against the top-level list.
        const auto list = [&](const QByteArray &path, std::vector<CheckListModel::Row> rows) {
            CheckListModel listed;
            listed.SetRows(std::move(rows));
            folders.Listed(path, listed, checkList);
        };
        list("assets", {{"site.css", false, false}, {"fonts", true, true}, {"app.js", false, true}});
        list("open", {{"x.css", false, false}});
        list("assets/fonts", {{"f.woff", false, true}});
        const QList<TickedFolderFiles> ticked = TickedFoldersListed(folders, checkList);
        QCOMPARE(ticked.size(), 2);
        QCOMPARE(ticked[0].path, QByteArray("assets"));
        // The "fonts" row, which has its second flag set, is left out of the files, while both
        // files are kept whatever their third flag.
        QCOMPARE(ticked[0].files, (QByteArrayList{"site.css", "app.js"}));
        // "assets/fonts" is included because "fonts" is ticked in the "assets" listing and was
        // itself listed.
        QCOMPARE(ticked[1].path, QByteArray("assets/fonts"));
        QCOMPARE(ticked[1].files, QByteArrayList{"f.woff"});
    }
};

PEMBROOK_TEST(RobotsTxtWarningsTest)
#include "RobotsTxtWarningsTest.moc"
