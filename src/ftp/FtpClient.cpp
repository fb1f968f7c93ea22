#include "ftp/FtpClient.h"

#include "ftp/DataConnection.h"
#include "ftp/FtpDataPort.h"
#include "ftp/FtpReply.h"
#include "ftp/FtpTls.h"
#include "ftp/ListingLines.h"
#include "ftp/SocketWaits.h"
#include "ftp/TcpConnect.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"
#include "platform/StopRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <initializer_list>

using SocketWaits::Remaining;
using SocketWaits::ThrowLost;

namespace {

using Codes = std::initializer_list<int>;

// How often a wait for the data connection also looks at the control
// connection, where the server may give up on the transfer.
constexpr int PollMilliseconds = 20;
constexpr qint64 FileChunkSize = 64 * 1024;
// A server that aborts a transfer (426, 450) may follow with one more reply,
// right away if at all.
constexpr std::chrono::milliseconds AbortFollowUpWait{1000};
// How long QUIT's close of the control connection may take to go out.
constexpr std::chrono::milliseconds QuitCloseWait{1000};

struct ConnectionValues {
    QString host;
    qint32 port = 0;
    QString username;
    QString password;
    FtpEncryption encryption = FtpEncryption::IfAvailable;
    bool operator==(const ConnectionValues &) const = default;
};

// PORT carries only an IPv4 address, so a name is resolved to one where it
// has one.
QHostAddress ResolveHost(const QString &host, std::chrono::milliseconds wait, const StopRequest &stop)
{
    if (QHostAddress literal; literal.setAddress(host))
        return literal;
    if (host.trimmed().isEmpty())
        throw ENetworkError(ErrorTexts::NoHostName());
    const QHostInfo info = TcpConnect::Resolve(host, wait, &stop);
    const QList<QHostAddress> addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || addresses.isEmpty())
        throw ENetworkError(ErrorTexts::HostNotResolved(host, info.errorString()));
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return addresses.first();
}

// A line break would split a command in two on the server's side, and many
// servers end a command at a zero byte, taking what follows for another.
void CheckSendable(const QByteArray &text)
{
    if (text.contains('\r') || text.contains('\n') || text.contains('\0'))
        throw PembrookError(ErrorTexts::Unsendable());
}

bool Accepts(Codes codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

bool IsCompletion(const FtpReply &reply) { return reply.code >= 200 && reply.code < 300; }

QString WithCode(const FtpReply &reply) { return QString::number(reply.code) + QLatin1Char(' ') + reply.Text(); }

// A transfer that the server reports done while no data connection was made:
// its success text is not what went wrong.
EFtpReplyError EndedBeforeDataConnection(const FtpReply &reply)
{
    return EFtpReplyError(reply.code, ErrorTexts::EndedBeforeDataConnection(WithCode(reply)));
}

bool IsPermanentRefusal(int code) { return code >= 500 && code <= 599; }

// The same kind of error with another text.
[[noreturn]] void RethrowWithText(const QString &text)
{
    try {
        throw;
    } catch (const EFtpReplyError &error) {
        throw EFtpReplyError(error.Code(), text);
    } catch (const ENetworkError &) {
        throw ENetworkError(text);
    }
}

// A 5xx to PASV, EPSV having been refused as well.
class PassiveModeRefused : public EFtpReplyError {
public:
    using EFtpReplyError::EFtpReplyError;
};

// Why active mode gave no data connection.
struct ActiveRefusal {
    std::optional<EFtpReplyError> reply;  // the server's refusal; none when it did not connect back
    std::chrono::milliseconds waited{0};

    QString Said() const
    {
        if (reply)
            return QStringLiteral("%1 %2").arg(reply->Code()).arg(reply->Text());
        return ErrorTexts::NoDataConnectionFromServer(waited);
    }
};

// What a transfer that receives takes in: at most `maxBytes`; a listing
// reports its progress, and what it brought stands when the server aborts
// it, while a file must come whole.
struct Receive {
    qsizetype maxBytes = 0;
    bool listing = true;
};

// What the client has learnt about one server; it holds while the host and
// port stay the same.
struct ServerTraits {
    QString host;
    qint32 port = 0;
    bool activeFails = false;  // the automatic mode has moved to passive
    bool epsvRefused = false;
    bool plainAllowed = false;  // the user chose to go on without encryption
};

}  // namespace

