// The rules the program writes, checked by two robots.txt parsers written by
// others (tests/oracles: Protego, from Debian, and robots-parser, from npm)
// and by the program's own matcher: for sites of awkward names, robots.txt
// is built as publishing builds it, and the URL a browser forms for each
// entry must be disallowed when the entry is blocked and allowed otherwise.
//
// An entry is blocked when it is ticked, lies in a ticked folder, or its
// name starts with the name of a ticked file beside it: a rule is a prefix,
// so "Disallow: /page" blocks /page.html as well.
//
// A file for several agents in one group (as typed, and each group of
// crawlers shipped in agents.ini) is asked for each agent it names, and for
// a crawler it does not name, which may fetch everything.
//
// The statuses page 4 shows (EntryStatus) are checked the same way: worked
// out for every listed entry from its rule path, a ticked entry must be
// blocked by its tick, an unticked one blocked by another rule (a parent
// folder's, a ticked file's name it starts with) exactly when the parsers
// disallow its URL, and free otherwise.
//
// Where a parser is known to read a rule otherwise, the test says so below
// and expects that parser's answer; a difference that no longer shows fails
// the test too, so that the list stays true.

#include "files/LineBuffer.h"
#include "robots/AgentPresets.h"
#include "robots/CheckListModel.h"
#include "robots/EntryStatus.h"
#include "robots/FolderSelection.h"
#include "robots/ProductToken.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsMatcher.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtLines.h"
#include "support/BrowserUrl.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTest>
#include <map>
#include <optional>

