#pragma once
// The script of a ScriptedFtpServer: steps, each waiting for one thing from
// the client (a new control connection or one command line) and listing what
// the server then does, in order.

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <chrono>

namespace FtpScript {

using std::chrono::milliseconds;

// What the server waits for before it acts, and what it then does in order.
class Step {
public:
    enum class Trigger { Connection, Exact, Prefix, DataPort };
    struct Action {
        enum class Kind {
            Raw,
            ListenPassive,
            ListenPassiveClosed,
            OpenData,
            WriteData,
            WriteUpload,
            CloseData,
            ReceiveData,
            ProbeDataFrom,
            CloseControl,
            Pause,
            Hold
        };
        Kind kind;
        QByteArray bytes;
        QHostAddress source;
        milliseconds duration{0};
        qsizetype size = 0;
    };

    Step(Trigger trigger, QByteArray expected) : trigger_(trigger), expected_(std::move(expected)) {}

    // Sends a reply: every "\n" in `text` becomes CR LF and a CR LF ends it,
    // so "220-Hello\n220 Ready" is a reply of two lines.
    Step &Reply(const QByteArray &text);
    // Sends `bytes` exactly as given on the control connection.
    Step &Raw(const QByteArray &bytes);
    // Listens on a free port of 127.0.0.1 for the client's data connection
    // and sends the reply `text` (as Reply does) with "{port}" replaced by
    // the port number and "{p1},{p2}" by its high and low byte, e.g.
    // "229 Entering Extended Passive Mode (|||{port}|)" or
    // "227 Entering Passive Mode (127,0,0,1,{p1},{p2})".
    Step &ReplyPassive(const QByteArray &text);
    // The same, but the port is closed again before the reply, so that a
    // connection to it is refused.
    Step &ReplyPassiveClosed(const QByteArray &text);
    // Accepts the client's connection after ReplyPassive, else connects to
    // the data address of the last PORT or EPRT.
    Step &OpenData();
    // Writes on the data connection, opening it first when it is not open.
    Step &WriteData(const QByteArray &bytes);
    Step &CloseData();
    // OpenData, WriteData, CloseData.
    Step &SendData(const QByteArray &bytes);
    // Sends the bytes of the last ReceiveData as SendData does: a server
    // that hands back what it stored.
    Step &SendUpload();
    // Opens the data connection when needed and reads until the client
    // closes it; the bytes become the next entry of Uploads(). With
    // `bytesPerRead`, it takes no more than that at a time and pauses for
    // `pause` after each: a server that takes an upload slowly.
    Step &ReceiveData(qsizetype bytesPerRead = 0, milliseconds pause = milliseconds(0));
    // Connects to the data address from `source` (e.g. 127.0.0.2) and waits
    // a while for the client to close that connection; whether it did becomes
    // the next entry of Probes().
    Step &ProbeDataFrom(const QHostAddress &source);
    // Closes the data and the control connection; the script goes on with the
    // next connection.
    Step &CloseControl();
    Step &Pause(milliseconds duration);
    // Waits until the test calls the server's Release() (at most 30 s), so
    // that the test chooses the moment of what follows.
    Step &Hold();

    bool Matches(const QByteArray &commandLine) const;
    bool WaitsForConnection() const { return trigger_ == Trigger::Connection; }
    QString Describe() const;
    const QList<Action> &Actions() const { return actions_; }

private:
    Step &Add(Action action);

    Trigger trigger_;
    QByteArray expected_;
    QList<Action> actions_;
};

// A new control connection.
Step OnConnect();
// One command line, compared byte for byte (without its CR LF).
Step On(const QByteArray &commandLine);
// A command line that starts with `prefix`.
Step OnPrefix(const QByteArray &prefix);
// "PORT …" or "EPRT …", whatever address and port they carry.
Step OnDataPort();
// "EPSV", answered with a port to connect to.
Step OnEpsv();
// A script from pairs of lines, each a command (empty for a new connection)
// and the reply to it (empty for none), e.g.
// {"", "220 Hello", "USER anna", "230 Welcome"}.
QList<Step> Conversation(const QByteArrayList &pairs);
// The commands of such pairs, in order, leaving out the connections.
QByteArrayList CommandsOf(const QByteArrayList &pairs);
// Bytes for a failure message: printable ASCII as it is, other bytes as \xNN.
QString Printable(const QByteArray &bytes);
// Greeting 220, USER → 331, PASS → 230, TYPE I → 200, SYST → 215.
QList<Step> Login(const QByteArray &user, const QByteArray &password);
// The command lines of Login(user, password), in order.
QByteArrayList LoginCommands(const QByteArray &user, const QByteArray &password);

}  // namespace FtpScript
