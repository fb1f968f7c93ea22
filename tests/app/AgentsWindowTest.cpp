// Several crawlers, their groups, a sitemap, Allow rules and the whole site
// through the real window against pyftpdlib: page 2 refuses a name crawlers
// would read otherwise and an address that is none, and keeps the user at
// the field; a group chosen by keyboard fills the field; page 4 lets an
// entry through by its key or its context menu, kept with its folder; and
// the published bytes are exactly those the choices ask for.

#include "app/pages/ReviewPage.h"
#include "app/widgets/ErrorDisplay.h"
#include "robots/ActivityLog.h"
#include "robots/AgentNames.h"
#include "support/PyFtpd.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// The user's own groups, shorter than the shipped ones, so that the bytes
// published can be written out here.
const QByteArray OwnAgents = "[Agents]\nChecked=2026-01-02\n"
                             "[AllCrawlers]\n*=Every crawler\n"
                             "[AiTraining]\nGPTBot=OpenAI\nCCBot=Common Crawl\n"
                             "[AiAssistants]\nChatGPT-User=OpenAI\n"
                             "[SearchEngines]\nGooglebot=Google\nBingbot=Bing\n";

// With a language that names one group.
WindowFixture::Prepare WithOwnAgents()
{
    return [](const WorkingDirectory &dir) {
        WriteFileBytes(dir.FilePath(QStringLiteral("agents.ini")), OwnAgents);
        QDir(dir.Path()).mkpath(QStringLiteral("Language"));
        WriteFileBytes(dir.FilePath(QStringLiteral("Language/Own.ini")),
                       "[Step2]\r\nPresetAiTraining=AI training crawlers\r\n");
    };
}

// A site of one folder with a page and a picture in it, and a page beside.
struct Site {
    PyFtpd ftpd;
    Site()
    {
        QDir(ftpd.RootPath()).mkpath(QStringLiteral("images"));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/index.html"), "x");
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/images/logo.png"), "x");
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/images/photo.jpg"), "x");
    }
    QByteArray RobotsTxt() const { return ReadFileBytes(ftpd.RootPath() + QStringLiteral("/robots.txt")); }
};

void OpenPage2(WindowFixture &w, const Site &site)
{
    w.FillPage1(site.ftpd.User(), site.ftpd.Password(), site.ftpd.Host(), site.ftpd.Port());
    WindowFixture::Click(w->uploadCheckBox());
}

QString ToolTipOf(WindowFixture &w, const QByteArray &name)
{
    return w->checkList().index(w.RowOf(name)).data(Qt::ToolTipRole).toString();
}

// The list's context menu opened with the right mouse button on a row, and
// its one item clicked.
void AllowByContextMenu(WindowFixture &w, const QByteArray &name)
{
    QListView *list = w->entryList();
    const QPoint at = list->visualRect(w->checkList().index(w.RowOf(name))).center();
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w->allowAction()).center());
        clicked = true;
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    QVERIFY(clicked);
}

// The file the review page shows: its lines without the gutter, the removed
// ones left out, each ended as robots.txt is written here.
QByteArray ReviewedFile(const MainWindowProbe &f)
{
    QByteArray file;
    for (QTextBlock block = f.reviewFileView()->document()->firstBlock(); block.isValid(); block = block.next())
        if (block.userState() != ReviewPage::RemovedLine)
            file += block.text().mid(2).toUtf8() + "\r\n";
    return file;
}

// Page 4's Next, then the review page's Next; gives what the review page showed.
QByteArray ReviewAndPublish(WindowFixture &w)
{
    WindowFixture::Click(w->selectionNextButton());
    if (w.VisiblePages() != QLatin1String("6"))
        return "not reviewed: page " + w.VisiblePages().toUtf8();
    const QByteArray shown = ReviewedFile(w.form());
    WindowFixture::Click(w->reviewNextButton());
    return shown;
}

// A group chosen from page 2's drop-down by keyboard (the first one with one
// press).
void ChoosePreset(WindowFixture &w, AgentGroup group)
{
    w->presetComboBox()->setFocus(Qt::TabFocusReason);
    for (int press = 0; press <= int(group); ++press)
        QTest::keyClick(w->presetComboBox(), Qt::Key_Down);
}

}  // namespace

class AgentsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The field's names become one User-agent line each, in the order typed;
    // a name that is no crawler's token keeps the user on page 2, at the
    // field, and the refusal quotes it with what crawlers would read.
    void agentField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("robots");  // empty: refused
        QTest::addColumn<QStringList>("quoted");  // in the refusal
        QTest::newRow("empty") << QString() << QByteArray("User-agent: *\r\n") << QStringList();
        QTest::newRow("two, in order") << QStringLiteral(" Googlebot ,Bingbot")
                                       << QByteArray("User-agent: Googlebot\r\nUser-agent: Bingbot\r\n")
                                       << QStringList();
        QTest::newRow("twice, first spelling")
            << QStringLiteral("GPTBot, gptbot, CCBot") << QByteArray("User-agent: GPTBot\r\nUser-agent: CCBot\r\n")
            << QStringList();
        QTest::newRow("version") << QStringLiteral("Bingbot, Googlebot/2.1") << QByteArray()
                                 << QStringList{QStringLiteral("Googlebot/2.1"), QStringLiteral("Googlebot")};
        QTest::newRow("line break pasted") << QStringLiteral("Googlebot Disallow: /") << QByteArray()
                                           << QStringList{QStringLiteral("Googlebot Disallow: /")};
        QTest::newRow("nothing between commas")
            << QStringLiteral("Googlebot,,Bingbot") << QByteArray() << QStringList();
        QTest::newRow("no token") << QStringLiteral("/bot") << QByteArray() << QStringList{QStringLiteral("/bot")};
    }
    void agentField()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, robots);
        QFETCH(QStringList, quoted);
        Site site;
        QVERIFY2(site.ftpd.Started(), qPrintable(site.ftpd.StartError()));
        WindowFixture w;
        OpenPage2(w, site);
        WindowFixture::TypeInto(w->userAgentEdit(), typed);
        if (robots.isEmpty()) {
            WindowFixture::Click(w->optionsNextButton());
            QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
            QCOMPARE(w.errors().size(), 1);
            for (const QString &part : quoted)
                QVERIFY2(w.errors().constFirst().contains(part), qPrintable(w.errors().constFirst()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->userAgentEdit()));
            QCOMPARE(w->userAgentEdit()->text(), typed);  // nothing taken away
            QVERIFY(!w->Working());
            return;
        }
        QVERIFY(w.ListAndWaitForPage4());
        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(site.RobotsTxt(), robots);
    }

    // A group chosen with the arrow keys fills the field with its names
    // from the user's own agents.ini, and the field may then be edited; the
    // drop-down names the groups in the language shown.
    void presetChosenByKeyboard()
    {
        WindowFixture w(WithOwnAgents());
        QComboBox *presets = w->presetComboBox();
        QCOMPARE(presets->count(), 4);
        QCOMPARE(presets->itemText(1), QStringLiteral("MI-tanító crawlerek"));
        w->ApplyLanguage(QStringLiteral("Own"));
        QCOMPARE(presets->itemText(1), QStringLiteral("AI training crawlers"));
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("127.0.0.1"), 21);
        presets->setFocus(Qt::TabFocusReason);
        QTest::keyClick(presets, Qt::Key_Down);
        QCOMPARE(w->userAgentEdit()->text(), QStringLiteral("*"));
        QTest::keyClick(presets, Qt::Key_Down);
        QCOMPARE(w->userAgentEdit()->text(), QStringLiteral("GPTBot, CCBot"));
        QTest::keyClick(presets, Qt::Key_End);
        QCOMPARE(w->userAgentEdit()->text(), QStringLiteral("Googlebot, Bingbot"));
        QCOMPARE(w.errors(), QStringList());
    }

    // Without a file of the user's own, the shipped groups fill the field
    // with names page 2 accepts.
    void shippedPresetsAreAccepted()
    {
        WindowFixture w;
        QComboBox *presets = w->presetComboBox();
        presets->setFocus(Qt::TabFocusReason);
        for (int group = 0; group < presets->count(); ++group) {
            QTest::keyClick(presets, Qt::Key_Down);
            const QString field = w->userAgentEdit()->text();
            QVERIFY2(!field.isEmpty() && !ParseAgentNames(field).error, qPrintable(field));
        }
        QVERIFY(w->userAgentEdit()->text().contains(QStringLiteral("Googlebot")));
    }

    // The sitemap's address is checked at Next: what is no absolute http(s)
    // address keeps the user on page 2, at its field, and the refusal
    // quotes it.
    void sitemapRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no scheme") << QStringLiteral("example.com/sitemap.xml");
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/sitemap.xml");
        QTest::newRow("blank inside") << QStringLiteral("https://example.com/site map.xml");
        QTest::newRow("fragment") << QStringLiteral("https://example.com/sitemap.xml#top");
    }
    void sitemapRefused()
    {
        QFETCH(QString, typed);
        WindowFixture w;
        w.FillPage1(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("127.0.0.1"), 21);
        WindowFixture::TypeInto(w->userAgentEdit(), QStringLiteral("Googlebot"));
        WindowFixture::TypeInto(w->sitemapEdit(), typed);
        WindowFixture::Click(w->optionsNextButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(w.errors(),
                 QStringList{ErrorDisplay::DisplayText(w->activityLog().Message(LogSlot::SitemapUrlInvalid, typed))});
        QVERIFY(w.errors().constFirst().contains(typed));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->sitemapEdit()));
        QVERIFY(!w->Working());
    }

    // An entry of a ticked folder let through with the A key, another with
    // the context menu: each shows as allowed, stays so after leaving the
    // folder and opening it again, and is written as an Allow rule before
    // the folder's Disallow; ticking an allowed entry takes its Allow back.
    void allowByKeyAndContextMenu()
    {
        Site site;
        QVERIFY2(site.ftpd.Started(), qPrintable(site.ftpd.StartError()));
        WindowFixture w;
        OpenPage2(w, site);
        QVERIFY(w.ListAndWaitForPage4());
        w.ToggleRow(w.RowOf("images"));
        w.DoubleClickRow("images");
        QCOMPARE(w->named<QLabel>("Label13")->text(), QStringLiteral("/images/"));

        const int logo = w.RowOf("logo.png");
        w->entryList()->setFocus();
        w->entryList()->setCurrentIndex(w->checkList().index(logo));
        QTest::keyClick(w->entryList(), Qt::Key_A);
        QVERIFY(w->checkList().Allowed(logo));
        QCOMPARE(w->checkList().index(logo).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        QCOMPARE(ToolTipOf(w, "logo.png"), QStringLiteral("Engedélyezve: Allow szabály engedi be a crawlereket."));
        QVERIFY(w->allowAction()->isChecked());

        AllowByContextMenu(w, "photo.jpg");
        QVERIFY(w->checkList().Allowed(w.RowOf("photo.jpg")));
        w.ToggleRow(w.RowOf("photo.jpg"));  // ticked: no longer allowed
        QVERIFY(!w->checkList().Allowed(w.RowOf("photo.jpg")));
        QVERIFY(w->checkList().Checked(w.RowOf("photo.jpg")));
        w.ToggleRow(w.RowOf("photo.jpg"));

        WindowFixture::Click(w->upButton());
        QCOMPARE(ToolTipOf(w, "images"), QString());
        w.DoubleClickRow("images");  // shown again as it was left
        QVERIFY(w->checkList().Allowed(w.RowOf("logo.png")));
        QVERIFY(!w->checkList().Allowed(w.RowOf("photo.jpg")));
        WindowFixture::Click(w->upButton());

        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(site.RobotsTxt(), QByteArray("User-agent: *\r\nAllow: /images/logo.png\r\nDisallow: /images/\r\n"));
    }

    // The whole site for the AI training crawlers, chosen by keyboard, with
    // a sitemap: while it is ticked, the list's ticks and Allow take no
    // input, and the file holds "Disallow: /" alone for that group.
    void aiTrainingCrawlersKeptOutOfTheWholeSite()
    {
        Site site;
        QVERIFY2(site.ftpd.Started(), qPrintable(site.ftpd.StartError()));
        WindowFixture w(WithOwnAgents());
        OpenPage2(w, site);
        w->presetComboBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->presetComboBox(), Qt::Key_Down);
        QTest::keyClick(w->presetComboBox(), Qt::Key_Down);
        WindowFixture::TypeInto(w->sitemapEdit(), QStringLiteral(" https://example.com/sitemap.xml "));
        QVERIFY(w.ListAndWaitForPage4());
        w.ToggleRow(w.RowOf("index.html"));  // taken over by the whole site

        WindowFixture::Click(w->wholeSiteCheckBox());
        QVERIFY(w->wholeSiteCheckBox()->isChecked());
        QVERIFY(!w->selectAllCheckBox()->isEnabled());
        w.ToggleRow(w.RowOf("images"));
        QVERIFY(!w->checkList().Checked(w.RowOf("images")));
        QTest::keyClick(w->entryList(), Qt::Key_A);
        QVERIFY(!w->checkList().Allowed(w.RowOf("images")));
        QVERIFY(w->checkList().Checked(w.RowOf("index.html")));  // kept for when it is taken back

        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(site.RobotsTxt(), QByteArray("User-agent: GPTBot\r\nUser-agent: CCBot\r\nDisallow: /\r\n"
                                              "\r\nSitemap: https://example.com/sitemap.xml\r\n"));
    }
    // One run keeps the AI training crawlers out of the whole site; a second
    // one, which keeps that file's rules, keeps the search engines out of two
    // folders. Each time the review page shows exactly the file that goes
    // live, and the second adds a group without changing a byte of the first
    // or repeating its Sitemap line. A third run for the first group starts
    // from its whole-site rule.
    void twoRunsTwoGroups()
    {
        Site site;
        QVERIFY2(site.ftpd.Started(), qPrintable(site.ftpd.StartError()));
        QDir(site.ftpd.RootPath()).mkpath(QStringLiteral("private"));
        const QString sitemap = QStringLiteral("https://example.com/sitemap.xml");
        QByteArray first;
        {
            WindowFixture w(WithOwnAgents());
            OpenPage2(w, site);
            ChoosePreset(w, AgentGroup::AiTraining);
            WindowFixture::TypeInto(w->sitemapEdit(), sitemap);
            QVERIFY(w.ListAndWaitForPage4());
            WindowFixture::Click(w->wholeSiteCheckBox());
            const QByteArray shown = ReviewAndPublish(w);
            QCOMPARE(w.errors(), QStringList());
            QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
            first = site.RobotsTxt();
            QCOMPARE(first, QByteArray("User-agent: GPTBot\r\nUser-agent: CCBot\r\nDisallow: /\r\n"
                                       "\r\nSitemap: https://example.com/sitemap.xml\r\n"));
            QCOMPARE(shown, first);
        }
        WindowFixture w(WithOwnAgents());
        OpenPage2(w, site);
        QVERIFY(w->keepCurrentRulesCheckBox()->isChecked());
        ChoosePreset(w, AgentGroup::SearchEngines);
        QCOMPARE(w->userAgentEdit()->text(), QStringLiteral("Googlebot, Bingbot"));
        WindowFixture::TypeInto(w->sitemapEdit(), sitemap);
        QVERIFY(w.ListAndWaitForPage4());
        QVERIFY(!w->wholeSiteCheckBox()->isChecked());
        const int images = w.RowOf("images"), privateFolder = w.RowOf("private");
        w.ToggleRow(images);
        w.ToggleRow(privateFolder);
        const QByteArray shown = ReviewAndPublish(w);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        const QByteArray rules = images < privateFolder ? "Disallow: /images/\r\nDisallow: /private/\r\n"
                                                        : "Disallow: /private/\r\nDisallow: /images/\r\n";
        const QByteArray second = first + "\r\nUser-agent: Googlebot\r\nUser-agent: Bingbot\r\n" + rules;
        QCOMPARE(site.RobotsTxt(), second);
        QCOMPARE(shown, second);

        // A third run for the AI training crawlers finds the whole site
        // blocked for them; letting them in again takes only that rule out.
        WindowFixture again(WithOwnAgents());
        OpenPage2(again, site);
        ChoosePreset(again, AgentGroup::AiTraining);
        QVERIFY(again.ListAndWaitForPage4());
        QVERIFY(again->wholeSiteCheckBox()->isChecked());
        WindowFixture::Click(again->wholeSiteCheckBox());
        const QByteArray third = ReviewAndPublish(again);
        QCOMPARE(again.errors(), QStringList());
        QCOMPARE(site.RobotsTxt(), third);
        QByteArray expected = second;
        expected.replace("Disallow: /\r\n", "Disallow:\r\n");  // an empty rule keeps the group apart
        QCOMPARE(third, expected);
    }
};
PEMBROOK_TEST(AgentsWindowTest)
#include "AgentsWindowTest.moc"
