#pragma once
// Publishing robots.txt: save the bytes given, upload them to the site folder
// when asked and check that the server holds them, end the FTP connection
// and save the log when asked.
// Without the upload the server is not needed: nothing connects, and only a
// connection still open is ended with QUIT.

#include "robots/ServerConnection.h"
#include "robots/ServerDirectory.h"

#include <QList>
#include <QString>

class ActivityLog;
class FtpClient;
class RandomNumbers;

struct PublishOptions {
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
    bool uploaded = false;  // robots.txt is on the server, checked
    qsizetype rules = 0;  // the Allow and Disallow rules robots.txt holds; set by the caller that built it
};

// The numbers and names publishing uses, drawn before it starts so that the
// user can be shown them: the temporary file's number, the dated files' run
// number and, when an old robots.txt listed is to be moved aside, its backup
// name (robots[<number>].txt, drawn again while the listing holds it).
struct PublishDraws {
    int tempNumber = 0;
    int runNumber = 0;
    QByteArray backupName;  // empty when no old robots.txt is to be moved aside
};
PublishDraws DrawPublishNames(RandomNumbers &random, const PublishOptions &options, const ServerDirectory &server);
// The local robots.txt publishing with these draws writes (the temporary
// file's name may be drawn again when another user's file holds it).
QString LocalRobotsTxtPath(const PublishOptions &options, const PublishDraws &draws);

// Throws on failure; what was done before stays done, and `server` records
// what became of the old robots.txt, so that a retry does not ask for it
// again. After the upload robots.txt is fetched again: a server that holds
// other bytes than `robotsTxt` (a transfer in text mode, a quota, a filter)
// is an error that says what it holds.
PublishedNames PublishRobotsTxt(FtpClient &client, ActivityLog &log, const QByteArray &robotsTxt,
                                const PublishOptions &options, ServerDirectory &server, RandomNumbers &random,
                                SiteFolder &site);
// The same with the numbers and names drawn before.
PublishedNames PublishRobotsTxt(FtpClient &client, ActivityLog &log, const QByteArray &robotsTxt,
                                const PublishOptions &options, const PublishDraws &draws, ServerDirectory &server,
                                RandomNumbers &random, SiteFolder &site);
