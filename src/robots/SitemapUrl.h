#pragma once
// The address of the site's sitemap, for the Sitemap line of robots.txt.

#include <QByteArray>
#include <QString>
#include <optional>

// The address as the Sitemap line holds it (fully encoded), or nothing when
// `typed` is no absolute http:// or https:// address with a host: blanks and
// control characters anywhere, a fragment ("#" would start a comment in
// robots.txt) and what strict URL parsing refuses are refused.
std::optional<QByteArray> SitemapUrl(const QString &typed);
