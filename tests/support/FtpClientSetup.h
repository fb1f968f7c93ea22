#pragma once
// Points an FTP client at a test server, with waits that end a test soon
// when something it waits for never comes.

#include "ftp/FtpClient.h"

#include <chrono>

class PyFtpd;
class ScriptedFtpServer;

// Every wait the same length; the default suits tests that expect no wait
// to run out, short ones suit tests of the waits themselves.
FtpClient::Limits TestLimits(std::chrono::milliseconds each = std::chrono::milliseconds(5000));

void SetUpClient(FtpClient &client, const QString &host, quint16 port, const QString &user, const QString &password,
                 const FtpClient::Limits &limits = TestLimits());
void SetUpClient(FtpClient &client, const ScriptedFtpServer &server, const QString &user, const QString &password,
                 const FtpClient::Limits &limits = TestLimits());
// With the server's user and password.
void SetUpClient(FtpClient &client, const PyFtpd &server, const FtpClient::Limits &limits = TestLimits());
