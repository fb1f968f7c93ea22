#pragma once
// What page 1 gives the session: the server, the account and the site folder.

#include <QByteArray>
#include <QString>

struct ConnectionValues {
    QString userName;
    QString password;
    QString host;
    qint32 port = 21;
    QByteArray siteFolder;  // relative to the login directory, or absolute; empty for it
};
