#include "files/ProfileFile.h"
#include "platform/Errors.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

namespace {

const QString kName = QStringLiteral("test.ini");

const QString kMissing = QStringLiteral("<missing>");

QString Shown(const std::optional<QString> &value) { return value.value_or(kMissing); }

// The text of the error a write raises.
QString WriteError(ProfileFile &file, const QString &section = QStringLiteral("A"))
{
    try {
        file.WriteString(section, QStringLiteral("x"), QStringLiteral("new"));
    } catch (const EFileError &error) {
        return error.Text();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

class ProfileFileTest : public QObject {
    Q_OBJECT

private slots:
    void readGivesDefaultWhenMissing_data()
    {
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::addRow("no file") << QByteArray();
        QTest::addRow("empty file") << QByteArray("");
        QTest::addRow("no section") << QByteArray("[B]\r\nKey=v\r\n");
        QTest::addRow("no key") << QByteArray("[A]\r\nOther=v\r\n");
        QTest::addRow("key only before any section") << QByteArray("Key=v\r\n[A]\r\n");
        QTest::addRow("key in a comment") << QByteArray("[A]\r\n;Key=v\r\n");
        QTest::addRow("key without =") << QByteArray("[A]\r\nKey\r\n");
        QTest::addRow("header without ]") << QByteArray("[A\r\nKey=v\r\n");
    }
    void readGivesDefaultWhenMissing()
    {
        QFETCH(QByteArray, content);
        WorkingDirectory dir;
        if (!content.isNull())
            WriteFileBytes(dir.FilePath(kName), content);
        const ProfileFile file(dir.FilePath(kName));
        QCOMPARE(file.ReadString("A", "Key", "default"), QStringLiteral("default"));
        QCOMPARE(Shown(file.ReadValue("A", "Key")), kMissing);
    }

    void readFindsValue_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("value");
        QTest::addRow("plain") << QByteArray("[A]\r\nKey=value\r\n") << "value";
        QTest::addRow("present but empty") << QByteArray("[A]\r\nKey=\r\n") << "";
        QTest::addRow("names in other letter case") << QByteArray("[a]\r\nkEY=value\r\n") << "value";
        QTest::addRow("blanks around names and value")
            << QByteArray("  [ A ]  \r\n  Key  =  two words  \r\n") << "two words";
        QTest::addRow("quotes removed") << QByteArray("[A]\r\nKey=\"a b\"\r\n") << "a b";
        QTest::addRow("= inside the value") << QByteArray("[A]\r\nKey=a=b\r\n") << "a=b";
        QTest::addRow("LF line ends") << QByteArray("[B]\nKey=no\n[A]\nKey=value\n") << "value";
        QTest::addRow("no break at the end") << QByteArray("[A]\r\nKey=value") << "value";
        QTest::addRow("first of repeated keys") << QByteArray("[A]\r\nKey=first\r\n[A]\r\nKey=second\r\n") << "first";
        QTest::addRow("junk and comments around")
            << QByteArray("junk\r\n; comment\r\n[A]\r\nnot a key\r\n=lost\r\nKey=value\r\n") << "value";
        QTest::addRow("Windows-1250 bytes, CR LF") << QByteArray("[Step1]\r\n[A]\r\nKey=Tov\xE1"
                                                                 "bb >>\r\n")
                                                   << QStringLiteral("Tovább >>");
        QTest::addRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\r\nKey=value\r\n") << "value";
        QTest::addRow("UTF-8") << QByteArray("[A]\r\nKey=Tov\xC3\xA1"
                                             "bb \xC5\x91\r\n")
                               << QStringLiteral("Tovább ő");
    }
    void readFindsValue()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, value);
        WorkingDirectory dir;
        WriteFileBytes(dir.FilePath(kName), content);
        const ProfileFile file(dir.FilePath(kName));
        QCOMPARE(file.ReadString("A", "Key", "default"), value);
        QCOMPARE(Shown(file.ReadValue("A", "Key")), value);
    }

