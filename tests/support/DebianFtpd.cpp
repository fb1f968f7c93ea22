#include "support/DebianFtpd.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int GreetingLimitMs = 10000;
constexpr int StopLimitMs = 3000;
// Below Linux's ephemeral ports, so that no client's own port takes them.
constexpr int FirstPort = 20000;
constexpr int LastPort = 32000;
// The account that owns the users' files: made by vsftpd's package, and
// the one its virtual users map to.
const char *const Account = "ftp";

QString UnpackedServers()
{
    const QString given = qEnvironmentVariable("PEMBROOK_FTP_SERVERS");
    return given.isEmpty() ? QStringLiteral("/var/cache/pembrook/ftp-servers") : given;
}

// The unpacked server's file, else the one a package installed.
QString ServerFile(const QString &folder, const QString &path)
{
    const QString unpacked = UnpackedServers() + QLatin1Char('/') + folder + path;
    return QFile::exists(unpacked) ? unpacked : path;
}

bool WriteText(const QString &path, const QString &text, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return false;
    file.close();
    return file.setPermissions(permissions);
}

// Runs a helper to its end; its standard output, or an error text.
bool RunHelper(const QString &program, const QStringList &arguments, const QByteArray &input, QByteArray &output)
{
    QProcess helper;
    helper.start(program, arguments);
    helper.write(input);
    helper.closeWriteChannel();
    if (!helper.waitForFinished(20000) || helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        output = (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ")
                  + helper.errorString() + QLatin1Char(' '))
                     .toUtf8()
                 + helper.readAllStandardError() + helper.readAllStandardOutput();
        return false;
    }
    output = helper.readAllStandardOutput();
    return true;
}

bool PortsFree(quint16 first, int count)
{
    for (int port = first; port < first + count; ++port) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, quint16(port)))
            return false;
    }
    return true;
}

// A control port followed by the passive range, all free now. Servers take
// aligned blocks of ports: a block in use has its first port bound by its
// server, so no two servers (of this process or another) share a port,
// though a server binds its passive ports only while a transfer needs them.
quint16 FreePorts()
{
    constexpr int block = 1 + DebianFtpd::PassivePorts;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const auto first =
            quint16(FirstPort + block * QRandomGenerator::global()->bounded((LastPort - FirstPort) / block));
        if (PortsFree(first, block))
            return first;
    }
    return 0;
}

// Whether the server on `port` greets with a whole 220 reply (its last line
// "220 …") within the time left.
bool Greets(quint16 port, const QDeadlineTimer &deadline)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(int(std::min<qint64>(deadline.remainingTime(), 1000))))
        return false;
    QByteArray greeting;
    while (!deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
        greeting += socket.readAll();
        if ((greeting.startsWith("220 ") || greeting.contains("\n220 ")) && greeting.endsWith('\n'))
            return true;
    }
    return false;
}

// The processes below `root`, from /proc, deepest last.
QList<pid_t> DescendantsOf(pid_t root)
{
    QMultiHash<pid_t, pid_t> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(pid_t(fields.at(1).toInt()), pid);
    }
    QList<pid_t> found = {root};
    for (qsizetype at = 0; at < found.size(); ++at)
        found += children.values(found.at(at));
    found.removeFirst();
    return found;
}

// The PAM service files of tests' vsftpd ("pembrook-test-<pid>-<port>")
// whose test process is gone: one that crashed left its file behind.
void RemoveLeftPamServices()
{
    const QDir services(QStringLiteral("/etc/pam.d"));
    for (const QString &name : services.entryList({QStringLiteral("pembrook-test-*")}, QDir::Files)) {
        const QString pid = name.section(QLatin1Char('-'), 2, 2);
        if (!QFile::exists(QStringLiteral("/proc/") + pid))
            QFile::remove(services.filePath(name));
    }
}

}  // namespace

bool SkippingForbidden() { return qgetenv("CI") == "true"; }

