// The FTP client against a real server (pyftpdlib): what each operation
// leaves on the server's disk, byte for byte, with names that hold spaces
// and letters beyond ASCII, and what a fetch gives back.

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "support/Caught.h"
#include "support/Fixtures.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(FtpTransferMode)

namespace {

const QString SpacedName = QStringLiteral("name with spaces.txt");
const QString AccentedName = QStringLiteral("árvíztűrő tükörfúrógép.txt");

QByteArrayList Sorted(QByteArrayList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

class FtpClientRealServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listings();
    void refusedPassword();
    void deleteRemovesFile_data();
    void deleteRemovesFile();
    void deleteOfMissingFile();
    void renameMovesFile_data();
    void renameMovesFile();
    void storeWritesFileByteForByte_data();
    void storeWritesFileByteForByte();
    void quitEndsSession();
    void fetch_data();
    void fetch();

private:
    QString ServerPath(const QString &name) const { return server_->RootPath() + QLatin1Char('/') + name; }

    std::unique_ptr<PyFtpd> server_;
    std::unique_ptr<FtpClient> client_;
};

void FtpClientRealServerTest::initTestCase()
{
    server_ = std::make_unique<PyFtpd>();
    QVERIFY2(server_->Started(), qPrintable(server_->StartError()));
}

void FtpClientRealServerTest::init()
{
    QDir root(server_->RootPath());
    for (const QString &entry : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QVERIFY(QFileInfo(root.filePath(entry)).isDir() ? QDir(root.filePath(entry)).removeRecursively()
                                                        : root.remove(entry));
    client_ = std::make_unique<FtpClient>();
    SetUpClient(*client_, *server_);
}

void FtpClientRealServerTest::cleanup() { client_.reset(); }

void FtpClientRealServerTest::listings()
{
    WriteFileBytes(ServerPath(QStringLiteral("index.html")), "<html></html>");
    WriteFileBytes(ServerPath(SpacedName), "spaces");
    WriteFileBytes(ServerPath(AccentedName), "accents");
    QVERIFY(QDir(server_->RootPath()).mkdir(QStringLiteral("images")));
    client_->Connect();

    const QByteArrayList detailed = client_->List();
    const QByteArrayList names = client_->NameList();

    QCOMPARE(detailed.size(), 4);
    for (const QString &name : {QStringLiteral("index.html"), SpacedName, AccentedName, QStringLiteral("images")}) {
        const QByteArray bytes = name.toUtf8();
        const auto line = std::find_if(detailed.begin(), detailed.end(),
                                       [&](const QByteArray &l) { return l.endsWith(' ' + bytes); });
        QVERIFY2(line != detailed.end(), bytes.constData());
        QCOMPARE(line->startsWith('d'), name == QStringLiteral("images"));
    }
    QCOMPARE(Sorted(names), Sorted({"index.html", SpacedName.toUtf8(), AccentedName.toUtf8(), "images"}));
    QVERIFY(client_->Connected());
}

void FtpClientRealServerTest::refusedPassword()
{
    client_->Password = QStringLiteral("wrong");

    const auto error = Caught<EFtpReplyError>([&] { client_->Connect(); });

    QVERIFY(error);
    QCOMPARE(error->Code(), 530);
    QCOMPARE(error->Text(), "Authentication failed.");
    QVERIFY(!client_->Connected());
}

void FtpClientRealServerTest::deleteRemovesFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "robots.txt";
    QTest::newRow("spaces") << SpacedName;
    QTest::newRow("accents") << AccentedName;
}

void FtpClientRealServerTest::deleteRemovesFile()
{
    QFETCH(QString, name);
    WriteFileBytes(ServerPath(name), "old");
    WriteFileBytes(ServerPath(QStringLiteral("keep.txt")), "keep");
    client_->Connect();

    client_->Delete(name.toUtf8());

    QVERIFY(!QFile::exists(ServerPath(name)));
    QCOMPARE(ReadFileBytes(ServerPath(QStringLiteral("keep.txt"))), QByteArray("keep"));
}

void FtpClientRealServerTest::deleteOfMissingFile()
{
    client_->Connect();

    const auto error = Caught<EFtpReplyError>([&] { client_->Delete("robots.txt"); });

    QVERIFY(error);
    QCOMPARE(error->Code(), 550);
    QVERIFY(client_->Connected());
}

void FtpClientRealServerTest::renameMovesFile_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("backup name") << "robots.txt"
                                 << "robots[00042].txt";
    QTest::newRow("spaces") << SpacedName << "renamed with spaces.txt";
    QTest::newRow("accents") << AccentedName << "új név.txt";
}

