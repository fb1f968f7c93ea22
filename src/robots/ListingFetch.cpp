#include "robots/ListingFetch.h"

#include "ftp/FtpClient.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/ListingParser.h"
#include "robots/RobotsTxtName.h"
#include "robots/ServerConnection.h"
#include "robots/TransferNoticeLog.h"
#include "robots/WebRootGuess.h"

#include <QHash>
#include <utility>

namespace {
bool IsBlank(const QByteArray &name)
{
    for (const char c : name)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The rows of the check list from the listed names, and how many names were
// left out for their length.
class OfferedRows {
public:
    void Add(const QByteArray &name, EntryKind kind)
    {
        if (name.size() > LongestName)
            ++tooLong_;
        else if (IsOffered(name))
            rows_.append({name, kind == EntryKind::Directory, 0, kind == EntryKind::SymbolicLink});
    }
    QList<CheckListEntry> &Rows() { return rows_; }
    qsizetype TooLong() const { return tooLong_; }

private:
    QList<CheckListEntry> rows_;
    qsizetype tooLong_ = 0;
};

// A listing that the server reports as cut short is still used, but the
// log says that entries are missing, in the server's words.
void LogWhenIncomplete(const FtpClient &client, ActivityLog &log)
{
    for (const FtpReply &reply : client.TransferReplies()) {
        const QString text = reply.Text();
        const bool aborted = reply.code == 426 || reply.code == 450;
        const bool truncated = reply.code < 300 && text.contains(QLatin1String("truncated"), Qt::CaseInsensitive);
        if (aborted || truncated) {
            log.AddLogEntry(LogSlot::ListIncomplete, text);
            return;
        }
    }
}

// The exact name when it is listed (a server that tells letter case apart
// stores to that one), else the first that differs only in letter case.
QByteArray ListedRobotsTxt(const QList<ListingEntry> &entries)
{
    QByteArray found;
    for (const ListingEntry &entry : entries) {
        if (entry.name == RobotsTxtName)
            return entry.name;
        if (found.isEmpty() && IsRobotsTxtName(entry.name))
            found = entry.name;
    }
    return found;
}
}  // namespace

bool IsOffered(const QByteArray &name)
{
    return name.size() <= LongestName && !IsBlank(name) && name != "/" && name != "." && name != "..";
}

namespace {
// The listing of the directory the client is in, into the check list
// according to the listing mode; returns the entries of the detailed listing.
QList<ListingEntry> ListInto(FtpClient &client, ActivityLog &log, ListingMode mode, CheckListModel &checkList)
{
    log.AddLogEntry(LogSlot::QueryList);
    QByteArrayList lines = client.List();
    LogWhenIncomplete(client, log);
    log.AddLogEntry(LogSlot::BuildList);
    log.AddLogEntry(LogSlot::ListFilesAndDirs);
    // The lines go as soon as they are parsed: for a large directory they
    // would otherwise stay in memory beside the name listing.
    const QList<ListingEntry> entries = ParseListing(std::exchange(lines, {}));

    OfferedRows offered;
    switch (mode) {
    case ListingMode::FilesAndDirs: {
        // The server's own name-only listing, in its order; which names are
        // folders and links the detailed listing tells; a name it does not
        // hold is taken for a file.
        if (entries.isEmpty())
            break;
        const QByteArrayList names = client.NameList();
        LogWhenIncomplete(client, log);
        QHash<QByteArray, EntryKind> kinds;
        for (const ListingEntry &entry : entries)
            if (entry.kind == EntryKind::Directory
                || (entry.kind == EntryKind::SymbolicLink && !kinds.contains(entry.name)))
                kinds.insert(entry.name, entry.kind);  // a folder of that name counts
        for (const QByteArray &name : names)
            offered.Add(name, kinds.value(name, EntryKind::File));
        checkList.ReplaceAll(offered.Rows());
        break;
    }
    case ListingMode::OnlyFiles:
    case ListingMode::OnlyDirs: {
        const EntryKind kind = mode == ListingMode::OnlyFiles ? EntryKind::File : EntryKind::Directory;
        for (const ListingEntry &entry : entries)
            if (entry.kind == kind)
                offered.Add(entry.name, kind);
        checkList.Append(offered.Rows());
        break;
    }
    }
    if (offered.TooLong() > 0)
        log.AddLogEntry(LogSlot::LongNamesLeftOut, QString::number(offered.TooLong()));
    return entries;
}
}  // namespace

ServerDirectory FetchListing(FtpClient &client, ActivityLog &log, ListingMode mode, CheckListModel &checkList,
                             SiteFolder &site)
{
    const TransferNoticeLog notices(client, log);
    ConnectWhenNeeded(client, log, LogSlot::ConnectFTP, site);
    MoveBelowSite(client, log, site, {});
    const QList<ListingEntry> entries = ListInto(client, log, mode, checkList);

    ServerDirectory server;
    server.listedNames.reserve(entries.size());
    for (const ListingEntry &entry : entries)
        server.listedNames.append(entry.name);
    // Any entry of that name counts, whatever its kind and whatever the
    // check list shows, so an old robots.txt is never overwritten unseen.
    server.robotsTxtName = ListedRobotsTxt(entries);
    if (site.path.isEmpty())
        server.webRootGuess = GuessWebRoot(entries);

    if (const int row = checkList.FindCaseInsensitive(RobotsTxtName); row >= 0) {
        if (!server.RobotsTxtListed())
            server.robotsTxtName = checkList.Name(row);
        checkList.Remove(row);
    }
    return server;
}

void FetchFolderListing(FtpClient &client, ActivityLog &log, ListingMode mode, CheckListModel &checkList,
                        SiteFolder &site, const QByteArray &path)
{
    const TransferNoticeLog notices(client, log);
    ConnectWhenNeeded(client, log, LogSlot::ConnectFTP, site);
    MoveBelowSite(client, log, site, path);
    ListInto(client, log, mode, checkList);
}
