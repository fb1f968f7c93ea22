#pragma once
// The lines of robots.txt: one User-agent line, then a Disallow line for
// each chosen entry of the login directory, which is the site's root.

#include <QByteArray>
#include <QString>

class LineBuffer;

// "User-agent: " and the agent as typed, without line breaks, which would
// end the line and start another; "*" when nothing else is typed.
QByteArray UserAgentLine(const QString &userAgent);

// Adds "Disallow: /" and the entry's path as a URL path that crawlers match,
// with "/" after a folder, so that it does not also block every file whose
// name merely starts with the folder's. The path is the folders the entry
// lies in, each followed by "/", then the entry's own name from `nameStart`
// on. Its bytes stand as they are, except that these are percent-encoded:
// space, "#", "%", "*", "$" and control characters, which would end the
// path, start a comment or act as wildcards; the Unicode line and paragraph
// separators; bytes that are no valid UTF-8 (robots.txt is UTF-8, and the
// encoding keeps the server's exact bytes); and a slash within the entry's
// own name (an odd or hostile server's "a/b"), which is no folder. A path
// that starts with "/" gets no second one, and slashes at the end of the
// name stand.
void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryPath, bool folder, qsizetype nameStart);
// The bytes a Disallow line takes besides its name, as long as nothing in the
// name is encoded: "Disallow: ", the leading and trailing slash, CR LF.
inline constexpr qsizetype DisallowLineOverhead = 14;
