#include "support/InteropServers.h"

using namespace std::chrono_literals;

FtpClient::Limits InteropClientLimits()
{
    FtpClient::Limits limits;
    limits.connect = 5s;
    limits.reply = 12s;
    limits.dataConnection = 5s;
    limits.dataSilence = 8s;
    return limits;
}

QString TransferModeName(FtpTransferMode mode)
{
    switch (mode) {
    case FtpTransferMode::Active:
        return QStringLiteral("Active");
    case FtpTransferMode::Passive:
        return QStringLiteral("Passive");
    case FtpTransferMode::Automatic:
        break;
    }
    return QStringLiteral("Automatic");
}

QString InteropServers::VariantName(FtpdVariant variant)
{
    switch (variant) {
    case FtpdVariant::Plain:
        return QStringLiteral("plain");
    case FtpdVariant::Tls:
        return QStringLiteral("TLS");
    case FtpdVariant::RefusesActiveMode:
        return QStringLiteral("refuses PORT");
    case FtpdVariant::NeverConnectsBack:
        return QStringLiteral("never connects back");
    case FtpdVariant::TlsNeverConnectsBack:
        return QStringLiteral("TLS, never connects back");
    }
    return {};
}

const NetworkNamespace &InteropServers::BehindRouter()
{
    if (!namespace_)
        namespace_ = std::make_unique<NetworkNamespace>();
    return *namespace_;
}

QString InteropServers::NewFolder() { return QStringLiteral("site%1").arg(++folders_); }

const DebianFtpd *InteropServers::Server(FtpdKind kind, FtpdVariant variant, QString &whyNot)
{
    const auto key = std::pair{kind, variant};
    if (!servers_.contains(key)) {
        Started started = Start(kind, variant);
        servers_[key] = std::move(started);
    }
    const Started &started = servers_[key];
    whyNot = started.whyNot;
    return whyNot.isEmpty() ? started.server.get() : nullptr;
}

InteropServers::Started InteropServers::Start(FtpdKind kind, FtpdVariant variant)
{
    const QString name = DebianFtpd::Name(kind) + QStringLiteral(" (") + VariantName(variant) + QLatin1Char(')');
    DebianFtpdOptions options;
    options.kind = kind;
    options.refuseActiveMode = variant == FtpdVariant::RefusesActiveMode;
    if (Encrypted(variant)) {
        if (!certificate_)
            certificate_ = std::make_unique<TestCertificate>();
        if (!certificate_->Made())
            return {nullptr, certificate_->Error()};
        options.tlsPem = certificate_->PemPath();
    }
    Started started;
    if (!BehindRouter(variant)) {
        started.server = std::make_unique<DebianFtpd>(options);
        if (!started.server->Started())
            started.whyNot = name + QStringLiteral(": ") + started.server->StartError();
        return started;
    }
    const NetworkNamespace &space = BehindRouter();
    if (!space.Made())
        return {nullptr, name + QStringLiteral(": ") + space.Error()};
    // The new server must be reached while it starts.
    if (const QString error = space.AcceptAllConnections(); !error.isEmpty())
        return {nullptr, name + QStringLiteral(": ") + error};
    NetworkNamespace::Inside inside(space);
    started.server = std::make_unique<DebianFtpd>(options);
    if (!started.server->Started()) {
        started.whyNot = name + QStringLiteral(": ") + started.server->StartError();
        return started;
    }
    // Every server in the namespace keeps its own ports open.
    const DebianFtpd &server = *started.server;
    QList<NetworkNamespace::PortRange> open = {{server.Port(), server.Port()},
                                               {server.PassiveFirst(), server.PassiveLast()}};
    for (const auto &[key, each] : servers_)
        if (each.server && each.whyNot.isEmpty() && BehindRouter(key.second))
            open << NetworkNamespace::PortRange{each.server->Port(), each.server->Port()}
                 << NetworkNamespace::PortRange{each.server->PassiveFirst(), each.server->PassiveLast()};
    if (const QString error = space.AcceptConnectionsOnlyTo(open); !error.isEmpty())
        started.whyNot = name + QStringLiteral(": ") + error;
    return started;
}
