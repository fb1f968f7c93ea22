#include "platform/Errors.h"
#include "robots/ActivityLog.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QTest>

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

    void builtInTextsOfEverySlot()
    {
        const LogMessages messages = BuiltInLogMessages();
        QCOMPARE(messages[int(LogSlot::ConnectFTP)], QStringLiteral("FTP Kapcsolódás..."));
        QCOMPARE(messages[int(LogSlot::ReconnectFTP)],
                 QStringLiteral("Az FTP kapcsolat megszakadt. Újrakapcsolódás..."));
        QCOMPARE(messages[int(LogSlot::NewRobotsTxtUpload)], QStringLiteral("Új robots.txt feltöltése..."));
        QCOMPARE(messages[int(LogSlot::SaveLog)], QStringLiteral("Napló mentése..."));
        for (const QString &message : messages)
            QVERIFY(message.endsWith(QStringLiteral("...")));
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
                 QByteArray("2024-03-05-14-07-03 - FTP Kapcsol\xC3\xB3""d\xC3\xA1s...\r\n"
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
