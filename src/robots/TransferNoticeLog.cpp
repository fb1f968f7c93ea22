#include "robots/TransferNoticeLog.h"

#include "robots/ActivityLog.h"

namespace {
// What a server wrote stays on its one log line.
QString OneLine(QString text)
{
    for (QChar &c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return text;
}
}  // namespace

TransferNoticeLog::TransferNoticeLog(FtpClient &client, ActivityLog &log)
    : client_(client), previous_(std::exchange(client.OnNotice, {}))
{
    client_.OnNotice = [&log](const FtpClient::Notice &notice) {
        const LogSlot slot = notice.kind == FtpClient::Notice::Kind::SwitchedToPassive ? LogSlot::SwitchToPassive
                                                                                       : LogSlot::PassiveAddressIgnored;
        QString line = log.Messages[static_cast<int>(slot)];
        if (!notice.detail.isEmpty())
            line += QStringLiteral(" (%1)").arg(OneLine(notice.detail));
        log.AddLogEntry(line);
    };
}

TransferNoticeLog::~TransferNoticeLog() { client_.OnNotice = std::move(previous_); }
