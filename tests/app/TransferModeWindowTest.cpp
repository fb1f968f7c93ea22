// The Connection menu and the transfer mode through the real window: where
// the menu sits, what settings.ini holds and gives back, and a whole run
// against a real server that refuses active mode, with the default settings.

#include "support/FtpClientSetup.h"
#include "support/PyFtpd.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray StoredModeLine(const QString &settingsPath)
{
    for (const QByteArray &line : ReadFileBytes(settingsPath).split('\n'))
        if (line.trimmed().startsWith("TransferMode="))
            return line.trimmed();
    return {};
}

// The object names of the checked transfer modes of the Connection menu.
QStringList CheckedModes(const MainWindowProbe &form)
{
    const QActionGroup *modes = form.transferModeAction(FtpTransferMode::Automatic)->actionGroup();
    QStringList checked;
    for (const QAction *item : form.connectionMenu()->actions())
        if (item->isChecked() && item->actionGroup() == modes)
            checked.append(item->objectName());
    return checked;
}

// Chooses an item of the Connection menu as a user does.
void Choose(MainWindowProbe &form, QAction *item) { WindowFixture::ChooseFromMenu(form, form.connectionMenu(), item); }

}  // namespace

class TransferModeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuSitsBetweenLanguageAndWebsite()
    {
        WindowFixture w;
        QStringList bar;
        for (const QAction *item : w.window().menuBar()->actions())
            bar.append(item->menu() ? item->menu()->objectName() : item->objectName());
        QCOMPARE(bar, (QStringList{"Fjl1", "Nyelv1", "Kapcsolat1", "Honlap1"}));
        QCOMPARE(w->connectionMenu()->title(), QStringLiteral("&Kapcsolat"));
        QStringList items;
        for (const QAction *item : w->connectionMenu()->actions()) {
            items.append(item->isSeparator() ? QStringLiteral("-")
                                             : item->objectName() + QLatin1Char('=') + item->text());
            QVERIFY(item->isCheckable() || item->isSeparator());
        }
        QCOMPARE(items,
                 (QStringList{QStringLiteral("Automatikus1=A&utomatikus mód"), QStringLiteral("Aktiv1=&Aktív mód"),
                              QStringLiteral("Passziv1=&Passzív mód"), QStringLiteral("-"),
                              QStringLiteral("TitkositasHaVan1=&Titkosítás, ha a szerver kínálja"),
                              QStringLiteral("TitkositasKell1=&Csak titkosítva"),
                              QStringLiteral("TitkositasNelkul1=Titkosítás &nélkül")}));
        // A first start: Automatic, and nothing of it written.
        QCOMPARE(CheckedModes(w.form()), QStringList{"Automatikus1"});
        QCOMPARE(w->client().TransferMode, FtpTransferMode::Automatic);
        QCOMPARE(StoredModeLine(w.dir().FilePath(QStringLiteral("settings.ini"))), QByteArray());
    }

    void storedModeIsTakenAtStart_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<FtpTransferMode>("mode");
        QTest::newRow("Passive") << QByteArray("Passive") << "Passziv1" << FtpTransferMode::Passive;
        QTest::newRow("active in capitals") << QByteArray("ACTIVE") << "Aktiv1" << FtpTransferMode::Active;
        QTest::newRow("unknown") << QByteArray("Fast") << "Automatikus1" << FtpTransferMode::Automatic;
    }
    void storedModeIsTakenAtStart()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, checked);
        QFETCH(FtpTransferMode, mode);
        WindowFixture w([&](const WorkingDirectory &dir) {
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                           "[FTPConnect]\r\nTransferMode=" + stored + "\r\n");
        });
        QCOMPARE(CheckedModes(w.form()), QStringList{checked});
        QCOMPARE(w->client().TransferMode, mode);
        QCOMPARE(w.errors(), QStringList());
    }

    void choiceIsUsedAndRemembered()
    {
        WorkingDirectory dir;
        const QString settings = dir.FilePath(QStringLiteral("settings.ini"));
        {
            ErrorRecorder errors;
            MainWindow window;
            MainWindowProbe form(window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Choose(form, form.transferModeAction(FtpTransferMode::Passive));
            QCOMPARE(CheckedModes(form), QStringList{"Passziv1"});
            QCOMPARE(form.client().TransferMode, FtpTransferMode::Passive);
            QCOMPARE(StoredModeLine(settings), QByteArray("TransferMode=Passive"));
            Choose(form, form.transferModeAction(FtpTransferMode::Active));
            QCOMPARE(CheckedModes(form), QStringList{"Aktiv1"});
            QCOMPARE(form.client().TransferMode, FtpTransferMode::Active);
            QCOMPARE(StoredModeLine(settings), QByteArray("TransferMode=Active"));
            QCOMPARE(errors.shown, QStringList());
        }
        ErrorRecorder errors;
        MainWindow againWindow;
        MainWindowProbe again(againWindow);
        againWindow.show();
        QCOMPARE(CheckedModes(again), QStringList{"Aktiv1"});
        QCOMPARE(again.client().TransferMode, FtpTransferMode::Active);
    }

    // The whole run, page 1 to page 5 with the upload, with the default
    // settings and no choice made, against a server that answers PORT and
    // EPRT with 500.
    void wholeRunAgainstServerThatRefusesActiveMode_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::newRow("IPv4") << false;
        QTest::newRow("IPv6") << true;
    }
    void wholeRunAgainstServerThatRefusesActiveMode()
    {
        QFETCH(bool, ipv6);
        if (ipv6 && !PyFtpd::HasIPv6Loopback())
            QSKIP("This machine has no IPv6 loopback address");
        PyFtpd ftpd(PyFtpdOptions{.refuseActiveMode = true, .ipv6 = ipv6});
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/index.html"), "<html>home</html>");
        WriteFileBytes(ftpd.RootPath() + QStringLiteral("/private.html"), "secret");
        WindowFixture w;

        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        w->SetClientLimits(TestLimits());  // a wait that runs out ends the test soon
        WindowFixture::Click(w->uploadCheckBox());  // upload robots.txt
        QVERIFY(w.ListAndWaitForPage4());
        QCOMPARE(w->checkList().Count(), 2);
        const int privateRow = w->checkList().FindCaseInsensitive("private.html");
        QVERIFY(privateRow >= 0);
        w.ToggleRow(privateRow);
        WindowFixture::Publish(w.form());

        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(ReadFileBytes(ftpd.RootPath() + QStringLiteral("/robots.txt")),
                 QByteArray("User-agent: *\r\nDisallow: /private.html\r\n"));
        const QStringList log = w.LogMessages();
        const QString switched = QStringLiteral("Az aktív mód nem működik, váltás passzív módra... (500 ");
        const auto isSwitchLine = [&](const QString &line) { return line.startsWith(switched); };
        QCOMPARE(std::count_if(log.begin(), log.end(), isSwitchLine), 1);  // once: the session stays passive
        QCOMPARE(log.at(log.indexOf(QStringLiteral("Lista lekérése...")) + 1).left(switched.size()), switched);
        QCOMPARE(w->client().TransferMode, FtpTransferMode::Automatic);  // the setting stays as chosen
    }
};
PEMBROOK_TEST(TransferModeWindowTest)
#include "TransferModeWindowTest.moc"