struct FtpClient::Impl {
    Limits limits;
    StopRequest stop;
    std::atomic<qint64> receivedBytes{0}, receivedLines{0};  // of the listing under way
    std::unique_ptr<QSslSocket> control;
    bool encrypted = false;
    // The certificate the control connection was accepted with; a data
    // connection must show the same one.
    QString controlCertificate;
    std::function<bool(const QString &, qint32)> continueWithoutEncryption;
    std::function<bool(const ServerCertificate &)> acceptCertificate;
    FtpReplyReader reader;
    // A reply that arrived while the data connection was awaited.
    std::optional<FtpReply> earlyReply;
    // The server refused the transfer command itself (not the data port or
    // the passive mode), in the transfer under way or the last one.
    bool openingRefused = false;
    // A transfer of this session was cut short: the server may still end it
    // once more, later.
    bool lateClosingReply = false;
    QList<FtpReply> transferReplies;  // of the last transfer
    // The CWD and CDUP commands of this session, in order: a new session
    // that takes over (the automatic mode's move to passive) repeats them,
    // so that it works in the same folder.
    QByteArrayList directoryTrail;
    ConnectionValues connectedWith;
    ServerTraits traits;
    std::function<void(const Notice &)> *onNotice = nullptr;

    void Close();
    void Open(const ConnectionValues &values);
    void RequireOpen() const;
    template <typename Operation>
    auto Guarded(Operation operation) -> decltype(operation());

    void DropStrayReplies();
    void Send(const QByteArray &line);
    std::optional<FtpReply> ReplyWithin(const QDeadlineTimer &deadline);
    FtpReply ReadReply();
    FtpReply ReadCommandReply();
    [[noreturn]] void Refuse(const FtpReply &reply);
    [[noreturn]] void RefuseOpening(const FtpReply &reply);
    FtpReply Checked(FtpReply reply, Codes accepted);
    FtpReply Expect(Codes accepted);
    FtpReply Command(const QByteArray &line, Codes accepted);
    void AwaitOpening(Codes preliminary, DataConnection *handshaking);
    void CheckOpening(FtpReply opening, Codes preliminary);
    bool PollControlForReply();
    void ChangeDirectory(const QByteArray &command);
    void ReconnectInSameFolder();

    void LogIn(const ConnectionValues &values);
    void SecureControl(const ConnectionValues &values);
    void ProtectDataConnections();
    void QuitQuietly();
    void CloseAfterQuit();
    void StartDataTls(DataConnection &data);
    void Notify(Notice::Kind kind, const QString &detail) const;

    QByteArray Transfer(FtpTransferMode mode, const QByteArray &command, Codes preliminary, QFile *upload,
                        const Receive &receive);
    QByteArray Exchange(DataConnection &data, QFile *upload, const Receive &receive);
    QByteArray ReceiveFile(DataConnection &data, qsizetype maxBytes);
    void ReadClosingReply(bool wholeOrFail);
    std::unique_ptr<DataConnection> OpenActive(const QByteArray &command, Codes preliminary,
                                               std::chrono::milliseconds wait, std::optional<ActiveRefusal> &refusal);
    std::unique_ptr<QTcpSocket> AcceptDataConnection(QTcpServer &listener, std::chrono::milliseconds wait,
                                                     Codes preliminary, bool &opened);
    std::unique_ptr<DataConnection> OpenPassive(const QByteArray &command, Codes preliminary);
    quint16 EnterPassiveMode();
    std::unique_ptr<QTcpSocket> ConnectToDataPort(quint16 port);
    void SendFile(DataConnection &data, QFile &file);
    void ResetProgress()
    {
        receivedBytes = 0;
        receivedLines = 0;
    }
    SocketWaits::RateFloor TransferFloor() const { return {limits.transferFloorBytes, limits.transferFloorWindow}; }
};

void FtpClient::Impl::Close()
{
    if (control)
        control->abort();
    control.reset();
    reader.Clear();
    earlyReply.reset();
    lateClosingReply = false;
    encrypted = false;
    controlCertificate.clear();
}

