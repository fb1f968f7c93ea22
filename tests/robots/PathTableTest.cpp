// The table that finds paths by their bytes: every path added is found with
// its value however far the table grew, paths that differ by a byte are
// apart, and bytes equal to a key's are found wherever they lie.

#include "robots/PathTable.h"
#include "support/TestRegistry.h"

#include <QByteArrayList>
#include <QTest>

class PathTableTest : public QObject {
    Q_OBJECT
private slots:
    void findsWhatWasAdded_data()
    {
        QTest::addColumn<qsizetype>("reserved");
        QTest::newRow("grown from nothing") << qsizetype(0);
        QTest::newRow("reserved ahead") << qsizetype(20000);
        QTest::newRow("reserved too little") << qsizetype(10);
    }
    void findsWhatWasAdded()
    {
        QFETCH(qsizetype, reserved);
        QByteArrayList paths;
        for (int at = 0; at < 20000; ++at)
            paths << "/folder-" + QByteArray::number(at) + (at % 2 ? "/" : ".html");
        paths << QByteArray();  // the empty path is a key like any other

        PathTable<int> table;
        QCOMPARE(table.Find("/folder-1/"), nullptr);
        table.Reserve(reserved);
        for (qsizetype at = 0; at < paths.size(); ++at)
            table[paths[at]] = int(at) + 1;
        table[paths[7]] += 100;  // an existing path keeps its slot
        QCOMPARE(table.Size(), paths.size());

        for (qsizetype at = 0; at < paths.size(); ++at) {
            // The same bytes in another buffer.
            const QByteArray copy(paths[at].constData(), paths[at].size());
            const int *value = table.Find(copy);
            QVERIFY2(value, copy.constData());
            QCOMPARE(*value, int(at) + 1 + (at == 7 ? 100 : 0));
        }
        for (const QByteArray absent : {"/folder-1", "/folder-2/", "/folder-20000/", "folder-3/", "/FOLDER-3/"})
            QVERIFY2(!table.Find(absent), absent.constData());
    }
};

PEMBROOK_TEST(PathTableTest)
#include "PathTableTest.moc"
