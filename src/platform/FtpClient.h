#pragma once
// A small synchronous FTP client (RFC 959, active mode) with the operations
// the program needs: connect and log in, the detailed and the name-only
// listing, delete, rename, store from a local file, quit and disconnect.
// Every call blocks until it is done and works without a running event loop.
// Failures throw: EFtpReplyError for a reply code the step does not accept
// (the text is the reply's text without the codes, or says what a completion
// reply in the wrong place was), ENetworkError for a connection that fails,
// is lost, a wait that runs out, or a server too slow to be waited for.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <chrono>
#include <memory>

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

    // How long each wait may last before it fails, and how large a listing
    // may grow: a server that sends without end must not fill the memory.
    struct Limits {
        std::chrono::milliseconds connect{30000};
        std::chrono::milliseconds reply{60000};           // for the whole reply
        std::chrono::milliseconds dataConnection{30000};  // the server connecting back
        std::chrono::milliseconds dataSilence{60000};     // data that stops arriving
        qsizetype listingBytes = 64 * 1024 * 1024;
        // A transfer that moves some bytes but fewer than these in one
        // stretch fails as too slow: data that trickle in must end too.
        qint64 transferFloorBytes = 1024;
        std::chrono::milliseconds transferFloorWindow{60000};
    };
    void SetLimits(const Limits &limits);

    bool Connected() const;
    // True when a connection is open that was made with other connection
    // values than the ones set now.
    bool ConnectedWithOtherValues() const;

    void Connect();                // connect and log in (USER, PASS, TYPE I, SYST)
    QByteArrayList List();         // LIST, as lines
    QByteArrayList NameList();     // NLST, as lines
    void Delete(const QByteArray &name);
    void Rename(const QByteArray &from, const QByteArray &to);
    void Put(const QString &localPath, const QByteArray &remoteName);  // STOR
    void Quit();                   // QUIT when connected, no reply awaited, then close
    void Disconnect();             // close without a command

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
