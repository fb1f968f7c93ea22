// Writes a picture of each of the five pages of the main window, as they look
// with the language given (default: the built-in texts), into a folder.
// Usage: pembrook_screenshots <output folder> [language name]

#include "app/Unit1.h"
#include "robots/ActivityLog.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include "platform/KeyHookLineEdit.h"
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(output);
    TForm1 form;
    if (argc > 2)
        form.ReadTextInLangFile(QString::fromLocal8Bit(argv[2]));
    form.show();
    form.Edit1->setText(QStringLiteral("web"));
    form.Edit2->setText(QStringLiteral("secret"));
    form.Edit3->setText(QStringLiteral("ftp.example.org"));
    form.CheckList.ReplaceAll({"index.html", "images", "cgi-bin", "private", "drafts", "old site"});
    form.CheckList.SetChecked(2, true);
    form.CheckList.SetChecked(3, true);
    for (LogSlot slot : {LogSlot::ConnectFTP, LogSlot::QueryList, LogSlot::BuildList,
                         LogSlot::ListFilesAndDirs, LogSlot::QueryUserAgent, LogSlot::AddUserAgent,
                         LogSlot::BuildRobotsTxt, LogSlot::SaveRobotsTxt, LogSlot::DisconnectFTP})
        form.Log.AddLogEntry(slot);
    QFrame *pages[] = {form.Panel1, form.Panel2, form.Panel3, form.Panel4, form.Panel5};
    for (int i = 0; i < 5; ++i) {
        for (QFrame *page : pages)
            page->setVisible(page == pages[i]);
        QApplication::processEvents();
        form.grab().save(QStringLiteral("%1/page%2.png").arg(output).arg(i + 1));
    }
    return 0;
}
