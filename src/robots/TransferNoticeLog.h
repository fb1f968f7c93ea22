#pragma once
// While it lives, the FTP client's notices go into the activity log: a
// transfer that moves to passive mode, or a data address of the server that
// is not used, leaves a line with what the server said in brackets.

#include "ftp/FtpClient.h"

#include <functional>

class ActivityLog;

class TransferNoticeLog {
public:
    TransferNoticeLog(FtpClient &client, ActivityLog &log);
    ~TransferNoticeLog();  // the client's former handler is back
    TransferNoticeLog(const TransferNoticeLog &) = delete;
    TransferNoticeLog &operator=(const TransferNoticeLog &) = delete;

private:
    FtpClient &client_;
    std::function<void(const FtpClient::Notice &)> previous_;
};
