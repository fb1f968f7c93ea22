#include "robots/Publisher.h"

#include "files/LineFile.h"
#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "robots/ActivityLog.h"
#include "robots/RandomNumbers.h"
#include "robots/RobotsTxtLimits.h"
#include "robots/RobotsTxtName.h"
#include "robots/ServerConnection.h"
#include "robots/TransferNoticeLog.h"
#include "util/MyFunctions.h"

#include <QDir>

#include <algorithm>
#include <cerrno>

namespace {
// <year>-<month>-<day>_<user name>_<run number>_<suffix> in the working
// directory. A user name cannot lead the file into another directory.
QString DatedFilePath(const QString &userName, int runNumber, const char *suffix)
{
    using namespace MyFunctions;
    const QString name = QString::number(CurrentYear()) + QLatin1Char('-') + CurrentMonth() + QLatin1Char('-')
                         + CurrentDay() + QLatin1Char('_') + userName + QLatin1Char('_') + PadZeros(runNumber, 5)
                         + QLatin1Char('_') + QLatin1String(suffix);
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
        if (SameName(listed, name))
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
QString TempFilePath(int tempNumber)
{
    return MyFunctions::TempDirectory() + QStringLiteral("~TMP") + MyFunctions::PadZeros(tempNumber, 4)
           + QStringLiteral(".tmp");
}

// The temporary directory is shared: when another user's file holds the
// name, the number is drawn again, a bounded number of times. Returns the
// path written.
QString SaveTemporaryFile(const QByteArray &robotsTxt, int tempNumber, RandomNumbers &random)
{
    for (int attempt = 1;; ++attempt) {
        const QString path = TempFilePath(tempNumber);
        try {
            LineFile::SaveTextPrivately(path, robotsTxt);
            return path;
        } catch (const LineFile::ENameTakenError &) {
            if (attempt == 100)
                throw;
        }
        tempNumber = random.Below(9999);
    }
}

using OldRobotsTxt = ServerDirectory::OldRobotsTxt;

// Deletes the old robots.txt or moves it aside: the file named exactly
// robots.txt, the one crawlers read and the store replaces. A name that
// differs in letter case only is another file where case counts, and is left
// alone (where it does not, the exact name reaches it anyway). When the
// listing did not show the file, the server is asked all the same (the
// listing may have been cut short or unreadable) and a 550 means there is
// none; a listed file must go, or nothing is stored.
void ClearOldRobotsTxt(FtpClient &client, ActivityLog &log, bool overwrite, ServerDirectory &server,
                       const QByteArray &drawnBackupName, RandomNumbers &random)
{
    const bool listed = server.robotsTxtName == RobotsTxtName;
    const QByteArray &name = RobotsTxtName;
    const auto noneThere = [&](const EFtpReplyError &refusal) { return !listed && refusal.Code() == 550; };
    if (overwrite) {
        log.AddLogEntry(LogSlot::LastRobotsTxtDelete);
        try {
            client.Delete(name);
            server.oldRobotsTxt = OldRobotsTxt::Deleted;
        } catch (const EFtpReplyError &refusal) {
            if (!noneThere(refusal))
                throw;
            server.oldRobotsTxt = OldRobotsTxt::NoneThere;
            log.AddLogEntry(LogSlot::NoPreviousRobotsTxt);
        }
        return;
    }
    log.AddLogEntry(LogSlot::LastRobotsTxtRename);
    const QByteArray backupName = drawnBackupName.isEmpty() ? BackupName(random, server.listedNames) : drawnBackupName;
    try {
        client.Rename(name, backupName);
        server.oldRobotsTxt = OldRobotsTxt::MovedAside;
        server.backupName = backupName;
    } catch (const ERenameSourceError &refusal) {
        if (!noneThere(refusal))
            throw;
        server.oldRobotsTxt = OldRobotsTxt::NoneThere;
        log.AddLogEntry(LogSlot::NoPreviousRobotsTxt);
    }
}

// A failed store after the old file went: the error says that the server
// has no robots.txt now.
void Store(FtpClient &client, const ActivityLog &log, const QString &localPath, const ServerDirectory &server)
{
    try {
        client.Put(localPath, RobotsTxtName);
    } catch (const PembrookError &error) {
        if (server.oldRobotsTxt == OldRobotsTxt::Deleted)
            throw PembrookError(log.Message(LogSlot::UploadFailedOldDeleted) + QLatin1Char('\n') + error.Text());
        if (server.oldRobotsTxt == OldRobotsTxt::MovedAside)
            throw PembrookError(log.Message(LogSlot::UploadFailedOldMoved, QString::fromUtf8(server.backupName))
                                + QLatin1Char('\n') + error.Text());
        throw;
    }
}

// The longest line shown in full where the stored file differs.
constexpr qsizetype ShownLineBytes = 200;

// A line's bytes as text, its end and other control characters written out
// ("\r", "\n", "\x00"), so that a changed line end shows.
QString Visible(QByteArrayView line)
{
    QByteArray shown;
    for (const char byte : line) {
        if (byte == '\r')
            shown += "\\r";
        else if (byte == '\n')
            shown += "\\n";
        else if (uchar(byte) < 0x20 || byte == 0x7f)
            shown += "\\x" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
        else
            shown += byte;
    }
    return QString::fromUtf8(shown);
}

// The first line of `held` that is not the one `sent` has there: its
// number and, when short, its bytes; empty when `held` is only the start
// of `sent`, which its size tells.
QString FirstDifferingLine(const QByteArray &sent, const QByteArray &held)
{
    const qsizetype differs = std::mismatch(sent.begin(), sent.end(), held.begin(), held.end()).second - held.begin();
    if (differs >= held.size())
        return {};
    const qsizetype start = differs == 0 ? 0 : held.lastIndexOf('\n', differs - 1) + 1;
    const qsizetype newline = held.indexOf('\n', differs);
    const qsizetype end = newline < 0 ? held.size() : newline + 1;
    const QString number = QString::number(QByteArrayView(held).first(start).count('\n') + 1);
    if (end - start > ShownLineBytes)
        return number;
    return number + QStringLiteral(": \"") + Visible(QByteArrayView(held).sliced(start, end - start))
           + QLatin1Char('"');
}

// robots.txt fetched again after the store must hold the bytes sent.
void CheckStored(FtpClient &client, ActivityLog &log, const QByteArray &sent)
{
    log.AddLogEntry(LogSlot::CheckUploadedRobotsTxt);
    const qsizetype most = std::max(sent.size(), RobotsTxtReadLimit);
    QByteArray held;
    try {
        held = client.Get(RobotsTxtName, most);
    } catch (const ENoSuchFile &) {
        throw PembrookError(log.Message(LogSlot::UploadedRobotsTxtMissing));
    } catch (const EFileTooLarge &) {
        throw PembrookError(log.Message(LogSlot::UploadedRobotsTxtTooLarge, QString::number(most)));
    }
    if (held == sent)
        return;
    QString text = log.Message(LogSlot::UploadedRobotsTxtDiffers, QString::number(held.size()));
    if (const QString line = FirstDifferingLine(sent, held); !line.isEmpty())
        text += QLatin1Char('\n') + log.Message(LogSlot::UploadedRobotsTxtFirstDifference, line);
    throw PembrookError(text);
}

// Ends the connection with QUIT. A run without upload needs the server no
// more: a connection that is not open, or that the server has ended, is left
// at that, and a QUIT that fails does not fail the run.
void Disconnect(FtpClient &client, ActivityLog &log, bool serverNeeded)
{
    QString serverText;
    if (!serverNeeded && (!client.Connected() || client.EndedByServer(serverText))) {
        client.Disconnect();
        return;
    }
    log.AddLogEntry(LogSlot::DisconnectFTP);
    if (serverNeeded)
        client.Quit();
    else
        EndConnection(client);
    client.Disconnect();
}
}  // namespace

PublishDraws DrawPublishNames(RandomNumbers &random, const PublishOptions &options, const ServerDirectory &server)
{
    PublishDraws draws;
    draws.tempNumber = random.Below(9999);
    draws.runNumber = random.Below(999);
    if (options.upload && !options.overwriteExisting && server.oldRobotsTxt == OldRobotsTxt::AsListed)
        draws.backupName = BackupName(random, server.listedNames);
    return draws;
}

QString LocalRobotsTxtPath(const PublishOptions &options, const PublishDraws &draws)
{
    if (!options.keepDatedFile)
        return TempFilePath(draws.tempNumber);
    try {
        return DatedFilePath(options.userName, draws.runNumber, "robots.txt");
    } catch (const PembrookError &) {
        return {};  // no name: publishing says why
    }
}

PublishedNames PublishRobotsTxt(FtpClient &client, ActivityLog &log, const QByteArray &robotsTxt,
                                const PublishOptions &options, ServerDirectory &server, RandomNumbers &random,
                                SiteFolder &site)
{
    const PublishDraws draws = DrawPublishNames(random, options, server);
    return PublishRobotsTxt(client, log, robotsTxt, options, draws, server, random, site);
}

PublishedNames PublishRobotsTxt(FtpClient &client, ActivityLog &log, const QByteArray &robotsTxt,
                                const PublishOptions &options, const PublishDraws &draws, ServerDirectory &server,
                                RandomNumbers &random, SiteFolder &site)
{
    const TransferNoticeLog notices(client, log);
    if (options.upload)
        ConnectWhenNeeded(client, log, LogSlot::ReconnectFTP, site);
    const int tempNumber = draws.tempNumber;
    const int runNumber = draws.runNumber;

    // The caller has made the file just now; the log tells its steps as
    // every run's log does.
    log.AddLogEntry(LogSlot::QueryUserAgent);
    log.AddLogEntry(LogSlot::AddUserAgent);
    log.AddLogEntry(LogSlot::BuildRobotsTxt);

    log.AddLogEntry(LogSlot::SaveRobotsTxt);
    PublishedNames published;
    if (options.keepDatedFile) {
        published.robotsTxtPath = DatedFilePath(options.userName, runNumber, "robots.txt");
        LineFile::SaveText(published.robotsTxtPath, robotsTxt);
    } else {
        published.robotsTxtPath = SaveTemporaryFile(robotsTxt, tempNumber, random);
    }

    if (options.upload) {
        MoveBelowSite(client, log, site, {});  // robots.txt lies in the site folder
        // An old robots.txt is deleted or moved aside as asked, whichever
        // local file is uploaded, so it is never overwritten unasked.
        if (server.oldRobotsTxt == OldRobotsTxt::AsListed)
            ClearOldRobotsTxt(client, log, options.overwriteExisting, server, draws.backupName, random);
        log.AddLogEntry(LogSlot::NewRobotsTxtUpload);
        Store(client, log, published.robotsTxtPath, server);
        CheckStored(client, log, robotsTxt);
        published.uploaded = true;
        if (server.oldRobotsTxt == OldRobotsTxt::MovedAside)
            published.backupName = server.backupName;
    }

    Disconnect(client, log, options.upload);

    if (options.saveLog) {
        log.AddLogEntry(LogSlot::SaveLog);
        published.logPath = DatedFilePath(options.userName, runNumber, "log.txt");
        log.SaveToFile(published.logPath);
    }
    return published;
}
