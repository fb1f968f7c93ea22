// The password goes to the FTP server and nowhere else: after a whole
// session through the real window it is in no file the program wrote, in no
// log row and in no text on screen, in any of the forms it could take there;
// over TLS it does not cross the network in clear either.

#include "app/widgets/KeyHookLineEdit.h"
#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/TestCertificate.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Recognisable, with a letter outside ASCII so that every encoding differs.
const QString kPassword = QStringLiteral("Tölgy-Kulcs-7291");

// The forms in which the password could land in a file or a text.
QList<std::pair<const char *, QByteArray>> PasswordForms()
{
    const QByteArray utf8 = kPassword.toUtf8();
    const QByteArray latin1 = kPassword.toLatin1();  // ö is the same byte in Windows-1250
    const QByteArray utf16(reinterpret_cast<const char *>(kPassword.utf16()), kPassword.size() * 2);
    return {{"UTF-8", utf8},
            {"Windows-1250", latin1},
            {"UTF-16", utf16},
            {"Base64 of UTF-8", utf8.toBase64(QByteArray::OmitTrailingEquals)},
            {"Base64 of Windows-1250", latin1.toBase64(QByteArray::OmitTrailingEquals)}};
}

// Points an environment variable at a directory of the test's own while it
// lives, so that what the program writes there can be searched.
class DirectoryVariable {
public:
    explicit DirectoryVariable(const char *name)
        : name_(name), hadPrevious_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name_, QFile::encodeName(dir_.path()));
    }
    ~DirectoryVariable()
    {
        if (hadPrevious_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    DirectoryVariable(const DirectoryVariable &) = delete;
    DirectoryVariable &operator=(const DirectoryVariable &) = delete;
    QString Path() const { return dir_.path(); }

private:
    const char *name_;
    QTemporaryDir dir_;
    bool hadPrevious_;
    QByteArray previous_;
};

QStringList FilesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Where in `texts` a form of the password stands; empty when nowhere.
QStringList Findings(const QMap<QString, QByteArray> &texts)
{
    QStringList findings;
    for (auto text = texts.cbegin(); text != texts.cend(); ++text)
        for (const auto &[form, bytes] : PasswordForms())
            if (text.value().contains(bytes))
                findings << QStringLiteral("%1 in %2").arg(QLatin1String(form), text.key());
    return findings;
}

}  // namespace

class SecretsTest : public QObject {
    Q_OBJECT

private slots:
    void passwordIsWrittenNowhere_data()
    {
        QTest::addColumn<bool>("keepDatedFile");
        QTest::newRow("robots.txt kept in the working directory") << true;
        QTest::newRow("robots.txt in the temporary directory") << false;
    }
    void passwordIsWrittenNowhere()
    {
        QFETCH(bool, keepDatedFile);
        PyFtpd ftpd(kPassword);
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/index.html"), "<html></html>");
        QDir(ftpd.RootPath()).mkdir(QStringLiteral("private"));
        const DirectoryVariable config("XDG_CONFIG_HOME");
        const DirectoryVariable cache("XDG_CACHE_HOME");
        const DirectoryVariable data("XDG_DATA_HOME");
        WindowFixture w;
        const DirectoryVariable temp("TMPDIR");  // after the working directory, which is made there

        // Page 1 to page 5: the listing, every entry ticked, robots.txt
        // saved and uploaded, the log saved.
        w.FillPage1(ftpd.User(), kPassword, ftpd.Host(), ftpd.Port());
        w->SetClientLimits(TestLimits());
        if (!keepDatedFile)
            WindowFixture::Click(w->saveRobotsTxtCheckBox());
        WindowFixture::Click(w->uploadCheckBox());
        WindowFixture::Click(w->saveLogCheckBox());
        QVERIFY(w.ListAndWaitForPage4());
        WindowFixture::Click(w->selectAllCheckBox());
        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(ReadFileBytes(ftpd.RootPath() + QStringLiteral("/robots.txt")).contains("private"));

        QMap<QString, QByteArray> written;
        for (const QString &root : {w.dir().Path(), temp.Path(), config.Path(), cache.Path(), data.Path()})
            for (const QString &file : FilesUnder(root))
                written.insert(file, ReadFileBytes(file));
        // settings.ini, robots.txt and the log, wherever each went.
        QVERIFY2(written.size() >= 3, qPrintable(written.keys().join(QLatin1Char('\n'))));
        QVERIFY(written.contains(w.dir().FilePath(QStringLiteral("settings.ini"))));
        QCOMPARE(FilesUnder(temp.Path()).size(), keepDatedFile ? 0 : 1);

        QMap<QString, QByteArray> shown;
        shown.insert(QStringLiteral("the log"), w->activityLog().Lines().join(QLatin1Char('\n')).toUtf8());
        shown.insert(QStringLiteral("robots.txt"), w->robotsTxt());
        for (const QWidget *widget : w.window().findChildren<QWidget *>())
            if (widget != w->passwordEdit())
                shown.insert(widget->objectName(), widget->property("text").toString().toUtf8()
                                                       + widget->property("title").toString().toUtf8());
        shown.insert(QStringLiteral("the password field as shown"), w->passwordEdit()->displayText().toUtf8());
        shown.insert(QStringLiteral("the error boxes"), w.errors().join(QLatin1Char('\n')).toUtf8());

        // The search finds the password where it is meant to be.
        QVERIFY(!Findings({{QStringLiteral("the password field"), w->passwordEdit()->text().toUtf8()}}).isEmpty());
        const QStringList findings = Findings(written) + Findings(shown);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
        // The field shows a star for every character.
        QCOMPARE(w->passwordEdit()->displayText(), QString(kPassword.size(), QLatin1Char('*')));
    }

