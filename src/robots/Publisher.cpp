#include "robots/Publisher.h"

#include "platform/Errors.h"
#include "platform/FtpClient.h"
#include "platform/LineBuffer.h"
#include "platform/LineFile.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/RandomNumbers.h"
#include "robots/RobotsTxtLines.h"
#include "robots/RobotsTxtName.h"
#include "robots/TransferNoticeLog.h"
#include "util/MyFunctions.h"

#include <QDir>

#include <cerrno>

namespace {
// <year>-<month>-<day>_<user name>_<run number>_<suffix> in the working
// directory. A user name cannot lead the file into another directory.
QString DatedFilePath(const QString &userName, int runNumber, const char *suffix)
{
    using namespace MyFunctions;
    const QString name = QString::number(CurrentYear()) + QLatin1Char('-') + CurrentMonth()
                         + QLatin1Char('-') + CurrentDay() + QLatin1Char('_') + userName
                         + QLatin1Char('_') + PadZeros(runNumber, 5) + QLatin1Char('_')
                         + QLatin1String(suffix);
    // A working directory that was removed has no path, and a bare name
    // would then be taken from the root directory.
    const QString workingDirectory = QDir::currentPath();
    if (workingDirectory.isEmpty())
        throw LineFile::CannotCreateError(name, ENOENT);
    const QString path = QDir(workingDirectory).filePath(name);
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        throw LineFile::CannotCreateError(path, QStringLiteral("Invalid file name"));
    return path;
}

bool IsListed(const QByteArrayList &names, const QByteArray &name)
{
    for (const QByteArray &listed : names)
        if (listed.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// robots[<number>].txt, drawn again while the last listing holds that name,
// so that an earlier backup is never overwritten.
QByteArray BackupName(RandomNumbers &random, const QByteArrayList &listedNames)
{
    QByteArray name;
    do {
        name = "robots[" + MyFunctions::PadZeros(random.Below(99999), 5).toLatin1() + "].txt";
    } while (IsListed(listedNames, name));
    return name;
}
}  // namespace

void PublishRobotsTxt(FtpClient &client, ActivityLog &log, const CheckListModel &checkList,
                      const PublishOptions &options, LineBuffer &robotstxt,
                      RandomNumbers &random)
{
    const TransferNoticeLog notices(client, log);
    if (!client.Connected()) {
        log.AddLogEntry(LogSlot::ReconnectFTP);
        client.Connect();
    }
    const int tempNumber = random.Below(9999);
    const QString tempPath = MyFunctions::TempDirectory() + QStringLiteral("~TMP")
                             + MyFunctions::PadZeros(tempNumber, 4) + QStringLiteral(".tmp");
    const int runNumber = random.Below(999);

    // Each attempt starts from an empty buffer, so a retry after a failure
    // does not write the lines twice.
    robotstxt.Clear();
    log.AddLogEntry(LogSlot::QueryUserAgent);
    const QByteArray userAgentLine = UserAgentLine(options.userAgent);
    log.AddLogEntry(LogSlot::AddUserAgent);
    robotstxt.AddLine(userAgentLine);
    log.AddLogEntry(LogSlot::BuildRobotsTxt);
    for (int row = 0; row < checkList.Count(); ++row)
        if (checkList.Checked(row))
            AddDisallowLine(robotstxt, checkList.Name(row));

    log.AddLogEntry(LogSlot::SaveRobotsTxt);
    QString robotsPath;
    if (options.keepDatedFile) {
        robotsPath = DatedFilePath(options.userName, runNumber, "robots.txt");
        robotstxt.SaveToFile(robotsPath);
    } else {
        robotsPath = tempPath;
        robotstxt.SaveToFilePrivately(robotsPath);
    }

    if (options.upload) {
        // An old robots.txt is deleted or moved aside as asked, whichever
        // local file is uploaded, so it is never overwritten unasked.
        if (options.robotsTxtExisted && options.overwriteExisting) {
            log.AddLogEntry(LogSlot::LastRobotsTxtDelete);
            client.Delete(RobotsTxtName);
        } else if (options.robotsTxtExisted) {
            log.AddLogEntry(LogSlot::LastRobotsTxtRename);
            client.Rename(RobotsTxtName, BackupName(random, options.listedNames));
        }
        log.AddLogEntry(LogSlot::NewRobotsTxtUpload);
        client.Put(robotsPath, RobotsTxtName);
    }

    log.AddLogEntry(LogSlot::DisconnectFTP);
    client.Quit();
    client.Disconnect();

    if (options.saveLog) {
        log.AddLogEntry(LogSlot::SaveLog);
        log.SaveToFile(DatedFilePath(options.userName, runNumber, "log.txt"));
    }
}
