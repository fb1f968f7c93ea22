#pragma once
// The URL of an entry as a browser forms it from the names on its way, for
// tests to compare the program's rules with: each name is a path of its own
// in QUrl (which percent-encodes what a path cannot hold, and letters beyond
// ASCII as UTF-8); a slash within a name becomes "%2F"; bytes that are no
// valid UTF-8, which no text holds, are percent-encoded as a server's index
// page links them; a folder's URL ends in "/".

#include <QByteArray>
#include <QByteArrayList>

// The path, from "/" on.
QByteArray BrowserUrlPath(const QByteArrayList &folders, const QByteArray &name, bool folder);
// The whole URL on http://example.com.
QByteArray BrowserUrl(const QByteArrayList &folders, const QByteArray &name, bool folder);
