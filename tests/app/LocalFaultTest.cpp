// Faults of the local disk met through the real window: settings.ini or the
// working directory that cannot be written, a full disk, language files that
// are binary, empty or huge, a Language folder that cannot be read, FIFOs and
// devices in place of settings.ini or a language file, a stored user name
// that cannot be sent. The program starts, shows the errors the failure
// convention gives, and leaves every existing file whole.

#include "app/widgets/KeyHookLineEdit.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace FtpScript;

namespace {

const QByteArray kSettings = "[Settings]\r\nLanguage=Magyar\r\n\r\n[FTPConnect]\r\n"
                             "Username=d2Vi\r\nHost=MTI3LjAuMC4x\r\nPort=MjE=\r\n";  // web, 127.0.0.1, 21

// While it lives, the thread that creates it, the one the window runs in, is
// held to permission bits as any user is: a privileged user's power to read
// and write past them is laid down, and taken up again at the end.
class PermissionBitsApply {
public:
    PermissionBitsApply()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[0].effective &= ~(1u << capability);
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsApply()
    {
        if (lowered_)
            syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsApply(const PermissionBitsApply &) = delete;
    PermissionBitsApply &operator=(const PermissionBitsApply &) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A working directory of the test's own, in place before the window starts
// and cleaned up after it has gone (declare it before the WindowFixture).
class Place {
public:
    enum class Fault { ReadOnlySettings, ReadOnlyDirectory, ReadOnlyDirectoryWithoutSettings, DiskFull };

    explicit Place(Fault fault) : fault_(fault) {}
    ~Place()
    {
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (mounted_)
            umount2(QFile::encodeName(Path()).constData(), MNT_DETACH);
        if (sizeLimited_) {
            setrlimit(RLIMIT_FSIZE, &previousLimit_);
            std::signal(SIGXFSZ, previousHandler_);
        }
    }
    Place(const Place &) = delete;
    Place &operator=(const Place &) = delete;

    QString Path() const { return dir_.path(); }
    QString FilePath(const QString &name) const { return dir_.filePath(name); }

    // Puts settings.ini in place with the fault, and makes this the working
    // directory of the window about to start.
    WindowFixture::Prepare Enter()
    {
        return [this](const WorkingDirectory &) {
            if (fault_ == Fault::DiskFull)
                MountSmallDisk();
            if (fault_ != Fault::ReadOnlyDirectoryWithoutSettings)
                WriteFileBytes(FilePath(QStringLiteral("settings.ini")), kSettings);
            switch (fault_) {
            case Fault::ReadOnlySettings:
                QFile::setPermissions(FilePath(QStringLiteral("settings.ini")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
                break;
            case Fault::ReadOnlyDirectory:
            case Fault::ReadOnlyDirectoryWithoutSettings:
                QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                  | QFile::ReadOther | QFile::ExeOther);
                break;
            case Fault::DiskFull:
                FillTheDisk();
                break;
            }
            QDir::setCurrent(Path());
        };
    }

    // The files of the directory with their bytes.
    QMap<QString, QByteArray> Files() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(Path()).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, ReadFileBytes(FilePath(name)));
        return files;
    }

private:
    // A tmpfs of a few pages where one can be mounted; else the same effect
    // from a file size limit: no write gets its bytes onto the disk.
    void MountSmallDisk()
    {
        mounted_ = mount("tmpfs", QFile::encodeName(Path()).constData(), "tmpfs", 0, "size=16k") == 0;
        if (!mounted_)
            qInfo("no tmpfs (%s): a file size limit stands for the full disk", std::strerror(errno));
    }

    void FillTheDisk()
    {
        if (mounted_) {
            QDir(Path()).mkdir(QStringLiteral("space"));
            QFile filler(FilePath(QStringLiteral("space/filler")));
            filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            const QByteArray block(1024, 'f');
            while (filler.write(block) == block.size()) {
            }
            return;
        }
        getrlimit(RLIMIT_FSIZE, &previousLimit_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit none = previousLimit_;
        none.rlim_cur = 0;
        sizeLimited_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }

    Fault fault_;
    QTemporaryDir dir_;
    bool mounted_ = false;
    bool sizeLimited_ = false;
    rlimit previousLimit_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

const char *FaultName(Place::Fault fault)
{
    switch (fault) {
    case Place::Fault::ReadOnlySettings:
        return "settings.ini read-only";
    case Place::Fault::ReadOnlyDirectory:
        return "working directory read-only";
    case Place::Fault::ReadOnlyDirectoryWithoutSettings:
        return "working directory read-only, no settings.ini";
    case Place::Fault::DiskFull:
        return "disk full";
    }
    return "";
}

ino_t Inode(const QString &path)
{
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QStringList MenuCaptions(MainWindowProbe &form)
{
    QStringList captions;
    for (const QAction *item : form.languageMenu()->actions())
        captions << item->text() + (item->isChecked() ? QStringLiteral(" (checked)") : QString());
    return captions;
}

QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// A language file of about ten megabytes, far more than any holds: a section
// of filler keys, then the texts, which a reader finds only at the end.
QByteArray HugeLanguageFile()
{
    QByteArray file = "[Filler]\r\n";
    for (int key = 0; file.size() < 10 * 1000 * 1000; ++key)
        file += "Key" + QByteArray::number(key) + '=' + QByteArray(90, 'v') + "\r\n";
    return file + "[GlobalStrings]\r\nNext=Onward\r\n";
}

}  // namespace

class LocalFaultTest : public QObject {
    Q_OBJECT

private slots:
    void settingsCannotBeWritten_data()
    {
        QTest::addColumn<Place::Fault>("fault");
        for (const Place::Fault fault : {Place::Fault::ReadOnlySettings, Place::Fault::DiskFull})
            QTest::newRow(FaultName(fault)) << fault;
    }
    // The program starts with the stored values and shows the write error at
    // start-up and after each Next on page 1; settings.ini stays as it was.
    void settingsCannotBeWritten()
    {
        QFETCH(Place::Fault, fault);
        const PermissionBitsApply asAnyUser;
        Place place(fault);
        WindowFixture w(place.Enter());
        const QString error =
            QStringLiteral("Unable to write to %1.").arg(place.FilePath(QStringLiteral("settings.ini")));

        QCOMPARE(w.errors(), QStringList{error});
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
        QCOMPARE(w->userNameEdit()->text(), QStringLiteral("web"));
        QCOMPARE(w->hostEdit()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(w->portEdit()->text(), QStringLiteral("21"));
        const QMap<QString, QByteArray> unchanged{{QStringLiteral("settings.ini"), kSettings}};
        QCOMPARE(place.Files(), unchanged);

        w.FillPage1(QStringLiteral("other"), QStringLiteral("pw"), QStringLiteral("127.0.0.2"), 2121);
        QCOMPARE(w.errors(), (QStringList{error, error}));
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(place.Files(), unchanged);
        // The window goes on.
        WindowFixture::Click(w->optionsBackButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
    }

    // A web-root folder accepted when settings.ini cannot be written: the
    // write error shows, and the folder is listed all the same.
    void settingsCannotBeWrittenWhenAWebRootIsAccepted()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        QVERIFY(QDir(ftpd.RootPath()).mkpath(QStringLiteral("public_html")));
        QVERIFY(QDir(ftpd.RootPath()).mkpath(QStringLiteral("mail")));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/public_html/start.html"), "<html></html>");
        const PermissionBitsApply asAnyUser;
        Place place(Place::Fault::ReadOnlySettings);
        WindowFixture w(place.Enter());
        QuestionRecorder questions(true);
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        QVERIFY(w.ListAndWaitForPage4());
        const QString error =
            QStringLiteral("Unable to write to %1.").arg(place.FilePath(QStringLiteral("settings.ini")));
        QCOMPARE(w.errors(), (QStringList{error, error, error}));  // start-up, page 1's Next, the folder
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(CheckListNames(w->checkList()), QByteArrayList{"start.html"});
        QCOMPARE(w->siteFolderEdit()->text(), QStringLiteral("public_html"));
    }

    // A settings.ini the user may write, in a folder where no new file can be
    // made (a shared installation), is written in place: no error, the same
    // file, no other file left. Without a settings.ini there, none can be
    // made, and the write error stays.
    void settingsInAReadOnlyDirectory()
    {
        const PermissionBitsApply asAnyUser;
        {
            Place place(Place::Fault::ReadOnlyDirectory);
            WindowFixture w(place.Enter());
            const QString settings = place.FilePath(QStringLiteral("settings.ini"));
            const ino_t before = Inode(settings);
            QCOMPARE(w.errors(), QStringList());
            QCOMPARE(w->userNameEdit()->text(), QStringLiteral("web"));

            w.FillPage1(QStringLiteral("other"), QStringLiteral("pw"), QStringLiteral("127.0.0.2"), 2121);
            QCOMPARE(w.errors(), QStringList());
            QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
            const QMap<QString, QByteArray> written{
                {QStringLiteral("settings.ini"),
                 "[Settings]\r\nLanguage=Magyar\r\n\r\n[FTPConnect]\r\n"
                 "Username=b3RoZXI=\r\nHost=MTI3LjAuMC4y\r\nPort=MjEyMQ==\r\nFolder=\r\n"}};  // other, 127.0.0.2, 2121,
                                                                                              // no folder
            QCOMPARE(place.Files(), written);
            QCOMPARE(Inode(settings), before);
        }
        Place place(Place::Fault::ReadOnlyDirectoryWithoutSettings);
        WindowFixture w(place.Enter());
        QCOMPARE(
            w.errors(),
            QStringList{QStringLiteral("Unable to write to %1.").arg(place.FilePath(QStringLiteral("settings.ini")))});
        QCOMPARE(place.Files(), (QMap<QString, QByteArray>{}));
    }

    void robotsTxtCannotBeSaved_data()
    {
        QTest::addColumn<Place::Fault>("fault");
        for (const Place::Fault fault : {Place::Fault::ReadOnlyDirectory, Place::Fault::DiskFull})
            QTest::newRow(FaultName(fault)) << fault;
    }
    // Next on page 4 cannot save robots.txt: the create-file error, page 4
    // stays, nothing is uploaded and no file is left behind.
    void robotsTxtCannotBeSaved()
    {
        QFETCH(Place::Fault, fault);
        ScriptedFtpServer server(Login("web", "pw")
                                 + QList<Step>{
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("LIST")
                                         .Reply("150 Here")
                                         .SendData("-rw-r--r-- 1 web web 5 Mar 05 09:07 index.html\r\n")
                                         .Reply("226 Done"),
                                     OnDataPort().Reply("200 PORT ok"),
                                     On("NLST").Reply("150 Here").SendData("index.html\r\n").Reply("226 Done"),
                                 });
        const PermissionBitsApply asAnyUser;
        Place place(fault);
        WindowFixture w(place.Enter());
        w.errors().clear();  // the settings' write error, told above
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
        w->SetClientLimits(TestLimits());
        WindowFixture::Click(w->uploadCheckBox());  // upload robots.txt
        QVERIFY(w.ListAndWaitForPage4());
        w.ToggleRow(0);
        w.errors().clear();

        WindowFixture::Publish(w.form());

        QCOMPARE(w.errors().size(), 1);
        const QRegularExpression createError(QStringLiteral("^Cannot create file \"%1/[^/]+_robots\\.txt\"\\. .+\\.$")
                                                 .arg(QRegularExpression::escape(place.Path())));
        QVERIFY2(createError.match(w.errors().constFirst()).hasMatch(), qPrintable(w.errors().constFirst()));
        QCOMPARE(w.VisiblePages(), QStringLiteral("4"));
        QCOMPARE(place.Files().keys(), QStringList{QStringLiteral("settings.ini")});
        QVERIFY(w->client().Connected());
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));
    }

    void unusualLanguageFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("next");  // the text of page 1's Next
        QTest::newRow("binary") << RandomBytes(64 * 1024, 1250) << QStringLiteral("Tovább >>");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Tovább >>");
        // Read as a file that cannot be read, so that no file fills the memory.
        QTest::newRow("10 MB") << HugeLanguageFile() << QStringLiteral("Tovább >>");
    }
    // The language is listed and applied, with the built-in text for every
    // text it does not give, without an error and soon.
    void unusualLanguageFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, next);
        QElapsedTimer clock;
        clock.start();
        WindowFixture w([&](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkdir(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/Odd.ini")), content);
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), "[Settings]\r\nLanguage=Odd\r\n");
        });
        const qint64 startMs = clock.elapsed();

        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(MenuCaptions(w.form()), QStringList{QStringLiteral("Odd (checked)")});
        QCOMPARE(w->connectionNextButton()->text(), next);
        QCOMPARE(w->portEdit()->text(), QStringLiteral("21"));
        QCOMPARE(ReadFileBytes(w.dir().FilePath(QStringLiteral("Language/Odd.ini"))), content);
        qInfo("start-up took %lld ms", startMs);
        QVERIFY2(startMs < 3000, qPrintable(QStringLiteral("%1 ms").arg(startMs)));
    }

    void specialFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO as a language file") << "Language/Pipe.ini"
                                                 << "fifo";
        QTest::newRow("link to /dev/zero as a language file") << "Language/Pipe.ini"
                                                              << "zero";
        QTest::newRow("FIFO as settings.ini") << "settings.ini"
                                              << "fifo";
        QTest::newRow("link to /dev/zero as settings.ini") << "settings.ini"
                                                           << "zero";
        QTest::newRow("settings.ini of 2 MB") << "settings.ini"
                                              << "oversized";
    }
    // Start-up neither blocks nor fills the memory: a special language file
    // is not listed and its language has the built-in texts; settings.ini
    // that cannot be read gives the defaults and cannot be written. Every
    // file stays as it was.
    void specialFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        const bool settings = file == QLatin1String("settings.ini");
        const QByteArray settingsBytes =
            "[Settings]\r\nLanguage=Pipe\r\n\r\n" + kSettings.sliced(kSettings.indexOf("[FTPConnect]"));
        const QByteArray oversized = settingsBytes + QByteArray(2 * 1024 * 1024, ';');
        const qint64 peakBefore = PeakMegabytes();
        QElapsedTimer clock;
        clock.start();
        WindowFixture w([&](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkdir(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/English.ini")), "[GlobalStrings]\r\nNext=Next\r\n");
            if (!settings)
                WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), settingsBytes);
            const QByteArray path = QFile::encodeName(dir.FilePath(file));
            if (kind == QLatin1String("fifo"))
                mkfifo(path.constData(), 0600);
            else if (kind == QLatin1String("zero"))
                QFile::link(QStringLiteral("/dev/zero"), dir.FilePath(file));
            else
                WriteFileBytes(dir.FilePath(file), oversized);
        });
        const qint64 startMs = clock.elapsed();
        const QString path = w.dir().FilePath(file);

        QVERIFY2(startMs < 3000, qPrintable(QStringLiteral("%1 ms").arg(startMs)));
        const qint64 grown = PeakMegabytes() - peakBefore;
        if (!kSanitized)
            QVERIFY2(grown < 100, qPrintable(QStringLiteral("%1 MB").arg(grown)));
        QCOMPARE(MenuCaptions(w.form()), QStringList{QStringLiteral("English")});
        QCOMPARE(w->connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        if (settings) {
            QCOMPARE(w.errors(), QStringList{QStringLiteral("Unable to write to %1.").arg(path)});
            QCOMPARE(w->userNameEdit()->text(), QString());
            QCOMPARE(w->portEdit()->text(), QStringLiteral("21"));
        } else {
            QCOMPARE(w.errors(), QStringList());
            QCOMPARE(w->userNameEdit()->text(), QStringLiteral("web"));
            QCOMPARE(ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini"))), settingsBytes);
        }
        const QFileInfo after(path);
        if (kind == QLatin1String("fifo"))
            QVERIFY(after.exists() && !after.isFile() && !after.isSymLink());
        else if (kind == QLatin1String("zero"))
            QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
        else
            QCOMPARE(ReadFileBytes(path), oversized);
    }

    // A user name stored with a zero byte, which would end the command on
    // many servers and start another, is refused before any connection.
    void storedUserNameWithZeroByte()
    {
        ScriptedFtpServer server(Login("web", "pw"));
        WindowFixture w([&](const WorkingDirectory &dir) {
            const QByteArray port = QByteArray::number(server.Port()).toBase64();
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                           "[FTPConnect]\r\nUsername=d2UAYg==\r\nHost=MTI3LjAuMC4x\r\nPort=" + port + "\r\n");
        });
        QCOMPARE(w->userNameEdit()->text(), QString::fromLatin1("we\0b", 4));
        WindowFixture::TypeInto(w->passwordEdit(), QStringLiteral("pw"));
        WindowFixture::Click(w->connectionNextButton());
        w->SetClientLimits(TestLimits());

        WindowFixture::Click(w->optionsNextButton());

        QCOMPARE(w.errors(), QStringList{QStringLiteral("A name or password that holds a line break or a zero "
                                                        "byte cannot be sent to the FTP server.")});
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QVERIFY(!w->client().Connected());
        QVERIFY(!server.WaitForClientClose(1, milliseconds(300)));
        QCOMPARE(server.Commands(), QByteArrayList());
    }

    // A Language folder that cannot be read lists nothing: the built-in texts
    // apply, the stored language stays, and no error is shown.
    void unreadableLanguageFolder()
    {
        const PermissionBitsApply asAnyUser;
        WindowFixture w([](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkdir(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/English.ini")), "[GlobalStrings]\r\nNext=Next\r\n");
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), "[Settings]\r\nLanguage=English\r\n");
            QFile::setPermissions(dir.FilePath(QStringLiteral("Language")), {});
        });
        const auto readable = qScopeGuard([&] {
            QFile::setPermissions(w.dir().FilePath(QStringLiteral("Language")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(MenuCaptions(w.form()), QStringList());
        QCOMPARE(w->connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        QCOMPARE(ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini"))),
                 QByteArray("[Settings]\r\nLanguage=English\r\n"));
    }
};

PEMBROOK_TEST(LocalFaultTest)
#include "LocalFaultTest.moc"
