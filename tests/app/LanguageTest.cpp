// Language files and the Language menu, through the real window.

#include "settings/Language.h"
#include "app/LanguageTable.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {
const QString kSourceDir = QString::fromLocal8Bit(qgetenv("PEMBROOK_SOURCE_DIR"));

// Returns a Prepare callback that makes the Language folder in the working directory and writes
// each listed file under it. The lambda captures by value, so it holds its own copies of files and
// settings and does not refer to the caller's arguments. settings.ini is written only when
// settings is non-null: the default {} writes nothing, so the program starts with no stored
// language.
WindowFixture::Prepare WithLanguageFiles(const QList<std::pair<QString, QByteArray>> &files,
                                         const QByteArray &settings = {})
{
    return [=](const WorkingDirectory &dir) {
        // Made before the loop, so an empty file list still leaves an existing, empty Language
        // folder.
        QDir(dir.Path()).mkpath(QStringLiteral("Language"));
        for (const auto &[name, content] : files) {
            const QString path = dir.FilePath(QStringLiteral("Language/") + name);
            // A name such as "sub/Inner.ini" holds a slash, so its parent folder must exist before
            // the file is written.
            QDir().mkpath(QFileInfo(path).path());
            WriteFileBytes(path, content);
        }
        // isNull, not isEmpty. A caller that passes settings explicitly, even empty ones, still
        // gets a settings.ini.
        if (!settings.isNull())
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), settings);
    };
}

// Captions in the menu's own order, so callers can compare orders as well as contents.
QStringList MenuCaptions(MainWindowProbe &form)
{
    QStringList captions;
    for (const QAction *item : form.languageMenu()->actions())
        captions << item->text();
    return captions;
}

// Only checked items. The tests expect at most one: the item of the stored language.
QStringList CheckedCaptions(MainWindowProbe &form)
{
    QStringList captions;
    for (const QAction *item : form.languageMenu()->actions())
        if (item->isChecked())
            captions << item->text();
    return captions;
}

