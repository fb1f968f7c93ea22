#pragma once
// The lines of robots.txt: one User-agent line, then a Disallow line for
// each chosen entry of the login directory, which is the site's root.

#include <QByteArray>
#include <QString>

class LineBuffer;

// "User-agent: " and the agent as typed; "*" when none is typed.
QByteArray UserAgentLine(const QString &userAgent);

// Adds "Disallow: /" and the entry's name as a URL path that crawlers match: the
// name's bytes as they are, except that space, "#", "%", "*", "$" and control
// characters are percent-encoded, since they would otherwise end the path,
// start a comment or act as wildcards. A name that starts with "/" gets no
// second one.
void AddDisallowLine(LineBuffer &robotstxt, const QByteArray &entryName);
