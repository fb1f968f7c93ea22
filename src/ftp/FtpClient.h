#pragma once
// A small synchronous FTP client (RFC 959; RFC 2428 for IPv6 and the
// extended passive mode) with the operations the program needs: connect and
// log in, change the directory, the detailed and the name-only listing, delete, rename, store from
// a local file, fetch a file into memory, quit and disconnect. Every call blocks until it is done and
// works without a running event loop.
// Failures throw: EFtpReplyError for a reply code the step does not accept
// (the text is the reply's text without the codes, or says what a completion
// reply in the wrong place was), ENetworkError for a connection that fails,
// is lost, a wait that runs out, or a server too slow to be waited for. When a transfer
// mode itself fails, a line added to the text says so and names the modes
// that may work; when the automatic mode fails in both, the text tells what
// each mode met.

#include "ftp/FtpEncryption.h"
#include "ftp/FtpTransferMode.h"
#include "ftp/ServerCertificate.h"

#include "ftp/FtpReply.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// RNFR was refused: the file to be renamed was not taken (a 550 there
// usually means that it does not exist). A refused RNTO is a plain
// EFtpReplyError.
class ERenameSourceError : public EFtpReplyError {
public:
    using EFtpReplyError::EFtpReplyError;
};

// RETR was refused with 550: the file is not there (or not to be read).
class ENoSuchFile : public EFtpReplyError {
public:
    using EFtpReplyError::EFtpReplyError;
};

// Get stopped reading at its limit: the file is larger. The transfer was
// ended and the connection stays usable.
class EFileTooLarge : public PembrookError {
public:
    EFileTooLarge(qsizetype maxBytes, QString text) : PembrookError(std::move(text)), maxBytes_(maxBytes) {}
    qsizetype MaxBytes() const { return maxBytes_; }

private:
    qsizetype maxBytes_;
};

class FtpClient {
public:
    FtpClient();
    ~FtpClient();  // closes an open connection without sending a command
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Connection values; they take effect at the next Connect, not on an open
    // connection.
    QString Host;
    qint32 Port = 21;
    QString Username;
    QString Password;

    // Read at each transfer, so a change applies to the next one. What the
    // automatic mode learns (a server that needs passive mode, one that
    // refuses EPSV) holds for later sessions with the same host and port.
    FtpTransferMode TransferMode = FtpTransferMode::Automatic;

    // Takes effect at the next Connect. With TLS the control connection is
    // protected before USER and every data connection resumes its session.
    FtpEncryption Encryption = FtpEncryption::IfAvailable;
    // Asked when the server refuses AUTH TLS and encryption is IfAvailable:
    // true goes on in plain FTP. Unset means no. Asked once per host and
    // port while this client lives.
    std::function<bool(const QString &host, qint32 port)> ContinueWithoutEncryption;
    // Asked when the server's certificate does not pass verification against
    // the system's CAs and the host name: true accepts it for this
    // connection. Unset means no.
    std::function<bool(const ServerCertificate &certificate)> AcceptCertificate;

    // What a transfer reports about its way that is no failure; the caller
    // decides where it goes.
    struct Notice {
        enum class Kind {
            SwitchedToPassive,  // detail: the server's refusal ("500 …"), or empty when it did not connect back
            PassiveAddressIgnored,  // detail: the address the server named in its reply to PASV
        };
        Kind kind;
        QString detail;
    };
    std::function<void(const Notice &)> OnNotice;

    // How long each wait may last before it fails, and how large a listing
    // may grow: a server that sends without end must not fill the memory.
    struct Limits {
        std::chrono::milliseconds connect{30000};
        std::chrono::milliseconds reply{60000};  // for the whole reply
        std::chrono::milliseconds dataConnection{30000};  // a data connection being opened, either way
        std::chrono::milliseconds dataSilence{60000};  // data that stops arriving
        // In the automatic mode, how long active mode may wait for the server
        // to connect back before the transfer is tried in passive mode.
        std::chrono::milliseconds activeConnectBack{10000};
        qsizetype listingBytes = 64 * 1024 * 1024;
        // A transfer that moves some bytes but fewer than these in one
        // stretch fails as too slow: data that trickle in must end too.
        qint64 transferFloorBytes = 1024;
        std::chrono::milliseconds transferFloorWindow{60000};
    };
    void SetLimits(const Limits &limits);

    bool Connected() const;
    // Whether the open connection is protected by TLS.
    bool Encrypted() const;
    // True when a connection is open that was made with other connection
    // values than the ones set now.
    bool ConnectedWithOtherValues() const;

    // Looks, without waiting, whether the server ended the connection while
    // it was idle: closed it, or sent 421 (it is closing it). If so, the
    // client closes its side too and is no longer connected; the 421's text
    // goes to `serverText`, which stays empty for a plain close.
    bool EndedByServer(QString &serverText);

    void Connect();  // connect and log in (USER, PASS, TYPE I, SYST)
    QByteArrayList List();  // LIST, as lines
    QByteArrayList NameList();  // NLST, as lines
    void ChangeDirectory(const QByteArray &path);  // CWD
    void ChangeToParent();  // CDUP
    void Delete(const QByteArray &name);
    void Rename(const QByteArray &from, const QByteArray &to);  // ERenameSourceError at RNFR
    void Put(const QString &localPath, const QByteArray &remoteName);  // STOR
    // RETR into memory, at most `maxBytes`: ENoSuchFile for a 550, and
    // EFileTooLarge when more arrive. A transfer the server aborts (426,
    // 450) fails, since the bytes would be incomplete.
    QByteArray Get(const QByteArray &remoteName, qsizetype maxBytes);
    void Quit();  // QUIT when connected, no reply awaited, then close
    // The replies of the last listing, store or fetch, from the one to its command
    // to its end, in order.
    const QList<FtpReply> &TransferReplies() const;
    void Disconnect();  // close without a command

    // May be called from any thread while another works with the client:
    // the call under way there, and every one after it, fails with EStopped
    // at its next look (within StopRequest::SliceMilliseconds) until the
    // request is cleared; a connection it cut short is closed.
    void RequestStop();
    void ClearStopRequest();

    // What the listings since the last ResetProgress() have received, the
    // one under way included; readable from any thread.
    struct ListingProgress {
        qint64 bytes = 0;
        qint64 lines = 0;
    };
    ListingProgress Progress() const;
    void ResetProgress();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
