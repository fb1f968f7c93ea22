#include "support/FtpClientSetup.h"

FtpClient::Limits TestLimits(std::chrono::milliseconds each)
{
    return {each, each, each, each};
}

void SetUpClient(FtpClient &client, const QString &host, quint16 port, const QString &user,
                 const QString &password, const FtpClient::Limits &limits)
{
    client.Host = host;
    client.Port = port;
    client.Username = user;
    client.Password = password;
    client.SetLimits(limits);
}
