#pragma once
// A real FTP server for tests: pyftpdlib (Debian's python3-pyftpdlib, run by
// /usr/bin/python3) on 127.0.0.1, on a port the system chooses, serving a
// fresh temporary directory to one user with every permission. It is killed
// when the object goes.
//
//   PyFtpd ftpd;
//   QVERIFY2(ftpd.Started(), qPrintable(ftpd.StartError()));
//   client.Host = ftpd.Host(); client.Port = ftpd.Port();
//   client.Username = ftpd.User(); client.Password = ftpd.Password();
//   WriteFileBytes(ftpd.RootPath() + "/index.html", "...");

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

struct PyFtpdOptions {
    bool refuseActiveMode = false;  // PORT and EPRT answered with 500
    bool ipv6 = false;  // on ::1 rather than 127.0.0.1
    QString root;  // a directory to serve instead of a fresh one
    // Explicit FTP over TLS with this PEM file (certificate and key) when set.
    QString tlsPem;
    bool tlsRequired = false;  // no login or transfer without TLS
    bool sessionReuseRequired = false;  // data connections must resume the control connection's session
    bool refuseProt = false;  // PROT answered with 536
    // Instead of pyftpdlib, a small TLS server of ours (strict_ftps.py,
    // passive mode only) that ends protected data connections as the
    // strictest servers do: it waits for the client's close_notify after a
    // listing and takes an upload only when it ends with one.
    bool strictTlsShutdown = false;
};

class PyFtpd {
public:
    PyFtpd();  // starts the server; waits at most a few seconds for it
    explicit PyFtpd(QString password);  // the same, with the user's password given
    explicit PyFtpd(const PyFtpdOptions &options);
    PyFtpd(QString password, const PyFtpdOptions &options);
    ~PyFtpd();
    PyFtpd(const PyFtpd &) = delete;
    PyFtpd &operator=(const PyFtpd &) = delete;

    // Whether this machine can listen on ::1; tests over IPv6 skip where not.
    static bool HasIPv6Loopback();

    bool Started() const { return port_ != 0; }
    QString StartError() const { return startError_; }

    QString Host() const { return options_.ipv6 ? QStringLiteral("::1") : QStringLiteral("127.0.0.1"); }
    quint16 Port() const { return port_; }
    QString User() const { return QStringLiteral("webmaster"); }
    QString Password() const { return password_; }
    // The directory the user lands in after logging in.
    QString RootPath() const { return options_.root.isEmpty() ? root_.path() : options_.root; }

private:
    QString password_;
    PyFtpdOptions options_;
    QTemporaryDir root_;
    QTemporaryDir logDir_;  // the server's standard error, read when it fails
    QProcess process_;
    quint16 port_ = 0;
    QString startError_;
};
