/*
 * Fetches the site's robots.txt with the session's FTP client and maps each outcome to a state.
 * Read carries the bytes. None means the listing's name did not match exactly or the server has no
 * such file. Unreadable carries a message that is also written to the log.
 */
#include "robots/CurrentRobotsTxt.h"

#include "ftp/FtpClient.h"
#include "platform/Errors.h"
#include "robots/ActivityLog.h"
#include "robots/RobotsTxtLimits.h"
#include "robots/RobotsTxtName.h"
#include "robots/ServerConnection.h"
#include "robots/ServerDirectory.h"

CurrentRobotsTxt ReadCurrentRobotsTxt(FtpClient &client, ActivityLog &log, const ServerDirectory &server,
                                      SiteFolder &site)
{
    CurrentRobotsTxt current;
    // Any other name, another letter case included, returns None without fetching or logging.
    if (server.robotsTxtName != RobotsTxtName)
        return current;
    log.AddLogEntry(LogSlot::ReadCurrentRobotsTxt);
    // The lambda sets the state and the error together and logs that same message, so the log and
    // the result agree.
    const auto unreadable = [&](LogSlot slot, const QString &value) {
        current.state = CurrentRobotsTxt::State::Unreadable;
        current.error = log.Message(slot, value);
        log.AddLogEntry(current.error);
    };
    try {
        MoveBelowSite(client, log, site, {});  // robots.txt lies in the site folder
        current.bytes = client.Get(RobotsTxtName, RobotsTxtReadLimit);
        current.state = CurrentRobotsTxt::State::Read;
    } catch (const ENoSuchFile &) {
    } catch (const EFileTooLarge &error) {
        unreadable(LogSlot::CurrentRobotsTxtTooLarge, QString::number(error.MaxBytes()));
    } catch (const EStopped &) {
        // A stop request propagates to the caller instead of being recorded as an unreadable file.
        throw;
    } catch (const PembrookError &error) {
        unreadable(LogSlot::CurrentRobotsTxtUnreadable, error.Text());
    }
    return current;
}