QString DebianFtpd::Name(FtpdKind kind)
{
    switch (kind) {
    case FtpdKind::Vsftpd:
        return QStringLiteral("vsftpd");
    case FtpdKind::ProFtpd:
        return QStringLiteral("ProFTPD");
    case FtpdKind::PureFtpd:
        return QStringLiteral("Pure-FTPd");
    }
    return {};
}

DebianFtpd::DebianFtpd(const DebianFtpdOptions &options) : options_(options)
{
    const QString name = Name();
    if (geteuid() != 0) {
        startError_ = name + QStringLiteral(" starts as root only; run the interoperability tests as root");
        return;
    }
    if (options.refuseActiveMode && options.kind == FtpdKind::PureFtpd) {
        startError_ = QStringLiteral("Pure-FTPd has no setting that refuses PORT");
        return;
    }
    const passwd *account = getpwnam(Account);
    if (!account) {
        startError_ =
            QStringLiteral("There is no user account \"%1\" (vsftpd's package makes it; run tools/install-deps.sh)")
                .arg(QLatin1String(Account));
        return;
    }
    accountUid_ = account->pw_uid;
    accountGid_ = account->pw_gid;
    // The servers' own processes (vsftpd's, ProFTPD's after start-up) read
    // what lies here as other users.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    if (!QDir(dir_.path()).mkdir(QStringLiteral("root"))
        || chown(QFile::encodeName(RootPath()), accountUid_, accountGid_) != 0) {
        startError_ = QStringLiteral("The root folder for %1 cannot be made").arg(name);
        return;
    }
    // A port taken between the look and the server's bind: another try.
    for (int attempt = 0; attempt < 3 && !Started(); ++attempt) {
        const quint16 port = FreePorts();
        if (port == 0) {
            startError_ = QStringLiteral("No free ports for %1").arg(name);
            return;
        }
        StartOnce(port);
    }
}

DebianFtpd::~DebianFtpd()
{
    Stop();
    if (!pamService_.isEmpty())
        QFile::remove(pamService_);
}

void DebianFtpd::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // The server leads a process group of its own; its sessions may have
    // left it.
    const auto leader = pid_t(process_.processId());
    const QList<pid_t> sessions = DescendantsOf(leader);
    kill(-leader, SIGTERM);
    for (pid_t pid : sessions)
        kill(pid, SIGTERM);
    if (!process_.waitForFinished(StopLimitMs)) {
        kill(-leader, SIGKILL);
        process_.waitForFinished(StopLimitMs);
    }
    for (pid_t pid : sessions)
        kill(pid, SIGKILL);
}

bool DebianFtpd::StartOnce(quint16 port)
{
    Stop();
    QString program;
    QStringList arguments;
    startError_ = WriteConfiguration(port, program, arguments);
    if (!startError_.isEmpty())
        return false;
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(dir_.filePath(QStringLiteral("output.log")));
    process_.setChildProcessModifier([] { setsid(); });
    process_.start(program, arguments);
    const QDeadlineTimer deadline(GreetingLimitMs);
    bool ended = !process_.waitForStarted(GreetingLimitMs);
    while (!ended && !deadline.hasExpired()) {
        // Still running a moment after its greeting: not another program
        // that took the port, while this server failed to bind it.
        if (Greets(port, deadline) && !process_.waitForFinished(100)) {
            port_ = port;
            startError_.clear();
            return true;
        }
        ended = process_.waitForFinished(50);
    }
    startError_ = QStringLiteral("%1 did not greet on 127.0.0.1 port %2 within %3 ms (%4): %5")
                      .arg(Name())
                      .arg(port)
                      .arg(GreetingLimitMs)
                      .arg(process_.errorString(), QString::fromUtf8(Output()));
    Stop();
    return false;
}

