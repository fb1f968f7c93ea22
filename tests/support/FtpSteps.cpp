#include "support/FtpSteps.h"

#include "support/ScriptedFtpServer.h"

using namespace FtpScript;

namespace FtpSteps {

QByteArray DetailedLine(const QByteArray &name) { return "-rw-r--r-- 1 u g 5 Mar 05 09:07 " + name + "\r\n"; }

QList<Step> FolderListing(const QByteArrayList &names)
{
    QByteArray detailed, nameOnly;
    for (QByteArray name : names) {
        const bool folder = name.endsWith('/');
        if (folder)
            name.chop(1);
        detailed +=
            (folder ? "drwxr-xr-x 2 u g 4096 Mar 05 09:07 " : "-rw-r--r-- 1 u g 5 Mar 05 09:07 ") + name + "\r\n";
        nameOnly += name + "\r\n";
    }
    return {OnDataPort().Reply("200 PORT ok"), On("LIST").Reply("150 Here").SendData(detailed).Reply("226 Done"),
            OnDataPort().Reply("200 PORT ok"), On("NLST").Reply("150 Here").SendData(nameOnly).Reply("226 Done")};
}

QByteArray PageLines(int first, int count)
{
    QByteArray lines;
    for (int i = first; i < first + count; ++i)
        lines += "-rw-r--r-- 1 web web 5 Mar 05 09:07 page" + QByteArray::number(i) + ".html\r\n";
    return lines;
}

QList<Step> TrickledListing(int chunks, std::chrono::milliseconds pause)
{
    Step list = On("LIST").Reply("150 Here comes the listing");
    for (int chunk = 0; chunk < chunks; ++chunk)
        list.WriteData(PageLines(chunk * 10, 10)).Pause(pause);
    list.CloseData().Reply("226 Done");
    return {OnDataPort().Reply("200 PORT ok"), list};
}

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
    QList<Step> steps = {OnDataPort().Reply("200 PORT ok"),
                         On("STOR robots.txt").Reply("150 Ok to send data").ReceiveData().Reply(finalReplies)};
    if (finalReplies.startsWith('2'))
        steps << OnDataPort().Reply("200 PORT ok")
              << On("RETR robots.txt").Reply("150 Opening data connection").SendUpload().Reply("226 Transfer complete");
    return steps;
}

QList<Step> ReadBack(const QByteArray &held)
{
    return {OnDataPort().Reply("200 PORT ok"),
            On("RETR robots.txt").Reply("150 Opening data connection").SendData(held).Reply("226 Transfer complete")};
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
