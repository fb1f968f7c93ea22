#pragma once
// Marking the entries of a listing as robots.txt blocks them, without the
// network: each entry's URL path checked against a file of as many rules as
// crawlers read, as page 4 marks its rows.

#include "robots/ListingParser.h"

// Milliseconds that building the matcher of RobotsTxtRuleLimit rules and
// checking every entry take; throws BenchError when an entry's verdict is
// not the one that trying every rule on its own gives.
double TimeMarking(const QList<ListingEntry> &entries);

// Milliseconds that working out every entry's status against the same file
// takes, as page 4 shows it: every entry's rule made from the listing
// (ManagedRules), the marker built and each entry marked with its tick;
// throws BenchError when a status is not the one its verdict and tick give.
double TimeStatuses(const QList<ListingEntry> &entries);
