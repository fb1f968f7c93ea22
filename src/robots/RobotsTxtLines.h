#pragma once
// The lines of robots.txt: one User-agent line, then a Disallow line for
// each chosen entry of the login directory, which is the site's root.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class LineBuffer;
struct CheckListEntry;

// "User-agent: " and the agent as typed, without line breaks, which would
// end the line and start another; "*" when nothing else is typed.
QByteArray UserAgentLine(const QString &userAgent);

// The URL path of an entry as a crawler requests it and as its rule names
// it: "/" and the entry's path, with "/" after a folder, so that a folder's
// rule does not also block every file whose name merely starts with the
// folder's. The path is the folders the entry lies in, each followed by "/",
// then the entry's own name from `nameStart` on. Its bytes stand as they are,
// except that these are percent-encoded:
// - what would end the path, start a comment or act as a wildcard: space,
//   "#", "%", "*", "$" and the control characters;
// - what a browser always percent-encodes in a path, so that a rule holding
//   it as it is would never match the path requested: '"', "<", ">", "?",
//   "`", "{", "}"; and "\", which a browser reads as "/";
// - the Unicode line and paragraph separators, which some readers take as
//   line ends;
// - bytes that are no valid UTF-8 (robots.txt is UTF-8, and the encoding
//   keeps the server's exact bytes);
// - a slash within the entry's own name (an odd or hostile server's "a/b"),
//   which is no folder.
// Letters beyond ASCII stay UTF-8: crawlers encode them before comparing, as
// browsers do. A path that starts with "/" gets no second one, and slashes
// at the end of the name stand.
QByteArray RulePath(const QByteArray &entryPath, bool folder, qsizetype nameStart);
// The same path appended to `paths`: the paths of a hundred thousand entries
// written one after another, without an allocation each.
void AppendRulePath(QByteArray &paths, const QByteArray &entryPath, bool folder, qsizetype nameStart);
// What a Disallow line holds before its path.
inline constexpr QByteArrayView DisallowPrefix = "Disallow: ";
// What an Allow line holds before its path.
inline constexpr QByteArrayView AllowPrefix = "Allow: ";
// What the Sitemap line holds before the address.
inline constexpr QByteArrayView SitemapPrefix = "Sitemap: ";
// Adds DisallowPrefix and the entry's RulePath.
void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryPath, bool folder, qsizetype nameStart);
// Adds the Disallow line of each entry, in the order given.
void AddDisallowLines(LineBuffer &robotstxt, const QList<CheckListEntry> &disallowed);
