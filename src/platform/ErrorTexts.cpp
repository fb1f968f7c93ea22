#include "platform/ErrorTexts.h"

namespace ErrorTexts {

QString Sentence(const QString &text)
{
    // The marks below "." (")", "!", quotes, blanks) end a text as they are.
    if (text.isEmpty() || text.back().unicode() <= u'.' || text.back() == u'?' || text.back() == u'\u2026')
        return text;
    return text + QLatin1Char('.');
}

QString HostAndPort(const QString &host, qint32 port)
{
    // An IPv6 address holds colons of its own.
    const bool bracketed = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['));
    return (bracketed ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') + QString::number(port);
}

QString Duration(std::chrono::milliseconds duration)
{
    const qint64 ms = duration.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 milliseconds").arg(ms);
    return ms == 1000 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(ms / 1000);
}

QString ControlConnection() { return QStringLiteral("connection"); }
QString DataConnection() { return QStringLiteral("data connection"); }

QString NotAnInteger(const QString &text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); }

QString NoHostName() { return QStringLiteral("No host name is given"); }

QString HostNotResolved(const QString &host, const QString &reason)
{
    return QStringLiteral("The host name \"%1\" cannot be resolved: %2").arg(host, reason);
}

QString NoAnswerWithin(std::chrono::milliseconds waited)
{
    return QStringLiteral("no answer within %1").arg(Duration(waited));
}

QString PortOutOfRange(qint32 port)
{
    return QStringLiteral("The port number %1 is outside the range 1 to 65535").arg(port);
}

QString Unsendable()
{
    return QStringLiteral("A name or password that holds a line break or a zero byte cannot be sent to the FTP server");
}

QString ConnectionNotAccepted(const QString &host, std::chrono::milliseconds waited)
{
    return QStringLiteral("The server %1 did not accept the connection within %2").arg(host, Duration(waited));
}

QString CannotConnect(const QString &host, qint32 port, const QString &reason)
{
    return QStringLiteral("Cannot connect to %1 port %2: %3").arg(host).arg(port).arg(reason);
}

QString NotConnected() { return QStringLiteral("Not connected to the FTP server"); }

QString ReplyNotWhole(std::chrono::milliseconds waited)
{
    return QStringLiteral("The server is too slow: its reply did not come whole within %1").arg(Duration(waited));
}

QString NoReply(std::chrono::milliseconds waited)
{
    return QStringLiteral("The server did not reply within %1").arg(Duration(waited));
}

QString UnexpectedReply(const QString &reply)
{
    return QStringLiteral("The server sent an unexpected reply: %1").arg(reply);
}

QString ReplyLineTooLong(qsizetype characters)
{
    return QStringLiteral("The server sent a reply line longer than %1 characters").arg(characters);
}

QString ReplyTooLong(qsizetype bytes)
{
    return QStringLiteral("The server sent a reply longer than %1 bytes").arg(bytes);
}

QString NotAReply(const QString &line)
{
    return QStringLiteral("The server sent a line that is not an FTP reply: \"%1\"").arg(line);
}

QString ServerClosed(const QString &connection) { return QStringLiteral("The server closed the %1").arg(connection); }

QString ConnectionLost(const QString &connection, const QString &reason)
{
    return QStringLiteral("The %1 was lost: %2").arg(connection, reason);
}

QString TooSlow(qint64 bytes, const QString &connection, std::chrono::milliseconds window)
{
    return QStringLiteral("The server is too slow: less than %1 bytes went over the %2 in %3")
        .arg(bytes)
        .arg(connection, Duration(window));
}

QString TookNothing(const QString &connection, std::chrono::milliseconds silence)
{
    return QStringLiteral("The server took nothing over the %1 for %2").arg(connection, Duration(silence));
}

QString TooMuchData(qsizetype bytes) { return QStringLiteral("The server sent more than %1 bytes of data").arg(bytes); }

QString FileTooLarge(qsizetype bytes)
{
    return QStringLiteral("The file on the server is larger than %1 bytes").arg(bytes);
}

QString NoData(std::chrono::milliseconds silence)
{
    return QStringLiteral("The server sent no data for %1").arg(Duration(silence));
}

QString EndedBeforeDataConnection(const QString &reply)
{
    return QStringLiteral("The server ended the transfer before the data connection was made: %1").arg(reply);
}

QString DataConnectionNotOpened(std::chrono::milliseconds waited)
{
    return QStringLiteral("The server did not open the data connection within %1").arg(Duration(waited));
}

QString NoDataConnectionFromServer(std::chrono::milliseconds waited)
{
    QString text = DataConnectionNotOpened(waited);
    text[0] = text[0].toLower();
    return text;
}

QString CannotOpenDataPort(const QString &reason)
{
    return QStringLiteral("Cannot open a port for the data connection: %1").arg(reason);
}

QString EpsvNamesNoPort(const QString &reply)
{
    return QStringLiteral("The reply to EPSV names no port: %1").arg(reply);
}

QString PasvNamesNoAddress(const QString &reply)
{
    return QStringLiteral("The reply to PASV names no address: %1").arg(reply);
}

QString PassiveConnectionNotAccepted(std::chrono::milliseconds waited)
{
    return QStringLiteral("The server did not accept the data connection in passive mode within %1")
        .arg(Duration(waited));
}

QString CannotOpenPassive(const QString &host, quint16 port, const QString &reason)
{
    return QStringLiteral("Cannot open the data connection in passive mode to %1 port %2: %3")
        .arg(host)
        .arg(port)
        .arg(reason);
}

QString PassiveModeFailed(const QString &error)
{
    return Sentence(error) + QStringLiteral("\nPassive mode failed; the Active or Automatic transfer mode may work");
}

QString ActiveModeFailed(const QString &error)
{
    return Sentence(error) + QStringLiteral("\nActive mode failed; the Passive or Automatic transfer mode may work");
}

QString BothModesFailed(const QString &active, const QString &passive)
{
    return QStringLiteral("Active mode failed: %1\nPassive mode failed too: %2").arg(Sentence(active), passive);
}

QString CannotOpenFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

QString CannotReadFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read file \"%1\". %2").arg(path, reason);
}

QString CannotCreateFile(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString CannotWriteTo(const QString &path) { return QStringLiteral("Unable to write to %1").arg(path); }

QString EncryptionNotOffered(const QString &reply)
{
    return QStringLiteral("The server does not offer encryption (%1)").arg(reply);
}

QString DataProtectionRefused(const QString &reason)
{
    return QStringLiteral("The server refuses to protect the data connections: %1").arg(reason);
}

QString CertificateNotAccepted()
{
    return QStringLiteral("The server's certificate was not accepted; the connection was closed");
}

QString HandshakeTimedOut(const QString &connection, std::chrono::milliseconds waited)
{
    return QStringLiteral("The TLS handshake on the %1 did not end within %2").arg(connection, Duration(waited));
}

QString HandshakeFailed(const QString &connection, const QString &reason)
{
    return QStringLiteral("The TLS handshake on the %1 failed: %2").arg(connection, reason);
}

QString DataCertificateDiffers()
{
    return QStringLiteral("the server showed another certificate than on the control connection");
}

QString PlainTextAfterAuth()
{
    return QStringLiteral("The server sent more than its consent to encryption before the TLS handshake; "
                          "the connection was closed, since those lines may not come from the server");
}

}  // namespace ErrorTexts