namespace {
struct Entry {
    QByteArrayList folders;  // the folders it lies in, from the site folder down
    QByteArray name;
    bool folder = false;
    bool ticked = false;
};

struct Site {
    QString typedAgent;  // as typed on page 2
    QByteArray crawler;  // the crawler the parsers are asked for
    QList<Entry> entries;
    // Several agents sharing the group, in place of the one typed: the
    // parsers are asked for each of them, and for a crawler none names.
    QStringList agents;
};

// A crawler no group names.
const QByteArray UnnamedCrawler = "Unnamedbot";

QStringList TypedAgents(const Site &site) { return site.agents.isEmpty() ? QStringList{site.typedAgent} : site.agents; }

// The crawlers the parsers are asked for, each with whether the group names it.
QList<std::pair<QByteArray, bool>> Crawlers(const Site &site)
{
    if (site.agents.isEmpty())
        return {{site.crawler, true}};
    QList<std::pair<QByteArray, bool>> crawlers;
    for (const QString &agent : site.agents)
        crawlers.append({agent == QLatin1String("*") ? QByteArray("anybot") : agent.toUtf8(), true});
    crawlers.append({UnnamedCrawler, site.agents.contains(QStringLiteral("*"))});
    return crawlers;
}

QByteArray CaseKey(const QByteArray &tag, const QByteArray &crawler) { return tag + '\n' + crawler; }

Entry File(const QByteArray &name, bool ticked, const QByteArrayList &folders = {})
{
    return {folders, name, false, ticked};
}
Entry Folder(const QByteArray &name, bool ticked, const QByteArrayList &folders = {})
{
    return {folders, name, true, ticked};
}

QByteArray Hex(unsigned char byte) { return QByteArray::number(byte, 16).rightJustified(2, '0').toUpper(); }

// Each ASCII byte in a file's and a folder's name, ticked, and in an
// unticked pair beside them.
Site EveryAsciiByte()
{
    Site site{QStringLiteral("*"), "anybot", {}};
    for (int code = 0; code < 128; ++code) {
        const QByteArray byte(1, char(code));
        site.entries << File("t" + byte + "x.html", true) << File("u" + byte + "x.html", false)
                     << Folder("d" + byte + "x", true) << Folder("e" + byte + "x", false);
    }
    return site;
}

// Each byte beyond ASCII on its own, which is no valid UTF-8: the same.
// The names go on with the byte's hex digits, so that no two are alike
// when a parser reads such bytes as one and the same character.
Site EveryByteBeyondAscii()
{
    Site site{QStringLiteral("*"), "anybot", {}};
    for (int code = 128; code < 256; ++code) {
        const QByteArray byte = char(code) + Hex(code);
        site.entries << File("t" + byte + ".html", true) << File("u" + byte + ".html", false)
                     << Folder("d" + byte, true) << Folder("e" + byte, false);
    }
    return site;
}

Site Unicode()
{
    return {QStringLiteral("*"),
            "anybot",
            {File("\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91 t\xC3\xBCk\xC3\xB6rf\xC3\xBAr\xC3\xB3g\xC3\xA9p.jpg", true),
             File("\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91.jpg", false), Folder("\xE3\x83\x84", true),
             Folder("\xE3\x83\x85", false), File("\xF0\x9F\x8D\x9E.png", true), File("\xF0\x9F\x8D\x9F.png", false),
             // The same letter composed and decomposed: two names.
             File("caf\xC3\xA9.html", true), File("cafe\xCC\x81.html", false), File("line\xE2\x80\xA8sep", true),
             File("para\xE2\x80\xA9sep", false), File("next\xC2\x85line", true),
             File("\xEF\xBB\xBF"
                  "bom.txt",
                  true),
             File("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.html", true),
             File("fullwidth\xEF\xBC\x8F"
                  "slash\xEF\xBC\x9F",
                  true),
             File("fullwidth", false)}};
}

// Two names in a one-byte code page, which differ in one letter only.
Site CodePageNames()
{
    return {QStringLiteral("*"), "anybot", {File("\xE1rv.html", true), File("\xE9rv.html", false)}};
}

Site LongNames()
{
    return {QStringLiteral("*"),
            "anybot",
            {File(QByteArray(255, 'a'), true), File(QByteArray(254, 'b') + "c", false),
             File(QByteArray(200, ' ') + "spaces", true),
             Folder(QByteArray(100, '\xC3') + QByteArray(100, '\xA9'), true), File(QByteArray(1000, '?'), true),
             File(QByteArray(500, '%') + "41", true), File("%41", false), File(QByteArray(300, '\xE2') + "x", true)}};
}

Site FoldersAndFiles()
{
    return {QStringLiteral("Pembrook-Test"),
            "Pembrook-Test",
            {Folder("css", true), File("css.html", false), File("site.css", false, {"css"}), Folder("images", false),
             File("private photo.jpg", true, {"images"}), File("public.jpg", false, {"images"}),
             Folder("thumbs", true, {"images"}), File("a.jpg", false, {"images", "thumbs"}), File("page", true),
             File("page.html", false), File("pages", false), File("index.html", false), Folder("cgi-bin", false),
             File("page?.html", true), File("page.html", false, {"cgi-bin"})}};
}

Site NestedPaths()
{
    const QByteArrayList deep{"a b", "c#d", "e?f", "g%h", "i*j$", "k\xE1l"};
    return {QStringLiteral("*"),
            "anybot",
            {Folder("a b", false), Folder("c#d", false, deep.mid(0, 1)), Folder("e?f", false, deep.mid(0, 2)),
             Folder("g%h", false, deep.mid(0, 3)), Folder("i*j$", false, deep.mid(0, 4)),
             Folder("k\xE1l", true, deep.mid(0, 5)), File("inner[1].html", false, deep),
             File("x{y}.html", true, deep.mid(0, 5)), File("x{z}.html", false, deep.mid(0, 5)), Folder("docs", false),
             File("a/b", true, {"docs"}), File("a", false, {"docs"}), Folder("x/y", true, {"docs"}),
             File("z", false, {"docs", "x"})}};
}

Site Shop()
{
    return {QString(),
            {},
            {Folder("private", true), File("secret.html", true, {"private"}), Folder("shop", false),
             File("cart.html", true, {"shop"}), File("index.html", false), File("page", true),
             File("page.html", false)},
            {}};
}

// Several agents in one group, as typed.
Site SeveralAgents()
{
    Site site = Shop();
    site.agents = QStringList{"Googlebot", "Bingbot", "DuckDuckBot"};
    return site;
}

// Each group of crawlers the program ships.
Site Preset(AgentGroup group)
{
    Site site = Shop();
    const AgentPresets presets = ReadAgentPresets(qEnvironmentVariable("PEMBROOK_SOURCE_DIR") + "/data/agents.ini");
    for (const AgentPreset &preset : presets.Group(group))
        site.agents.append(preset.name);
    return site;
}

// A version after the crawler's name, as people type it.
Site AgentWithVersion()
{
    return {QStringLiteral("Googlebot/2.1"), "Googlebot", {File("private.html", true), File("public.html", false)}};
}

const std::map<QByteArray, Site (*)()> &Sites()
{
    static const std::map<QByteArray, Site (*)()> sites{
        {"every ASCII byte", EveryAsciiByte},
        {"every byte beyond ASCII", EveryByteBeyondAscii},
        {"Unicode", Unicode},
        {"code page names", CodePageNames},
        {"long names", LongNames},
        {"folders and files", FoldersAndFiles},
        {"nested paths", NestedPaths},
        {"agent with a version", AgentWithVersion},
        {"several agents", SeveralAgents},
        {"preset: all crawlers", [] { return Preset(AgentGroup::AllCrawlers); }},
        {"preset: AI training", [] { return Preset(AgentGroup::AiTraining); }},
        {"preset: AI search and assistants", [] { return Preset(AgentGroup::AiAssistants); }},
        {"preset: search engines", [] { return Preset(AgentGroup::SearchEngines); }},
    };
    return sites;
}

// The folders of a site as opened on page 4, each entry in the listing of
// the folder it lies in.
struct Page4 {
    FolderSelection folders;
    CheckListModel checkList;
    std::vector<qsizetype> ruleOf;  // by entry, its rule's index in folders.Rules()

