#pragma once
// The measurements of one run: for each directory size the program's steps
// and curl's, repeated; start-up once.

#include "Timing.h"

#include <array>

class PyFtpd;

struct SizeMeasurements {
    int entries = 0;
    Samples curlList, curlNameList;
    std::array<Samples, 3> listing;  // by ListingMode
    Samples selectAll, clearAll;
    Samples publish, curlStore;
    Samples parse;
    double peakMegabytes = 0;
};

struct StartupMeasurements {
    Samples pembrook, minimalWindow;
};

// Serves a fresh directory of `entries` entries and measures everything on it.
SizeMeasurements MeasureSize(int entries, int repetitions);
StartupMeasurements MeasureStartup(int repetitions);
