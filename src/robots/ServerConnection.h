#pragma once
// Connecting before FTP work, with the log line that announces it, and
// changing to the folder that is the web site's root.

#include "robots/LogSlots.h"

#include <QByteArray>

class ActivityLog;
class FtpClient;

// The folder on the server that is the web site's root: relative to the
// login directory (or absolute when it starts with "/"); empty for the login
// directory itself. robots.txt is listed, stored and moved aside there, and
// the rules' paths start there.
struct SiteFolder {
    QByteArray path;
    // Whether the open connection has changed to it; a new connection starts
    // in the login directory again.
    bool entered = false;
};

// Connects and logs in when the client is not connected, or when the server
// ended the connection while it sat idle (an idle limit on the server), so
// that the work goes on instead of failing on a dead connection. `announce`
// is logged first; a 421 text of the server comes before it. Then changes
// to the site folder unless this connection already did. A folder the server
// refuses throws an error that names it, with the server's words.
void ConnectWhenNeeded(FtpClient &client, ActivityLog &log, LogSlot announce, SiteFolder &site);