    explicit Page4(const Site &site) : ruleOf(size_t(site.entries.size()))
    {
        struct Listing {
            QByteArray path;
            std::vector<CheckListModel::Row> rows;
            std::vector<qsizetype> entries;
        };
        std::vector<Listing> listings{{}};
        for (qsizetype at = 0; at < site.entries.size(); ++at) {
            const Entry &entry = site.entries[at];
            const QByteArray path = entry.folders.join('/');
            auto listing =
                std::find_if(listings.begin(), listings.end(), [&](const auto &l) { return l.path == path; });
            if (listing == listings.end())
                listing = listings.insert(listings.end(), {path, {}, {}});
            listing->rows.push_back({entry.name, entry.folder, entry.ticked});
            listing->entries.push_back(at);
        }
        checkList.SetRows(listings.front().rows);
        for (auto listing = listings.begin() + 1; listing != listings.end(); ++listing) {
            CheckListModel listed;
            listed.SetRows(listing->rows);
            folders.Listed(listing->path, listed, checkList);
        }
        // The rules follow the folders in the order they were listed.
        qsizetype rule = 0;
        for (const Listing &listing : listings)
            for (const qsizetype entry : listing.entries)
                ruleOf[size_t(entry)] = rule++;
    }
};

QList<const Entry *> TicksBlocking(const Site &site, const Entry &entry);

// robots.txt as publishing builds it from the folders opened on page 4.
QByteArray RobotsTxtOf(const Site &site)
{
    const Page4 page(site);
    LineBuffer robotstxt;
    for (const QString &agent : TypedAgents(site))
        robotstxt.AddLine(UserAgentLine(agent));
    AddDisallowLines(robotstxt, page.folders.Disallowed(page.checkList));
    return robotstxt.Text();
}

// The status page 4 shows for each entry, in site order.
std::vector<EntryStatus> StatusesOf(const Site &site, const QByteArray &robots)
{
    const Page4 page(site);
    const ManagedRules rules = page.folders.Rules(page.checkList);
    const EntryMarker marker(RobotsGroupsOf(RobotsTxtFile(QByteArray(robots))),
                             TypedAgents(site).constFirst().toUtf8());
    std::vector<EntryStatus> statuses;
    for (const qsizetype rule : page.ruleOf)
        statuses.push_back(marker.Mark(rules.Path(rule), rules.Ticked(rule)).status);
    return statuses;
}

bool Blocked(EntryStatus status) { return status == EntryStatus::Ticked || status == EntryStatus::BlockedByOther; }

// The status an entry must have, read from the names.
EntryStatus ExpectedStatus(const Site &site, const Entry &entry)
{
    if (entry.ticked)
        return EntryStatus::Ticked;
    return TicksBlocking(site, entry).isEmpty() ? EntryStatus::Free : EntryStatus::BlockedByOther;
}

QByteArrayList SegmentsOf(const Entry &entry) { return entry.folders + QByteArrayList{entry.name}; }

QByteArray RuleOf(const Entry &entry)
{
    const QByteArray folders = entry.folders.join('/');
    return folders.isEmpty() ? RulePath(entry.name, entry.folder, 0)
                             : RulePath(folders + '/' + entry.name, entry.folder, folders.size() + 1);
}

// Whether the rule of the ticked entry `tick` blocks `entry`, read from
// their names.
bool Blocks(const Entry &tick, const Entry &entry)
{
    const QByteArrayList ticked = SegmentsOf(tick), segments = SegmentsOf(entry);
    const qsizetype last = ticked.size() - 1;
    if (segments.size() < ticked.size() || segments.mid(0, last) != ticked.mid(0, last))
        return false;
    return tick.folder ? segments[last] == ticked[last] : segments[last].startsWith(ticked[last]);
}

QList<const Entry *> TicksBlocking(const Site &site, const Entry &entry)
{
    QList<const Entry *> ticks;
    for (const Entry &tick : site.entries)
        if (tick.ticked && Blocks(tick, entry))
            ticks << &tick;
    return ticks;
}

// The parsers' known ways of reading the program's rules otherwise. Each
// gives the parser's answer for an entry where it differs, or none.
using KnownDifference = std::optional<bool> (*)(const Site &, const Entry &);

// robots-parser percent-encodes a rule's "[" and "]" (and leaves "%2A" and
// "%24" as they are), but compares them with the URL's path as it comes:
// browsers leave "[", "]", "*" and "$" in a path, so such a rule never
// matches. The entry is allowed unless another of its rules matches.
bool RobotsParserCannotMatch(const Entry &tick)
{
    const QByteArray rule = RuleOf(tick);
    return rule.contains('[') || rule.contains(']') || rule.contains("%2A") || rule.contains("%24");
}
std::optional<bool> RobotsParserDiffers(const Site &site, const Entry &entry)
{
    const QList<const Entry *> ticks = TicksBlocking(site, entry);
    if (!ticks.isEmpty()
        && std::all_of(ticks.begin(), ticks.end(), [](const Entry *tick) { return RobotsParserCannotMatch(*tick); }))
        return true;
    return std::nullopt;
}

// Protego decodes a path's escapes as UTF-8 and puts U+FFFD in place of each
// byte that is none, so names that differ in such bytes alone are one name
// to it. And it reads "User-agent: Googlebot/2.1" as naming a crawler whose
// name holds "googlebot/2.1", which Googlebot's does not.
QByteArray AsProtegoReadsIt(const QByteArray &name)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return QString(utf8(name)).toUtf8();
}
std::optional<bool> ProtegoDiffers(const Site &site, const Entry &entry)
{
    if (site.agents.isEmpty() && ProductToken(site.typedAgent.toUtf8()) != site.typedAgent.toUtf8().trimmed())
        return TicksBlocking(site, entry).isEmpty() ? std::nullopt : std::optional<bool>(true);
    const auto asRead = [](const Entry &e) {
        Entry read = e;
        for (QByteArray &folder : read.folders)
            folder = AsProtegoReadsIt(folder);
        read.name = AsProtegoReadsIt(e.name);
        return read;
    };
    const bool blocked = !TicksBlocking(site, entry).isEmpty();
    const bool blockedAsRead = std::any_of(site.entries.begin(), site.entries.end(), [&](const Entry &tick) {
        return tick.ticked && Blocks(asRead(tick), asRead(entry));
    });
    return blocked == blockedAsRead ? std::nullopt : std::optional<bool>(!blockedAsRead);
}

