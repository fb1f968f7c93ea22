#pragma once
// Next on page 4: build robots.txt from the ticked entries, save it, upload
// it to the site folder when asked, end the FTP connection and save the log when asked.
// Without the upload the server is not needed: nothing connects, and only a
// connection still open is ended with QUIT.

#include "robots/ServerConnection.h"
#include "robots/ServerDirectory.h"

#include <QList>
#include <QString>

class ActivityLog;
struct CheckListEntry;
class FtpClient;
class LineBuffer;
class RandomNumbers;

struct PublishOptions {
    QString userAgent;  // empty means every agent
    QString userName;  // part of the local file names
    bool keepDatedFile = true;  // a copy of robots.txt under a dated name
    bool upload = false;
    bool overwriteExisting = true;  // delete the old robots.txt, else move it aside
    bool saveLog = false;
};

// The names publishing drew and wrote: the local robots.txt (the dated file or
// the temporary one), the saved log, and the backup of the old robots.txt.
struct PublishedNames {
    QString robotsTxtPath;
    QString logPath;  // empty when the log was not saved
    QByteArray backupName;  // empty when no old robots.txt was moved aside
};

// Throws on failure; what was done before stays done, and `server` records
// what became of the old robots.txt, so that a retry does not ask for it
// again.
// `disallowed`: the entries that robots.txt disallows, in order, each named
// by its path from the site folder.
PublishedNames PublishRobotsTxt(FtpClient &client, ActivityLog &log, const QList<CheckListEntry> &disallowed,
                                const PublishOptions &options, ServerDirectory &server, LineBuffer &robotstxt,
                                RandomNumbers &random, SiteFolder &site);