QString DebianFtpd::WriteConfiguration(quint16 port, QString &program, QStringList &arguments)
{
    const auto file = [this](const char *name) { return dir_.filePath(QLatin1String(name)); };
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions readable = ownerOnly | QFile::ReadGroup | QFile::ReadOther;
    QByteArray hash;
    if (!RunHelper(QStringLiteral("openssl"), {"passwd", "-6", "-stdin"}, Password().toUtf8() + '\n', hash))
        return QString::fromUtf8(hash);
    const QString crypted = QString::fromLatin1(hash.trimmed());
    const QString uid = QString::number(accountUid_), gid = QString::number(accountGid_);
    const QString first = QString::number(port + 1), last = QString::number(port + PassivePorts);

    switch (options_.kind) {
    case FtpdKind::Vsftpd: {
        // vsftpd checks passwords through PAM only: a service of our own
        // over our own password file. Its virtual users act as the account.
        RemoveLeftPamServices();
        if (!pamService_.isEmpty())  // an earlier try's
            QFile::remove(pamService_);
        pamService_ = QStringLiteral("/etc/pam.d/pembrook-test-%1-%2").arg(getpid()).arg(port);
        const QString users = file("vsftpd.users");
        if (!WriteText(users, User() + QLatin1Char(':') + crypted + QLatin1Char('\n'), ownerOnly)
            || !WriteText(pamService_,
                          QStringLiteral("# A test's vsftpd, removed when it stops.\n"
                                         "auth required pam_pwdfile.so pwdfile=%1\n"
                                         "account required pam_permit.so\n")
                              .arg(users),
                          readable))
            return QStringLiteral("vsftpd's users or PAM service %1 cannot be written").arg(pamService_);
        // Its unprivileged process is locked into an empty folder that root owns.
        QDir(dir_.path()).mkdir(QStringLiteral("empty"));
        QString conf = QStringLiteral("listen=YES\nlisten_address=127.0.0.1\nlisten_port=%1\nbackground=NO\n"
                                      "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
                                      "guest_enable=YES\nguest_username=%2\nvirtual_use_local_privs=YES\n"
                                      "local_root=%3\nchroot_local_user=YES\nallow_writeable_chroot=YES\n"
                                      "pam_service_name=%4\nsecure_chroot_dir=%5\nnopriv_user=nobody\n"
                                      "pasv_min_port=%6\npasv_max_port=%7\n"
                                      "xferlog_enable=YES\nvsftpd_log_file=%8\n")
                           .arg(port)
                           .arg(QLatin1String(Account), RootPath(), QFileInfo(pamService_).fileName(), file("empty"),
                                first, last, file("vsftpd.log"));
        if (!options_.tlsPem.isEmpty())
            conf += QStringLiteral("ssl_enable=YES\nrsa_cert_file=%1\nrsa_private_key_file=%1\n").arg(options_.tlsPem);
        if (options_.refuseActiveMode)
            conf += QStringLiteral("port_enable=NO\n");
        if (!WriteText(file("vsftpd.conf"), conf, ownerOnly))
            return QStringLiteral("vsftpd.conf cannot be written");
        program = QStringLiteral("/usr/sbin/vsftpd");
        arguments = {file("vsftpd.conf")};
        break;
    }
    case FtpdKind::ProFtpd: {
        const QString daemon = ServerFile(QStringLiteral("proftpd"), QStringLiteral("/usr/sbin/proftpd"));
        const QString modules = ServerFile(QStringLiteral("proftpd"), QStringLiteral("/usr/lib/proftpd"));
        if (!WriteText(file("proftpd.passwd"),
                       QStringLiteral("%1:%2:%3:%4::%5:/bin/false\n").arg(User(), crypted, uid, gid, RootPath()),
                       ownerOnly)
            || !WriteText(file("proftpd.group"), QStringLiteral("%1:x:%2:\n").arg(QLatin1String(Account), gid),
                          ownerOnly))
            return QStringLiteral("ProFTPD's user files cannot be written");
        QString conf = QStringLiteral("ServerType standalone\nServerName \"Pembrook test\"\n"
                                      "DefaultAddress 127.0.0.1\nSocketBindTight on\nUseIPv6 off\nPort %1\n"
                                      "PassivePorts %2 %3\nUser nobody\nGroup nogroup\n"
                                      "ScoreboardFile %4\nPidFile %5\nDelayEngine off\nWtmpLog off\n"
                                      "TransferLog none\nUseReverseDNS off\n"
                                      "AuthOrder mod_auth_file.c\nAuthUserFile %6\nAuthGroupFile %7\n"
                                      "RequireValidShell off\nDefaultRoot ~\nUmask 022\nAllowOverwrite on\n"
                                      "ModulePath %8\n")
                           .arg(port)
                           .arg(first, last, file("proftpd.scoreboard"), file("proftpd.pid"), file("proftpd.passwd"),
                                file("proftpd.group"), modules);
        if (!options_.tlsPem.isEmpty())
            conf += QStringLiteral("LoadModule mod_tls.c\nTLSEngine on\nTLSRequired on\nTLSLog %1\n"
                                   "TLSECCertificateFile %2\nTLSECCertificateKeyFile %2\n")
                        .arg(file("tls.log"), options_.tlsPem);
        if (options_.refuseActiveMode)
            conf += QStringLiteral("<Limit PORT EPRT>\n  DenyAll\n</Limit>\n");
        if (!WriteText(file("proftpd.conf"), conf, ownerOnly))
            return QStringLiteral("proftpd.conf cannot be written");
        program = daemon;
        arguments = {QStringLiteral("-n"), QStringLiteral("-c"), file("proftpd.conf")};
        break;
    }
    case FtpdKind::PureFtpd: {
        // The line pure-pw writes, with a hash that checks fast.
        if (!WriteText(file("pureftpd.passwd"),
                       QStringLiteral("%1:%2:%3:%4::%5/./::::::::::::\n").arg(User(), crypted, uid, gid, RootPath()),
                       ownerOnly))
            return QStringLiteral("Pure-FTPd's password file cannot be written");
        QByteArray made;
        if (!RunHelper(ServerFile(QStringLiteral("pure-ftpd"), QStringLiteral("/usr/bin/pure-pw")),
                       {"mkdb", file("pureftpd.pdb"), "-f", file("pureftpd.passwd")}, {}, made))
            return QString::fromUtf8(made);
        program = ServerFile(QStringLiteral("pure-ftpd"), QStringLiteral("/usr/sbin/pure-ftpd"));
        arguments = {"-S", QStringLiteral("127.0.0.1,%1").arg(port),
                     "-p", first + QLatin1Char(':') + last,
                     "-l", "puredb:" + file("pureftpd.pdb"),
                     "-E", "-H",
                     "-A", "-c",
                     "50", "-C",
                     "50"};
        if (!options_.tlsPem.isEmpty())
            arguments << "-Y"
                      << "3"
                      << "-2" << options_.tlsPem;
        break;
    }
    }
    if (!QFile::exists(program))
        return QStringLiteral("%1 is not installed (%2); run tools/install-deps.sh").arg(Name(), program);
    return {};
}

void DebianFtpd::MakeFolder(const QString &relative) const
{
    QString path = RootPath();
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        path += QLatin1Char('/') + part;
        QDir().mkdir(path);
        if (chown(QFile::encodeName(path), accountUid_, accountGid_) != 0)
            qWarning("cannot give %s to the server's account", qPrintable(path));
    }
}

void DebianFtpd::WriteFile(const QString &relative, const QByteArray &bytes) const
{
    MakeFolder(QFileInfo(relative).path());
    const QString path = FilePath(relative);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    file.close();
    if (chown(QFile::encodeName(path), accountUid_, accountGid_) != 0)
        qWarning("cannot give %s to the server's account", qPrintable(path));
}

QByteArray DebianFtpd::Output() const
{
    QByteArray output;
    for (const char *name : {"output.log", "vsftpd.log", "tls.log"}) {
        QFile log(dir_.filePath(QLatin1String(name)));
        if (log.open(QIODevice::ReadOnly))
            output += log.readAll().right(4000);
    }
    return output;
}