struct Oracle {
    const char *name;
    KnownDifference knownDifference;
    QString program;
    QStringList arguments;
    QString missing;  // why it cannot be asked here, if it cannot
};

QString SourceDir() { return QString::fromLocal8Bit(qgetenv("PEMBROOK_SOURCE_DIR")); }

Oracle Protego()
{
    Oracle oracle{"Protego",
                  ProtegoDiffers,
                  QStringLiteral("/usr/bin/python3"),
                  {SourceDir() + QStringLiteral("/tests/oracles/protego_oracle.py")},
                  {}};
    QProcess probe;
    probe.start(oracle.program, {QStringLiteral("-c"), QStringLiteral("import protego")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        oracle.missing = QStringLiteral("Debian's python3-protego is not installed");
    return oracle;
}

Oracle RobotsParser()
{
    const QString oracles = SourceDir() + QStringLiteral("/tests/oracles");
    Oracle oracle{"robots-parser",
                  RobotsParserDiffers,
                  QStandardPaths::findExecutable(QStringLiteral("node")),
                  {oracles + QStringLiteral("/robots_parser_oracle.js")},
                  {}};
    if (oracle.program.isEmpty())
        oracle.missing = QStringLiteral("node is not installed");
    else if (!QFile::exists(oracles + QStringLiteral("/node_modules/robots-parser/package.json")))
        oracle.missing = QStringLiteral("robots-parser is not installed in tests/oracles");
    return oracle;
}

// The answers of the oracle, case by case and URL by URL, or an error.
QJsonArray Ask(const Oracle &oracle, const QJsonArray &cases, QString &error)
{
    QProcess process;
    process.start(oracle.program, oracle.arguments);
    if (!process.waitForStarted(30000)) {
        error = process.errorString();
        return {};
    }
    process.write(QJsonDocument(cases).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError());
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument answers = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError || answers.array().size() != cases.size())
        error = QStringLiteral("unreadable answer: ") + parseError.errorString();
    return answers.array();
}

QString Shown(const Entry &entry)
{
    return QString::fromLatin1(SegmentsOf(entry).join('/').toPercentEncoding("/")) + (entry.folder ? "/" : "");
}
}  // namespace

