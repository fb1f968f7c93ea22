#include "support/FtpClientSetup.h"

#include "support/PyFtpd.h"
#include "support/ScriptedFtpServer.h"

FtpClient::Limits TestLimits(std::chrono::milliseconds each)
{
    FtpClient::Limits limits{each, each, each, each};
    limits.activeConnectBack = each;
    return limits;
}

void SetUpClient(FtpClient &client, const QString &host, quint16 port, const QString &user, const QString &password,
                 const FtpClient::Limits &limits)
{
    client.Host = host;
    client.Port = port;
    client.Username = user;
    client.Password = password;
    // Plain FTP unless a test asks for TLS: most servers the tests script
    // speak no TLS.
    client.Encryption = FtpEncryption::None;
    client.SetLimits(limits);
}

void SetUpClient(FtpClient &client, const ScriptedFtpServer &server, const QString &user, const QString &password,
                 const FtpClient::Limits &limits)
{
    SetUpClient(client, server.Host(), server.Port(), user, password, limits);
}

void SetUpClient(FtpClient &client, const PyFtpd &server, const FtpClient::Limits &limits)
{
    SetUpClient(client, server.Host(), server.Port(), server.User(), server.Password(), limits);
}
