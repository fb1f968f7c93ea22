#include "robots/WebRootGuess.h"

#include "platform/SameName.h"
#include "robots/RobotsTxtName.h"

#include <algorithm>
#include <initializer_list>

namespace {
bool IsOneOf(const QByteArray &name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const char *known) { return SameName(name, QByteArray(known)); });
}
}  // namespace

QByteArray GuessWebRoot(const QList<ListingEntry> &entries)
{
    QByteArray found;
    int webRoots = 0;
    for (const ListingEntry &entry : entries) {
        // A directory that serves pages itself is the site already.
        if (IsRobotsTxtName(entry.name) || IsOneOf(entry.name, {"index.html", "index.htm", "index.php"}))
            return {};
        if (entry.kind == EntryKind::Directory && IsOneOf(entry.name, {"public_html", "www", "htdocs", "httpdocs"})) {
            ++webRoots;
            found = entry.name;
        }
    }
    return webRoots == 1 ? found : QByteArray();
}
