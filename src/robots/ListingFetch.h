#pragma once
// Next on page 2: make sure the client is connected, fetch the listing of the
// login directory and fill the check list according to the listing mode.

#include <QByteArrayList>

class ActivityLog;
class CheckListModel;
class FtpClient;

enum class ListingMode { FilesAndDirs, OnlyFiles, OnlyDirs };

struct ListingOutcome {
    bool robotsTxtExisted = false;
    QByteArrayList listedNames;  // every name of the detailed listing
};

// Throws on failure; the check list is then unchanged.
ListingOutcome FetchListing(FtpClient &client, ActivityLog &log, ListingMode mode,
                            CheckListModel &checkList);
