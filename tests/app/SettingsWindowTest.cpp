// settings.ini through the real window: what a first start writes, what
// page 1's Next stores, and what the next start restores.

#include "app/widgets/KeyHookLineEdit.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QTest>

namespace {
// Every file under `dir`, with its bytes.
QList<std::pair<QString, QByteArray>> FilesUnder(const QString &dir)
{
    QList<std::pair<QString, QByteArray>> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append({it.next(), ReadFileBytes(it.filePath())});
    return files;
}
}  // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesOnlyTheLanguage()
    {
        WindowFixture w;
        QCOMPARE(w->userNameEdit()->text(), QString());
        QCOMPARE(w->hostEdit()->text(), QString());
        QCOMPARE(w->portEdit()->text(), QStringLiteral("21"));
        QVERIFY(!w->connectionNextButton()->isEnabled());
        const QByteArray settings = ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini")));
        QCOMPARE(settings.trimmed(), QByteArray("[Settings]\r\nLanguage=Magyar"));
    }

    void connectionDataComeBackAtTheNextStart_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "web"
                               << "ftp.example.org"
                               << "21"
                               << "";
        QTest::newRow("leading zeros, a site folder") << "web"
                                                      << "localhost"
                                                      << "0002121"
                                                      << "public_html";
        QTest::newRow("54 characters") << QString(54, QLatin1Char('u')) << "h"
                                       << "1"
                                       << "sites/my site";
        QTest::newRow("200 characters, accents")
            << QString(196, QLatin1Char('x')) + QStringLiteral("ő ű") << QStringLiteral("szerver.hu") << "990"
            << QStringLiteral("/home/ő/www");
    }
    void connectionDataComeBackAtTheNextStart()
    {
        QFETCH(QString, user);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, folder);
        const QString password = QStringLiteral("Pa55-w0rd-7319");
        WorkingDirectory dir;
        {
            // The window works in the directory that is current when it starts.
            ErrorRecorder errors;
            MainWindow window;
            MainWindowProbe form(window);
            window.show();
            WindowFixture::TypeInto(form.userNameEdit(), user);
            WindowFixture::TypeInto(form.passwordEdit(), password);
            WindowFixture::TypeInto(form.hostEdit(), host);
            WindowFixture::TypeInto(form.portEdit(), port);
            WindowFixture::TypeInto(form.siteFolderEdit(), folder);
            WindowFixture::Click(form.connectionNextButton());
            QCOMPARE(errors.shown, QStringList());
        }
        ErrorRecorder errors;
        MainWindow againWindow;
        MainWindowProbe again(againWindow);
        againWindow.show();
        QCOMPARE(again.userNameEdit()->text(), user);
        QCOMPARE(again.hostEdit()->text(), host);
        QCOMPARE(again.portEdit()->text(), port);
        QCOMPARE(again.siteFolderEdit()->text(), folder);
        QCOMPARE(again.passwordEdit()->text(), QString());
        QVERIFY(!again.connectionNextButton()->isEnabled());
        // The password is in no file, in no form.
        for (const auto &[path, bytes] : FilesUnder(dir.Path())) {
            QVERIFY2(!bytes.contains(password.toUtf8()), qPrintable(path));
            QVERIFY2(!bytes.contains(password.toUtf8().toBase64()), qPrintable(path));
        }
        const QByteArray settings = ReadFileBytes(dir.FilePath(QStringLiteral("settings.ini")));
        QVERIFY(settings.indexOf("Username=") < settings.indexOf("Host="));
        QVERIFY(settings.indexOf("Host=") < settings.indexOf("Port="));
        QVERIFY(settings.indexOf("Port=") < settings.indexOf("Folder="));
        QCOMPARE(settings.count("\r\n"), settings.count('\n'));  // one line each, CR LF
    }

    void presentButEmptyPortStaysEmpty()
    {
        WindowFixture w([](const WorkingDirectory &dir) {
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                           "[FTPConnect]\r\nUsername=d2Vi\r\nHost=\r\nPort=\r\n");
        });
        QCOMPARE(w->userNameEdit()->text(), QStringLiteral("web"));
        QCOMPARE(w->hostEdit()->text(), QString());
        QCOMPARE(w->portEdit()->text(), QString());
    }

    // Typing stops at ten characters, but a longer stored port is shown whole
    // (its first ten would be another port); it takes no character until it
    // is shorter than ten.
    void restoredPortLongerThanTypingAllowsStaysWhole()
    {
        WindowFixture w([](const WorkingDirectory &dir) {
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                           "[FTPConnect]\r\nPort=" + QByteArray("123456789012").toBase64() + "\r\n");
        });
        KeyHookLineEdit *port = w->portEdit();
        QCOMPARE(port->text(), QStringLiteral("123456789012"));
        port->setFocus();
        QTest::keyClick(port, Qt::Key_End);
        QTest::keyClick(port, Qt::Key_5);
        QCOMPARE(port->text(), QStringLiteral("123456789012"));
        QTest::keyClick(port, Qt::Key_Home);
        for (const QString &expected : {QStringLiteral("23456789012"), QStringLiteral("3456789012")}) {
            QTest::keyClick(port, Qt::Key_Delete);
            QCOMPARE(port->cursorPosition(), 0);
            QTest::keyClick(port, Qt::Key_9);
            QCOMPARE(port->text(), expected);
        }
        QTest::keyClick(port, Qt::Key_Delete);
        QTest::keyClicks(port, QStringLiteral("78"));
        QCOMPARE(port->text(), QStringLiteral("7456789012"));
        QCOMPARE(port->maxLength(), 10);
    }

    void unwritableSettingsShowTheErrorAfterThePageChange()
    {
        WindowFixture w([](const WorkingDirectory &dir) { QDir(dir.Path()).mkdir(QStringLiteral("settings.ini")); });
        const QString error =
            QStringLiteral("Unable to write to %1.").arg(w.dir().FilePath(QStringLiteral("settings.ini")));
        QCOMPARE(w.errors(), QStringList{error});  // the language, at start-up
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), QStringLiteral("localhost"), 21);
        QCOMPARE(w.errors(), (QStringList{error, error}));
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(w->client().Host, QStringLiteral("localhost"));
    }
};
PEMBROOK_TEST(SettingsWindowTest)
#include "SettingsWindowTest.moc"
