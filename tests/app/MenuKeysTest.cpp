// The menus by keyboard, in every shipped language: Alt with the letter the
// language marks, and F10, open them while a field has the focus, and the
// field takes none of those keys.

#include "support/TestRegistry.h"
#include "support/UrlRecorder.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {
const QString kSourceDir = qEnvironmentVariable("PEMBROOK_SOURCE_DIR");
const QString kTyped = QStringLiteral("example.org");

// The shipped language files, and settings.ini naming `language` (none: the
// built-in texts). `extra` is one more language file, name and content.
WindowFixture::Prepare InLanguage(const QString &language, const QString &extraName = {}, const QByteArray &extra = {})
{
    return [=](const WorkingDirectory &dir) {
        QDir(dir.Path()).mkpath(QStringLiteral("Language"));
        const QDir shipped(kSourceDir + QStringLiteral("/Language"));
        for (const QString &name : shipped.entryList({QStringLiteral("*.ini")}, QDir::Files))
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/") + name), ReadFileBytes(shipped.filePath(name)));
        if (!extraName.isEmpty())
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/") + extraName + QStringLiteral(".ini")), extra);
        if (!language.isEmpty())
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")),
                           "[Settings]\r\nLanguage=" + language.toUtf8() + "\r\n");
    };
}

// A field of page 1 holding text, with the keyboard focus.
QLineEdit *FocusedField(WindowFixture &w)
{
    QLineEdit *field = w->hostEdit();
    WindowFixture::TypeInto(field, kTyped);
    return field;
}

void CloseMenus()
{
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
}

const QStringList kShipped{QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Magyar"), QString()};
}  // namespace

class MenuKeysTest : public QObject {
    Q_OBJECT
private slots:
    void altLetterOpensEachMenu_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("menu");  // the menu's object name, or Honlap1 for the Website item
        const struct {
            const char *language;
            const char *letters;  // File, Language, Connection, Website
        } rows[] = {{"English", "flcw"}, {"Deutsch", "dsvw"}, {"Magyar", "fnkh"}, {"", "fnkh"}};
        const char *menus[] = {"Fjl1", "Nyelv1", "Kapcsolat1", "Honlap1"};
        for (const auto &row : rows)
            for (int i = 0; i < 4; ++i)
                QTest::addRow("%s Alt+%c", *row.language ? row.language : "built-in", row.letters[i])
                    << QString::fromLatin1(row.language) << row.letters[i] << QString::fromLatin1(menus[i]);
    }
    void altLetterOpensEachMenu()
    {
        QFETCH(QString, language);
        QFETCH(char, letter);
        QFETCH(QString, menu);
        UrlRecorder viewer(QStringLiteral("file"));
        WindowFixture w(InLanguage(language));
        QVERIFY(QTest::qWaitForWindowActive(&w.window()));
        QLineEdit *field = FocusedField(w);
        QTest::keyClick(field, letter, Qt::AltModifier);
        if (menu == QLatin1String("Honlap1")) {
            // The Website item has no menu: the letter opens the README.
            QCOMPARE(viewer.opened.size(), 1);
            QVERIFY(!QApplication::activePopupWidget());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), 2000);
            QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
            CloseMenus();
            QVERIFY(viewer.opened.isEmpty());
        }
        QCOMPARE(field->text(), kTyped);
        QCOMPARE(w.errors(), QStringList());
    }

    // Within the bar and within each menu, every item has a letter of its own.
    void everyLanguageMarksOneLetterPerItem_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : kShipped)
            QTest::newRow(language.isEmpty() ? "built-in" : qPrintable(language)) << language;
    }
    void everyLanguageMarksOneLetterPerItem()
    {
        QFETCH(QString, language);
        WindowFixture w(InLanguage(language));
        const auto letters = [](const QList<QAction *> &items) {
            QStringList marked;
            for (const QAction *item : items)
                if (!item->isSeparator())
                    marked << QKeySequence::mnemonic(item->text()).toString();
            return marked;
        };
        for (const QList<QAction *> &items :
             {w.window().menuBar()->actions(), w->fileMenu()->actions(), w->connectionMenu()->actions()}) {
            const QStringList marked = letters(items);
            QVERIFY2(!marked.contains(QString()), qPrintable(marked.join(QLatin1Char(' '))));
            QCOMPARE(QSet<QString>(marked.begin(), marked.end()).size(), marked.size());
        }
    }

    // F10 opens the first menu, also in a language whose texts mark no letter.
    void f10OpensTheFileMenu_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : kShipped)
            QTest::newRow(language.isEmpty() ? "built-in" : qPrintable(language)) << language;
        QTest::newRow("no letters marked") << QStringLiteral("Plain");
    }
    void f10OpensTheFileMenu()
    {
        QFETCH(QString, language);
        WindowFixture w(InLanguage(language, QStringLiteral("Plain"),
                                   "[Menu]\nFile=File\nLangs=Language\nConnection=Connection\nWebsite=Website\n"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window()));
        QLineEdit *field = FocusedField(w);
        QTest::keyClick(field, Qt::Key_F10);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget *>(w->fileMenu()), 2000);
        // The arrow keys go on to the next menu, as on the desktops.
        QTest::keyClick(w->fileMenu(), Qt::Key_Right);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget *>(w->languageMenu()), 2000);
        CloseMenus();
        QCOMPARE(field->text(), kTyped);
        QCOMPARE(w.errors(), QStringList());
    }

    // In an open menu the marked letter chooses the item.
    void markedLetterChoosesAnItem()
    {
        WindowFixture w(InLanguage(QStringLiteral("English")));
        QVERIFY(QTest::qWaitForWindowActive(&w.window()));
        QLineEdit *field = FocusedField(w);
        QTest::keyClick(field, 'c', Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), static_cast<QWidget *>(w->connectionMenu()), 2000);
        QTest::keyClick(w->connectionMenu(), 'p');
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 2000);
        QVERIFY(w->transferModeAction(FtpTransferMode::Passive)->isChecked());
        QCOMPARE(field->text(), kTyped);
    }

    // The languages are one choice, shown as radio items.
    void languagesAreOneExclusiveChoice()
    {
        WindowFixture w(InLanguage(QStringLiteral("English")));
        const QList<QAction *> items = w->languageMenu()->actions();
        QCOMPARE(items.size(), 3);
        for (const QAction *item : items) {
            QVERIFY(item->isCheckable());
            QVERIFY(item->actionGroup() && item->actionGroup()->isExclusive());
        }
        QAction *german = nullptr;
        for (QAction *item : items)
            if (item->text() == QLatin1String("Deutsch"))
                german = item;
        QVERIFY(german);
        WindowFixture::ChooseFromMenu(w.form(), w->languageMenu(), german);
        QStringList checked;
        for (const QAction *item : items)
            if (item->isChecked())
                checked << item->text();
        QCOMPARE(checked, QStringList{"Deutsch"});
        QCOMPARE(w->fileMenu()->title(), QStringLiteral("&Datei"));
    }
};
PEMBROOK_TEST(MenuKeysTest)
#include "MenuKeysTest.moc"
