#pragma once
// The fixed English texts of the errors the platform reports, in one place.
// Each function builds one text from what varies in it.

#include <QString>
#include <chrono>

namespace ErrorTexts {

// A text ended as a sentence: a full stop is added unless it ends in one,
// in "?" or "…", or in a mark below "." (")", "!", a quote); "550 Denied."
// stays as it is. Every text that is joined to another, or shown, ends so.
QString Sentence(const QString &text);

// A host with its port as the user reads it: "example.org:21", "[::1]:22040".
QString HostAndPort(const QString &host, qint32 port);

// "250 milliseconds", "1 second", "60 seconds".
QString Duration(std::chrono::milliseconds duration);

// The two connections to the server, as the texts below name them.
QString ControlConnection();
QString DataConnection();

// Numbers and names
QString NotAnInteger(const QString &text);
QString NoHostName();
QString HostNotResolved(const QString &host, const QString &reason);
QString NoAnswerWithin(std::chrono::milliseconds waited);  // lower case: follows a colon
QString PortOutOfRange(qint32 port);
QString Unsendable();

// Connecting and replies
QString ConnectionNotAccepted(const QString &host, std::chrono::milliseconds waited);
QString CannotConnect(const QString &host, qint32 port, const QString &reason);
QString NotConnected();
QString ReplyNotWhole(std::chrono::milliseconds waited);
QString NoReply(std::chrono::milliseconds waited);
QString UnexpectedReply(const QString &reply);
QString ReplyLineTooLong(qsizetype characters);
QString ReplyTooLong(qsizetype bytes);
QString NotAReply(const QString &line);

// Sockets
QString ServerClosed(const QString &connection);
QString ConnectionLost(const QString &connection, const QString &reason);
QString TooSlow(qint64 bytes, const QString &connection, std::chrono::milliseconds window);
QString TookNothing(const QString &connection, std::chrono::milliseconds silence);
QString TooMuchData(qsizetype bytes);
QString FileTooLarge(qsizetype bytes);
QString NoData(std::chrono::milliseconds silence);

// Data connections and transfer modes
QString EndedBeforeDataConnection(const QString &reply);
QString NoDataConnectionFromServer(std::chrono::milliseconds waited);  // lower case: follows a colon
QString DataConnectionNotOpened(std::chrono::milliseconds waited);
QString CannotOpenDataPort(const QString &reason);
QString EpsvNamesNoPort(const QString &reply);
QString PasvNamesNoAddress(const QString &reply);
QString PassiveConnectionNotAccepted(std::chrono::milliseconds waited);
QString CannotOpenPassive(const QString &host, quint16 port, const QString &reason);
// The error of a transfer mode that failed, with the modes that may work.
QString PassiveModeFailed(const QString &error);
QString ActiveModeFailed(const QString &error);
QString BothModesFailed(const QString &active, const QString &passive);

// Encryption
QString EncryptionNotOffered(const QString &reply);
QString DataProtectionRefused(const QString &reason);
QString CertificateNotAccepted();
QString HandshakeTimedOut(const QString &connection, std::chrono::milliseconds waited);
QString HandshakeFailed(const QString &connection, const QString &reason);
QString DataCertificateDiffers();  // lower case: follows a colon
QString PlainTextAfterAuth();

// Files
QString CannotOpenFile(const QString &path, const QString &reason);
QString CannotReadFile(const QString &path, const QString &reason);
QString CannotCreateFile(const QString &path, const QString &reason);
QString CannotWriteTo(const QString &path);

}  // namespace ErrorTexts
