#pragma once
// What the user needs to decide about a server certificate that did not pass
// verification: whose it is, who issued it, how long it holds, its SHA-256
// fingerprint and what was wrong with it.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct ServerCertificate {
    QString host;  // as the user typed it; the name the certificate was checked against
    qint32 port = 0;
    QString subject;
    QString issuer;
    QDateTime validFrom;
    QDateTime validUntil;
    QString sha256;  // 64 lowercase hex digits
    QStringList problems;  // why verification failed, one sentence each
};