    void readCutsTo2047Characters_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::addRow("2046") << 2046 << 2046;
        QTest::addRow("2047") << 2047 << 2047;
        QTest::addRow("2048") << 2048 << 2047;
        QTest::addRow("10000") << 10000 << 2047;
    }
    void readCutsTo2047Characters()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        WorkingDirectory dir;
        QString value;
        for (int i = 0; i < stored; ++i)
            value += QChar(u'a' + i % 26);
        WriteFileBytes(dir.FilePath(kName), "[A]\r\nKey=" + value.toUtf8() + "\r\n");
        const ProfileFile file(dir.FilePath(kName));
        QCOMPARE(file.ReadString("A", "Key", {}), value.left(read));
    }

    void readsTheFileEachTime()
    {
        WorkingDirectory dir;
        const ProfileFile file(dir.FilePath(kName));
        QCOMPARE(file.ReadString("A", "Key", "default"), QStringLiteral("default"));
        WriteFileBytes(dir.FilePath(kName), "[A]\r\nKey=one\r\n");
        QCOMPARE(file.ReadString("A", "Key", "default"), QStringLiteral("one"));
        WriteFileBytes(dir.FilePath(kName), "[A]\r\nKey=two\r\n");
        QCOMPARE(file.ReadString("A", "Key", "default"), QStringLiteral("two"));
    }

    void openTouchesNothing()
    {
        WorkingDirectory dir;
        const ProfileFile file(dir.FilePath(kName));
        QCOMPARE(file.Path(), dir.FilePath(kName));
        QVERIFY(!QFile::exists(dir.FilePath(kName)));
    }

    // Every write changes one line or adds one; every other byte stays.
    void writeChangesOnlyItsEntry_data()
    {
        QTest::addColumn<QByteArray>("before");  // null: no file at all
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::addRow("creates the file") << QByteArray() << "A"
                                          << "x"
                                          << "1" << QByteArray("[A]\r\nx=1\r\n");
        QTest::addRow("replaces a value") << QByteArray("[A]\r\nx=1\r\ny=2\r\n") << "A"
                                          << "x"
                                          << "new" << QByteArray("[A]\r\nx=new\r\ny=2\r\n");
        QTest::addRow("names in other letter case keep the file's spelling")
            << QByteArray("[settings]\r\nLANGUAGE=Magyar\r\n") << "Settings"
            << "Language"
            << "English" << QByteArray("[settings]\r\nLANGUAGE=English\r\n");
        QTest::addRow("blanks of the old line go") << QByteArray("[A]\r\n  x = 1 \r\n") << "A"
                                                   << "x"
                                                   << "2" << QByteArray("[A]\r\nx=2\r\n");
        QTest::addRow("empty value") << QByteArray("[A]\r\nx=1\r\n") << "A"
                                     << "x"
                                     << "" << QByteArray("[A]\r\nx=\r\n");
        QTest::addRow("new key after the section's last entry")
            << QByteArray("[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n") << "A"
            << "z"
            << "3" << QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n");
        QTest::addRow("new key in the first of repeated sections") << QByteArray("[A]\r\n[B]\r\n[A]\r\n") << "A"
                                                                   << "x"
                                                                   << "1" << QByteArray("[A]\r\nx=1\r\n[B]\r\n[A]\r\n");
        QTest::addRow("new section at the end, after a blank line")
            << QByteArray("[A]\r\nx=1\r\n") << "B"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        QTest::addRow("new section after a last line without break")
            << QByteArray("[A]\r\nx=1") << "B"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        QTest::addRow("new key after a last line without break") << QByteArray("[A]\r\nx=1") << "A"
                                                                 << "y"
                                                                 << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
        QTest::addRow("new key after a last line ended by CR alone") << QByteArray("[A]\r\nx=1\r") << "A"
                                                                     << "y"
                                                                     << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
        QTest::addRow("new section after a last line ended by CR alone")
            << QByteArray("[A]\r\nx=1\r") << "B"
            << "y"
            << "2" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        QTest::addRow("key before any section is not the section's") << QByteArray("x=1\r\n[A]\r\n") << "A"
                                                                     << "x"
                                                                     << "2" << QByteArray("x=1\r\n[A]\r\nx=2\r\n");
        QTest::addRow("junk, comments, LF and Windows-1250 bytes kept") << QByteArray("; note\n[A]\njunk\nx=Tov\xE1"
                                                                                      "bb\n\xE1rv\xED=z\n")
                                                                        << "A"
                                                                        << "y"
                                                                        << "1"
                                                                        << QByteArray("; note\n[A]\njunk\nx=Tov\xE1"
                                                                                      "bb\n\xE1rv\xED=z\ny=1\r\n");
        QTest::addRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\n") << "A"
                                              << "x"
                                              << "2" << QByteArray("\xEF\xBB\xBF[A]\r\nx=2\r\n");
        QTest::addRow("replaced line keeps its LF") << QByteArray("[A]\nx=1\ny=2\n") << "A"
                                                    << "x"
                                                    << "3" << QByteArray("[A]\nx=3\ny=2\n");
        QTest::addRow("values written as UTF-8") << QByteArray() << "A"
                                                 << "x" << QStringLiteral("Tovább >>")
                                                 << QByteArray("[A]\r\nx=Tov\xC3\xA1"
                                                               "bb >>\r\n");
        QTest::addRow("a line break ends the value") << QByteArray() << "A"
                                                     << "x"
                                                     << "one\r\n[B]\r\ny=2" << QByteArray("[A]\r\nx=one\r\n");
    }
    void writeChangesOnlyItsEntry()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        WorkingDirectory dir;
        if (!before.isNull())
            WriteFileBytes(dir.FilePath(kName), before);
        ProfileFile file(dir.FilePath(kName));
        file.WriteString(section, key, value);
        QCOMPARE(ReadFileBytes(dir.FilePath(kName)), after);
        QCOMPARE(Shown(file.ReadValue(section, key)), value.section(QLatin1Char('\r'), 0, 0));
    }

    // The path in the message is the one the file was opened with.
    void writeFailureNamesThePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("obstacle");
        QTest::addRow("folder is a regular file") << "blocker/settings.ini"
                                                  << "blocker";
        QTest::addRow("folder where the file should be") << "settings.ini"
                                                         << "folder";
        QTest::addRow("read-only file") << "settings.ini"
                                        << "read-only";
    }
    void writeFailureNamesThePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, obstacle);
        WorkingDirectory dir;
        const QByteArray old = "[A]\r\nx=old\r\n";
        if (obstacle == "blocker")
            WriteFileBytes(dir.FilePath("blocker"), "a file, not a folder");
        if (obstacle == "folder")
            QVERIFY(QDir(dir.Path()).mkdir(path));
        if (obstacle == "read-only") {
            WriteFileBytes(dir.FilePath(path), old);
            QVERIFY(QFile::setPermissions(dir.FilePath(path), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        ProfileFile file(path);
        QCOMPARE(WriteError(file), QStringLiteral("Unable to write to %1").arg(path));
        if (obstacle == "read-only")
            QCOMPARE(ReadFileBytes(dir.FilePath(path)), old);
    }

    void writeFailsInReadOnlyFolder()
    {
        if (geteuid() == 0)
            QSKIP("root writes into a folder whose permission bits forbid it; "
                  "writeFailureNamesThePath covers folders that cannot be written");
        WorkingDirectory dir;
        QDir(dir.Path()).mkdir("locked");
        const QString path = dir.FilePath("locked/settings.ini");
        QFile::setPermissions(dir.FilePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
        ProfileFile file(path);
        const QString error = WriteError(file);
        QFile::setPermissions(dir.FilePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
    }

    void specialFilesReadAsMissing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readable");
        QTest::addRow("FIFO") << "fifo" << false;
        QTest::addRow("link to /dev/zero") << "zero" << false;
        QTest::addRow("1 MiB and one byte") << "oversized" << false;
        QTest::addRow("1 MiB") << "largest" << true;
    }
    // What is no regular file, or too large for any profile of the program,
    // reads as missing at once and is not replaced by a write; nothing blocks.
    void specialFilesReadAsMissing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readable);
        WorkingDirectory dir;
        const QString path = dir.FilePath(kName);
        const QByteArray entry = "[A]\r\nKey=value\r\n";
        const auto fileOf = [&](qsizetype size) { return entry + QByteArray(size - entry.size(), ';'); };
        if (kind == "fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            WriteFileBytes(path, fileOf(kind == "largest" ? 1024 * 1024 : 1024 * 1024 + 1));
        const ProfileFile file(path);
        QElapsedTimer clock;
        clock.start();

        QCOMPARE(file.ReadString("A", "Key", "default"), readable ? "value" : "default");

        if (!readable) {
            ProfileFile writable(path);
            QCOMPARE(WriteError(writable), QStringLiteral("Unable to write to %1").arg(path));
        }
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        const QFileInfo after(path);
        if (kind == "fifo")
            QVERIFY(!after.isFile() && after.exists());
        if (kind == "zero")
            QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
        if (kind == "oversized")
            QCOMPARE(ReadFileBytes(path), fileOf(1024 * 1024 + 1));
    }

    // A write that fails halfway, here on a file size limit as on a full
    // disk, leaves the old file whole and no partial file behind.
    void failedWriteLeavesOldFileIntact()
    {
        WorkingDirectory dir;
        const QByteArray old = "[A]\r\nx=" + QByteArray(4000, 'o') + "\r\n";
        WriteFileBytes(dir.FilePath(kName), old);
        ProfileFile file(dir.FilePath(kName));
        QString error;
        {
            const FileSizeLimit limit(old.size());
            error = WriteError(file, QStringLiteral("B"));
        }
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(dir.FilePath(kName)));
        QCOMPARE(ReadFileBytes(dir.FilePath(kName)), old);
        QCOMPARE(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
    }
};

PEMBROOK_TEST(ProfileFileTest)
#include "ProfileFileTest.moc"
