#include "support/FtpScript.h"

namespace FtpScript {

QString Printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x20 && byte < 0x7f ? QString(QLatin1Char(c))
                                            : QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

Step &Step::Add(Action action)
{
    actions_.append(std::move(action));
    return *this;
}

Step &Step::Reply(const QByteArray &text)
{
    QByteArray lines = text;
    lines.replace('\n', "\r\n");
    return Raw(lines + "\r\n");
}

Step &Step::Raw(const QByteArray &bytes) { return Add({Action::Kind::Raw, bytes, {}, {}}); }
Step &Step::ReplyPassive(const QByteArray &text) { return Add({Action::Kind::ListenPassive, text, {}, {}}); }
Step &Step::ReplyPassiveClosed(const QByteArray &text)
{
    return Add({Action::Kind::ListenPassiveClosed, text, {}, {}});
}
Step &Step::OpenData() { return Add({Action::Kind::OpenData, {}, {}, {}}); }
Step &Step::WriteData(const QByteArray &bytes) { return Add({Action::Kind::WriteData, bytes, {}, {}}); }
Step &Step::CloseData() { return Add({Action::Kind::CloseData, {}, {}, {}}); }
Step &Step::SendData(const QByteArray &bytes) { return OpenData().WriteData(bytes).CloseData(); }
Step &Step::SendUpload() { return OpenData().Add({Action::Kind::WriteUpload, {}, {}, {}}).CloseData(); }
Step &Step::ReceiveData(qsizetype bytesPerRead, milliseconds pause)
{
    return Add({Action::Kind::ReceiveData, {}, {}, pause, bytesPerRead});
}
Step &Step::ProbeDataFrom(const QHostAddress &source) { return Add({Action::Kind::ProbeDataFrom, {}, source, {}}); }
Step &Step::CloseControl() { return Add({Action::Kind::CloseControl, {}, {}, {}}); }
Step &Step::Pause(milliseconds duration) { return Add({Action::Kind::Pause, {}, {}, duration}); }
Step &Step::Hold() { return Add({Action::Kind::Hold, {}, {}, {}}); }

bool Step::Matches(const QByteArray &commandLine) const
{
    switch (trigger_) {
    case Trigger::Connection:
        return false;
    case Trigger::Exact:
        return commandLine == expected_;
    case Trigger::Prefix:
        return commandLine.startsWith(expected_);
    case Trigger::DataPort:
        return commandLine.startsWith("PORT ") || commandLine.startsWith("EPRT ");
    }
    return false;
}

QString Step::Describe() const
{
    switch (trigger_) {
    case Trigger::Connection:
        return QStringLiteral("a new connection");
    case Trigger::Exact:
        return QStringLiteral("\"%1\"").arg(Printable(expected_));
    case Trigger::Prefix:
        return QStringLiteral("a command starting with \"%1\"").arg(Printable(expected_));
    case Trigger::DataPort:
        return QStringLiteral("PORT or EPRT");
    }
    return {};
}

Step OnConnect() { return Step(Step::Trigger::Connection, {}); }
Step On(const QByteArray &commandLine) { return Step(Step::Trigger::Exact, commandLine); }
Step OnPrefix(const QByteArray &prefix) { return Step(Step::Trigger::Prefix, prefix); }
Step OnDataPort() { return Step(Step::Trigger::DataPort, {}); }
Step OnEpsv() { return On("EPSV").ReplyPassive("229 Entering Extended Passive Mode (|||{port}|)"); }

QList<Step> Conversation(const QByteArrayList &pairs)
{
    QList<Step> steps;
    for (qsizetype at = 0; at + 1 < pairs.size(); at += 2) {
        Step step = pairs.at(at).isEmpty() ? OnConnect() : On(pairs.at(at));
        if (!pairs.at(at + 1).isEmpty())
            step.Reply(pairs.at(at + 1));
        steps.append(step);
    }
    return steps;
}

QByteArrayList CommandsOf(const QByteArrayList &pairs)
{
    QByteArrayList commands;
    for (qsizetype at = 0; at < pairs.size(); at += 2) {
        if (!pairs.at(at).isEmpty())
            commands.append(pairs.at(at));
    }
    return commands;
}

QList<Step> Login(const QByteArray &user, const QByteArray &password)
{
    return {
        OnConnect().Reply("220 Scripted server ready"), On("USER " + user).Reply("331 Password required"),
        On("PASS " + password).Reply("230 Logged in"),  On("TYPE I").Reply("200 Type set to I"),
        On("SYST").Reply("215 UNIX Type: L8"),
    };
}

QByteArrayList LoginCommands(const QByteArray &user, const QByteArray &password)
{
    return {"USER " + user, "PASS " + password, "TYPE I", "SYST"};
}

}  // namespace FtpScript
