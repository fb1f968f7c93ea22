#include "robots/ServerConnection.h"

#include "platform/Errors.h"
#include "platform/FtpClient.h"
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

void ConnectWhenNeeded(FtpClient &client, ActivityLog &log, LogSlot announce, SiteFolder &site)
{
    QString serverText;
    if (!client.Connected() || client.EndedByServer(serverText)) {
        if (!serverText.isEmpty())
            log.AddLogEntry(LogSlot::ServerClosedConnection, serverText);
        log.AddLogEntry(announce);
        site.entered = false;
        client.Connect();
    }
    EnterSiteFolder(client, log, site);
}
