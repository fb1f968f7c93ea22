// One rule for a folder whose whole content is ticked: which opened folders
// are offered, and the rules once the user accepts, as the new file then
// holds them.

#include "robots/FolderRuleOffer.h"
#include "robots/CheckListModel.h"
#include "robots/FolderSelection.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtMerge.h"
#include "support/TestRegistry.h"

#include <QTest>

namespace {
// Folders as page 4 holds them, from listings written as
// "path: name name/ name*" ("." the site folder, "/" after a folder,
// "*" for a tick), in the order they were opened.
struct Page4 {
    FolderSelection folders;
    CheckListModel checkList;
    explicit Page4(const QByteArrayList &listings)
    {
        for (const QByteArray &listing : listings) {
            const qsizetype colon = listing.indexOf(':');
            const QByteArray path = listing.left(colon) == "." ? QByteArray() : listing.left(colon);
            std::vector<CheckListModel::Row> rows;
            for (QByteArray name : listing.mid(colon + 1).split(' ')) {
                if (name.isEmpty())
                    continue;
                const bool ticked = name.endsWith('*');
                if (ticked)
                    name.chop(1);
                const bool folder = name.endsWith('/');
                if (folder)
                    name.chop(1);
                rows.push_back({name, folder, ticked});
            }
            if (path.isEmpty()) {
                checkList.SetRows(std::move(rows));
                continue;
            }
            CheckListModel listed;
            listed.SetRows(std::move(rows));
            folders.Listed(path, listed, checkList);
        }
    }
};

QByteArrayList PathsOf(const ManagedRules &rules, bool ticked)
{
    QByteArrayList paths;
    for (qsizetype at = 0; at < rules.Count(); ++at)
        if (rules.Ticked(at) == ticked)
            paths << rules.Path(at).toByteArray();
    return paths;
}
}  // namespace

class FolderRuleOfferTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the listings, and the offers as "folder rule entries".
    void offers_data()
    {
        QTest::addColumn<QByteArrayList>("listings");
        QTest::addColumn<QByteArrayList>("offers");
        QTest::newRow("a folder wholly ticked")
            << QByteArrayList{".: images/ index.html*", "images: a.jpg* b.jpg*"} << QByteArrayList{"images /images/ 2"};
        QTest::newRow("partly ticked") << QByteArrayList{".: images/", "images: a.jpg* b.jpg"} << QByteArrayList{};
        QTest::newRow("an empty folder") << QByteArrayList{".: images/", "images:"} << QByteArrayList{};
        QTest::newRow("the folder itself ticked")
            << QByteArrayList{".: images/*", "images: a.jpg* b.jpg*"} << QByteArrayList{};
        QTest::newRow("the site folder is never offered") << QByteArrayList{".: a.html* b/*"} << QByteArrayList{};
        QTest::newRow("nested: the outermost, with all it stands for")
            << QByteArrayList{".: a/", "a: x.html* b/", "a/b: y.html* z.html*"} << QByteArrayList{"a /a/ 3"};
        QTest::newRow("nested, the outer one partly ticked")
            << QByteArrayList{".: a/", "a: x.html b/", "a/b: y.html* z.html*"} << QByteArrayList{"a/b /a/b/ 2"};
        QTest::newRow("a folder inside, unticked and never opened")
            << QByteArrayList{".: a/", "a: x.html* b/"} << QByteArrayList{};
        QTest::newRow("a folder inside, ticked and never opened")
            << QByteArrayList{".: a/", "a: x.html* b/*"} << QByteArrayList{"a /a/ 2"};
        QTest::newRow("a ticked folder inside, opened, counts its ticks too")
            << QByteArrayList{".: a/", "a: x.html* b/*", "a/b: y.html* z.html"} << QByteArrayList{"a /a/ 3"};
        QTest::newRow("two, in the order listed, a name escaped")
            << QByteArrayList{".: what?/ docs/ index.html", "docs: a.pdf*", "what?: q*"}
            << QByteArrayList{"docs /docs/ 1", "what? /what%3F/ 1"};
    }
    void offers()
    {
        QFETCH(QByteArrayList, listings);
        QFETCH(QByteArrayList, offers);
        const Page4 page(listings);
        QByteArrayList found;
        for (const FolderRuleOffer &offer : FolderRuleOffers(page.folders, page.checkList))
            found << offer.folder + ' ' + offer.rule + ' ' + QByteArray::number(offer.entryRules);
        QCOMPARE(found, offers);
    }

    // Accepted: the folder's rule ticked, everything below it unticked, the
    // rest as it was; the new file then holds the folder's rule alone and
    // loses the entries' rules the current file had.
    void acceptedFolderReplacesItsEntries()
    {
        const Page4 page({".: a/ ab.html* c.html", "a: x.html* b/", "a/b: y.html* z.html*"});
        const ManagedRules rules = page.folders.Rules(page.checkList);
        const QList<FolderRuleOffer> offers = FolderRuleOffers(page.folders, page.checkList);
        QCOMPARE(offers.size(), 1);
        const ManagedRules changed = WithFolderRules(rules, {offers[0].rule});
        QCOMPARE(PathsOf(changed, true), (QByteArrayList{"/a/", "/ab.html"}));
        QCOMPARE(PathsOf(changed, false),
                 (QByteArrayList{"/c.html", "/a/x.html", "/a/b/", "/a/b/y.html", "/a/b/z.html"}));

        const RobotsTxtFile current(QByteArray("User-agent: Googlebot\nDisallow: /a/x.html\nDisallow: /a/b/y.html\n"));
        const MergedRobotsTxt merged = MergeRobotsTxt(current, QStringLiteral("Googlebot"), changed);
        QCOMPARE(merged.bytes, QByteArray("User-agent: Googlebot\nDisallow: /a/\nDisallow: /ab.html\n"));
        QCOMPARE(merged.removed, 2);
        QCOMPARE(merged.added, 2);
    }

    // Folders accepted inside one another give the outer rule alone; a
    // folder's rule that no listed entry has is added.
    void nestedAndMissingFolderRules()
    {
        ManagedRules rules;
        rules.AddPath("/a/", false);
        rules.AddPath("/a/b/", false);
        rules.AddPath("/a/b/c.html", true);
        rules.AddPath("/d.html", true);
        const ManagedRules changed = WithFolderRules(rules, {"/a/", "/a/b/", "/e/"});
        QCOMPARE(PathsOf(changed, true), (QByteArrayList{"/a/", "/d.html", "/e/"}));
        QCOMPARE(PathsOf(changed, false), (QByteArrayList{"/a/b/", "/a/b/c.html"}));
    }

    // An Allow rule below the accepted folder still opens its entry, and one
    // elsewhere is no business of the folder's: both stay Allow.
    void allowRulesStay()
    {
        ManagedRules rules;
        rules.AddPath("/a/", RuleState::None);
        rules.AddPath("/a/open.html", RuleState::Allow);
        rules.AddPath("/a/x.html", RuleState::Disallow);
        rules.AddPath("/b.html", RuleState::Allow);
        const ManagedRules changed = WithFolderRules(rules, {"/a/"});
        QCOMPARE(changed.Count(), 4);
        const std::vector<RuleState> expected{RuleState::Disallow, RuleState::Allow, RuleState::None, RuleState::Allow};
        for (qsizetype at = 0; at < changed.Count(); ++at)
            QCOMPARE(changed.State(at), expected[size_t(at)]);
    }
};

PEMBROOK_TEST(FolderRuleOfferTest)
#include "FolderRuleOfferTest.moc"
