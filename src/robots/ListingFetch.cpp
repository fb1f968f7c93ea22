#include "robots/ListingFetch.h"

#include "platform/FtpClient.h"
#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"
#include "robots/ListingParser.h"
#include "robots/RobotsTxtName.h"
#include "robots/TransferNoticeLog.h"

#include <utility>

namespace {
QByteArrayList NamesOfKind(const QList<ListingEntry> &entries, EntryKind kind)
{
    QByteArrayList names;
    for (const ListingEntry &entry : entries)
        if (entry.kind == kind)
            names.append(entry.name);
    return names;
}
}  // namespace

ListingOutcome FetchListing(FtpClient &client, ActivityLog &log, ListingMode mode,
                            CheckListModel &checkList)
{
    const TransferNoticeLog notices(client, log);
    if (!client.Connected()) {
        log.AddLogEntry(LogSlot::ConnectFTP);
        client.Connect();
    }
    log.AddLogEntry(LogSlot::QueryList);
    QByteArrayList lines = client.List();
    log.AddLogEntry(LogSlot::BuildList);
    log.AddLogEntry(LogSlot::ListFilesAndDirs);
    // The lines go as soon as they are parsed: for a large directory they
    // would otherwise stay in memory beside the name listing.
    const QList<ListingEntry> entries = ParseListing(std::exchange(lines, {}));

    ListingOutcome outcome;
    outcome.listedNames.reserve(entries.size());
    for (const ListingEntry &entry : entries) {
        outcome.listedNames.append(entry.name);
        // Any entry of that name counts, whatever its kind and whatever the
        // check list shows, so an old robots.txt is never overwritten unseen.
        if (IsRobotsTxtName(entry.name))
            outcome.robotsTxtExisted = true;
    }

    switch (mode) {
    case ListingMode::FilesAndDirs:
        // The server's own name-only listing, in its order and unfiltered.
        if (!entries.isEmpty())
            checkList.ReplaceAll(client.NameList());
        break;
    case ListingMode::OnlyFiles: checkList.Append(NamesOfKind(entries, EntryKind::File)); break;
    case ListingMode::OnlyDirs: checkList.Append(NamesOfKind(entries, EntryKind::Directory)); break;
    }

    if (const int row = checkList.FindCaseInsensitive(RobotsTxtName); row >= 0) {
        checkList.Remove(row);
        outcome.robotsTxtExisted = true;
    }
    return outcome;
}
