// The check list's rows on their own: the server's bytes kept and shown
// decoded, order kept, ticks set one by one, all at once or through the
// view's check state, and one signal for each bulk change.

#include "robots/CheckListModel.h"
#include "support/RobotsExpectations.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

class CheckListModelTest : public QObject {
    Q_OBJECT
private slots:
    // Rows are added after the last, or replaced all at once, unticked.
    void rowsAddedAndReplaced()
    {
        CheckListModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.Append({{"b", true}, {"a"}});
        model.SetChecked(0, true);
        model.Append({{"c"}});
        model.Append({});
        QCOMPARE(CheckListNames(model), (QByteArrayList{"b", "a", "c"}));
        QCOMPARE(model.Folder(0), true);
        QCOMPARE(model.Folder(1), false);
        QCOMPARE(model.CheckedNames(), QByteArrayList{"b"});
        QCOMPARE(inserted.size(), 2);  // one for each non-empty batch
        QCOMPARE(inserted.at(1).at(1).toInt(), 2);
        QCOMPARE(inserted.at(1).at(2).toInt(), 2);

        model.ReplaceAll(QByteArrayList{"x", "y"});
        QCOMPARE(CheckListNames(model), (QByteArrayList{"x", "y"}));
        QCOMPARE(model.Folder(0), false);
        QCOMPARE(model.CheckedNames(), QByteArrayList());
        model.Clear();
        QCOMPARE(model.Count(), 0);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.size(), 2);
    }

    // Ticks one at a time, through the check state the view sets, and all
    // at once in one signal; the ticked names in list order, duplicates kept.
    void ticks()
    {
        CheckListModel model;
        model.ReplaceAll(QByteArrayList{"b", "a", "b", "c"});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.SetChecked(2, true);
        QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
        model.SetChecked(2, true);  // no change, no signal
        QCOMPARE(model.CheckedNames(), (QByteArrayList{"b", "b"}));
        QCOMPARE(model.data(model.index(0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.data(model.index(1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(changed.size(), 2);
        QVERIFY(!model.setData(model.index(1), Qt::Checked, Qt::DisplayRole));
        QVERIFY(!model.setData(model.index(4), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!model.Checked(1));

        model.SetAllChecked(true);
        QCOMPARE(model.CheckedNames(), (QByteArrayList{"b", "a", "b", "c"}));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.last().at(1).toModelIndex().row(), 3);
        model.SetAllChecked(false);
        QCOMPARE(model.CheckedNames(), QByteArrayList());
        QVERIFY(model.flags(model.index(0)).testFlag(Qt::ItemIsUserCheckable));
        QCOMPARE(model.flags({}), Qt::NoItemFlags);
    }

    // The first row whose name matches in any ASCII letter case; removing it
    // leaves the rest in order.
    void findAndRemove_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QByteArray>("sought");
        QTest::addColumn<int>("row");
        QTest::newRow("exact") << QByteArrayList{"a", "robots.txt"} << QByteArray("robots.txt") << 1;
        QTest::newRow("other case, first of two")
            << QByteArrayList{"ROBOTS.txt", "robots.txt"} << QByteArray("robots.txt") << 0;
        QTest::newRow("none") << QByteArrayList{"robots.txt.bak", "robots"} << QByteArray("robots.txt") << -1;
        QTest::newRow("non-ASCII letters are not folded")
            << QByteArrayList{"\xC3\x89t\xC3\xA9"} << QByteArray("\xC3\xA9t\xC3\xA9") << -1;
        QTest::newRow("empty list") << QByteArrayList{} << QByteArray("a") << -1;
    }
    void findAndRemove()
    {
        QFETCH(QByteArrayList, names);
        QFETCH(QByteArray, sought);
        QFETCH(int, row);
        CheckListModel model;
        model.ReplaceAll(names);
        QCOMPARE(model.FindCaseInsensitive(sought), row);
        if (row < 0)
            return;
        model.Remove(row);
        names.removeAt(row);
        QCOMPARE(CheckListNames(model), names);
    }

    // The name keeps the server's bytes; the text shown is decoded from them
    // (UTF-8, else the Central European code page).
    void shownText_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("index.html") << QStringLiteral("index.html");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.html") << QStringLiteral("caf\u00e9.html");
        QTest::newRow("Latin-2 bytes") << QByteArray("\xE1rv\xEDzt\xFBr\xF5")
                                       << QStringLiteral("\u00e1rv\u00edzt\u0171r\u0151");
    }
    void shownText()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        CheckListModel model;
        model.Append({{name}});
        QCOMPARE(model.Name(0), name);
        QCOMPARE(model.Text(0), text);
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), text);
        QCOMPARE(model.data(model.index(1), Qt::DisplayRole), QVariant());
    }

    // Each row tells what it is, for its icon; a folder reads with a slash
    // at its end, while its name stays the server's.
    void rowKindAndShownText_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        using Kind = CheckListModel::RowKind;
        QTest::newRow("file") << false << false << int(Kind::File) << QStringLiteral("caf\u00e9");
        QTest::newRow("folder") << true << false << int(Kind::Folder) << QStringLiteral("caf\u00e9/");
        QTest::newRow("link") << false << true << int(Kind::Link) << QStringLiteral("caf\u00e9");
    }
    void rowKindAndShownText()
    {
        QFETCH(bool, folder);
        QFETCH(bool, link);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        CheckListModel model;
        model.Append({{"caf\xC3\xA9", folder, 0, link}});
        QCOMPARE(model.data(model.index(0), CheckListModel::KindRole).toInt(), kind);
        QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), shown);
        QCOMPARE(model.Name(0), QByteArray("caf\xC3\xA9"));
        // Kept as it was when the rows go away and come back.
        const std::vector<CheckListModel::Row> rows = model.Rows();
        model.Clear();
        model.SetRows(rows);
        QCOMPARE(model.data(model.index(0), CheckListModel::KindRole).toInt(), kind);
        QCOMPARE(model.data(model.index(1), CheckListModel::KindRole), QVariant());
    }

    // A folder opened before that holds ticks shows a partial tick while it
    // is not ticked itself; a click (the view sets Checked) ticks the folder
    // itself, and clearing that tick shows the partial one again. Flags of
    // the wrong count, or rows changed since, show plain ticks.
    void partialTickOfAFolderHoldingTicks()
    {
        CheckListModel model;
        model.Append({{"images", true}, {"docs", true}, {"a.html"}});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.SetTicksWithin({true, false, false});
        QCOMPARE(changed.size(), 1);
        auto state = [&](int row) { return model.data(model.index(row), Qt::CheckStateRole).toInt(); };
        QCOMPARE(state(0), int(Qt::PartiallyChecked));
        QCOMPARE(state(1), int(Qt::Unchecked));
        QCOMPARE(state(2), int(Qt::Unchecked));
        QVERIFY(!model.Checked(0));
        QCOMPARE(model.CheckedNames(), QByteArrayList());  // a partial tick is no tick

        QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(state(0), int(Qt::Checked));
        QCOMPARE(model.CheckedNames(), QByteArrayList{"images"});
        QVERIFY(model.setData(model.index(0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(state(0), int(Qt::PartiallyChecked));

        model.SetTicksWithin({true, true});  // not one flag per row
        QCOMPARE(state(0), int(Qt::Unchecked));
        model.SetTicksWithin({true, true, false});
        model.Append({{"b.html"}});
        QCOMPARE(state(0), int(Qt::Unchecked));
        QCOMPARE(state(1), int(Qt::Unchecked));
    }

    // A folder whose name holds a slash is no path to a folder: it cannot be
    // opened, and its tooltip says why; other rows have no tooltip.
    void foldersThatCannotBeOpened_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("folder") << QByteArray("images") << true << true;
        QTest::newRow("folder a/b") << QByteArray("a/b") << true << false;
        QTest::newRow("folder with a slash at its end") << QByteArray("a/") << true << false;
        QTest::newRow("folder with a slash at its start") << QByteArray("/a") << true << false;
        QTest::newRow("file") << QByteArray("a.html") << false << false;
        QTest::newRow("file x/y") << QByteArray("x/y") << false << false;
    }
    void foldersThatCannotBeOpened()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(bool, canOpen);
        CheckListModel model;
        model.Append({{name, folder}});
        QCOMPARE(model.CanOpen(0), canOpen);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.SetCannotOpenTip(QStringLiteral("holds a slash"));
        QCOMPARE(changed.size(), 1);  // a view shows the tip of the language chosen
        const bool tipped = folder && !canOpen;
        QCOMPARE(model.data(model.index(0), Qt::ToolTipRole),
                 tipped ? QVariant(QStringLiteral("holds a slash")) : QVariant());
    }

    // What robots.txt does to each row, set by the window: its status and a
    // tooltip naming the rule of a row that is not as ticked; a tick changed
    // since shows what the tick says; rows changed take the marks away.
    void marksShowWhatRobotsTxtDoes()
    {
        CheckListModel model;
        model.Append({{"a.pdf"}, {"b.html"}, {"c.html"}, {"x/y", true}, {"d.html"}});
        model.SetChecked(1, true);
        model.SetChecked(2, true);
        LogMessages messages;
        messages[int(LogSlot::EntryBlockedByRule)] = QStringLiteral("Blocked by line %1: %2");
        messages[int(LogSlot::EntryAllowedByRule)] = QStringLiteral("Allowed by line %1: %2");
        messages[int(LogSlot::EntryNotBlocked)] = QStringLiteral("No rule blocks it");
        model.SetMarkTips(messages);
        model.SetCannotOpenTip(QStringLiteral("holds a slash"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        using enum EntryStatus;
        model.SetMarks({{BlockedByOther, {false, "/*.pdf$", 3, 0}},
                        {TickedButAllowed, {true, "/b.html", 5, 0}},
                        {TickedButAllowed, {}},
                        {BlockedByOther, {false, "/x", 2, 0}},
                        {Free, {}}});
        QCOMPARE(changed.size(), 1);
        const auto status = [&](int row) {
            return EntryStatus(model.data(model.index(row), CheckListModel::StatusRole).toInt());
        };
        const auto tip = [&](int row) { return model.data(model.index(row), Qt::ToolTipRole); };
        QCOMPARE(status(0), BlockedByOther);
        QCOMPARE(tip(0), QVariant(QStringLiteral("Blocked by line 3: Disallow: /*.pdf$")));
        QCOMPARE(status(1), TickedButAllowed);
        QCOMPARE(tip(1), QVariant(QStringLiteral("Allowed by line 5: Allow: /b.html")));
        QCOMPARE(tip(2), QVariant(QStringLiteral("No rule blocks it")));
        QCOMPARE(tip(3), QVariant(QStringLiteral("holds a slash\nBlocked by line 2: Disallow: /x")));
        QCOMPARE(status(4), Free);
        QCOMPARE(tip(4), QVariant());

        model.SetChecked(0, true);  // blocked either way: as ticked
        model.SetChecked(1, false);  // allowed either way: free
        QCOMPARE(status(0), Ticked);
        QCOMPARE(tip(0), QVariant());
        QCOMPARE(status(1), Free);
        QCOMPARE(tip(1), QVariant());

        model.SetMarks({{Free, {}}});  // not one for each row: none
        QCOMPARE(status(3), Free);
        QCOMPARE(tip(3), QVariant(QStringLiteral("holds a slash")));
        model.SetMarks({{Free, {}}, {Free, {}}, {Free, {}}, {BlockedByOther, {false, "/x", 2, 0}}, {Free, {}}});
        model.Remove(0);
        QCOMPARE(status(2), Free);  // the row that was blocked, its mark gone with the rows changed
        QCOMPARE(status(1), Ticked);
    }
};

PEMBROOK_TEST(CheckListModelTest)
#include "CheckListModelTest.moc"
