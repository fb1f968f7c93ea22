#include "robots/ServerConnection.h"

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "robots/ActivityLog.h"

namespace {
void EnterSiteFolder(FtpClient &client, ActivityLog &log, SiteFolder &site)
{
    if (site.path.isEmpty() || site.entered)
        return;
    const QString shown = QString::fromUtf8(site.path);
    log.AddLogEntry(LogSlot::ChangeToSiteFolder, shown);
    try {
        client.ChangeDirectory(site.path);
    } catch (const EFtpReplyError &refused) {
        throw EFtpReplyError(refused.Code(),
                             log.Message(LogSlot::SiteFolderMissing, shown) + QLatin1Char('\n') + refused.Text());
    }
    site.entered = true;
}

}  // namespace

void EndConnection(FtpClient &client)
{
    try {
        client.Quit();
    } catch (const ENetworkError &) {
        // Closed all the same.
    }
}

void ApplyEncryption(FtpClient &client, FtpEncryption encryption)
{
    client.Encryption = encryption;
    if (encryption == FtpEncryption::Required && client.Connected() && !client.Encrypted())
        EndConnection(client);
}

void ConnectWhenNeeded(FtpClient &client, ActivityLog &log, LogSlot announce, SiteFolder &site)
{
    // A connection made in other terms (another account, or encryption
    // chosen since) goes no further: nothing may be sent in the old terms.
    if (client.ConnectedWithOtherValues())
        EndConnection(client);
    QString serverText;
    if (!client.Connected() || client.EndedByServer(serverText)) {
        if (!serverText.isEmpty())
            log.AddLogEntry(LogSlot::ServerClosedConnection, serverText);
        log.AddLogEntry(announce);
        site.entered = false;
        site.below.clear();
        client.Connect();
        log.AddLogEntry(client.Encrypted() ? LogSlot::ConnectionEncrypted : LogSlot::ConnectionNotEncrypted);
    }
    EnterSiteFolder(client, log, site);
}

QByteArray ChildPath(const QByteArray &path, const QByteArray &name)
{
    return path.isEmpty() ? name : path + '/' + name;
}

QByteArray ParentPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

void MoveBelowSite(FtpClient &client, ActivityLog &log, SiteFolder &site, const QByteArray &path)
{
    const auto isWithin = [](const QByteArray &inner, const QByteArray &outer) {
        return outer.isEmpty() || inner == outer || inner.startsWith(outer + '/');
    };
    while (!isWithin(path, site.below)) {
        client.ChangeToParent();
        site.below = ParentPath(site.below);
    }
    if (path == site.below)
        return;
    const QByteArray rest = site.below.isEmpty() ? path : path.mid(site.below.size() + 1);
    log.AddLogEntry(LogSlot::OpenFolder, QString::fromUtf8(QByteArray('/' + path + '/')));
    client.ChangeDirectory(rest);
    site.below = path;
}
