#pragma once
// An FTP server for tests that follows a script. Each step waits for one
// thing from the client, a new control connection or one command line, and
// then does what the step lists: reply, connect to the data address the
// client gave with PORT or EPRT, or listen on a passive port and take the
// client's connection there, and send or receive bytes, connect from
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

#include "support/FtpScript.h"

#include <QStringList>
#include <memory>

class QThread;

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

    // Whether the script waits at a Hold step; Release lets it go on.
    bool Holding() const;
    void Release();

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
