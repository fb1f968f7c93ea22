#pragma once
// The measurements of one run: for each directory size the program's steps
// and curl's, repeated; start-up once.

#include "Timing.h"

#include <QList>
#include <QString>
#include <array>
#include <vector>

class PyFtpd;

struct SizeMeasurements {
    int entries = 0;
    Samples curlList, curlNameList;
    std::array<Samples, 3> listing;  // by ListingMode
    // Files and directories in passive mode, with curl's passive LIST and
    // NLST; and in the automatic mode from a server that refuses PORT.
    Samples passiveListing, curlPassiveList, curlPassiveNameList;
    Samples fallbackListing;
    // Files and directories over TLS in passive mode, with curl's LIST and
    // NLST over TLS in passive mode.
    Samples tlsListing, curlTlsList, curlTlsNameList;
    Samples selectAll, clearAll;
    Samples publish, curlStore;
    Samples parse;
    Samples marking;  // the entries checked against a file of as many rules as crawlers read
    Samples statuses;  // the same entries' statuses, as page 4 shows them
    Samples robotsTxtMerge;  // reading a 500 KiB robots.txt and merging the ticks into it
    double peakMegabytes = 0;
};

struct StartupMeasurements {
    QString platform;  // where the windows were shown
    Samples pembrook, minimalWindow;
};

// Serves a fresh directory for each size and measures everything on it. The
// listing rounds take every size in turn, so that the growth from one size
// to the next is measured under the same conditions.
std::vector<SizeMeasurements> MeasureSizes(const QList<int> &sizes, int repetitions);
// On a private X display when Xvfb is installed, and on the platform this
// process uses (offscreen in the benchmark).
std::vector<StartupMeasurements> MeasureStartup(int repetitions);
