#pragma once
// What the program knows of the site folder on the server: what the last
// listing showed, and what publishing has done to the old robots.txt since.

#include <QByteArray>
#include <QByteArrayList>

struct ServerDirectory {
    QByteArrayList listedNames;  // every name of the detailed listing

    // The old robots.txt as the server listed it (letter case and all);
    // empty when the listing showed none.
    QByteArray robotsTxtName;
    bool RobotsTxtListed() const { return !robotsTxtName.isEmpty(); }

    // A well-known web-root folder worth offering as the site folder, when
    // the listing was of the login directory and it looks like a home
    // directory rather than a site; empty otherwise.
    QByteArray webRootGuess;

    // Once the old robots.txt is known to be gone, a retry stores at once.
    enum class OldRobotsTxt { AsListed, Deleted, MovedAside, NoneThere };
    OldRobotsTxt oldRobotsTxt = OldRobotsTxt::AsListed;
    QByteArray backupName;  // where it was moved aside
};
