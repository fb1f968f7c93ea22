#pragma once
// The reference for the network steps: curl doing the same transfers in
// active mode (or, where asked, passive mode) against the same server, each a
// fresh process that connects, logs in, transfers and quits. Against a server
// over TLS curl requires it for the control and data connections alike.

#include <QString>
#include <QTemporaryDir>

class PyFtpd;

class CurlReference {
public:
    // `tls`: the server speaks explicit FTP over TLS with a self-signed
    // certificate, which curl accepts without a question (-k).
    explicit CurlReference(const PyFtpd &server, bool tls = false);

    // Each returns the wall-clock milliseconds from start to exit.
    double List(bool passive = false);  // LIST of the login directory
    double NameList(bool passive = false);  // NLST of the login directory
    double Store(const QString &localPath, const QString &remoteName);  // STOR
    double Fetch(const QString &remoteName, const QString &localPath);  // RETR

    // What the last List() received.
    QByteArray LastListing() const;

private:
    double Run(const QStringList &arguments, bool passive = false);

    const PyFtpd &server_;
    bool tls_;
    QTemporaryDir output_;
};
