#include "support/FtpSteps.h"

#include "support/ScriptedFtpServer.h"

using namespace FtpScript;

namespace FtpSteps {

QByteArray DetailedLine(const QByteArray &name) { return "-rw-r--r-- 1 u g 5 Mar 05 09:07 " + name + "\r\n"; }

QList<Step> Listing(const QByteArrayList &detailed, const QByteArrayList &nameOnly)
{
    QByteArray detailedData, nameOnlyData;
    for (const QByteArray &name : detailed)
        detailedData += DetailedLine(name);
    for (const QByteArray &name : nameOnly)
        nameOnlyData += name + "\r\n";
    return {OnDataPort().Reply("200 PORT ok"),
            On("LIST").Reply("150 Here it comes").SendData(detailedData).Reply("226 Done"),
            OnDataPort().Reply("200 PORT ok"),
            On("NLST").Reply("150 Here it comes").SendData(nameOnlyData).Reply("226 Done")};
}

QList<Step> Store(const QByteArray &finalReplies)
{
    return {OnDataPort().Reply("200 PORT ok"),
            On("STOR robots.txt").Reply("150 Ok to send data").ReceiveData().Reply(finalReplies)};
}

QByteArrayList ReceivedCommands(const ScriptedFtpServer &server)
{
    QByteArrayList commands = server.Commands();
    for (QByteArray &command : commands)
        if (command.startsWith("PORT "))
            command = "PORT";
    return commands;
}

}  // namespace FtpSteps
