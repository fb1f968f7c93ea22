#include "robots/TransferNoticeLog.h"

#include "robots/ActivityLog.h"

TransferNoticeLog::TransferNoticeLog(FtpClient &client, ActivityLog &log)
    : client_(client), previous_(std::exchange(client.OnNotice, {}))
{
    client_.OnNotice = [&log](const FtpClient::Notice &notice) {
        const LogSlot slot = notice.kind == FtpClient::Notice::Kind::SwitchedToPassive ? LogSlot::SwitchToPassive
                                                                                       : LogSlot::PassiveAddressIgnored;
        QString line = log.Messages[static_cast<int>(slot)];
        if (!notice.detail.isEmpty())
            line += QStringLiteral(" (%1)").arg(notice.detail);
        log.AddLogEntry(line);
    };
}

TransferNoticeLog::~TransferNoticeLog() { client_.OnNotice = std::move(previous_); }
