// Writes a picture of each of the six pages of the main window (page6.png:
// the review page), as they look
// with the language given (default: the built-in texts), into a folder.
// Usage: pembrook_screenshots <output folder> [language name]

#include "robots/ActivityLog.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowProbe.h"

#include "app/widgets/KeyHookLineEdit.h"
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(output);
    MainWindow window;
    MainWindowProbe form(window);
    if (argc > 2)
        form.ApplyLanguage(QString::fromLocal8Bit(argv[2]));
    window.show();
    form.userNameEdit()->setText(QStringLiteral("web"));
    form.passwordEdit()->setText(QStringLiteral("secret"));
    form.hostEdit()->setText(QStringLiteral("ftp.example.org"));
    form.siteFolderEdit()->setText(QStringLiteral("public_html"));
    form.checkList().ReplaceAll(QList<CheckListEntry>{
        {"index.html"}, {"images", true}, {"cgi-bin", true}, {"private", true}, {"drafts", true}, {"old site", true}});
    form.checkList().SetChecked(2, true);
    form.checkList().SetTicksWithin({false, false, false, false, true, false});  // drafts: opened, ticks inside
    for (LogSlot slot : {LogSlot::ConnectFTP, LogSlot::QueryList, LogSlot::BuildList, LogSlot::ListFilesAndDirs,
                         LogSlot::QueryUserAgent, LogSlot::AddUserAgent, LogSlot::BuildRobotsTxt,
                         LogSlot::SaveRobotsTxt, LogSlot::DisconnectFTP})
        form.activityLog().AddLogEntry(slot);
    form.ShowProgress();
    form.ShowListedFolder();
    PublishedNames published;
    published.robotsTxtPath = QDir::current().filePath(QStringLiteral("2026-05-04_web_00086_robots.txt"));
    published.backupName = "robots[00213].txt";
    published.uploaded = true;
    published.rules = 2;
    form.ShowSummary(published);
    form.ShowResultsCaption();
    form.ShowReview();
    QFrame *pages[] = {form.connectionPage(), form.optionsPage(), form.fetchingPage(),
                       form.selectionPage(),  form.resultsPage(), form.reviewPage()};
    for (int i = 0; i < 6; ++i) {
        for (QFrame *page : pages)
            page->setVisible(page == pages[i]);
        QApplication::processEvents();
        window.grab().save(QStringLiteral("%1/page%2.png").arg(output).arg(i + 1));
    }
    return 0;
}
