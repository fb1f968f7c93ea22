#pragma once
// The site's robots.txt as it is before anything is published: fetched
// after the listing, when the listing showed it, in the session's transfer
// mode and encryption.

#include <QByteArray>
#include <QString>

class ActivityLog;
class FtpClient;
struct ServerDirectory;
struct SiteFolder;

struct CurrentRobotsTxt {
    enum class State { None, Read, Unreadable };
    State state = State::None;  // None: the site has no robots.txt
    QByteArray bytes;  // Read: the file's bytes, exactly
    QString error;  // Unreadable: why, as the log tells it
};

// Fetches robots.txt from the site folder when the listing showed a file
// named exactly so, at most RobotsTxtReadLimit bytes (another letter case is another file where case counts,
// and not the one crawlers request); a 550 means there is none after all.
// A file over the limit or a failed fetch is unreadable, and the log says
// why; a stop request still throws.
CurrentRobotsTxt ReadCurrentRobotsTxt(FtpClient &client, ActivityLog &log, const ServerDirectory &server,
                                      SiteFolder &site);
