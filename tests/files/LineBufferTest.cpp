#include "files/LineBuffer.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {

const QString kName = QStringLiteral("robots.txt");
const QByteArray kOld = "old content\r\n";

mode_t Mode(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

mode_t CreationMask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

LineBuffer Buffer(const QByteArrayList &lines)
{
    LineBuffer buffer;
    for (const QByteArray &line : lines)
        buffer.AddLine(line);
    return buffer;
}

}  // namespace

class LineBufferTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheLinesAsTheFileBytes()
    {
        LineBuffer buffer = Buffer({"User-agent: *", "", "Disallow: /a b"});
        buffer.AddLine(3, [](char *out) { std::copy_n("xyz", 3, out); });
        QCOMPARE(buffer.Text(), QByteArray("User-agent: *\r\n\r\nDisallow: /a b\r\nxyz\r\n"));
        QCOMPARE(buffer.Lines(), (QByteArrayList{"User-agent: *", "", "Disallow: /a b", "xyz"}));
        QCOMPARE(buffer.Count(), 4);

        buffer.Clear();
        QVERIFY(buffer.IsEmpty());
        QVERIFY(buffer.Text().isEmpty());
        buffer.AddLine("again");
        QCOMPARE(buffer.Lines(), QByteArrayList{"again"});
    }

    // Many lines end up whole and in order, across the buffer's growth.
    void growsWithoutLosingLines()
    {
        LineBuffer buffer;
        QByteArray expected;
        for (int n = 0; n < 5000; ++n) {
            const QByteArray line = "Disallow: /" + QByteArray(n % 70, char('a' + n % 26));
            buffer.AddLine(line);
            expected += line + "\r\n";
        }
        QCOMPARE(buffer.Count(), 5000);
        QCOMPARE(buffer.Text(), expected);
    }

    // What is in place before the save, and how the save must end.
    void saveReplacesTheFileWhole_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("saved");
        QTest::addRow("no file yet") << "none" << true;
        QTest::addRow("a file of the user's") << "file 0640" << true;
        QTest::addRow("a read-only file") << "file 0444" << false;
        QTest::addRow("a link to another file") << "link" << true;
        QTest::addRow("a write cut short (full disk)") << "file 0644, size limit" << false;
    }
    void saveReplacesTheFileWhole()
    {
        QFETCH(QString, before);
        QFETCH(bool, saved);
        const WorkingDirectory dir;
        const QString path = dir.FilePath(kName);
        const QString other = dir.FilePath(QStringLiteral("elsewhere.txt"));
        if (before.startsWith(QLatin1String("file"))) {
            WriteFileBytes(path, kOld);
            ::chmod(QFile::encodeName(path).constData(), before.mid(5, 4).toUInt(nullptr, 8));
        } else if (before == QLatin1String("link")) {
            WriteFileBytes(other, kOld);
            QVERIFY(QFile::link(other, path));
        }
        const mode_t modeBefore = Mode(path) & 07777;
        const LineBuffer buffer = Buffer({"User-agent: *", "Disallow: /" + QByteArray(4000, 'x')});

        std::optional<EFileError> error;
        {
            const std::optional<FileSizeLimit> limit =
                before.endsWith(QLatin1String("size limit")) ? std::make_optional<FileSizeLimit>(1000) : std::nullopt;
            error = Caught<EFileError>([&] { buffer.SaveToFile(kName); });
        }

        if (saved) {
            QVERIFY2(!error, qPrintable(error ? error->Text() : QString()));
            QCOMPARE(ReadFileBytes(path), buffer.Text());
            QVERIFY(S_ISREG(Mode(path)));
            const mode_t expectedMode = before == QLatin1String("file 0640") ? 0640 : 0666 & ~CreationMask();
            QCOMPARE(Mode(path) & 07777, expectedMode);
        } else {
            QVERIFY(error);
            QVERIFY2(error->Text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)),
                     qPrintable(error->Text()));
            QCOMPARE(ReadFileBytes(path), kOld);
            QCOMPARE(Mode(path) & 07777, modeBefore);
        }
        // A link's target is never written through, and nothing is left beside.
        if (before == QLatin1String("link"))
            QCOMPARE(ReadFileBytes(other), kOld);
        const QStringList expectedFiles =
            before == QLatin1String("link") ? QStringList{QStringLiteral("elsewhere.txt"), kName} : QStringList{kName};
        QCOMPARE(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expectedFiles);
    }
};

PEMBROOK_TEST(LineBufferTest)
#include "LineBufferTest.moc"
