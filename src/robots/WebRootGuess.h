#pragma once
// On much shared hosting the login lands in a home directory that holds the
// web site in a folder of a well-known name. When the login directory looks
// like such a home, that folder is worth offering as the site folder.

#include "robots/ListingParser.h"

#include <QByteArray>
#include <QList>

// The one well-known web-root folder (public_html, www, htdocs, httpdocs,
// letter case ignored) among `entries`, as listed, when the directory holds
// no robots.txt and no index page (index.html, index.htm, index.php) and no
// second such folder; otherwise empty.
QByteArray GuessWebRoot(const QList<ListingEntry> &entries);