void FtpClientRealServerTest::renameMovesFile()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QByteArray content = "User-agent: *\r\nDisallow: old\r\n";
    WriteFileBytes(ServerPath(from), content);
    client_->Connect();

    client_->Rename(from.toUtf8(), to.toUtf8());

    QVERIFY(!QFile::exists(ServerPath(from)));
    QCOMPARE(ReadFileBytes(ServerPath(to)), content);
}

void FtpClientRealServerTest::storeWritesFileByteForByte_data()
{
    QTest::addColumn<QString>("remoteName");
    QTest::addColumn<QByteArray>("content");

    QByteArray binary;
    for (int round = 0; round < 4096; ++round)
        binary.append(char(round * 31 + round / 256));
    QTest::newRow("robots.txt") << "robots.txt" << QByteArray("User-agent: *\r\nDisallow: images\r\n");
    QTest::newRow("every byte value") << "robots.txt" << binary.repeated(64);
    QTest::newRow("empty") << "robots.txt" << QByteArray();
    QTest::newRow("spaces") << SpacedName << QByteArray("spaces\n");
    QTest::newRow("accents") << AccentedName << QByteArray("\xc3\xa1\r\n\xe1\r\n");
}

void FtpClientRealServerTest::storeWritesFileByteForByte()
{
    QFETCH(QString, remoteName);
    QFETCH(QByteArray, content);
    // A longer file of the same name is replaced, not appended to or kept in part.
    WriteFileBytes(ServerPath(remoteName), QByteArray(100000, 'o'));
    QTemporaryDir local;
    const QString localPath = local.filePath(QStringLiteral("upload.txt"));
    WriteFileBytes(localPath, content);
    client_->Connect();

    client_->Put(localPath, remoteName.toUtf8());

    QVERIFY(ReadFileBytes(ServerPath(remoteName)) == content);
    QVERIFY(client_->Connected());
}

void FtpClientRealServerTest::quitEndsSession()
{
    client_->Connect();

    client_->Quit();

    QVERIFY(!client_->Connected());
    client_->Connect();
    QCOMPARE(client_->NameList(), QByteArrayList{});
}

void FtpClientRealServerTest::fetch_data()
{
    QTest::addColumn<FtpTransferMode>("mode");
    QTest::newRow("active") << FtpTransferMode::Active;
    QTest::newRow("passive") << FtpTransferMode::Passive;
}

// The file's bytes exactly; a missing file told apart (550); a file over
// the limit cut short, after which the session goes on in step.
void FtpClientRealServerTest::fetch()
{
    QFETCH(FtpTransferMode, mode);
    constexpr qsizetype Limit = 1024 * 1024;
    QByteArray robots = "User-agent: *\r\nDisallow: /a\n\rDisallow: /\xc3\xa1\r\n";
    robots += QByteArray(1, '\0') + QByteArray(Limit - robots.size() - 1, '#');
    WriteFileBytes(ServerPath(QStringLiteral("robots.txt")), robots);
    WriteFileBytes(ServerPath(QStringLiteral("large.txt")), QByteArray(4 * Limit, '#'));
    client_->TransferMode = mode;
    client_->Connect();

    QCOMPARE(client_->Get("robots.txt", Limit), robots);
    const auto missing = Caught<ENoSuchFile>([&] { client_->Get("missing.txt", Limit); });
    QVERIFY(missing);
    QCOMPARE(missing->Code(), 550);
    const auto tooLarge = Caught<EFileTooLarge>([&] { client_->Get("large.txt", Limit); });
    QVERIFY(tooLarge);
    QVERIFY(client_->Connected());
    QCOMPARE(client_->Get("robots.txt", Limit), robots);
    client_->Quit();
}

PEMBROOK_TEST(FtpClientRealServerTest)
#include "FtpClientRealServerTest.moc"
