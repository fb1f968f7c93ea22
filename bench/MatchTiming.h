#pragma once
// Marking the entries of a listing as robots.txt blocks them, without the
// network: each entry's URL path checked against a file of as many rules as
// crawlers read, as page 4 marks its rows.

#include "robots/ListingParser.h"

// Milliseconds that building the matcher of RobotsTxtRuleLimit rules and
// checking every entry take; throws BenchError when an entry's verdict is
// not the one that trying every rule on its own gives.
double TimeMarking(const QList<ListingEntry> &entries);
