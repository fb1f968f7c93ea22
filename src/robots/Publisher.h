#pragma once
// Next on page 4: build robots.txt from the ticked entries, save it, upload
// it when asked, end the FTP connection and save the log when asked.

#include "robots/ServerDirectory.h"

#include <QString>

class ActivityLog;
class CheckListModel;
class FtpClient;
class LineBuffer;
class RandomNumbers;

struct PublishOptions {
    QString userAgent;             // Edit5; empty means every agent
    QString userName;              // Edit1; part of the local file names
    bool keepDatedFile = true;     // CheckBox1
    bool upload = false;           // CheckBox2
    bool overwriteExisting = true; // CheckBox5
    bool saveLog = false;          // CheckBox3
};

// The names publishing drew and wrote: the local robots.txt (the dated file or
// the temporary one), the saved log, and the backup of the old robots.txt.
struct PublishedNames {
    QString robotsTxtPath;
    QString logPath;        // empty when the log was not saved
    QByteArray backupName;  // empty when no old robots.txt was moved aside
};

// Throws on failure; what was done before stays done, and `server` records
// what became of the old robots.txt, so that a retry does not ask for it
// again.
PublishedNames PublishRobotsTxt(FtpClient &client, ActivityLog &log, const CheckListModel &checkList,
                      const PublishOptions &options, ServerDirectory &server,
                      LineBuffer &robotstxt, RandomNumbers &random);
