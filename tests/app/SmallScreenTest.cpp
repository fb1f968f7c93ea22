// The window on a small screen, with a language file whose texts are far too
// long for it: the window stays on the screen with every control inside it,
// and a text cut to fit its control shows whole as its tooltip. ctest runs
// this class on a 640 x 480 offscreen screen (small-screen.json); on another
// screen it checks the same against that screen.

#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

namespace {

// A text of about `length` characters made of `word` and blanks.
QString Long(const QString &word, int length)
{
    QString text;
    while (text.size() < length)
        text += word + QLatin1Char(' ');
    return text.left(length).trimmed();
}

QStringList ControlsOutside(const QWidget &window)
{
    QStringList outside;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow())
            continue;
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!window.rect().contains(inWindow) || !widget->parentWidget()->rect().contains(widget->geometry()))
            outside << widget->objectName();
    }
    return outside;
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void longTextsKeepTheWindowOnTheScreen()
    {
        const QString next = Long(QStringLiteral("Onward"), 280);
        const QString upload = Long(QStringLiteral("Upload"), 61);
        const QString heading = Long(QStringLiteral("Heading"), 2000);
        const QString group = Long(QStringLiteral("Listing"), 150);
        const QString file = Long(QStringLiteral("File"), 200);
        const QString shortHost = QStringLiteral("Host:");
        const QByteArray language = "[GlobalStrings]\nNext=" + next.toUtf8() + "\n[Step1]\nCaption=" + heading.toUtf8()
                                    + "\nHost=" + shortHost.toUtf8() + "\n[Step2]\nUploadRobotsTxt=" + upload.toUtf8()
                                    + "\nListSettingsGroup=" + group.toUtf8() + "\n[Menu]\nFile=" + file.toUtf8()
                                    + "\n";
        WindowFixture w([&](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkpath(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/Long.ini")), language);
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), "[Settings]\nLanguage=Long\n");
        });
        MainWindowProbe &f = w.form();
        const QRect available = f.window().screen()->availableGeometry();
        qInfo() << "screen" << available << "window" << f.window().frameGeometry();
        QVERIFY2(available.contains(f.window().frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                .arg(f.window().frameGeometry().width())
                                .arg(f.window().frameGeometry().height())
                                .arg(f.window().frameGeometry().x())
                                .arg(f.window().frameGeometry().y())));
        for (QFrame *page :
             {f.connectionPage(), f.optionsPage(), f.fetchingPage(), f.selectionPage(), f.resultsPage()}) {
            page->show();
            QCOMPARE(ControlsOutside(f.window()).join(QStringLiteral(", ")), QString());
            page->hide();
        }
        f.connectionPage()->show();
        QCOMPARE(w.TextsThatDoNotFit().join(QStringLiteral("; ")), QString());
        QCOMPARE(w.errors(), QStringList());

        // Cut with an ellipsis, whole as the tooltip; a text that fits is
        // shown whole, without a tooltip.
        const auto cut = [](const QString &shown, const QString &whole) {
            return shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)) && shown.size() < whole.size();
        };
        for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
                 f.connectionNextButton(), f.optionsNextButton(), f.selectionNextButton()}) {
            QVERIFY2(cut(button->text(), next), qPrintable(button->text()));
            QCOMPARE(button->toolTip(), next);
        }
        QVERIFY2(cut(f.uploadCheckBox()->text(), upload), qPrintable(f.uploadCheckBox()->text()));
        QCOMPARE(f.uploadCheckBox()->toolTip(), upload);
        const QLabel *connectionCaption = f.named<QLabel>("Label6");
        const QGroupBox *listingModeGroup = f.named<QGroupBox>("GroupBox1");
        const QLabel *hostLabel = f.named<QLabel>("Label3");
        QVERIFY2(cut(connectionCaption->text(), heading), qPrintable(connectionCaption->text()));
        QCOMPARE(connectionCaption->toolTip(), heading);
        QVERIFY2(cut(listingModeGroup->title(), group), qPrintable(listingModeGroup->title()));
        QCOMPARE(listingModeGroup->toolTip(), group);
        QCOMPARE(hostLabel->text(), shortHost);
        QCOMPARE(hostLabel->toolTip(), QString());

        // The menu bar keeps every title on it, a long one cut; pointing at
        // it shows it whole.
        QMenuBar *bar = f.window().menuBar();
        for (QAction *title : bar->actions())
            QVERIFY2(bar->rect().contains(bar->actionGeometry(title)), qPrintable(title->text()));
        QVERIFY2(cut(f.fileMenu()->title(), file), qPrintable(f.fileMenu()->title()));
        const QPoint onFile = bar->actionGeometry(f.fileMenu()->menuAction()).center();
        QHelpEvent pointed(QEvent::ToolTip, onFile, bar->mapToGlobal(onFile));
        QApplication::sendEvent(bar, &pointed);
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), file, 2000);
        QToolTip::hideText();

        // Another language, whose texts fit, shows them whole again.
        WriteFileBytes(w.dir().FilePath(QStringLiteral("Language/Long.ini")), "[GlobalStrings]\nNext=Next\n");
        f.languageMenu()->actions().constFirst()->trigger();
        QCOMPARE(f.connectionNextButton()->text(), QStringLiteral("Next"));
        QCOMPARE(f.connectionNextButton()->toolTip(), QString());
        QCOMPARE(connectionCaption->toolTip(), QString());
    }
};
PEMBROOK_TEST(SmallScreenTest)
#include "SmallScreenTest.moc"