    // With the default settings and a TLS server, what crosses the control
    // connection (recorded by a relay in front of the server) holds neither
    // the password nor a name of the listing nor robots.txt; the server
    // takes data connections only encrypted and resumed.
    void nothingSecretCrossesTheNetworkInClear()
    {
        const TestCertificate certificate;
        QVERIFY2(certificate.Made(), qPrintable(certificate.Error()));
        PyFtpdOptions options;
        options.tlsPem = certificate.PemPath();
        options.tlsRequired = true;
        options.sessionReuseRequired = true;
        PyFtpd ftpd(kPassword, options);
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/secret-page.html"), "<html></html>");
        QTemporaryDir captureDir;
        const QString capturePath = captureDir.filePath(QStringLiteral("wire"));
        QProcess relay;
        relay.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(PEMBROOK_TEST_SUPPORT_DIR "/relay.py"), QString::number(ftpd.Port()), capturePath});
        QVERIFY(relay.waitForReadyRead(10000));
        const quint16 relayPort = quint16(relay.readLine().mid(5).trimmed().toUInt());
        QVERIFY(relayPort != 0);

        WindowFixture w({}, false);
        w.answers().trustCertificate = true;
        w.FillPage1(ftpd.User(), kPassword, ftpd.Host(), relayPort);
        w->SetClientLimits(TestLimits());
        WindowFixture::Click(w->uploadCheckBox());
        QVERIFY(w.ListAndWaitForPage4());
        WindowFixture::Click(w->selectAllCheckBox());
        WindowFixture::Publish(w.form());
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QVERIFY(ReadFileBytes(ftpd.RootPath() + QStringLiteral("/robots.txt")).contains("secret-page.html"));
        relay.closeWriteChannel();
        relay.waitForFinished(5000);

        const QByteArray wire = ReadFileBytes(capturePath);
        QVERIFY2(wire.startsWith("220 ") && wire.contains("AUTH TLS"), wire.left(200).constData());
        QStringList findings = Findings({{QStringLiteral("the control connection"), wire}});
        for (const QByteArray &clear :
             {QByteArray("USER "), QByteArray("PASS "), QByteArray("secret-page"), QByteArray("Disallow")})
            if (wire.contains(clear))
                findings << QString::fromLatin1(clear);
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    }
};

PEMBROOK_TEST(SecretsTest)
#include "SecretsTest.moc"
