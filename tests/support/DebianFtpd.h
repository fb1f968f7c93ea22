#pragma once
// The FTP servers people run, as Debian 12 ships them, for interoperability
// tests: vsftpd (installed as a package), ProFTPD with mod_tls and
// Pure-FTPd (unpacked from their packages by tools/install-deps.sh into
// /var/cache/pembrook/ftp-servers, or PEMBROOK_FTP_SERVERS). Each object
// writes its own configuration, user database and root folder into a
// temporary folder, starts its server in the foreground on 127.0.0.1 on a
// free port with a fixed passive port range, waits (bounded) until it
// greets, and stops it and every process it started when it goes.
//
// One user, logged in to the root folder, which is owned by the system
// account the servers map their virtual users to (`ftp`). Users come from
// each server's own mechanism: ProFTPD's AuthUserFile, Pure-FTPd's puredb
// made by pure-pw, and for vsftpd, which logs users in only through PAM, a
// PAM service file of this object's own (pam_pwdfile over its own password
// file) that goes with it. The servers start as root, so elsewhere they do
// not start; see RequireFtpd.
//
//   DebianFtpd server({.kind = FtpdKind::ProFtpd, .tlsPem = certificate.PemPath()});
//   REQUIRE_STARTED(server.Started(), server.StartError());
//   server.WriteFile("site/index.html", "...");

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

enum class FtpdKind { Vsftpd, ProFtpd, PureFtpd };

struct DebianFtpdOptions {
    FtpdKind kind = FtpdKind::Vsftpd;
    // TLS with this PEM file (certificate and key), with the server's own
    // defaults for forcing it and for session reuse: vsftpd's ssl_enable
    // (TLS forced on logins and data, session reuse required), ProFTPD's
    // TLSRequired (session reuse required too), Pure-FTPd's -Y 3 (no
    // login or transfer in clear).
    QString tlsPem;
    // PORT and EPRT refused; Pure-FTPd has no setting for that, so it does
    // not start with it.
    bool refuseActiveMode = false;
};

class DebianFtpd {
public:
    explicit DebianFtpd(const DebianFtpdOptions &options);
    ~DebianFtpd();
    DebianFtpd(const DebianFtpd &) = delete;
    DebianFtpd &operator=(const DebianFtpd &) = delete;

    static QString Name(FtpdKind kind);
    QString Name() const { return Name(options_.kind); }

    bool Started() const { return port_ != 0; }
    QString StartError() const { return startError_; }

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    quint16 Port() const { return port_; }
    // The passive ports the server is given, both included.
    quint16 PassiveFirst() const { return quint16(port_ + 1); }
    quint16 PassiveLast() const { return quint16(port_ + PassivePorts); }
    QString User() const { return QStringLiteral("webmaster"); }
    QString Password() const { return QStringLiteral("Interop pass 7"); }

    // The user's root folder, and files and folders in it that the server's
    // account owns, as if uploaded.
    QString RootPath() const { return dir_.filePath(QStringLiteral("root")); }
    QString FilePath(const QString &relative) const { return RootPath() + QLatin1Char('/') + relative; }
    void MakeFolder(const QString &relative) const;
    void WriteFile(const QString &relative, const QByteArray &bytes) const;
    // What the server wrote on its standard output and error so far.
    QByteArray Output() const;

    // Pure-FTPd takes half as many users at once as it has passive ports.
    static constexpr int PassivePorts = 16;

private:
    bool StartOnce(quint16 port);
    QString WriteConfiguration(quint16 port, QString &program, QStringList &arguments);
    void Stop();

    DebianFtpdOptions options_;
    QTemporaryDir dir_;
    QString pamService_;  // vsftpd's PAM service file, removed when the object goes
    QProcess process_;
    uint accountUid_ = 0;
    uint accountGid_ = 0;
    quint16 port_ = 0;
    QString startError_;
};

// Where a server (or what a test needs around it) cannot be had on this
// machine, a test skips with the reason; in CI (CI=true) it fails instead,
// so that nothing is silently left out there.
bool SkippingForbidden();
#define REQUIRE_STARTED(started, reason)                                                                               \
    do {                                                                                                               \
        if (!(started)) {                                                                                              \
            if (SkippingForbidden())                                                                                   \
                QFAIL(qPrintable(reason));                                                                             \
            QSKIP(qPrintable(reason));                                                                                 \
        }                                                                                                              \
    } while (false)