class MatcherOracleTest : public QObject {
    Q_OBJECT
    std::vector<Oracle> oracles_;
    std::map<QByteArray, std::vector<QJsonArray>> answers_;  // by site and crawler (CaseKey), then by oracle
    QStringList errors_;

private slots:
    // Every site goes to each oracle in one run.
    void initTestCase()
    {
        oracles_ = {Protego(), RobotsParser()};
        QJsonArray cases;
        for (const auto &[tag, make] : Sites()) {
            const Site site = make();
            QJsonArray urls;
            for (const Entry &entry : site.entries)
                urls << QString::fromLatin1(BrowserUrl(entry.folders, entry.name, entry.folder));
            for (const auto &[crawler, named] : Crawlers(site))
                cases << QJsonObject{{"robots", QString::fromUtf8(RobotsTxtOf(site))},
                                     {"agent", QString::fromUtf8(crawler)},
                                     {"urls", urls}};
        }
        for (const Oracle &oracle : oracles_) {
            if (!oracle.missing.isEmpty())
                continue;
            QString error;
            const QJsonArray answers = Ask(oracle, cases, error);
            if (!error.isEmpty()) {
                errors_ << QStringLiteral("%1 failed: %2").arg(oracle.name, error);
                continue;
            }
            qsizetype at = 0;
            for (const auto &[tag, make] : Sites())
                for (const auto &[crawler, named] : Crawlers(make()))
                    answers_[CaseKey(tag, crawler)].push_back(answers[at++].toArray());
        }
    }

