#include "robots/ServerConnection.h"

#include "platform/FtpClient.h"
#include "robots/ActivityLog.h"

void ConnectWhenNeeded(FtpClient &client, ActivityLog &log, LogSlot announce)
{
    QString serverText;
    if (client.Connected() && !client.EndedByServer(serverText))
        return;
    if (!serverText.isEmpty())
        log.AddLogEntry(LogSlot::ServerClosedConnection, serverText);
    log.AddLogEntry(announce);
    client.Connect();
    log.AddLogEntry(client.Encrypted() ? LogSlot::ConnectionEncrypted : LogSlot::ConnectionNotEncrypted);
}
