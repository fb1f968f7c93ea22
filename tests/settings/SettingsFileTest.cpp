#include "settings/SettingsFile.h"
#include "platform/Errors.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QString Text(const ConnectionFields &fields)
{
    return QStringLiteral("user [%1] host [%2] port [%3] folder [%4]")
        .arg(fields.Username, fields.Host, fields.Port, fields.Folder);
}

ConnectionFields Fields(const QString &user, const QString &host, const QString &port, const QString &folder = {})
{
    return ConnectionFields{user, host, port, folder};
}

QString Letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    void pathIsInTheCurrentDirectory()
    {
        WorkingDirectory dir;
        QCOMPARE(SettingsFilePath(), QFileInfo(dir.Path()).canonicalFilePath() + "/settings.ini");
    }

    void defaultsWithoutFile()
    {
        WorkingDirectory dir;
        const ProfileFile settings(SettingsFilePath());
        QCOMPARE(Text(RestoreConnectionFields(settings)), Text(Fields("", "", "21")));
        QCOMPARE(ReadLanguage(settings), QStringLiteral("Magyar"));
        QVERIFY(!QFile::exists(SettingsFilePath()));
    }

    void restoresStoredFields_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::addRow("all four") << QByteArray("[FTPConnect]\r\nUsername=dXNlcg==\r\nHost=ZnRwLmV4YW1wbGUuY29t\r\n"
                                                "Port=MDAyMQ==\r\nFolder=cHVibGljX2h0bWw=\r\n")
                                  << Text(Fields("user", "ftp.example.com", "0021", "public_html"));
        QTest::addRow("folder present but empty: the login directory")
            << QByteArray("[FTPConnect]\r\nUsername=dXNlcg==\r\nFolder=\r\n") << Text(Fields("user", "", "21", ""));
        QTest::addRow("port present but empty")
            << QByteArray("[FTPConnect]\r\nUsername=dXNlcg==\r\nPort=\r\n") << Text(Fields("user", "", ""));
        QTest::addRow("only the language stored")
            << QByteArray("[Settings]\r\nLanguage=English\r\n") << Text(Fields("", "", "21"));
        QTest::addRow("Windows-1250 user name")
            << QByteArray("[FTPConnect]\r\nUsername=SvN6c2Vm\r\n") << Text(Fields("József", "", "21"));
        QTest::addRow("damaged value decoded leniently")
            << QByteArray("[FTPConnect]\r\nHost=a!G9z*dA==\r\nPort=MjE\r\n") << Text(Fields("", "host", ""));
    }
    void restoresStoredFields()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        WorkingDirectory dir;
        WriteFileBytes(SettingsFilePath(), content);
        QCOMPARE(Text(RestoreConnectionFields(ProfileFile(SettingsFilePath()))), expected);
    }

    // The file holds the four keys in order, each value encoded on one
    // line, and nothing else of the connection (no password).
    void storesFourEncodedKeys()
    {
        WorkingDirectory dir;
        ProfileFile settings(SettingsFilePath());
        WriteLanguage(settings, "Magyar");
        StoreConnectionFields(settings, Fields("user", "ftp.example.com", "21", "public_html"));
        const QByteArray language = "[Settings]\r\nLanguage=Magyar\r\n\r\n";
        QCOMPARE(ReadFileBytes(SettingsFilePath()),
                 language
                     + "[FTPConnect]\r\nUsername=dXNlcg==\r\nHost=ZnRwLmV4YW1wbGUuY29t\r\n"
                       "Port=MjE=\r\nFolder=cHVibGljX2h0bWw=\r\n");

        StoreConnectionFields(settings, Fields("", "h", "2121"));
        QCOMPARE(ReadFileBytes(SettingsFilePath()),
                 language + "[FTPConnect]\r\nUsername=\r\nHost=aA==\r\nPort=MjEyMQ==\r\nFolder=\r\n");
    }

    void fieldsComeBackUnchanged_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("folder");
        QTest::addRow("54-character user name") << Letters(54) << "h"
                                                << "21"
                                                << "";
        QTest::addRow("55-character user name") << Letters(55) << "h"
                                                << "21"
                                                << "";
        QTest::addRow("200-character user name, host and folder")
            << Letters(200) << Letters(200) << "21" << Letters(200);
        QTest::addRow("port with leading zeros") << "u"
                                                 << "h"
                                                 << "00021"
                                                 << "";
        QTest::addRow("blanks kept, accents") << QStringLiteral(" József Ő ") << " h "
                                              << " 21" << QStringLiteral(" www/Ős mappa ");
        QTest::addRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void fieldsComeBackUnchanged()
    {
        QFETCH(QString, user);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, folder);
        WorkingDirectory dir;
        ProfileFile settings(SettingsFilePath());
        StoreConnectionFields(settings, Fields(user, host, port, folder));
        QCOMPARE(Text(RestoreConnectionFields(settings)), Text(Fields(user, host, port, folder)));

        const QList<QByteArray> lines = ReadFileBytes(SettingsFilePath()).split('\n');
        QCOMPARE(lines.size(), 6);  // header, four keys, nothing behind the last break
        QVERIFY(lines[1].startsWith("Username="));
        QVERIFY(lines[2].startsWith("Host="));
        QVERIFY(lines[3].startsWith("Port="));
        QVERIFY(lines[4].startsWith("Folder="));
    }

    void languageRoundTrip()
    {
        WorkingDirectory dir;
        ProfileFile settings(SettingsFilePath());
        WriteLanguage(settings, "English");
        QCOMPARE(ReadLanguage(settings), QStringLiteral("English"));
        WriteLanguage(settings, QStringLiteral("Français"));
        QCOMPARE(ReadLanguage(settings), QStringLiteral("Français"));
        QCOMPARE(ReadFileBytes(SettingsFilePath()), QByteArray("[Settings]\r\nLanguage=Fran\xC3\xA7"
                                                               "ais\r\n"));
    }

    void failedStoreNamesTheFullPath()
    {
        WorkingDirectory dir;
        QVERIFY(QDir(dir.Path()).mkdir("settings.ini"));
        ProfileFile settings(SettingsFilePath());
        QString error;
        try {
            StoreConnectionFields(settings, Fields("user", "host", "21"));
        } catch (const EFileError &failure) {
            error = failure.Text();
        }
        QCOMPARE(error, "Unable to write to " + SettingsFilePath());
    }

    void transferModeIsRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<FtpTransferMode>("mode");
        QTest::addRow("no file") << QByteArray() << FtpTransferMode::Automatic;
        QTest::addRow("no key") << QByteArray("[FTPConnect]\r\nPort=MjE=\r\n") << FtpTransferMode::Automatic;
        QTest::addRow("Automatic") << QByteArray("[FTPConnect]\r\nTransferMode=Automatic\r\n")
                                   << FtpTransferMode::Automatic;
        QTest::addRow("Active") << QByteArray("[FTPConnect]\r\nTransferMode=Active\r\n") << FtpTransferMode::Active;
        QTest::addRow("Passive") << QByteArray("[FTPConnect]\r\nTransferMode=Passive\r\n") << FtpTransferMode::Passive;
        QTest::addRow("other letter case")
            << QByteArray("[ftpconnect]\r\ntransfermode=pASSIVE\r\n") << FtpTransferMode::Passive;
        QTest::addRow("unknown word") << QByteArray("[FTPConnect]\r\nTransferMode=EPSV\r\n")
                                      << FtpTransferMode::Automatic;
        QTest::addRow("a number") << QByteArray("[FTPConnect]\r\nTransferMode=1\r\n") << FtpTransferMode::Automatic;
        QTest::addRow("empty") << QByteArray("[FTPConnect]\r\nTransferMode=\r\n") << FtpTransferMode::Automatic;
        QTest::addRow("in another section")
            << QByteArray("[Settings]\r\nTransferMode=Active\r\n") << FtpTransferMode::Automatic;
    }
    void transferModeIsRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(FtpTransferMode, mode);
        WorkingDirectory dir;
        if (!content.isEmpty())
            WriteFileBytes(SettingsFilePath(), content);
        QCOMPARE(ReadTransferMode(ProfileFile(SettingsFilePath())), mode);
    }

    void transferModeIsWrittenAsAWord()
    {
        WorkingDirectory dir;
        WriteFileBytes(SettingsFilePath(), "[FTPConnect]\r\nHost=aG9zdA==\r\n");
        ProfileFile settings(SettingsFilePath());
        const QList<std::pair<FtpTransferMode, QByteArray>> modes = {{FtpTransferMode::Passive, "Passive"},
                                                                     {FtpTransferMode::Active, "Active"},
                                                                     {FtpTransferMode::Automatic, "Automatic"}};
        for (const auto &[mode, word] : modes) {
            WriteTransferMode(settings, mode);
            QCOMPARE(ReadFileBytes(SettingsFilePath()),
                     "[FTPConnect]\r\nHost=aG9zdA==\r\nTransferMode=" + word + "\r\n");
            QCOMPARE(ReadTransferMode(settings), mode);
        }
    }

    // Whether the current robots.txt's rules are kept: Yes unless the file
    // says No.
    void keepCurrentRulesIsRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("keep");
        QTest::addRow("no file") << QByteArray() << true;
        QTest::addRow("no key") << QByteArray("[Settings]\r\nLanguage=English\r\n") << true;
        QTest::addRow("Yes") << QByteArray("[Settings]\r\nKeepCurrentRules=Yes\r\n") << true;
        QTest::addRow("No") << QByteArray("[Settings]\r\nKeepCurrentRules=No\r\n") << false;
        QTest::addRow("letter case") << QByteArray("[settings]\r\nkeepcurrentrules= nO \r\n") << false;
        QTest::addRow("unknown word") << QByteArray("[Settings]\r\nKeepCurrentRules=0\r\n") << true;
        QTest::addRow("other section") << QByteArray("[FTPConnect]\r\nKeepCurrentRules=No\r\n") << true;
    }
    void keepCurrentRulesIsRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, keep);
        WorkingDirectory dir;
        if (!content.isEmpty())
            WriteFileBytes(SettingsFilePath(), content);
        QCOMPARE(ReadKeepCurrentRules(ProfileFile(SettingsFilePath())), keep);
    }

    void keepCurrentRulesIsWrittenAsAWord()
    {
        WorkingDirectory dir;
        WriteFileBytes(SettingsFilePath(), "[Settings]\r\nLanguage=English\r\n");
        ProfileFile settings(SettingsFilePath());
        for (const auto &[keep, word] : QList<std::pair<bool, QByteArray>>{{false, "No"}, {true, "Yes"}}) {
            WriteKeepCurrentRules(settings, keep);
            QCOMPARE(ReadFileBytes(SettingsFilePath()),
                     "[Settings]\r\nLanguage=English\r\nKeepCurrentRules=" + word + "\r\n");
            QCOMPARE(ReadKeepCurrentRules(settings), keep);
        }
    }
};

PEMBROOK_TEST(SettingsFileTest)
#include "SettingsFileTest.moc"
