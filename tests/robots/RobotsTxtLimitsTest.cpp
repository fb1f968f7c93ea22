// How much of a robots.txt crawlers read: files built as the program builds
// them, measured against the 500 KiB and 2 048-rule limits.

#include "robots/RobotsTxtLimits.h"
#include "files/LineBuffer.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtLines.h"
#include "support/TestRegistry.h"

#include <QTest>

namespace {
// "User-agent: *" (15 bytes with CR LF), then `rules` Disallow lines of
// `lineBytes` bytes each with CR LF, the first `firstLonger` bytes longer.
LineBuffer RobotsTxt(int rules, int lineBytes, int firstLonger = 0)
{
    LineBuffer robotstxt;
    robotstxt.AddLine(UserAgentLine(QStringLiteral("*")));
    const int nameBytes = lineBytes - int(sizeof("Disallow: /\r\n") - 1);
    for (int rule = 0; rule < rules; ++rule) {
        QByteArray name = QByteArray::number(rule).rightJustified(nameBytes + (rule == 0 ? firstLonger : 0), 'n');
        AddDisallowLine(robotstxt, name, false, 0);
    }
    return robotstxt;
}

RobotsTxtSize Measure(const LineBuffer &robotstxt)
{
    return MeasureRobotsTxt(robotstxt.Text().size(), RobotsGroupsOf(RobotsTxtFile(QByteArray(robotstxt.Text()))));
}
}  // namespace

class RobotsTxtLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void ruleCount_data()
    {
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("past");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("at the limit") << 2048 << 0;
        QTest::newRow("one more") << 2049 << 1;
        QTest::newRow("five thousand") << 5000 << 2952;
    }
    void ruleCount()
    {
        QFETCH(int, rules);
        QFETCH(int, past);
        const RobotsTxtSize size = Measure(RobotsTxt(rules, 40));
        QCOMPARE(size.rules, qsizetype(rules));
        QCOMPARE(size.rulesPastRuleLimit, qsizetype(past));
        QCOMPARE(size.OverRuleLimit(), past > 0);
        QVERIFY(!size.OverByteLimit());
        QCOMPARE(size.rulesPastByteLimit, qsizetype(0));
    }

    // Lines of 1 000 bytes after a User-agent line of 15: the k-th rule ends,
    // before its CR LF, at 15 + 1000 k - 2, within 512 000 bytes up to the
    // 511th. A rule that ends exactly at the limit is read whole.
    void bytes_data()
    {
        QTest::addColumn<int>("rules");
        QTest::addColumn<int>("firstLonger");
        QTest::addColumn<int>("past");
        QTest::addColumn<bool>("over");
        QTest::newRow("all read") << 511 << 0 << 0 << false;
        QTest::newRow("a rule ending at the limit") << 512 << -13 << 0 << true;
        QTest::newRow("a rule ending one byte past it") << 512 << -12 << 1 << true;
        QTest::newRow("six hundred") << 600 << 0 << 89 << true;
    }
    void bytes()
    {
        QFETCH(int, rules);
        QFETCH(int, firstLonger);
        QFETCH(int, past);
        QFETCH(bool, over);
        const LineBuffer robotstxt = RobotsTxt(rules, 1000, firstLonger);
        const RobotsTxtSize size = Measure(robotstxt);
        QCOMPARE(size.bytes, robotstxt.Text().size());
        QCOMPARE(size.OverByteLimit(), over);
        QCOMPARE(size.rulesPastByteLimit, qsizetype(past));
        QCOMPARE(size.rules, qsizetype(rules));
        QVERIFY(!size.OverRuleLimit());
    }

    // The limit counts bytes: a file of exactly 500 KiB is within it.
    void byteLimitItself()
    {
        QVERIFY(!MeasureRobotsTxt(512000, {}).OverByteLimit());
        QVERIFY(MeasureRobotsTxt(512001, {}).OverByteLimit());
    }
};

PEMBROOK_TEST(RobotsTxtLimitsTest)
#include "RobotsTxtLimitsTest.moc"
