// What the pages show of the work, through the real window against
// pyftpdlib: page 3 names the folder listed and then the entries read, page
// 4's rows show what each is (the style's icons, a slash after a folder, a
// partial tick on an opened folder holding ticks, a greyed line in an empty
// folder, the whole name of a cut row as its tooltip), and page 5 says what
// was done, with a button to the saved robots.txt's folder.

#include "support/PyFtpd.h"
#include "support/RobotsExpectations.h"
#include "support/TestRegistry.h"
#include "support/UrlRecorder.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace {

const QByteArray LongName = "a-name-far-too-long-for-the-list-to-show-it-whole-without-scrolling-to-its-end.html";

// Whether the list's picture shows the style's icon `standard` in the row
// `row`, over the list's background, at the size the window's scale gives it.
bool RowShowsIcon(QListView *list, int row, QStyle::StandardPixmap standard)
{
    const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect band = list->visualRect(list->model()->index(row, 0)).intersected(shot.rect());
    const QIcon icon = list->style()->standardIcon(standard, nullptr, list);
    for (int side = 12; side <= band.height(); ++side) {
        QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
        expected.fill(list->palette().color(QPalette::Base));
        QPainter painter(&expected);
        icon.paint(&painter, expected.rect());
        painter.end();
        for (int y = band.top(); y + side <= band.bottom() + 1; ++y)
            for (int x = band.left(); x + side <= band.left() + 3 * band.height(); ++x)
                if (shot.copy(x, y, side, side) == expected)
                    return true;
    }
    return false;
}

// The tooltip a pause of the mouse over the row shows, or "" for none.
QString TooltipOfRow(QListView *list, int row)
{
    QToolTip::hideText();  // after a short while
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return QStringLiteral("the last tooltip stays");
    const QPoint at = list->visualRect(list->model()->index(row, 0)).topLeft() + QPoint(30, 4);
    QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

int CheckState(MainWindowProbe &f, int row)
{
    return f.checkList().data(f.checkList().index(row), Qt::CheckStateRole).toInt();
}

}  // namespace

class RowsAndSummaryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void wholeRunShowsWhatIsWhatAndWhatWasDone()
    {
        PyFtpd ftpd;
        QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
        const QString root = ftpd.RootPath();
        QVERIFY(QDir(root).mkpath(QStringLiteral("images")));
        QVERIFY(QDir(root).mkpath(QStringLiteral("empty")));
        WriteFileBytes(root + QStringLiteral("/images/logo.png"), "x");
        WriteFileBytes(root + QStringLiteral("/index.html"), "x");
        WriteFileBytes(root + QLatin1Char('/') + QString::fromLatin1(LongName), "x");
        WriteFileBytes(root + QStringLiteral("/robots.txt"), "User-agent: *\r\n");

        WindowFixture w;
        MainWindowProbe &f = w.form();
        f.GiveRandomNumbers({417, 86, 213});
        w.FillPage1(ftpd.User(), ftpd.Password(), ftpd.Host(), ftpd.Port());
        WindowFixture::Click(f.uploadCheckBox());
        WindowFixture::Click(f.overwriteCheckBox());  // the old robots.txt is moved aside
        QVERIFY(w.ListAndWaitForPage4());
        // Page 3 named the folder and, once the listing was read, its entries.
        QCOMPARE(f.named<QLabel>("Label20")->text(), QStringLiteral("Mappa: /"));
        QCOMPARE(f.named<QLabel>("Label14")->text(), QStringLiteral("4 bejegyzés a listában"));

        QListView *list = f.entryList();
        const int images = w.RowOf("images"), index = w.RowOf("index.html"), longName = w.RowOf(LongName);
        QVERIFY(images >= 0 && index >= 0 && longName >= 0);
        QCOMPARE(list->model()->index(images, 0).data().toString(), QStringLiteral("images/"));
        QVERIFY(RowShowsIcon(list, images, QStyle::SP_DirIcon));
        QVERIFY(!RowShowsIcon(list, images, QStyle::SP_FileIcon));
        QVERIFY(RowShowsIcon(list, index, QStyle::SP_FileIcon));
        QVERIFY(!f.named<QLabel>("Label22")->isVisible());

        // Only the row the list's edge cuts shows its name as tooltip.
        QCOMPARE(TooltipOfRow(list, longName), QString::fromLatin1(LongName));
        QCOMPARE(TooltipOfRow(list, index), QString());

        // A tick inside images shows as a partial tick once back above it.
        w.DoubleClickRow("images");
        QCOMPARE(f.named<QLabel>("Label13")->text(), QStringLiteral("/images/"));
        w.ToggleRow(w.RowOf("logo.png"));
        WindowFixture::Click(f.upButton());
        QCOMPARE(CheckState(f, w.RowOf("images")), int(Qt::PartiallyChecked));
        QVERIFY(!f.selectAllCheckBox()->isChecked());

        // An empty folder says so, greyed, in the list's place.
        w.DoubleClickRow("empty");
        QCOMPARE(f.checkList().Count(), 0);
        QLabel *empty = f.named<QLabel>("Label22");
        QVERIFY(empty->isVisible());
        QVERIFY(!empty->isEnabled());
        QCOMPARE(empty->text(), QStringLiteral("(üres mappa)"));
        WindowFixture::Click(f.upButton());
        QVERIFY(!empty->isVisible());

        // Publishing: page 5 tells what was written where, the backup made on
        // the server, and the rules.
        WindowFixture::Publish(f);
        QCOMPARE(w.errors(), QStringList());
        QCOMPARE(w.VisiblePages(), QStringLiteral("5"));
        QCOMPARE(ReadFileBytes(root + QStringLiteral("/robots.txt")),
                 QByteArray("User-agent: *\r\nDisallow: /images/logo.png\r\n"));
        const QStringList saved = QDir(w.dir().Path()).entryList({QStringLiteral("*_robots.txt")}, QDir::Files);
        QCOMPARE(saved.size(), 1);
        const QString folder = QFileInfo(w.dir().FilePath(saved.constFirst())).absolutePath();
        const QStringList summary = f.named<QLabel>("Label21")->text().split(QLatin1Char('\n'));
        QCOMPARE(summary,
                 (QStringList{QStringLiteral("A robots.txt mentve: %1")
                                  .arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + saved.constFirst())),
                              QStringLiteral("A robots.txt feltöltve a szerverre, és ellenőrizve."),
                              QStringLiteral("A régi robots.txt a szerveren megmaradt ezen a néven: "
                                             "robots[00213].txt"),
                              QStringLiteral("Szabályok a robots.txt-ben: 1")}));
        QVERIFY(QFile::exists(root + QStringLiteral("/robots[00213].txt")));

        // The button opens the folder in the desktop's file manager, or says
        // that nothing could.
        QPushButton *open = f.openFolderButton();
        QVERIFY(open->isVisible());
        QVERIFY(f.logView()->geometry().bottom() < f.closeButton()->geometry().top());
        {
            UrlRecorder recorder(QStringLiteral("file"));
            WindowFixture::Click(open);
            QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        }
        {
            UrlRecorder refusing(QStringLiteral("file"), UrlRecorder::Viewer::Refuses);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(UrlRecorder::RefusedWarning));
            QTest::keyClick(open, Qt::Key_Space);
            QCOMPARE(w.errors(), QStringList{QStringLiteral("A mappa (%1) nem nyitható meg: nincs program, amely "
                                                            "megnyitná.")
                                                 .arg(QDir::toNativeSeparators(folder))});
        }
    }
};
PEMBROOK_TEST(RowsAndSummaryWindowTest)
#include "RowsAndSummaryWindowTest.moc"
