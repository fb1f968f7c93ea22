// The wizard's pages and the controls of pages 1, 2, 4 and 5, driven through
// key and mouse events on the real window.

#include "app/ReadmeFile.h"
#include "app/widgets/ErrorDisplay.h"
#include "app/widgets/KeyHookLineEdit.h"
#include "support/FtpClientSetup.h"
#include "support/ScriptedFtpServer.h"
#include "support/TestRegistry.h"
#include "support/UrlRecorder.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {
// A loopback port on which nothing listens.
quint16 ClosedPort()
{
    // Listening on port 0 lets the system pick a free loopback port. The server is destroyed when
    // the function returns, which closes the listener, so nothing listens on the returned port
    // afterwards.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}
}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data adds rows, and the slot of the
// same name runs once for each row, reading the row's columns with QFETCH. Every test builds its
// own WindowFixture and reaches the window's controls through the probe that form() returns.
class PageFlowTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the window before any input arrives: every page's defaults, the design texts, and
    // where the keyboard focus starts.
    void designStateAtStart()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        // VisiblePages is compared as a string of page numbers throughout this class. Here "1"
        // means only the connection page is shown.
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Pembrook"));
        QVERIFY(!f.connectionNextButton()->isEnabled());
        QCOMPARE(f.userNameEdit()->text(), QString());
        QCOMPARE(f.passwordEdit()->text(), QString());
        QCOMPARE(f.hostEdit()->text(), QString());
        QCOMPARE(f.portEdit()->text(), QStringLiteral("21"));  // restored default
        QCOMPARE(f.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(f.portEdit()->maxLength(), 10);
        // Page 2's design state
        QVERIFY(f.saveRobotsTxtCheckBox()->isChecked());
        QVERIFY(!f.uploadCheckBox()->isChecked());
        QVERIFY(f.overwriteCheckBox()->isChecked());
        // The overwrite box starts ticked but disabled. Only ticking the upload box enables it, as
        // uploadOptionEnablesOverwrite shows.
        QVERIFY(!f.overwriteCheckBox()->isEnabled());
        QVERIFY(!f.saveLogCheckBox()->isChecked());
        QVERIFY(f.listingModeRadio(ListingMode::FilesAndDirs)->isChecked());
        QCOMPARE(f.userAgentEdit()->text(), QString());
        QCOMPARE(f.checkList().Count(), 0);
        QCOMPARE(f.activityLog().Lines(), QStringList());
        // The fetching timer exists from the start with a one-second interval, but nothing has
        // started it yet.
        QVERIFY(!f.fetchingTimer()->isActive());
        QCOMPARE(f.fetchingTimer()->interval(), 1000);
        // The design texts
        QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        QCOMPARE(f.named<QLabel>("Label10")->text(),
                 QStringLiteral("(ha üres akkor User-agent: *)"));  // the user agent hint
        QCOMPARE(f.named<QLabel>("Label7")->text(), QStringLiteral("Lista lekérése..."));  // page 3
        QCOMPARE(f.fileMenu()->title(), QStringLiteral("&Fájl"));
        QCOMPARE(f.websiteAction()->text(), QStringLiteral("&Honlap"));
        // The keyboard focus starts in the user name field.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(f.userNameEdit()), 2000);
    }

    // Equal minimum and maximum sizes fix the window's size, so a resize to twice the size must
    // leave it unchanged.
    void windowHasAFixedSize()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        const QSize size = f.window().size();
        QCOMPARE(f.window().minimumSize(), f.window().maximumSize());
        QVERIFY(!(f.window().windowFlags() & Qt::WindowMaximizeButtonHint));
        f.window().resize(size * 2);
        // Lets the resize request be handled before the size is read back.
        QCoreApplication::processEvents();
        QCOMPARE(f.window().size(), size);
        const QRect page = f.connectionPage()->geometry();
        // All five pages share one rectangle, so switching pages means hiding one frame and
        // showing another in the same place.
        for (QFrame *panel : {f.optionsPage(), f.fetchingPage(), f.selectionPage(), f.resultsPage()})
            QCOMPARE(panel->geometry(), page);
        QVERIFY(f.window().centralWidget()->rect().contains(page));
    }

    void everyTextFitsItsControl()
    {
        WindowFixture w;
        // The misfitting texts are joined into a single string, so a failure message lists every
        // one of them. An empty string means none was found.
        QCOMPARE(w.TextsThatDoNotFit().join(QStringLiteral("; ")), QString());
    }

    // Next on page 1 is enabled only when all four fields hold something. Blanks count as content,
    // which the last row checks.
    void nextRuleOfPage1_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all filled") << "web"
                                    << "pw"
                                    << "localhost"
                                    << "21" << true;
        QTest::newRow("password empty") << "web"
                                        << ""
                                        << "localhost"
                                        << "21" << false;
        QTest::newRow("user empty") << ""
                                    << "pw"
                                    << "localhost"
                                    << "21" << false;
        QTest::newRow("host empty") << "web"
                                    << "pw"
                                    << ""
                                    << "21" << false;
        QTest::newRow("port empty") << "web"
                                    << "pw"
                                    << "localhost"
                                    << "" << false;
        // The port is "1" rather than a blank because the port field accepts digits only.
        QTest::newRow("blanks count") << " "
                                      << " "
                                      << " "
                                      << "1" << true;
    }
    void nextRuleOfPage1()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(bool, enabled);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        WindowFixture::TypeInto(f.userNameEdit(), user);
        WindowFixture::TypeInto(f.passwordEdit(), password);
        WindowFixture::TypeInto(f.hostEdit(), host);
        WindowFixture::TypeInto(f.portEdit(), port);
        QCOMPARE(f.connectionNextButton()->isEnabled(), enabled);
        // Each field is then emptied and refilled in turn while the other three stay filled. The
        // button must follow each change.
        if (enabled) {
            // Emptying any field disables Next; filling it again enables it.
            for (QLineEdit *field : {f.userNameEdit(), f.passwordEdit(), f.hostEdit(), f.portEdit()}) {
                const QString text = field->text();
                field->setFocus();
                field->end(false);
                // Backspace has no effect in the port field (see portFieldTakesDigitsOnly). So the
                // text is removed by stepping left to its start and then deleting forward. For
                // "21" this means two Left presses, then two Delete presses.
                for (int i = 0; i < text.size(); ++i)
                    QTest::keyClick(field, Qt::Key_Left);
                for (int i = 0; i < text.size(); ++i)
                    QTest::keyClick(field, Qt::Key_Delete);
                QVERIFY2(!f.connectionNextButton()->isEnabled(), qPrintable(field->objectName()));
                // The port field is refilled through key clicks, which pass through its key
                // filter. The other fields are refilled with insert().
                if (field == f.portEdit())
                    QTest::keyClicks(field, text);
                else
                    field->insert(text);
                QVERIFY2(f.connectionNextButton()->isEnabled(), qPrintable(field->objectName()));
            }
        }
    }

    // The modifiers column holds an int. The value -1 marks the keypad Enter key sent without
    // modifiers; any other value is the modifier mask sent with Return.
    void enterReleasedInAnyFieldActsAsNext_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Edit1") << "Edit1" << int(Qt::NoModifier);
        QTest::newRow("Edit2 with Shift") << "Edit2" << int(Qt::ShiftModifier);
        QTest::newRow("Edit3 with Ctrl") << "Edit3" << int(Qt::ControlModifier);
        QTest::newRow("Edit4, keypad Enter") << "Edit4" << -1;
    }
    void enterReleasedInAnyFieldActsAsNext()
    {
        QFETCH(QString, field);
        QFETCH(int, modifiers);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        auto *edit = f.window().findChild<QLineEdit *>(field);
        const Qt::Key key = modifiers < 0 ? Qt::Key_Enter : Qt::Key_Return;
        const auto mods = Qt::KeyboardModifiers(modifiers < 0 ? 0 : modifiers);
        // With Next disabled nothing happens.
        QTest::keyClick(edit, key, mods);
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));

        // The port field keeps its default "21", which the client's Port of 21 confirms below.
        WindowFixture::TypeInto(f.userNameEdit(), QStringLiteral("web"));
        WindowFixture::TypeInto(f.passwordEdit(), QStringLiteral("secret"));
        WindowFixture::TypeInto(f.hostEdit(), QStringLiteral("127.0.0.1"));
        edit->setFocus();
        // Holding Enter down acts once, at the real release.
        QTest::keyPress(edit, key, mods);
        QKeyEvent repeatedRelease(QEvent::KeyRelease, key, mods, QStringLiteral("\r"), true);
        QApplication::sendEvent(edit, &repeatedRelease);
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
        QTest::keyRelease(edit, key, mods);
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        // Next copies the four fields into the client, with the port converted to an int.
        QCOMPARE(f.client().Username, QStringLiteral("web"));
        QCOMPARE(f.client().Password, QStringLiteral("secret"));
        QCOMPARE(f.client().Host, QStringLiteral("127.0.0.1"));
        QCOMPARE(f.client().Port, 21);
    }

    void enterPressedElsewhereDoesNothing_data()
    {
        // Each row names where Enter's press goes. In every row, the release then goes to a page-1
        // field.
        QTest::addColumn<QString>("pressedIn");
        QTest::newRow("the error box, closed by the press") << "error box";
        QTest::newRow("the Language menu, an item chosen by the press") << "menu";
        QTest::newRow("another field, the focus moved before the release") << "other field";
    }
    // Next runs for a release of Enter in a page-1 field only when the press
    // went to that field too.
    void enterPressedElsewhereDoesNothing()
    {
        QFETCH(QString, pressedIn);
        WindowFixture w([](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkpath(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/English.ini")), "[GlobalStrings]\nNext=Next\n");
        });
        MainWindowProbe &f = w.form();
        WindowFixture::TypeInto(f.userNameEdit(), QStringLiteral("web"));
        WindowFixture::TypeInto(f.passwordEdit(), QStringLiteral("pw"));
        WindowFixture::TypeInto(f.hostEdit(), QStringLiteral("localhost"));
        // In the error-box row, the port "9999999999" does not fit an int. Next therefore raises a
        // conversion error (see portConversionOnNext), and the release that follows has a box to
        // close.
        WindowFixture::TypeInto(f.portEdit(), pressedIn == QLatin1String("error box") ? QStringLiteral("9999999999")
                                                                                      : QStringLiteral("21"));
        QWidget *released = f.portEdit();  // where the release goes
        if (pressedIn == QLatin1String("error box")) {
            // The real message box, closed as a user does: Enter's press
            // closes it, and its release goes to the field that has the focus
            // again.
            ErrorDisplay::SetDisplay({});
            int boxes = 0;
            // Every 10 ms the timer looks for an active modal widget. When it finds one, it counts
            // it and sends it Return's press. A modal box blocks inside its own event loop, and
            // the timer fires there too.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    ++boxes;
                    QTest::keyPress(box, Qt::Key_Return);
                }
            });
            closer.start(10);
            QTest::keyPress(f.portEdit(), Qt::Key_Return);
            QTest::keyRelease(f.portEdit(), Qt::Key_Return);  // Next: the box shows until the press closes it
            // Exactly one box appeared, and the timer's press closed it.
            QCOMPARE(boxes, 1);
            f.window().activateWindow();  // as the window manager does once the box has gone
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(f.portEdit()), 2000);
            // This release belongs to the press that closed the box. It must not run Next again,
            // which would show a second box.
            QTest::keyRelease(f.portEdit(), Qt::Key_Return);
            // Waiting 50 ms gives the 10 ms timer several chances to catch a second box before the
            // count is checked.
            QTest::qWait(50);
            QCOMPARE(boxes, 1);
        } else if (pressedIn == QLatin1String("menu")) {
            // The focus is put in the port field first, so that it returns there once the menu
            // closes.
            f.portEdit()->setFocus();
            f.languageMenu()->popup(f.window().mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(f.languageMenu()));
            // Down highlights the menu's first item, and Return's press chooses it. The matching
            // release then reaches the port field.
            QTest::keyClick(f.languageMenu(), Qt::Key_Down);
            QTest::keyPress(f.languageMenu(), Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(!f.languageMenu()->isVisible(), 2000);
            QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("Next"));  // the language was chosen
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), released, 2000);
            QTest::keyRelease(released, Qt::Key_Return);
        } else {
            // The press goes to the user name field. The click then moves the focus to the host
            // field, which receives the release.
            QTest::keyPress(f.userNameEdit(), Qt::Key_Return);
            QTest::mouseClick(f.hostEdit(), Qt::LeftButton);
            released = f.hostEdit();
            QTest::keyRelease(released, Qt::Key_Return);
        }
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
        // In every row the settings file also gains no FTPConnect text.
        QVERIFY(!ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini"))).contains("FTPConnect"));
        // Enter pressed and released in the field still acts.
        if (pressedIn != QLatin1String("error box")) {
            QTest::keyClick(released, Qt::Key_Return);
            QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        }
    }

    void portFieldTakesDigitsOnly()
    {
        WindowFixture w;
        KeyHookLineEdit *port = w->portEdit();
        // Every non-digit is dropped, so "1a-+ 2.x3" becomes "123".
        WindowFixture::TypeInto(port, QStringLiteral("1a-+ 2.x3"));
        QCOMPARE(port->text(), QStringLiteral("123"));
        QTest::keyClick(port, Qt::Key_Backspace);
        QCOMPARE(port->text(), QStringLiteral("123"));
        // With Backspace ignored, Left followed by Delete removes the last digit: "123" becomes
        // "12". Home followed by Delete then removes the first digit, leaving "2".
        QTest::keyClick(port, Qt::Key_Left);
        QTest::keyClick(port, Qt::Key_Delete);
        QCOMPARE(port->text(), QStringLiteral("12"));
        QTest::keyClick(port, Qt::Key_Home);
        QTest::keyClick(port, Qt::Key_Delete);
        QCOMPARE(port->text(), QStringLiteral("2"));
        // Ctrl+V produces a control character, which the filter discards.
        QApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::keyClick(port, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(port->text(), QStringLiteral("2"));
        // At most ten characters, typed or pasted.
        QTest::keyClicks(port, QStringLiteral("123456789012"));
        QCOMPARE(port->text(), QStringLiteral("1234567892"));  // typed at the start
        port->clear();
        QApplication::clipboard()->setText(QStringLiteral("123456789012"));
        // A paste is cut to the same ten characters: "123456789012" becomes "1234567890".
        port->paste();
        QCOMPARE(port->text(), QStringLiteral("1234567890"));
        // The other fields take any character.
        WindowFixture::TypeInto(w->userNameEdit(), QStringLiteral("a-+ 1"));
        QCOMPARE(w->userNameEdit()->text(), QStringLiteral("a-+ 1"));
    }

    void portConversionOnNext_data()
    {
        QTest::addColumn<QString>("port");
        // Integer conversion happens only when Next is pressed. The digit filter lets through
        // values that do not fit an int.
        QTest::addColumn<int>("expected");  // -1: conversion error
        // 2147483647 is the largest 32-bit int and is accepted. One more, in the next row, fails.
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // Leading zeros are read as decimal, so ten characters still give 21.
        QTest::newRow("leading zeros") << "0000000021" << 21;
        QTest::newRow("too large") << "2147483648" << -1;
        QTest::newRow("ten nines") << "9999999999" << -1;
    }
    void portConversionOnNext()
    {
        QFETCH(QString, port);
        QFETCH(int, expected);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        WindowFixture::TypeInto(f.userNameEdit(), QStringLiteral("web"));
        WindowFixture::TypeInto(f.passwordEdit(), QStringLiteral("pw"));
        WindowFixture::TypeInto(f.hostEdit(), QStringLiteral("localhost"));
        WindowFixture::TypeInto(f.portEdit(), port);
        WindowFixture::Click(f.connectionNextButton());
        if (expected < 0) {
            // The error text quotes the port exactly as it was typed, the page stays on 1, and no
            // FTPConnect text reaches the settings file, which may not exist at all.
            QCOMPARE(w.errors(), QStringList{QStringLiteral("'%1' is not a valid integer value.").arg(port)});
            QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
            QVERIFY(!QFile::exists(w.dir().FilePath("settings.ini"))
                    || !ReadFileBytes(w.dir().FilePath("settings.ini")).contains("FTPConnect"));
        } else {
            QCOMPARE(w.errors(), QStringList());
            QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
            QCOMPARE(f.client().Port, expected);
        }
    }

    void backOnPage2KeepsEverything()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        // FillPage1 fills the fields and leaves page 2 showing, as the next check confirms. Its
        // port is passed as an int.
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), QStringLiteral("localhost"), 2121);
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        WindowFixture::Click(f.listingModeRadio(ListingMode::OnlyDirs));
        WindowFixture::TypeInto(f.userAgentEdit(), QStringLiteral("Googlebot"));
        // Back returns to page 1 with every field intact, so Next is enabled again. Returning to
        // page 2 then shows the options as they were left.
        WindowFixture::Click(f.optionsBackButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
        QCOMPARE(f.passwordEdit()->text(), QStringLiteral("pw"));
        QCOMPARE(f.portEdit()->text(), QStringLiteral("2121"));
        QVERIFY(f.connectionNextButton()->isEnabled());
        WindowFixture::Click(f.connectionNextButton());
        QVERIFY(f.listingModeRadio(ListingMode::OnlyDirs)->isChecked());
        QCOMPARE(f.userAgentEdit()->text(), QStringLiteral("Googlebot"));
    }

    // After the page change no widget has the focus. The first Tab goes to page 2's Next, and the
    // following Tab goes to the robots.txt box.
    void pageChangeLeavesTheFocusToTheNextTab()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), QStringLiteral("localhost"), 21);
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(&f.window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.optionsNextButton()));
        QTest::keyClick(f.optionsNextButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.saveRobotsTxtCheckBox()));
    }

    void uploadOptionEnablesOverwrite()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), QStringLiteral("localhost"), 21);
        // A click on the disabled box is ignored, so it stays ticked.
        WindowFixture::Click(f.overwriteCheckBox());  // disabled: no effect
        QVERIFY(f.overwriteCheckBox()->isChecked());
        WindowFixture::Click(f.uploadCheckBox());
        QVERIFY(f.overwriteCheckBox()->isEnabled());
        WindowFixture::Click(f.overwriteCheckBox());
        QVERIFY(!f.overwriteCheckBox()->isChecked());
        // Unticking upload disables the overwrite box again, and the box keeps the state the user
        // gave it.
        WindowFixture::Click(f.uploadCheckBox());
        QVERIFY(!f.overwriteCheckBox()->isEnabled());
        QVERIFY(!f.overwriteCheckBox()->isChecked());  // a disabled box keeps its tick
    }

    void failedListingKeepsPage2_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("left click") << false;
        QTest::newRow("space") << true;
    }
    void failedListingKeepsPage2()
    {
        QFETCH(bool, byKeyboard);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        // The host and port point at a loopback port where nothing listens, so the connection
        // attempt fails.
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"), ClosedPort());
        if (byKeyboard) {
            f.optionsNextButton()->setFocus();
            // The space press has to reach a button that already takes input. Afterwards
            // WaitForWork must report success before the outcome is checked.
            WindowFixture::WaitUntilItTakesInput(f.optionsNextButton());
            QTest::keyClick(f.optionsNextButton(), Qt::Key_Space);
            QVERIFY(f.WaitForWork());
        } else {
            WindowFixture::Click(f.optionsNextButton());
        }
        // The failure leaves one error, page 2 still showing, the fetching timer stopped, a single
        // log line for the connection attempt, and the client disconnected.
        QCOMPARE(w.errors().size(), 1);
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QVERIFY(!f.fetchingTimer()->isActive());
        QCOMPARE(f.activityLog().Lines().size(), 1);
        QVERIFY(f.activityLog().Lines().constFirst().endsWith(QStringLiteral(" - FTP Kapcsolódás...")));
        QVERIFY(!f.client().Connected());
        // A second try connects (and logs ConnectFTP) again.
        WindowFixture::Click(f.optionsNextButton());
        QCOMPARE(f.activityLog().Lines().size(), 2);
    }

    void otherMouseButtonsOnPage2NextDoNothing()
    {
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"), ClosedPort());
        // Right and middle clicks must not act as Next. No page change, error or log line may
        // follow.
        WindowFixture::Click(f.optionsNextButton(), Qt::RightButton);
        WindowFixture::Click(f.optionsNextButton(), Qt::MiddleButton);
        // A left press released outside the button
        QTest::mousePress(f.optionsNextButton(), Qt::LeftButton);
        // The release point lies 20 pixels above and left of the button's corner, outside the
        // button. A button emits clicked only when the release lands on it.
        QTest::mouseRelease(f.optionsNextButton(), Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(f.activityLog().Lines(), QStringList());
    }

    void listsScrollToTheirWidestRow_data()
    {
        const QString wide = QString(40, QLatin1Char('w')) + QStringLiteral("-ő-") + QString(40, QLatin1Char('i'));
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("widest");  // -1: no row wider than the view
        // Every case runs for both lists, which are found by object name. Each row's name is
        // prefixed with the list's name so the names stay unique.
        for (const char *list : {"naplo", "CheckListBox1"}) {
            const auto row = [list](const char *name) { return QByteArray(list) + ", " + name; };
            QTest::newRow(row("a wide row first")) << list << QStringList{wide, "a", "b"} << 0;
            QTest::newRow(row("a wide row between")) << list << QStringList{"a", wide, "b"} << 1;
            QTest::newRow(row("a wide row last")) << list << QStringList{"a", "b", wide} << 2;
            // The widest column gives the index of the row that is wider than the view. The value
            // -1 means no row is, so no scroll bar may appear.
            QTest::newRow(row("narrow rows")) << list << QStringList{"a", "b"} << -1;
        }
    }
    // Every row can be seen whole: a horizontal scroll bar appears whenever a
    // row is wider than the view, wherever that row is.
    void listsScrollToTheirWidestRow()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, rows);
        QFETCH(int, widest);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        QListView *view = f.window().findChild<QListView *>(list);
        // The page holding the list is shown, and page 1 is hidden. A scroll bar reports isVisible
        // only when all its ancestors are visible.
        f.connectionPage()->hide();
        // The log view receives its rows through the activity log. The check list receives them as
        // UTF-8 bytes in CheckListEntry values.
        if (view == f.logView()) {
            f.resultsPage()->show();
            for (const QString &row : rows)
                f.activityLog().AddLogEntry(row);
        } else {
            f.selectionPage()->show();
            for (const QString &row : rows)
                f.checkList().Append({CheckListEntry{row.toUtf8()}});
        }
        // Lets the views lay out the new rows before the scroll bar's visibility and range are
        // read.
        QCoreApplication::processEvents();
        QScrollBar *scroll = view->horizontalScrollBar();
        QCOMPARE(scroll->isVisible(), widest >= 0);
        if (widest < 0)
            return;
        // Scrolled to its end, the view shows the end of the wide row.
        scroll->setValue(scroll->maximum());
        const QModelIndex wideRow = view->model()->index(widest, 0);
        const int textWidth = view->fontMetrics().horizontalAdvance(wideRow.data().toString());
        const QRect shown = view->visualRect(wideRow);
        QVERIFY2(shown.width() >= textWidth, qPrintable(QStringLiteral("%1 < %2").arg(shown.width()).arg(textWidth)));
        QVERIFY(shown.right() <= view->viewport()->width() + 2);
    }

    // Run from the build folder, the program opens the source tree's README.
    void websiteOpensTheReadmeOnAnyPage()
    {
        // The recorder collects, in opened, the file URLs the program asks to open. The action is
        // triggered on page 1 and again on the fetching page, so two identical README URLs are
        // expected.
        UrlRecorder recorder(QStringLiteral("file"));
        WindowFixture w;
        w->websiteAction()->trigger();
        w->connectionPage()->hide();
        w->fetchingPage()->show();  // the fetching page, where only the menu works
        w->websiteAction()->trigger();
        // The expected path is built from the source folder named by the environment variable.
        const QUrl readme = QUrl::fromLocalFile(qEnvironmentVariable("PEMBROOK_SOURCE_DIR") + "/README.md");
        QCOMPARE(recorder.opened, (QList<QUrl>{readme, readme}));
        QCOMPARE(w.errors(), QStringList());
    }

    void websiteSaysSoWhenNothingOpensTheReadme()
    {
        // This viewer refuses the file. QTest::ignoreMessage requires the refusal warning to
        // appear and keeps it out of the output; if the warning never appears, the test fails.
        UrlRecorder refusing(QStringLiteral("file"), UrlRecorder::Viewer::Refuses);
        WindowFixture w;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(UrlRecorder::RefusedWarning));
        w->websiteAction()->trigger();
        const QString readme = qEnvironmentVariable("PEMBROOK_SOURCE_DIR") + "/README.md";
        // The error names the full README path it could not open.
        QCOMPARE(w.errors(), QStringList{QStringLiteral("A program leírása (%1) nem nyitható meg: a fájl hiányzik, "
                                                        "vagy nincs program, amely megnyitná.")
                                             .arg(readme)});
    }

    // The installed README comes first; the source tree's is for a program
    // run from its build folder; with neither, the installed place is named.
    void readmeIsFoundWhereTheProgramLies_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("inSource");
        QTest::addColumn<QString>("found");
        // When both files exist, the installed one wins. When neither exists, the installed path
        // is still returned.
        QTest::newRow("installed and in the source tree") << true << true << "prefix/share/doc/pembrook/README.md";
        QTest::newRow("installed only") << true << false << "prefix/share/doc/pembrook/README.md";
        QTest::newRow("in the source tree only") << false << true << "source/README.md";
        QTest::newRow("neither") << false << false << "prefix/share/doc/pembrook/README.md";
    }
    void readmeIsFoundWhereTheProgramLies()
    {
        QFETCH(bool, installed);
        QFETCH(bool, inSource);
        QFETCH(QString, found);
        const WorkingDirectory dir;
        // prefix/bin serves as the program's folder, and prefix/share/doc/pembrook as the
        // installed documentation folder. The source folder is passed separately.
        QDir(dir.Path()).mkpath(QStringLiteral("prefix/bin"));
        QDir(dir.Path()).mkpath(QStringLiteral("prefix/share/doc/pembrook"));
        QDir(dir.Path()).mkpath(QStringLiteral("source"));
        if (installed)
            WriteFileBytes(dir.FilePath(QStringLiteral("prefix/share/doc/pembrook/README.md")), "# Pembrook\n");
        if (inSource)
            WriteFileBytes(dir.FilePath(QStringLiteral("source/README.md")), "# Pembrook\n");
        // A folder of that name is no README.
        if (!inSource)
            QDir(dir.Path()).mkpath(QStringLiteral("source/README.md"));
        // ReadmeFile receives the program's folder and the source folder. Its result is compared
        // with the full path of the expected file.
        QCOMPARE(ReadmeFile(dir.FilePath(QStringLiteral("prefix/bin")), dir.FilePath(QStringLiteral("source"))),
                 dir.FilePath(found));
    }

    // A double click on page 4's Next shows the review page once. Its second
    // click lands where the review page's Next now stands and does nothing,
    // as does a click on New listing; that Next publishes once, and a click
    // on Close, at the same place, after the double-click interval ends the
    // program.
    void doubleClickOnPage4NextDoesNotClose()
    {
        using namespace FtpScript;
        // LIST and NLST each need a data connection, so the same PORT step appears before both.
        // The server follows the script in order: login, PORT, LIST with one file, PORT, NLST,
        // then QUIT.
        const Step port = OnDataPort().Reply("200 PORT ok");
        ScriptedFtpServer server(Login("web", "pw")
                                 + QList{
                                     port,
                                     On("LIST")
                                         .Reply("150 Here")
                                         .SendData("-rw-r--r-- 1 web web 5 Mar 05 09:07 index.html\r\n")
                                         .Reply("226 Done"),
                                     port,
                                     On("NLST").Reply("150 Here").SendData("index.html\r\n").Reply("226 Done"),
                                     On("QUIT"),
                                 });
        WindowFixture w;
        MainWindowProbe &f = w.form();
        w.FillPage1(QStringLiteral("web"), QStringLiteral("pw"), server.Host(), server.Port());
        f.SetClientLimits(TestLimits());
        // The listing runs against the scripted server until page 4, with the check list, is
        // shown.
        QVERIFY(w.ListAndWaitForPage4());
        QWindow *window = f.window().windowHandle();
        // nextAt is the centre of page 4's Next in window coordinates. Page 5's Close has the same
        // centre, which is why a stray click there could end the program.
        const QPoint nextAt = f.selectionNextButton()->mapTo(&f.window(), f.selectionNextButton()->rect().center());
        QCOMPARE(f.closeButton()->mapTo(&f.window(), f.closeButton()->rect().center()), nextAt);
        WindowFixture::WaitUntilItTakesInput(f.selectionNextButton());

        QTimer::singleShot(0, &f.window(), [&] { QTest::mouseDClick(window, Qt::LeftButton, {}, nextAt); });
        QTimer::singleShot(QApplication::doubleClickInterval() + 300, &f.window(), [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);  // nothing ended the program before
        // The second click of the double click reached the review page's
        // Next, at the same place, which takes none yet.
        QCOMPARE(f.reviewNextButton()->mapTo(&f.window(), f.reviewNextButton()->rect().center()), nextAt);
        // The review page shows, and no robots.txt file exists yet. A single click on its Next
        // then publishes one file and moves to page 5.
        QCOMPARE(w.VisiblePages(), QStringLiteral("6"));
        QCOMPARE(QDir(w.dir().Path()).entryList({QStringLiteral("*_robots.txt")}, QDir::Files).size(), 0);
        WindowFixture::Click(f.reviewNextButton());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QTest::mouseClick(f.newListingButton(), Qt::LeftButton);  // page 5 has only just appeared
        // A click on New listing so soon after page 5 appears leaves page 5 showing.
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(QDir(w.dir().Path()).entryList({QStringLiteral("*_robots.txt")}, QDir::Files).size(), 1);
        // Problems() collects whatever did not match the script, so an empty result means the
        // server saw exactly the expected exchange.
        QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));

        WindowFixture::WaitUntilItTakesInput(f.closeButton());
        // Once Close takes input, a single click at the same place must end the event loop with 0.
        // The safety timer ends it with 7 after five seconds if Close does nothing.
        QTimer::singleShot(0, &f.window(), [&] { QTest::mouseClick(window, Qt::LeftButton, {}, nextAt); });
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        safety.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void closeAndExitEndTheEventLoop_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("Close on page 5") << false;
        QTest::newRow("File, Exit") << true;
    }
    void closeAndExitEndTheEventLoop()
    {
        QFETCH(bool, viaMenu);
        WindowFixture w;
        MainWindowProbe &f = w.form();
        // The test jumps straight to page 5 by hiding page 1 and showing the results page.
        f.connectionPage()->hide();
        f.resultsPage()->show();
        // The click or menu action is queued with a zero timer so that it runs inside exec(). An
        // exit code of 0 shows that the action ended the loop; the safety timer would return 7.
        QTimer::singleShot(0, &f.window(), [&] {
            if (viaMenu)
                f.exitAction()->trigger();
            else
                WindowFixture::Click(f.closeButton());
        });
        QTimer safety;
        safety.setSingleShot(true);
        connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        safety.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(f.window().isVisible());  // ended without closing the window first
    }
};
PEMBROOK_TEST(PageFlowTest)
#include "PageFlowTest.moc"
