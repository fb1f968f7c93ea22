#pragma once
// Reading the site's robots.txt and making the new one, without the network:
// a file of 500 KiB as sites write them (a wildcard rule, a group of AI
// crawlers, a Sitemap line, another crawler's long group, and the rules of
// every tenth listed entry), held against every entry listed, of which some
// are ticked anew and some unticked.

#include "robots/ListingParser.h"

#include <QByteArray>
#include <QList>
#include <vector>

class MergeTiming {
public:
    explicit MergeTiming(const QList<ListingEntry> &entries);

    // Milliseconds that parsing the file, finding which entries its rules
    // hold (page 4's first ticks) and merging the ticks take; throws
    // BenchError when the result is not the one expected.
    double Time() const;
    qsizetype FileSize() const { return file_.size(); }

private:
    const QList<ListingEntry> &entries_;
    QByteArray file_;
    std::vector<bool> ticked_;
    qsizetype held_ = 0, added_ = 0, removed_ = 0;
    qsizetype newSize_ = 0;  // the merged file's bytes
    qsizetype pathBytes_ = 0;  // the listed entries' paths together
};
