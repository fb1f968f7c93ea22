#pragma once
// Connecting before FTP work, with the log line that announces it, and
// changing to the folder that is the web site's root.

#include "ftp/FtpEncryption.h"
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
    // Where the client is below the site folder ("images/private"); empty at
    // the site folder itself.
    QByteArray below;
};

// Connects and logs in when the client is not connected, when its
// connection was made with other values than it has now (a stricter
// encryption chosen since ends it with QUIT), or when the server ended the
// connection while it sat idle (an idle limit on the server), so that the
// work goes on instead of failing on a dead connection. `announce`
// is logged first; a 421 text of the server comes before it. After the
// login the log tells whether the connection is encrypted. Then changes to
// the site folder unless this connection already did. A folder the server
// refuses throws an error that names it, with the server's words.
void ConnectWhenNeeded(FtpClient &client, ActivityLog &log, LogSlot announce, SiteFolder &site);

// Sends QUIT and closes; a QUIT that cannot be sent (the connection is gone)
// ends it all the same.
void EndConnection(FtpClient &client);

// Sets the encryption the next login uses. When it asks for more than the
// open connection has (encryption required on a plain one), that connection
// is ended with QUIT at once, so that nothing more goes out in clear.
void ApplyEncryption(FtpClient &client, FtpEncryption encryption);

// Takes the client from where it is below the site folder to `path` (empty:
// the site folder): CDUP out of the folders not on the way, then one CWD
// into the rest, announced in the log.
void MoveBelowSite(FtpClient &client, ActivityLog &log, SiteFolder &site, const QByteArray &path);

// "a/b" and "c" give "a/b/c"; the parent of "a/b" is "a", of "a" the empty path.
QByteArray ChildPath(const QByteArray &path, const QByteArray &name);
QByteArray ParentPath(const QByteArray &path);