void FtpClient::Impl::Open(const ConnectionValues &values)
{
    if (values.port < 1 || values.port > 65535)
        throw ENetworkError(ErrorTexts::PortOutOfRange(values.port));
    const QHostAddress address = ResolveHost(values.host, limits.connect, stop);
    control = std::make_unique<QSslSocket>();
    const TcpConnect::Outcome outcome =
        TcpConnect::Connect(*control, address, quint16(values.port), limits.connect, &stop);
    if (outcome.timedOut)
        throw ENetworkError(ErrorTexts::ConnectionNotAccepted(values.host, limits.connect));
    if (!outcome.connected)
        throw ENetworkError(ErrorTexts::CannotConnect(values.host, values.port, outcome.reason));
    control->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void FtpClient::Impl::RequireOpen() const
{
    if (!control)
        throw ENetworkError(ErrorTexts::NotConnected());
}

// Every network failure leaves the control connection closed, so the next use
// starts clean instead of reading the answers meant for an earlier command.
template <typename Operation>
auto FtpClient::Impl::Guarded(Operation operation) -> decltype(operation())
{
    RequireOpen();
    try {
        return operation();
    } catch (const ENetworkError &) {
        Close();
        throw;
    }
}

// A reply that came without a command (a server that answers twice) would be
// taken for the answer to the next command. Positive ones are dropped; a
// refusal (a 421 before the server closes) stays as the next answer.
void FtpClient::Impl::DropStrayReplies()
{
    if (earlyReply)
        return;
    if (control->bytesAvailable() > 0 || control->waitForReadyRead(0))
        reader.Append(control->readAll());
    while (std::optional<FtpReply> reply = reader.Next()) {
        if (reply->code >= 400) {
            earlyReply = std::move(reply);
            return;
        }
    }
}

void FtpClient::Impl::Send(const QByteArray &line)
{
    CheckSendable(line);
    SocketWaits::WriteAll(*control, line + "\r\n", limits.reply, ErrorTexts::ControlConnection(), &stop);
}

// The next whole reply, or none when `deadline` passes first.
std::optional<FtpReply> FtpClient::Impl::ReplyWithin(const QDeadlineTimer &deadline)
{
    if (earlyReply)
        return std::exchange(earlyReply, std::nullopt);
    for (;;) {
        if (std::optional<FtpReply> reply = reader.Next())
            return reply;
        if (deadline.hasExpired())
            return std::nullopt;
        if (control->bytesAvailable() == 0 && !SocketWaits::WaitForReadyRead(*control, deadline, &stop)) {
            if (control->state() != QAbstractSocket::ConnectedState)
                ThrowLost(*control, ErrorTexts::ControlConnection());
            continue;
        }
        reader.Append(control->readAll());
    }
}

FtpReply FtpClient::Impl::ReadReply()
{
    // The whole reply must come within the limit: a server that keeps
    // sending lines of a reply that never ends is cut off all the same.
    if (std::optional<FtpReply> reply = ReplyWithin(QDeadlineTimer(limits.reply)))
        return *reply;
    if (reader.HasPartialReply())
        throw ENetworkError(ErrorTexts::ReplyNotWhole(limits.reply));
    throw ENetworkError(ErrorTexts::NoReply(limits.reply));
}

// A reply that the step does not accept. The text of a completion reply
// tells of a success, which is not what went wrong.
void FtpClient::Impl::Refuse(const FtpReply &reply)
{
    if (IsCompletion(reply))
        throw EFtpReplyError(reply.code, ErrorTexts::UnexpectedReply(WithCode(reply)));
    if (reply.code == 421)  // the server is closing the connection
        Close();
    throw EFtpReplyError(reply.code, reply.Text());
}

void FtpClient::Impl::RefuseOpening(const FtpReply &reply)
{
    openingRefused = true;
    Refuse(reply);
}

FtpReply FtpClient::Impl::Checked(FtpReply reply, Codes accepted)
{
    if (!Accepts(accepted, reply.code))
        Refuse(reply);
    return reply;
}

FtpReply FtpClient::Impl::Expect(Codes accepted) { return Checked(ReadReply(), accepted); }

// The answer to a command that starts no transfer. After a transfer that
// was cut short, a server may still send an end of that transfer (226,
// 426), which answers no such command and is passed over.
FtpReply FtpClient::Impl::ReadCommandReply()
{
    for (;;) {
        FtpReply reply = ReadReply();
        if (!lateClosingReply || (reply.code != 226 && reply.code != 426))
            return reply;
    }
}

FtpReply FtpClient::Impl::Command(const QByteArray &line, Codes accepted)
{
    DropStrayReplies();
    Send(line);
    return Checked(ReadCommandReply(), accepted);
}

// The server's preliminary reply to LIST, NLST or STOR, once the command is
// sent. Some servers answer only after the data connection's TLS handshake,
// others only begin it after their answer: the handshake is kept going while
// the answer is awaited.
void FtpClient::Impl::AwaitOpening(Codes preliminary, DataConnection *handshaking)
{
    if (handshaking) {
        const QDeadlineTimer deadline(limits.reply);
        while (!PollControlForReply() && !deadline.hasExpired()) {
            stop.Check();
            if (!handshaking->AdvanceHandshake(std::min(PollMilliseconds, Remaining(deadline))))
                continue;
            control->waitForReadyRead(std::min(PollMilliseconds, Remaining(deadline)));
        }
    }
    CheckOpening(ReadReply(), preliminary);
}

// A completion reply here means the server ended the transfer without its
// data connection.
void FtpClient::Impl::CheckOpening(FtpReply opening, Codes preliminary)
{
    if (IsCompletion(opening))
        throw EndedBeforeDataConnection(opening);
    if (!Accepts(preliminary, opening.code))
        RefuseOpening(opening);
    transferReplies = {std::move(opening)};
}

// Takes what has arrived on the control connection without waiting; returns
// whether a whole reply is there.
bool FtpClient::Impl::PollControlForReply()
{
    if (control->bytesAvailable() > 0 || control->waitForReadyRead(0))
        reader.Append(control->readAll());
    else if (control->state() != QAbstractSocket::ConnectedState)
        ThrowLost(*control, ErrorTexts::ControlConnection());
    if (!earlyReply)
        earlyReply = reader.Next();
    return earlyReply.has_value();
}

// Only the server may connect back: a connection from another address is
// closed at once and the wait goes on. The wait starts when the transfer
// command has gone out, since many servers send their preliminary reply
// only once they are connected; a preliminary reply that comes first is
// taken (`opened`) and the wait goes on.
std::unique_ptr<QTcpSocket> FtpClient::Impl::AcceptDataConnection(QTcpServer &listener, std::chrono::milliseconds wait,
                                                                  Codes preliminary, bool &opened)
{
    const QHostAddress server = control->peerAddress();
    const auto takeServersConnection = [&]() -> std::unique_ptr<QTcpSocket> {
        while (QTcpSocket *incoming = listener.nextPendingConnection()) {
            incoming->setParent(nullptr);
            std::unique_ptr<QTcpSocket> socket(incoming);
            if (socket->peerAddress().isEqual(server, QHostAddress::ConvertV4MappedToIPv4))
                return socket;
            socket->abort();
        }
        return nullptr;
    };

    const QDeadlineTimer deadline(wait);
    while (!deadline.hasExpired()) {
        stop.Check();
        listener.waitForNewConnection(std::min(PollMilliseconds, Remaining(deadline)));
        if (std::unique_ptr<QTcpSocket> socket = takeServersConnection())
            return socket;
        if (PollControlForReply()) {
            // The server connects before it reports the end of a transfer, so
            // its connection is already waiting if there is one.
            listener.waitForNewConnection(0);
            if (std::unique_ptr<QTcpSocket> socket = takeServersConnection())
                return socket;
            FtpReply reply = *std::exchange(earlyReply, std::nullopt);
            if (!opened && !IsCompletion(reply) && Accepts(preliminary, reply.code)) {
                CheckOpening(std::move(reply), preliminary);
                opened = true;
                continue;
            }
            if (IsCompletion(reply))
                throw EndedBeforeDataConnection(reply);
            RefuseOpening(reply);
        }
    }
    return nullptr;
}

// Sends the file, then ends the data connection on our side and gives the
// server the time it takes to end its own, until its reply comes.
void FtpClient::Impl::SendFile(DataConnection &data, QFile &file)
{
    SocketWaits::RateWatch rate(TransferFloor(), ErrorTexts::DataConnection());
    for (;;) {
        const QByteArray chunk = file.read(FileChunkSize);
        if (file.error() != QFileDevice::NoError)
            throw EFileError(ErrorTexts::CannotReadFile(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        if (chunk.isEmpty())
            break;
        data.Write(chunk, limits.dataSilence, rate);
    }
    data.EndSending(limits.dataSilence, [this] { return PollControlForReply(); });
}

void FtpClient::Impl::LogIn(const ConnectionValues &values)
{
    directoryTrail.clear();
    Open(values);
    Expect({220});
    if (values.encryption != FtpEncryption::None)
        SecureControl(values);
    if (Command("USER " + values.username.toUtf8(), {230, 331}).code == 331)
        Command("PASS " + values.password.toUtf8(), {230, 202});
    if (encrypted)
        ProtectDataConnections();
    Command("TYPE I", {200});
    Command("SYST", {200, 215, 500});
}

// AUTH TLS (RFC 4217). A server that does not offer it gets QUIT and nothing
// else unless plain FTP is allowed: by the choice of no encryption, or by the
// user when encryption is only wanted where available.
void FtpClient::Impl::SecureControl(const ConnectionValues &values)
{
    DropStrayReplies();
    Send("AUTH TLS");
    const FtpReply reply = ReadReply();
    if (reply.code == 234) {
        // Whatever follows 234 before the handshake came in clear and could
        // have been put there by anyone on the way; it is never read as the
        // server's words.
        if (reader.HasPartialReply() || control->bytesAvailable() > 0 || control->waitForReadyRead(0)) {
            Close();
            throw ENetworkError(ErrorTexts::PlainTextAfterAuth());
        }
        FtpTls::StartHandshake(*control, values.host, FtpTls::ClientConfiguration(),
                               [&](const QList<QSslError> &errors) {
                                   return acceptCertificate
                                          && acceptCertificate(FtpTls::Describe(control->peerCertificate(), values.host,
                                                                                values.port, errors));
                               });
        FtpTls::FinishHandshake(*control, limits.connect, ErrorTexts::ControlConnection(), &stop);
        encrypted = true;
        controlCertificate = FtpTls::Sha256Of(control->peerCertificate());
        return;
    }
    if (reply.code < 400 || reply.code == 421)
        Refuse(reply);
    if (values.encryption == FtpEncryption::Required) {
        QuitQuietly();
        throw EEncryptionRefused(reply.code, ErrorTexts::EncryptionNotOffered(WithCode(reply)));
    }
    if (!traits.plainAllowed) {
        if (!continueWithoutEncryption || !continueWithoutEncryption(values.host, values.port)) {
            QuitQuietly();
            throw EConnectionDeclined(
                QStringLiteral("The server does not offer encryption; the connection was closed without logging in"));
        }
        traits.plainAllowed = true;
    }
}

// PBSZ 0 and PROT P: the listing and the uploads travel protected too. A
// server that refuses gets QUIT, since the data would go in clear.
void FtpClient::Impl::ProtectDataConnections()
{
    try {
        Command("PBSZ 0", {200});
        Command("PROT P", {200});
    } catch (const EFtpReplyError &refused) {
        QuitQuietly();
        throw EFtpReplyError(refused.Code(), ErrorTexts::DataProtectionRefused(refused.Text()));
    }
}

// QUIT on the way out of a session that goes no further; its failure adds
// nothing to the error that ends the session.
void FtpClient::Impl::QuitQuietly()
{
    try {
        if (control)
            Send("QUIT");
    } catch (const PembrookError &) {
    }
}

// The program is the TLS client on every data connection, also when the
// server connected to it; the control connection's session is resumed,
// which many servers require.
void FtpClient::Impl::StartDataTls(DataConnection &data)
{
    data.StartTls({control->sslConfiguration().sessionTicket(), control->peerVerifyName(), controlCertificate});
}

// After QUIT the control connection is ended as TLS asks, with our
// close_notify, rather than dropped.
void FtpClient::Impl::CloseAfterQuit()
{
    control->disconnectFromHost();
    if (control->state() != QAbstractSocket::UnconnectedState)
        SocketWaits::Sliced(QDeadlineTimer(QuitCloseWait), nullptr, nullptr,
                            [&](int milliseconds) { return control->waitForDisconnected(milliseconds); });
    Close();
}

void FtpClient::Impl::Notify(Notice::Kind kind, const QString &detail) const
{
    if (onNotice && *onNotice)
        (*onNotice)(Notice{kind, detail});
}

// In active mode we listen where the control connection ends on our side and
// tell the server to connect there. A refusal of active mode itself (a 5xx
// to PORT or EPRT, a 425 to the command) or a server that does not connect
// back within `wait` gives no socket and says why in `refusal`; every other
// failure throws.
std::unique_ptr<DataConnection> FtpClient::Impl::OpenActive(const QByteArray &command, Codes preliminary,
                                                            std::chrono::milliseconds wait,
                                                            std::optional<ActiveRefusal> &refusal)
{
    QTcpServer listener;
    const QHostAddress local = control->localAddress();
    if (!listener.listen(local, 0))
        throw ENetworkError(ErrorTexts::CannotOpenDataPort(listener.errorString()));
    try {
        Command(DataPortCommand(local, listener.serverPort()), {200});
    } catch (const EFtpReplyError &error) {
        if (!IsPermanentRefusal(error.Code()))
            throw;
        refusal = ActiveRefusal{error, {}};
        return nullptr;
    }
    try {
        DropStrayReplies();
        Send(command);
        bool opened = false;
        if (std::unique_ptr<QTcpSocket> socket = AcceptDataConnection(listener, wait, preliminary, opened)) {
            auto data = std::make_unique<DataConnection>(*socket, &stop);
            if (encrypted)
                StartDataTls(*data);
            if (!opened)
                AwaitOpening(preliminary, encrypted ? data.get() : nullptr);
            if (encrypted)
                data->FinishHandshake(limits.dataConnection);
            return data;
        }
    } catch (const EFtpReplyError &error) {
        if (error.Code() != 425)
            throw;
        refusal = ActiveRefusal{error, {}};
        return nullptr;
    }
    refusal = ActiveRefusal{std::nullopt, wait};
    return nullptr;
}

// The port the server listens on for the next transfer: EPSV, which any
// server of RFC 2428 answers for IPv4 and IPv6 alike, else PASV.
quint16 FtpClient::Impl::EnterPassiveMode()
{
    if (!traits.epsvRefused) {
        Send("EPSV");
        const FtpReply reply = ReadCommandReply();
        if (reply.code == 229) {
            if (const std::optional<quint16> port = EpsvPort(reply.Text()))
                return *port;
            throw EFtpReplyError(reply.code, ErrorTexts::EpsvNamesNoPort(reply.Text()));
        }
        if (!IsPermanentRefusal(reply.code))
            Refuse(reply);
        traits.epsvRefused = true;
    }
    Send("PASV");
    const FtpReply reply = ReadCommandReply();
    if (IsPermanentRefusal(reply.code))
        throw PassiveModeRefused(reply.code, reply.Text());
    if (reply.code != 227)
        Refuse(reply);
    const std::optional<PasvAddress> named = PasvAddressOf(reply.Text());
    if (!named)
        throw EFtpReplyError(reply.code, ErrorTexts::PasvNamesNoAddress(reply.Text()));
    // Only the port is used: the data connection goes to the server the user
    // chose, never to an address a server names, which may be another host
    // or, behind a router, a private address.
    if (!named->address.isEqual(control->peerAddress(), QHostAddress::ConvertV4MappedToIPv4))
        Notify(Notice::Kind::PassiveAddressIgnored, named->address.toString());
    return named->port;
}

std::unique_ptr<QTcpSocket> FtpClient::Impl::ConnectToDataPort(quint16 port)
{
    const QHostAddress server = control->peerAddress();
    auto data = std::make_unique<QTcpSocket>();
    const TcpConnect::Outcome outcome = TcpConnect::Connect(*data, server, port, limits.dataConnection, &stop);
    if (outcome.connected)
        return data;
    if (outcome.timedOut)
        throw ENetworkError(ErrorTexts::PassiveConnectionNotAccepted(limits.dataConnection));
    throw ENetworkError(ErrorTexts::CannotOpenPassive(server.toString(), port, outcome.reason));
}

// In passive mode the server listens and we connect, before the command, so
// that the server finds the connection there when it starts the transfer.
std::unique_ptr<DataConnection> FtpClient::Impl::OpenPassive(const QByteArray &command, Codes preliminary)
{
    auto data = std::make_unique<DataConnection>(*ConnectToDataPort(EnterPassiveMode()), &stop);
    if (encrypted)
        StartDataTls(*data);
    DropStrayReplies();
    Send(command);
    AwaitOpening(preliminary, encrypted ? data.get() : nullptr);
    if (encrypted)
        data->FinishHandshake(limits.dataConnection);
    return data;
}

// Sends the file or reads until the server ends the data connection, then
// reads the closing reply.
QByteArray FtpClient::Impl::Exchange(DataConnection &data, QFile *upload, const Receive &receive)
{
    QByteArray received;
    if (upload) {
        try {
            SendFile(data, *upload);
        } catch (...) {
            // The server still waits for data and will answer later.
            Close();
            throw;
        }
    } else if (receive.listing) {
        // The count runs on over the listings of one piece of work (LIST,
        // then NLST); the caller resets it when the work starts.
        received =
            data.ReadUntilEnd(limits.dataSilence, TransferFloor(), receive.maxBytes, [this](QByteArrayView part) {
                receivedBytes += part.size();
                receivedLines += part.count('\n');
            });
    } else {
        received = ReceiveFile(data, receive.maxBytes);
    }
    data.Close();
    ReadClosingReply(upload != nullptr || !receive.listing);
    return received;
}

// A file larger than `maxBytes` is not read to its end: the data connection
// is closed under the server, whose write then fails, and the reply it ends
// the transfer with (426 mostly, 226 when all was sent already) is taken,
// so that the session goes on in step without ABOR. Over TLS the close comes
// without our close_notify (after one, ProFTPD at times closed the control
// connection), and a server may then answer once more, later, when it lets
// go of what it still holds of that connection (pyftpdlib does); commands
// pass that reply over.
QByteArray FtpClient::Impl::ReceiveFile(DataConnection &data, qsizetype maxBytes)
{
    try {
        return data.ReadUntilEnd(limits.dataSilence, TransferFloor(), maxBytes, nullptr);
    } catch (const EDataOverLimit &) {
        data.Close();
        // One server ends such a transfer with its figures under a
        // preliminary code, and sends nothing after them.
        FtpReply closing = ReadReply();
        if (closing.code >= 200)
            closing = Checked(std::move(closing), {225, 226, 250, 426, 450, 451});
        transferReplies.append(closing);
        if (closing.code == 426 || closing.code == 450)
            if (std::optional<FtpReply> next = ReplyWithin(QDeadlineTimer(std::min(AbortFollowUpWait, limits.reply))))
                transferReplies.append(Checked(std::move(*next), {225, 226, 250, 451}));
        lateClosingReply = true;
        throw EFileTooLarge(maxBytes, ErrorTexts::FileTooLarge(maxBytes));
    }
}

// 426 and 450 say that the server aborted the transfer. What a listing
// brought stands (the caller tells that it may be incomplete); a store or a
// file's fetch that was aborted has failed, whatever comes after. A refusal
// that follows is the transfer's answer.
void FtpClient::Impl::ReadClosingReply(bool wholeOrFail)
{
    const FtpReply closing = Expect({225, 226, 250, 426, 450});
    transferReplies.append(closing);
    if (closing.code != 426 && closing.code != 450)
        return;
    if (std::optional<FtpReply> next = ReplyWithin(QDeadlineTimer(std::min(AbortFollowUpWait, limits.reply))))
        transferReplies.append(Checked(std::move(*next), {225, 226, 250}));
    if (wholeOrFail)
        throw EFtpReplyError(closing.code, closing.Text());
}

QByteArray FtpClient::Impl::Transfer(FtpTransferMode mode, const QByteArray &command, Codes preliminary, QFile *upload,
                                     const Receive &receive)
{
    openingRefused = false;
    const bool passiveFirst =
        mode == FtpTransferMode::Passive || (mode == FtpTransferMode::Automatic && traits.activeFails);
    if (passiveFirst) {
        try {
            return Exchange(*OpenPassive(command, preliminary), upload, receive);
        } catch (const PassiveModeRefused &error) {
            if (mode != FtpTransferMode::Passive)
                throw;
            throw EFtpReplyError(error.Code(), ErrorTexts::PassiveModeFailed(error.Text()));
        }
    }

    std::optional<ActiveRefusal> refusal;
    const std::chrono::milliseconds wait = mode == FtpTransferMode::Automatic
                                               ? std::min(limits.activeConnectBack, limits.dataConnection)
                                               : limits.dataConnection;
    if (std::unique_ptr<DataConnection> data = OpenActive(command, preliminary, wait, refusal))
        return Exchange(*data, upload, receive);

    if (mode == FtpTransferMode::Active) {
        if (refusal->reply)
            throw EFtpReplyError(refusal->reply->Code(), ErrorTexts::ActiveModeFailed(refusal->reply->Text()));
        throw ENetworkError(ErrorTexts::ActiveModeFailed(ErrorTexts::DataConnectionNotOpened(wait)));
    }

    Notify(Notice::Kind::SwitchedToPassive, refusal->reply ? refusal->Said() : QString());
    traits.activeFails = true;
    try {
        // A server that has not connected back may still be trying, and its
        // answer to the command is still to come: only a new session is
        // sure to be in step.
        if (!refusal->reply)
            ReconnectInSameFolder();
        return Exchange(*OpenPassive(command, preliminary), upload, receive);
    } catch (const PembrookError &error) {
        RethrowWithText(ErrorTexts::BothModesFailed(refusal->Said(), error.Text()));
    }
}

// A new session in place of the open one, in the folder the open one had
// reached.
void FtpClient::Impl::ReconnectInSameFolder()
{
    const ConnectionValues values = connectedWith;
    const QByteArrayList trail = directoryTrail;
    Close();
    try {
        LogIn(values);
        for (const QByteArray &command : trail)
            ChangeDirectory(command);
    } catch (...) {
        Close();
        throw;
    }
}

// 250 is the standard reply; a few servers answer 200.
void FtpClient::Impl::ChangeDirectory(const QByteArray &command)
{
    Command(command, {200, 250});
    directoryTrail.append(command);
}

FtpClient::FtpClient() : d(std::make_unique<Impl>()) { d->onNotice = &OnNotice; }

FtpClient::~FtpClient() { d->Close(); }

void FtpClient::SetLimits(const Limits &limits) { d->limits = limits; }

bool FtpClient::Connected() const { return d->control != nullptr; }

bool FtpClient::Encrypted() const { return d->encrypted; }

bool FtpClient::ConnectedWithOtherValues() const
{
    return Connected() && !(d->connectedWith == ConnectionValues{Host, Port, Username, Password, Encryption});
}

bool FtpClient::EndedByServer(QString &serverText)
{
    serverText.clear();
    if (!Connected())
        return false;
    bool ended = false;
    try {
        if (d->control->bytesAvailable() > 0 || d->control->waitForReadyRead(0))
            d->reader.Append(d->control->readAll());
        if (!d->earlyReply)
            d->earlyReply = d->reader.Next();
        if (d->earlyReply && d->earlyReply->code == 421) {
            serverText = d->earlyReply->Text();
            ended = true;
        } else {
            ended = d->control->state() != QAbstractSocket::ConnectedState;
        }
    } catch (const ENetworkError &) {
        ended = true;  // bytes that are no reply: nothing more can be read there
    }
    if (ended)
        d->Close();
    return ended;
}

void FtpClient::Connect()
{
    d->Close();
    const ConnectionValues values{Host, Port, Username, Password, Encryption};
    d->continueWithoutEncryption = ContinueWithoutEncryption;
    d->acceptCertificate = AcceptCertificate;
    // A value that cannot be sent costs no connection.
    CheckSendable(values.username.toUtf8());
    CheckSendable(values.password.toUtf8());
    if (d->traits.host != values.host || d->traits.port != values.port)
        d->traits = ServerTraits{values.host, values.port};
    try {
        d->LogIn(values);
    } catch (...) {
        d->Close();
        throw;
    }
    d->connectedWith = values;
}

QByteArrayList FtpClient::List()
{
    return d->Guarded([&] {
        return SplitListingLines(d->Transfer(TransferMode, "LIST", {125, 150, 154}, nullptr, {d->limits.listingBytes}));
    });
}

QByteArrayList FtpClient::NameList()
{
    return d->Guarded([&] {
        return SplitListingLines(d->Transfer(TransferMode, "NLST", {125, 150, 154}, nullptr, {d->limits.listingBytes}));
    });
}

void FtpClient::ChangeDirectory(const QByteArray &path)
{
    d->Guarded([&] { d->ChangeDirectory("CWD " + path); });
}

void FtpClient::ChangeToParent()
{
    d->Guarded([&] { d->ChangeDirectory("CDUP"); });
}

void FtpClient::Delete(const QByteArray &name)
{
    d->Guarded([&] { d->Command("DELE " + name, {250}); });
}

void FtpClient::Rename(const QByteArray &from, const QByteArray &to)
{
    CheckSendable(to);  // before RNFR, so that a refused name costs no command
    d->Guarded([&] {
        try {
            d->Command("RNFR " + from, {350});
        } catch (const EFtpReplyError &refused) {
            throw ERenameSourceError(refused.Code(), refused.Text());
        }
        d->Command("RNTO " + to, {250});
    });
}

void FtpClient::Put(const QString &localPath, const QByteArray &remoteName)
{
    // The file is opened before anything is sent, so a file that cannot be
    // read costs no command.
    const QString fullPath = QDir::cleanPath(QDir::current().absoluteFilePath(localPath));
    QFile file(fullPath);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(ErrorTexts::CannotOpenFile(QDir::toNativeSeparators(fullPath), file.errorString()));
    CheckSendable(remoteName);
    d->Guarded([&] { d->Transfer(TransferMode, "STOR " + remoteName, {125, 150}, &file, {}); });
}

QByteArray FtpClient::Get(const QByteArray &remoteName, qsizetype maxBytes)
{
    CheckSendable(remoteName);
    return d->Guarded([&] {
        try {
            return d->Transfer(TransferMode, "RETR " + remoteName, {125, 150}, nullptr, {maxBytes, false});
        } catch (const EFtpReplyError &error) {
            if (d->openingRefused && error.Code() == 550)
                throw ENoSuchFile(error.Code(), error.Text());
            throw;
        }
    });
}

void FtpClient::Quit()
{
    if (!Connected())
        return;
    try {
        d->Send("QUIT");
    } catch (...) {
        d->Close();
        throw;
    }
    d->CloseAfterQuit();
}

void FtpClient::Disconnect() { d->Close(); }

void FtpClient::RequestStop() { d->stop.Request(); }

void FtpClient::ClearStopRequest() { d->stop.Clear(); }

FtpClient::ListingProgress FtpClient::Progress() const { return {d->receivedBytes.load(), d->receivedLines.load()}; }

void FtpClient::ResetProgress() { d->ResetProgress(); }

const QList<FtpReply> &FtpClient::TransferReplies() const { return d->transferReplies; }
