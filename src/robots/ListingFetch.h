#pragma once
// Next on page 2: make sure the client is connected and in the site folder,
// fetch the listing of that folder and fill the check list according to the
// listing mode.

#include "robots/ServerConnection.h"
#include "robots/ServerDirectory.h"

#include <QByteArray>

class ActivityLog;
class CheckListModel;
class FtpClient;

enum class ListingMode { FilesAndDirs, OnlyFiles, OnlyDirs };

// The longest name offered: no file system holds a longer one, and a longer
// line would slow down every redraw of the list.
inline constexpr qsizetype LongestName = 4096;

// Whether a listed name is an entry that can be ticked: not empty or blank,
// not "/" and not "." or ".." (a rule for those would block the whole site
// or every path that starts with a dot), and not longer than LongestName.
bool IsOffered(const QByteArray &name);

// Throws on failure; the check list is then unchanged.
ServerDirectory FetchListing(FtpClient &client, ActivityLog &log, ListingMode mode, CheckListModel &checkList,
                             SiteFolder &site);

// A folder below the site folder (`path`, e.g. "images/private") listed into
// the check list the way the site folder is; a robots.txt there is an entry
// like any other. Throws on failure.
void FetchFolderListing(FtpClient &client, ActivityLog &log, ListingMode mode, CheckListModel &checkList,
                        SiteFolder &site, const QByteArray &path);
