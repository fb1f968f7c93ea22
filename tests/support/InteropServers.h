#pragma once
// The set of Debian's FTP servers that one test class shares: each server
// in each variant, started when first asked for and stopped with the set.
// The servers that never connect back run in a network namespace of the
// set's own, whose firewall drops every connection opened towards a port
// other than theirs (control and passive): their connections back to the
// client go unanswered, as behind a home router. A client reaches those
// from inside the namespace (BehindRouter(), NetworkNamespace::Inside).

#include "support/DebianFtpd.h"
#include "support/NetworkNamespace.h"
#include "support/TestCertificate.h"

#include "ftp/FtpClient.h"

#include <map>
#include <memory>

// The client's waits in the interoperability tests: short enough that a
// session that hangs fails within 15 s. The wait for a connection back in
// the automatic mode stays as shipped, since the tests time it.
FtpClient::Limits InteropClientLimits();
// "Active", "Passive" or "Automatic", for the names of test rows.
QString TransferModeName(FtpTransferMode mode);

enum class FtpdVariant {
    Plain,
    Tls,  // TLS forced with the server's own defaults
    RefusesActiveMode,  // PORT and EPRT refused
    NeverConnectsBack,  // plain, behind the namespace's firewall
    TlsNeverConnectsBack,
};

class InteropServers {
public:
    static constexpr FtpdKind Kinds[] = {FtpdKind::Vsftpd, FtpdKind::ProFtpd, FtpdKind::PureFtpd};
    static QString VariantName(FtpdVariant variant);
    static bool Encrypted(FtpdVariant variant)
    {
        return variant == FtpdVariant::Tls || variant == FtpdVariant::TlsNeverConnectsBack;
    }
    static bool BehindRouter(FtpdVariant variant)
    {
        return variant == FtpdVariant::NeverConnectsBack || variant == FtpdVariant::TlsNeverConnectsBack;
    }

    // The server, started at the first call; null when it does not run,
    // with the reason in `whyNot`.
    const DebianFtpd *Server(FtpdKind kind, FtpdVariant variant, QString &whyNot);
    // The namespace of the servers that never connect back.
    const NetworkNamespace &BehindRouter();
    // A fresh folder name for one test in a shared server's root.
    QString NewFolder();

private:
    std::unique_ptr<TestCertificate> certificate_;
    std::unique_ptr<NetworkNamespace> namespace_;
    struct Started {
        std::unique_ptr<DebianFtpd> server;
        QString whyNot;  // empty when it runs
    };
    Started Start(FtpdKind kind, FtpdVariant variant);
    std::map<std::pair<FtpdKind, FtpdVariant>, Started> servers_;
    int folders_ = 0;
};
