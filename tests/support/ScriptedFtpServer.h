#pragma once
// An FTP server for tests that follows a script. Each step waits for one
// thing from the client, a new control connection or one command line, and
// then does what the step lists: reply, connect to the data address the
// client gave with PORT or EPRT and send or receive bytes, connect from
// another source address, close the control connection, pause. A command that
// does not match the next step is noted as a problem and answered with 599.
//
// The server runs on its own thread and listens on 127.0.0.1 on a free port.
// It records every command line it receives and every upload. Every wait it
// makes is bounded, and the destructor stops it.
//
//   using namespace FtpScript;
//   ScriptedFtpServer server(Login("anna", "secret") + QList{
//       OnDataPort().Reply("200 PORT command successful"),
//       On("LIST").Reply("150 Here it comes").SendData("a\r\nb\r\n").Reply("226 Done"),
//   });
//   client.Host = server.Host();
//   client.Port = server.Port();
//   ...
//   QVERIFY2(server.Problems().isEmpty(), qPrintable(server.Problems()));

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

class QThread;

namespace FtpScript {

using std::chrono::milliseconds;

// What the server waits for before it acts, and what it then does in order.
class Step {
public:
    enum class Trigger { Connection, Exact, Prefix, DataPort };
    struct Action {
        enum class Kind { Raw, OpenData, WriteData, CloseData, ReceiveData, ProbeDataFrom, CloseControl, Pause };
        Kind kind;
        QByteArray bytes;
        QHostAddress source;
        milliseconds duration{0};
    };

    Step(Trigger trigger, QByteArray expected) : trigger_(trigger), expected_(std::move(expected)) {}

    // Sends a reply: every "\n" in `text` becomes CR LF and a CR LF ends it,
    // so "220-Hello\n220 Ready" is a reply of two lines.
    Step &Reply(const QByteArray &text);
    // Sends `bytes` exactly as given on the control connection.
    Step &Raw(const QByteArray &bytes);
    // Connects to the data address of the last PORT or EPRT.
    Step &OpenData();
    // Writes on the data connection, opening it first when it is not open.
    Step &WriteData(const QByteArray &bytes);
    Step &CloseData();
    // OpenData, WriteData, CloseData.
    Step &SendData(const QByteArray &bytes);
    // Opens the data connection when needed and reads until the client
    // closes it; the bytes become the next entry of Uploads().
    Step &ReceiveData();
    // Connects to the data address from `source` (e.g. 127.0.0.2) and waits
    // a while for the client to close that connection; whether it did becomes
    // the next entry of Probes().
    Step &ProbeDataFrom(const QHostAddress &source);
    // Closes the data and the control connection; the script goes on with the
    // next connection.
    Step &CloseControl();
    Step &Pause(milliseconds duration);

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
// A script from pairs of lines, each a command (empty for a new connection)
// and the reply to it (empty for none), e.g.
// {"", "220 Hello", "USER anna", "230 Welcome"}.
QList<Step> Conversation(const QByteArrayList &pairs);
// The commands of such pairs, in order, leaving out the connections.
QByteArrayList CommandsOf(const QByteArrayList &pairs);
// Greeting 220, USER → 331, PASS → 230, TYPE I → 200, SYST → 215.
QList<Step> Login(const QByteArray &user, const QByteArray &password);
// The command lines of Login(user, password), in order.
QByteArrayList LoginCommands(const QByteArray &user, const QByteArray &password);

}  // namespace FtpScript

class ScriptedFtpServer {
public:
    explicit ScriptedFtpServer(QList<FtpScript::Step> script);
    ~ScriptedFtpServer();
    ScriptedFtpServer(const ScriptedFtpServer &) = delete;
    ScriptedFtpServer &operator=(const ScriptedFtpServer &) = delete;

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    quint16 Port() const { return port_; }

    // Every command line received, in order, without its CR LF.
    QByteArrayList Commands() const;
    // The bytes of each ReceiveData, in order.
    QByteArrayList Uploads() const;
    // For each ProbeDataFrom: whether the client closed that connection.
    QList<bool> Probes() const;
    // How many control connections the client has closed so far.
    int ClosedByClient() const;

    // Waits until the client has closed `count` control connections in all;
    // false when that did not happen within `timeout`.
    bool WaitForClientClose(int count = 1, FtpScript::milliseconds timeout = FtpScript::milliseconds(5000)) const;

    // Waits up to `settle` for the last step to finish, then tells what went
    // against the script: commands that did not match, steps not reached,
    // actions that failed. Empty when everything went as written.
    QString Problems(FtpScript::milliseconds settle = FtpScript::milliseconds(5000)) const;

private:
    struct State;  // what the server thread and the test share
    class Worker;  // the server thread's side
    std::unique_ptr<State> state_;
    std::unique_ptr<QThread> thread_;
    quint16 port_ = 0;
};
