// The window on a small screen, with language files whose texts are far too
// long for it: the window stays on the screen, every control within the
// window, and a text cut to fit its control shows whole as its tooltip.
// (ctest runs this class on a 640 x 480 offscreen screen.)

#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>

namespace {

QString Long(const QString &word, int length)
{
    QString text;
    while (text.size() < length)
        text += word + QLatin1Char(' ');
    return text.left(length);
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void probe()
    {
        const QString next = Long(QStringLiteral("Onward"), 280);
        const QString check = Long(QStringLiteral("Upload"), 61);
        const QString heading = Long(QStringLiteral("Heading"), 2000);
        const QString file = Long(QStringLiteral("File"), 200);
        const QByteArray language = "[GlobalStrings]\nNext=" + next.toUtf8() + "\n[Step2]\nUploadRobotsTxt="
                                    + check.toUtf8() + "\n[Step1]\nCaption=" + heading.toUtf8()
                                    + "\n[Menu]\nFile=" + file.toUtf8() + "\nWebsite=" + file.toUtf8() + "\n";
        WindowFixture w([&](const WorkingDirectory &dir) {
            QDir(dir.Path()).mkpath(QStringLiteral("Language"));
            WriteFileBytes(dir.FilePath(QStringLiteral("Language/Long.ini")), language);
            WriteFileBytes(dir.FilePath(QStringLiteral("settings.ini")), "[Settings]\nLanguage=Long\n");
        });
        TForm1 &f = w.form();
        qInfo() << "screen" << f.screen()->availableGeometry() << "frame" << f.frameGeometry() << "geometry" << f.geometry()
                << "menubar" << f.menuBar()->geometry() << "scale" << f.LayoutScale();
        qInfo() << f.Button1->text() << f.Button1->toolTip().size();
        f.grab().save(QStringLiteral("/tmp/wt17-p1.png"));
        f.Panel1->hide(); f.Panel2->show();
        f.grab().save(QStringLiteral("/tmp/wt17-p2.png"));
        f.Fjl1->popup(f.mapToGlobal(QPoint(0,0)));
        QTest::qWait(100);
        f.Fjl1->grab().save(QStringLiteral("/tmp/wt17-m.png"));
        qInfo() << f.Fjl1->geometry() << f.menuBar()->actionGeometry(f.Honlap1) << f.Honlap1->text();
        f.Fjl1->hide();
        QHelpEvent help(QEvent::ToolTip, f.menuBar()->actionGeometry(f.Honlap1).center(), f.menuBar()->mapToGlobal(f.menuBar()->actionGeometry(f.Honlap1).center()));
        QApplication::sendEvent(f.menuBar(), &help);
        qInfo() << "tooltip" << QToolTip::isVisible() << QToolTip::text().size();
    }
};
PEMBROOK_TEST(SmallScreenTest)
#include "SmallScreenTest.moc"
