#pragma once
// The lines of robots.txt: one User-agent line, then a Disallow line for
// each chosen entry of the login directory, which is the site's root.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class LineBuffer;

// "User-agent: " and the agent as typed, without line breaks, which would
// end the line and start another; "*" when nothing else is typed.
QByteArray UserAgentLine(const QString &userAgent);

// Adds "Disallow: /" and the entry's name as a URL path that crawlers match,
// with "/" after a folder, so that it does not also block every file whose
// name merely starts with the folder's. The name's bytes stand as they are,
// except that these are percent-encoded: space, "#", "%", "*", "$" and control
// characters, which would end the path, start a comment or act as wildcards;
// the Unicode line and paragraph separators; and bytes that are no valid
// UTF-8 (robots.txt is UTF-8, and the encoding keeps the server's exact
// bytes). A name that starts with "/" gets no second one.
void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryName, bool folder);
// The path of that line alone ("/css/", "/my%20page.html"): the rule the
// program writes for the entry, and by which it finds the entry's rule in a
// robots.txt that is already there.
QByteArray DisallowPath(const QByteArray &entryName, bool folder);
// The same path appended to `paths`: the paths of a hundred thousand entries
// written one after another, without an allocation each.
void AppendDisallowPath(QByteArray &paths, const QByteArray &entryName, bool folder);
// What a Disallow line holds before its path.
inline constexpr QByteArrayView DisallowPrefix = "Disallow: ";
// The bytes a Disallow line takes besides its name, as long as nothing in the
// name is encoded: "Disallow: ", the leading and trailing slash, CR LF.
inline constexpr qsizetype DisallowLineOverhead = 14;
