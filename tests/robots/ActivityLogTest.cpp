#include "robots/ActivityLog.h"
#include "platform/Errors.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <QThread>
#include <memory>

class ActivityLogTest : public QObject {
    Q_OBJECT
private slots:
    void lineIsTimestampDashMessage()
    {
        FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 3)));
        ActivityLog log;
        log.Messages = BuiltInLogMessages();
        log.AddLogEntry(LogSlot::QueryList);
        QCOMPARE(log.Lines(), QStringList{QStringLiteral("2024-03-05-14-07-03 - Lista lekérése...")});
    }

    void linesKeepTheirOrderAndEmptyMessagesEndWithTheSeparator()
    {
        FixedClock clock(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5)));
        ActivityLog log;
        log.Messages = BuiltInLogMessages();
        log.AddLogEntry(LogSlot::ConnectFTP);
        log.AddLogEntry(LogSlot::QueryList);
        log.AddLogEntry(QString());
        QCOMPARE(log.Lines(), (QStringList{QStringLiteral("987-01-02-03-04-05 - FTP Kapcsolódás..."),
                                           QStringLiteral("987-01-02-03-04-05 - Lista lekérése..."),
                                           QStringLiteral("987-01-02-03-04-05 - ")}));
        log.Clear();
        QVERIFY(log.Lines().isEmpty());
        log.AddLogEntry(LogSlot::SaveLog);
        QCOMPARE(log.Model().rowCount(), 1);
    }

    // Lines added on the worker thread are all kept, in order, at once;
    // the model shows them on its own thread once its events have run.
    void linesFromAnotherThreadReachTheModelInOrder()
    {
        ActivityLog log;
        QStringList shownWhenInserted;
        QObject::connect(&log.Model(), &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex &, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 shownWhenInserted.append(log.Model().index(row, 0).data().toString());
                         });
        std::unique_ptr<QThread> work(QThread::create([&] {
            for (int i = 0; i < 200; ++i)
                log.AddLogEntry(QString::number(i));
        }));
        work->start();
        QVERIFY(work->wait(5000));
        QCOMPARE(log.Lines().size(), 200);
        QCOMPARE(ActivityLog::MessageOf(log.Lines().constLast()), QStringLiteral("199"));
        QVERIFY(QTest::qWaitFor([&] { return log.Model().rowCount() == 200; }, 2000));
        QCOMPARE(shownWhenInserted, log.Lines());
        log.Clear();
        QCOMPARE(log.Model().rowCount(), 0);
        QVERIFY(log.Lines().isEmpty());
    }

    void builtInTextsOfEverySlot()
    {
        const LogMessages messages = BuiltInLogMessages();
        QCOMPARE(messages[int(LogSlot::ConnectFTP)], QStringLiteral("FTP Kapcsolódás..."));
        QCOMPARE(messages[int(LogSlot::ReconnectFTP)],
                 QStringLiteral("Az FTP kapcsolat megszakadt. Újrakapcsolódás..."));
        QCOMPARE(messages[int(LogSlot::NewRobotsTxtUpload)], QStringLiteral("Új robots.txt feltöltése..."));
        QCOMPARE(messages[int(LogSlot::SaveLog)], QStringLiteral("Napló mentése..."));
        // The slots that announce a step end with "..."; the others report
        // what happened and carry a value or end a sentence.
        const QList<LogSlot> reports = {LogSlot::ConnectionEncrypted,
                                        LogSlot::ConnectionNotEncrypted,
                                        LogSlot::ServerClosedConnection,
                                        LogSlot::ListIncomplete,
                                        LogSlot::LongNamesLeftOut,
                                        LogSlot::NoPreviousRobotsTxt,
                                        LogSlot::UploadFailedOldDeleted,
                                        LogSlot::UploadFailedOldMoved,
                                        LogSlot::SiteFolderMissing,
                                        LogSlot::OfferSiteFolder,
                                        LogSlot::ListingCancelled,
                                        LogSlot::ListingProgress,
                                        LogSlot::WholeSiteBlocked,
                                        LogSlot::StyleOrScriptFolder,
                                        LogSlot::OverByteLimit,
                                        LogSlot::OverRuleLimit,
                                        LogSlot::UserAgentNotAToken,
                                        LogSlot::UserAgentNamesNoCrawler,
                                        LogSlot::ByteOrderMark,
                                        LogSlot::StarRulesNotFollowed,
                                        LogSlot::EntryBlockedByRule,
                                        LogSlot::EntryAllowedByRule,
                                        LogSlot::EntryNotBlocked,
                                        LogSlot::OfferFolderRule,
                                        LogSlot::AgentNameEmpty,
                                        LogSlot::AgentNameNotToken,
                                        LogSlot::AgentNameNoToken,
                                        LogSlot::SitemapUrlInvalid,
                                        LogSlot::CurrentRobotsTxtTooLarge,
                                        LogSlot::CurrentRobotsTxtUnreadable,
                                        LogSlot::UploadedRobotsTxtMissing,
                                        LogSlot::UploadedRobotsTxtDiffers,
                                        LogSlot::UploadedRobotsTxtTooLarge,
                                        LogSlot::UploadedRobotsTxtFirstDifference};
        for (int slot = 0; slot < LogSlotCount; ++slot) {
            QVERIFY(!messages[slot].isEmpty());
            QCOMPARE(messages[slot].endsWith(QStringLiteral("...")), !reports.contains(LogSlot(slot)));
        }
    }

    // A value goes where "%1" stands; a language file's text without "%1"
    // still shows it, after a space; a "%1" inside the value stays as it is.
    void messageWithAValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("%1 inside") << QStringLiteral("List incomplete: %1.") << QStringLiteral("cut")
                                   << QStringLiteral("List incomplete: cut.");
        QTest::newRow("no %1") << QStringLiteral("List incomplete:") << QStringLiteral("cut")
                               << QStringLiteral("List incomplete: cut");
        QTest::newRow("empty text") << QString() << QStringLiteral("cut") << QStringLiteral("cut");
        QTest::newRow("%1 in the value") << QStringLiteral("Server: %1") << QStringLiteral("100%1 done")
                                         << QStringLiteral("Server: 100%1 done");
        QTest::newRow("reply of two lines") << QStringLiteral("Server: %1") << QStringLiteral("Cut\nshort\r\nhere")
                                            << QStringLiteral("Server: Cut short  here");
    }
    void messageWithAValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ActivityLog log;
        log.Messages[int(LogSlot::ListIncomplete)] = text;
        QCOMPARE(log.Message(LogSlot::ListIncomplete, value), message);
    }

    // Texts of several values, as the warnings about robots.txt have: each
    // in its place, in any order the language puts them; one the text lacks
    // after a space; a value's own "%2" left as it is.
    void messageWithValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("in order") << QStringLiteral("%1 (line %2: %3).") << QStringList{"*", "2", "Disallow: /"}
                                  << QStringLiteral("* (line 2: Disallow: /).");
        QTest::newRow("the other way round")
            << QStringLiteral("%2. sor: %1") << QStringList{"a", "7"} << QStringLiteral("7. sor: a");
        QTest::newRow("one missing") << QStringLiteral("Line %1") << QStringList{"3", "x"}
                                     << QStringLiteral("Line 3 x");
        QTest::newRow("none") << QStringLiteral("BOM.") << QStringList{} << QStringLiteral("BOM.");
        QTest::newRow("%2 in the first value")
            << QStringLiteral("%1 and %2") << QStringList{"100%2", "b"} << QStringLiteral("100%2 and b");
        QTest::newRow("a percent of its own")
            << QStringLiteral("100% of %1") << QStringList{"x"} << QStringLiteral("100% of x");
    }
    void messageWithValues()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QCOMPARE(WithValues(text, values), message);
    }

    void savedLogIsEveryLineWithCrLfAsUtf8WithoutBom()
    {
        WorkingDirectory dir;
        FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 3)));
        ActivityLog log;
        log.Messages = BuiltInLogMessages();
        log.AddLogEntry(LogSlot::ConnectFTP);
        log.AddLogEntry(LogSlot::SaveLog);
        WriteFileBytes(dir.FilePath("log.txt"), QByteArray(1000, 'x'));  // emptied first
        log.SaveToFile(QStringLiteral("log.txt"));
        QCOMPARE(ReadFileBytes(dir.FilePath("log.txt")),
                 QByteArray("2024-03-05-14-07-03 - FTP Kapcsol\xC3\xB3"
                            "d\xC3\xA1s...\r\n"
                            "2024-03-05-14-07-03 - Napl\xC3\xB3 ment\xC3\xA9se...\r\n"));
        QCOMPARE(log.Lines().size(), 2);  // saving leaves the log as it was
    }

    void saveIntoAMissingFolderRaisesTheCreateError()
    {
        WorkingDirectory dir;
        ActivityLog log;
        log.AddLogEntry(QStringLiteral("x"));
        try {
            log.SaveToFile(QStringLiteral("missing/log.txt"));
            QFAIL("no error raised");
        } catch (const EFileError &error) {
            QCOMPARE(error.Text(), QStringLiteral("Cannot create file \"%1\". No such file or directory")
                                       .arg(dir.FilePath("missing/log.txt")));
        }
        QCOMPARE(log.Lines().size(), 1);
    }
};
PEMBROOK_TEST(ActivityLogTest)
#include "ActivityLogTest.moc"