// Returns the first item whose text matches exactly, or nullptr. When two items share a caption
// (the two "x" items), only the first can be reached this way, so namesOfLanguageFiles picks those
// items by their data instead.
QAction *MenuItem(MainWindowProbe &form, const QString &caption)
{
    for (QAction *item : form.languageMenu()->actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

// Chooses an item as a user does: open the menu, click the item.
void Choose(MainWindowProbe &form, QAction *item)
{
    // Opens the menu at the window's top-left corner, so the popup appears on screen next to the
    // window under test.
    form.languageMenu()->popup(form.window().mapToGlobal(QPoint(0, 0)));
    // A click sent before the menu is exposed would miss the item.
    QVERIFY(QTest::qWaitForWindowExposed(form.languageMenu()));
    // Clicks the middle of the item's rectangle, so the action fires through the menu's own mouse
    // handling, as it would for a user.
    QTest::mouseClick(form.languageMenu(), Qt::LeftButton, {}, form.languageMenu()->actionGeometry(item).center());
    // The menu closes after a click on an item. If it is still open after 2000 ms, the click hit
    // nothing and the test fails.
    QTRY_VERIFY_WITH_TIMEOUT(!form.languageMenu()->isVisible(), 2000);
}

void Choose(MainWindowProbe &form, const QString &caption)
{
    QAction *item = MenuItem(form, caption);
    // On failure, QVERIFY2 records the error with the caption and returns from this helper only;
    // the calling test goes on.
    QVERIFY2(item, qPrintable(caption));
    Choose(form, item);
}

// Reads settings.ini as raw bytes and returns the first line that starts with "Language=" once
// trimmed. Trimming also drops the CR of the "\r\n" endings the tests write. Returns an empty
// array when the file or the line is missing, so any expected value then fails to match.
QByteArray StoredLanguageLine(const WindowFixture &w)
{
    const QByteArray settings = ReadFileBytes(w.dir().FilePath(QStringLiteral("settings.ini")));
    for (const QByteArray &line : settings.split('\n'))
        if (line.trimmed().startsWith("Language="))
            return line.trimmed();
    return {};
}
}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // With no Language folder, the menu is empty, the built-in texts are shown, and the built-in
    // name "Magyar" is written to settings.ini at start-up.
    void noLanguageFolderMeansBuiltInTextsAndTheNameWrittenBack()
    {
        WindowFixture w;
        QCOMPARE(MenuCaptions(w.form()), QStringList());
        QCOMPARE(w->connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        QCOMPARE(StoredLanguageLine(w), QByteArray("Language=Magyar"));
    }

    void menuShowsTheReverseOfTheOrderFound()
    {
        // Three empty files: their content does not matter here, only the names that are found.
        WindowFixture w(WithLanguageFiles({{"A.ini", ""}, {"B.ini", ""}, {"C.ini", ""}}));
        QStringList found;
        for (const LanguageFileName &file : FindLanguageFiles())
            found << file.caption;
        // Compared as a set first, so the test does not depend on the order in which the directory
        // is listed.
        QCOMPARE(QSet<QString>(found.begin(), found.end()),
                 (QSet<QString>{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        QStringList reversed(found.rbegin(), found.rend());
        // The menu holds the captions in exactly the reverse of the order FindLanguageFiles
        // returned them.
        QCOMPARE(MenuCaptions(w.form()), reversed);
    }

    // The caption is the file name with every ".ini" removed; choosing the
    // item applies, and stores, the file it was made from.
    void namesOfLanguageFiles()
    {
        // Each Next value names its file, so the button shows which file an item applied.
        // "x.ini.ini" and "my.initial.ini" lose every ".ini": "my.initial" becomes "mytial", which
        // duplicates the caption of "mytial.ini". "notes.txt" is not listed. "A&B" is shown as
        // "A&&B", so the & is displayed rather than taken as a mnemonic.
        const QList<std::pair<QString, QByteArray>> files = {
            {"German.INI", ""},
            {".hidden.ini", "[GlobalStrings]\nNext=.hidden\n"},
            {"notes.txt", ""},
            {"x.ini", "[GlobalStrings]\nNext=x\n"},
            {"x.ini.ini", "[GlobalStrings]\nNext=x.ini\n"},
            {"my.initial.ini", "[GlobalStrings]\nNext=my.initial\n"},
            {"mytial.ini", "[GlobalStrings]\nNext=mytial\n"},
            {"A&B.ini", "[GlobalStrings]\nNext=A&&B\n"},
            {"AB.ini", "[GlobalStrings]\nNext=AB\n"},
        };
        // Wraps the helper to add a directory whose name looks like a language file. It must not
        // appear in the menu.
        WindowFixture w([&](const WorkingDirectory &dir) {
            WithLanguageFiles(files, "[Settings]\r\nLanguage=x\r\n")(dir);
            QDir(dir.Path()).mkpath(QStringLiteral("Language/d.ini"));  // a directory: not listed
        });
        MainWindowProbe &f = w.form();
        QStringList captions = MenuCaptions(f);
        captions.sort();
        // Sorted because the menu's order depends on the order in which files are found. There are
        // two "x" and two "mytial" items.
        QCOMPARE(captions, (QStringList{".hidden", "A&&B", "AB", "German.INI", "mytial", "mytial", "x", "x"}));
        // Of the two items shown as x, the one of x.ini is the stored language.
        QCOMPARE(CheckedCaptions(f), QStringList{"x"});
        QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("x"));

        // Each item of a caption shared or changed, chosen in turn.
        for (QAction *item : f.languageMenu()->actions()) {
            // The item's data holds the file name without its final ".ini", for example "x.ini"
            // for the file x.ini.ini. The existence check below therefore skips German.INI, whose
            // data names a file German.INI.ini that does not exist.
            const QString name = item->data().toString();
            if (!QFile::exists(w.dir().FilePath(QStringLiteral("Language/") + name + QStringLiteral(".ini"))))
                continue;
            Choose(f, item);
            // Each file's Next value was written as its name with & doubled, so a match shows that
            // the item applied its own file.
            QCOMPARE(f.connectionNextButton()->text(), QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
            // The stored name is the data, not the caption. For x.ini.ini the stored line is
            // "Language=x.ini", not "Language=x".
            QCOMPARE(StoredLanguageLine(w), QByteArray("Language=") + name.toUtf8());
            QVERIFY(item->isChecked());
        }
        // None of the choices in the loop reported an error.
        QCOMPARE(w.errors(), QStringList());
        // A capital ending is no ".ini": that item applies a file that is not
        // there, so the built-in texts.
        Choose(f, QStringLiteral("German.INI"));
        QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        // The name is stored even though no file was applied.
        QCOMPARE(StoredLanguageLine(w), QByteArray("Language=German.INI"));
    }

    // Each row stores a name that leads out of the Language folder or into a subfolder: up through
    // "..", down into "sub", with a backslash, or with ".." segments after a subfolder.
    void storedLanguageOutsideTheFolderIsUnknown_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("parent folder") << QByteArray("../Outside");
        QTest::newRow("subfolder") << QByteArray("sub/Inner");
        QTest::newRow("backslash") << QByteArray("..\\Outside");
        QTest::newRow("dots inside") << QByteArray("sub/../../Outside");
    }
    // settings.ini cannot make the program read a file outside the Language
    // folder: such a name gives the built-in texts, whatever file it names.
    void storedLanguageOutsideTheFolderIsUnknown()
    {
        QFETCH(QByteArray, stored);
        const QByteArray texts = "[GlobalStrings]\nNext=Read\n";
        // Every file such a name could reach is made to exist: sub/Inner.ini, Outside.ini beside
        // settings.ini, and a file written under a name holding a backslash. Seeing the built-in
        // text therefore shows that the name was refused, not that its file was missing.
        WindowFixture w([&](const WorkingDirectory &dir) {
            WithLanguageFiles({{"sub/Inner.ini", texts}, {"..\\Outside.ini", texts}},
                              "[Settings]\r\nLanguage=" + stored + "\r\n")(dir);
            WriteFileBytes(dir.FilePath(QStringLiteral("Outside.ini")), texts);
        });
        QCOMPARE(w->connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        // A file whose name is no language name is not listed either.
        QCOMPARE(MenuCaptions(w.form()), QStringList());
        // The refused names are dropped without any error message.
        QCOMPARE(w.errors(), QStringList());
    }

    void choosingALanguageChangesEveryTextAndIsRemembered()
    {
        const QByteArray english = ReadFileBytes(kSourceDir + QStringLiteral("/Language/English.ini"));
        // Fails here if kSourceDir does not lead to the shipped files.
        QVERIFY(!english.isEmpty());
        // Fixes the clock, so the timestamp prefix of each log line can be compared exactly.
        FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 3)));
        {
            WindowFixture w(WithLanguageFiles({{"English.ini", english}}));
            MainWindowProbe &f = w.form();
            // No item is checked at start: there is no settings.ini, and the built-in language has
            // no file of its own in the menu.
            QCOMPARE(CheckedCaptions(f), QStringList());
            f.activityLog().AddLogEntry(LogSlot::QueryList);
            Choose(f, QStringLiteral("English"));
            QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("Next >>"));
            QCOMPARE(f.selectionBackButton()->text(), QStringLiteral("<< Back"));
            QCOMPARE(f.named<QLabel>("Label10")->text(),
                     QStringLiteral("(if empty: User-agent: *)"));  // the user agent hint
            QCOMPARE(f.fileMenu()->title(), QStringLiteral("&File"));
            QCOMPARE(f.exitAction()->text(), QStringLiteral("E&xit"));
            // The window title is the same in every language.
            QCOMPARE(f.window().windowTitle(), QStringLiteral("Pembrook"));
            f.activityLog().AddLogEntry(LogSlot::QueryList);
            QCOMPARE(f.activityLog().Lines(), (QStringList{"2024-03-05-14-07-03 - Lista lekérése...",
                                                           "2024-03-05-14-07-03 - Fetching the list..."}));
            QCOMPARE(CheckedCaptions(f), QStringList{"English"});
            QCOMPARE(StoredLanguageLine(w), QByteArray("Language=English"));
            QCOMPARE(w.errors(), QStringList());
            // An empty join means every English text fits its widget.
            QCOMPARE(w.TextsThatDoNotFit().join(QStringLiteral("; ")), QString());
        }
        // The next start is in English.
        WindowFixture again(WithLanguageFiles({{"English.ini", english}}, "[Settings]\r\nLanguage=English\r\n"));
        // Label7 is on page 3, which has not been shown yet. The stored language was applied at
        // start-up to every page, not only the visible one.
        QCOMPARE(again->named<QLabel>("Label7")->text(), QStringLiteral("Fetching the list..."));  // page 3
        QCOMPARE(CheckedCaptions(again.form()), QStringList{"English"});
    }

    // Choosing Partial after Full must not keep Full's values. A key that Partial lacks falls back
    // to the built-in text.
    void missingKeysTakeTheBuiltInTextsNotThePreviousOnes()
    {
        WindowFixture w(
            WithLanguageFiles({{"Full.ini", "[GlobalStrings]\nNext=Go\nBack=Return\n[Step4]\nCheckAll=All\n"},
                               {"Partial.ini", "[GlobalStrings]\nNext=Onward\n[LogStrings]\nQueryList=\n"
                                               "[Step2]\nUserAgentBoxComment=\n"}}));
        MainWindowProbe &f = w.form();
        Choose(f, QStringLiteral("Full"));
        QCOMPARE(f.optionsBackButton()->text(), QStringLiteral("Return"));
        QCOMPARE(f.selectAllCheckBox()->text(), QStringLiteral("All"));
        Choose(f, QStringLiteral("Partial"));
        QCOMPARE(f.optionsNextButton()->text(), QStringLiteral("Onward"));
        QCOMPARE(f.optionsBackButton()->text(), QStringLiteral("<< Vissza"));
        QCOMPARE(f.selectAllCheckBox()->text(), QStringLiteral("Összes kijelölése"));
        // A key present with an empty value gives an empty text.
        QCOMPARE(f.named<QLabel>("Label10")->text(), QStringLiteral("()"));  // the user agent hint
        f.activityLog().AddLogEntry(LogSlot::QueryList);
        // The QueryList text is empty, so the new log line ends with the timestamp separator and
        // nothing after it.
        QVERIFY(f.activityLog().Lines().constLast().endsWith(QStringLiteral(" - ")));
        // Choosing the language in use reads its file again.
        WriteFileBytes(w.dir().FilePath(QStringLiteral("Language/Partial.ini")), "[GlobalStrings]\nNext=Edited\n");
        // The same caption chosen a second time, after its file was rewritten.
        Choose(f, QStringLiteral("Partial"));
        QCOMPARE(f.selectionNextButton()->text(), QStringLiteral("Edited"));
    }

    void storedLanguageWithoutAFile()
    {
        WindowFixture w(
            WithLanguageFiles({{"English.ini", "[GlobalStrings]\nNext=Next\n"}}, "[Settings]\r\nLanguage=Klingon\r\n"));
        QCOMPARE(w->connectionNextButton()->text(), QStringLiteral("Tovább >>"));
        QCOMPARE(CheckedCaptions(w.form()), QStringList());
        QCOMPARE(StoredLanguageLine(w), QByteArray("Language=Klingon"));
    }

    // The same text once as Windows-1250 with CRLF endings and once as UTF-8 with LF endings. Each
    // literal is split after a hex escape because "b" is a hex digit: without the split, the
    // escape would absorb the "bb" that follows.
    void windows1250AndUtf8FilesBothReadRight_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Windows-1250") << QByteArray("[GlobalStrings]\r\nNext=Tov\xE1"
                                                    "bb \xF5\xFB >>\r\n");
        QTest::newRow("UTF-8") << QByteArray("[GlobalStrings]\nNext=Tov\xC3\xA1"
                                             "bb \xC5\x91\xC5\xB1 >>\n");
    }
    void windows1250AndUtf8FilesBothReadRight()
    {
        QFETCH(QByteArray, content);
        WindowFixture w(WithLanguageFiles({{"Test.ini", content}}, "[Settings]\nLanguage=Test\n"));
        // Both rows must give one and the same string, so the reader must tell the two encodings
        // apart.
        QCOMPARE(w->connectionNextButton()->text(), QStringLiteral("Tovább őű >>"));
    }

    // Making settings.ini a directory makes every write to it fail.
    void failedWriteOfTheChoiceKeepsTheMark()
    {
        // settings.ini cannot be written: it is a directory.
        WindowFixture w([](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkpath(QStringLiteral("settings.ini"));
            QDir(dir.Path()).mkpath(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/English.ini")), "[GlobalStrings]\nNext=Next\n");
        });
        MainWindowProbe &f = w.form();
        const QString error =
            QStringLiteral("Unable to write to %1.").arg(w.dir().FilePath(QStringLiteral("settings.ini")));
        QCOMPARE(w.errors(), QStringList{error});  // at start-up, which goes on
        QVERIFY(f.window().isVisible());
        Choose(f, QStringLiteral("English"));
        // The choice tries to store the name, fails again, and adds a second, identical error.
        QCOMPARE(w.errors(), (QStringList{error, error}));
        QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("Next"));  // texts changed all the same
        // The store failed, so no item is marked, even though the texts were applied.
        QCOMPARE(CheckedCaptions(f), QStringList());
    }

    // Every shipped language file must fit every widget, give every key, and resolve to no empty
    // text. The Magyar file must equal the built-in table.
    void shippedLanguagesFitAndAreComplete()
    {
        const QDir shipped(kSourceDir + QStringLiteral("/Language"));
        QList<std::pair<QString, QByteArray>> files;
        for (const QString &name : shipped.entryList({QStringLiteral("*.ini")}, QDir::Files))
            files.append({name, ReadFileBytes(shipped.filePath(name))});
        // Guards against an empty or wrong kSourceDir, which would let the loop pass with nothing
        // checked.
        QVERIFY(files.size() >= 3);
        WindowFixture w(WithLanguageFiles(files));
        for (const auto &[file, content] : files) {
            // chopped(4) removes the four-character ".ini" ending, giving the menu caption.
            const QString name = file.chopped(4);
            Choose(w.form(), name);
            QCOMPARE(w.TextsThatDoNotFit().join(QStringLiteral("; ")), QString());
            // Every key is given, except a text that ends in a blank.
            const LanguageTexts texts = ReadLanguageTexts(name);
            const LanguageTexts builtIn = BuiltInLanguageTexts();
            for (int i = 0; i < LanguageRowCount; ++i) {
                const LanguageRow &row = LanguageTable[i];
                // The search is for "\n" + key + "=", so the key must start a line and cannot be
                // matched as the tail of a longer key.
                const QByteArray key = QByteArray("\n") + row.key + '=';
                // A key may be left out only when its built-in text ends in a space. Every other
                // key must appear in the file.
                QVERIFY2(content.contains(key) || builtIn[i].endsWith(QLatin1Char(' ')),
                         qPrintable(name + QLatin1Char(' ') + QLatin1String(row.key)));
                // Every text, given or taken from the built-in table, must be non-empty.
                QVERIFY(!texts[i].isEmpty());
            }
            if (name == QLatin1String("Magyar"))
                QCOMPARE(texts, builtIn);
        }
        QCOMPARE(w.errors(), QStringList());
    }
};
PEMBROOK_TEST(LanguageTest)
#include "LanguageTest.moc"