    void site_data()
    {
        QTest::addColumn<QByteArray>("tag");
        for (const auto &[tag, make] : Sites())
            QTest::newRow(tag.constData()) << tag;
    }
    void site()
    {
        QFETCH(QByteArray, tag);
        const Site site = Sites().at(tag)();
        const QByteArray robots = RobotsTxtOf(site);
        QStringList wrong;
        for (const auto &[crawler, named] : Crawlers(site)) {
            const RobotsMatcher matcher(RobotsGroupsOf(RobotsTxtFile(QByteArray(robots))), crawler);
            for (const Entry &entry : site.entries) {
                const bool blocked = named && !TicksBlocking(site, entry).isEmpty();
                if (matcher.Allowed(BrowserUrlPath(entry.folders, entry.name, entry.folder)) == blocked)
                    wrong << QStringLiteral("the matcher, as %1: %2 %3")
                                 .arg(QString::fromUtf8(crawler), Shown(entry), blocked ? "allowed" : "disallowed");
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n') + QStringLiteral("\nin\n") + robots));
        const std::vector<EntryStatus> statuses = StatusesOf(site, robots);
        for (qsizetype e = 0; e < site.entries.size(); ++e)
            if (statuses[size_t(e)] != ExpectedStatus(site, site.entries[e]))
                wrong << QStringLiteral("the status of %1: %2, not %3")
                             .arg(Shown(site.entries[e]))
                             .arg(int(statuses[size_t(e)]))
                             .arg(int(ExpectedStatus(site, site.entries[e])));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n') + QStringLiteral("\nin\n") + robots));

        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
        QStringList missing;
        for (const Oracle &oracle : oracles_)
            if (!oracle.missing.isEmpty())
                missing << oracle.missing;
        if (!missing.isEmpty()) {
            const QString why = missing.join(QStringLiteral("; ")) + QStringLiteral(": run tools/install-deps.sh");
            if (qgetenv("CI") == "true")
                QFAIL(qPrintable(why));
            QSKIP(qPrintable(why));
        }
        for (size_t at = 0; at < oracles_.size(); ++at) {
            const Oracle &oracle = oracles_[at];
            for (const auto &[crawler, named] : Crawlers(site)) {
                const QJsonArray answers = answers_.at(CaseKey(tag, crawler))[at];
                for (qsizetype e = 0; e < site.entries.size(); ++e) {
                    const Entry &entry = site.entries[e];
                    // A crawler the file does not name may fetch everything; one
                    // it names sees what page 4 shows, unless the parser is known
                    // to differ.
                    const std::optional<bool> known =
                        named ? oracle.knownDifference(site, entry) : std::optional<bool>();
                    const bool expected = known.value_or(!named || !Blocked(statuses[size_t(e)]));
                    if (!answers[e].isBool() || answers[e].toBool() != expected)
                        wrong << QStringLiteral("%1, as %2: %3 %4%5")
                                     .arg(oracle.name, QString::fromUtf8(crawler), Shown(entry),
                                          answers[e].isBool() ? (answers[e].toBool() ? "allowed" : "disallowed")
                                                              : "no answer",
                                          known ? QStringLiteral(" (a known difference that no longer shows)")
                                                : QString());
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n') + QStringLiteral("\nin\n") + robots));
    }
};

PEMBROOK_TEST(MatcherOracleTest)
#include "MatcherOracleTest.moc"
