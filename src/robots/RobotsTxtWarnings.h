#pragma once
// What to tell the user about a new robots.txt before it is published (and
// in the log when publishing goes on): what crawlers would read otherwise
// than the user means.
// - it blocks the whole site for a crawler ("Disallow: /" or "/*", often
//   left over from a staging copy), unless an Allow rule opens part of it;
// - a ticked folder holds style sheets or scripts (.css, .js) among the
//   files listed in it, which search engines need to render the pages;
// - it is larger than crawlers read (500 KiB) or holds more rules than some
//   take (2 048): the rules past that do nothing;
// - a User-agent value is no valid crawler name, so crawlers read only the
//   letters, "_" and "-" it starts with ("Googlebot/2.1" is "Googlebot"),
//   or, when it starts with none, it names no crawler at all;
// - it starts with a byte-order mark, kept from the current file;
// - the chosen crawler has a group of its own, so it no longer follows the
//   rules of "User-agent: *".

#include "robots/LogSlots.h"
#include "robots/RobotsTxtFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>

struct RobotsTxtWarning {
    LogSlot slot;  // its kind and text
    QStringList values;  // what the text's "%1", "%2"… stand for
    QString Text(const LogMessages &messages) const { return WithValues(messages[int(slot)], values); }
    bool operator==(const RobotsTxtWarning &) const = default;
};

// A ticked folder that was opened on page 4: its path from the site folder
// and the names of the files listed in it.
struct TickedFolderFiles {
    QByteArray path;
    QByteArrayList files;
};

class CheckListModel;
class FolderSelection;

// The ticked folders among those opened; of folders ticked but never opened
// nothing is known.
QList<TickedFolderFiles> TickedFoldersListed(const FolderSelection &folders, const CheckListModel &checkList);

// `userAgent` as typed on page 2. In the order of the list above.
QList<RobotsTxtWarning> RobotsTxtWarnings(const RobotsTxtFile &newFile, const QString &userAgent,
                                          const QList<TickedFolderFiles> &tickedFolders);
