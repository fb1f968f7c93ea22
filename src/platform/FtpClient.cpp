#include "platform/FtpClient.h"

#include "platform/Errors.h"
#include "platform/FtpDataPort.h"
#include "platform/FtpReply.h"
#include "platform/ListingLines.h"
#include "platform/SocketWaits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <initializer_list>

using SocketWaits::DurationText;
using SocketWaits::Remaining;
using SocketWaits::ThrowLost;

namespace {

using Codes = std::initializer_list<int>;

// How often a wait for the data connection also looks at the control
// connection, where the server may give up on the transfer.
constexpr int PollMilliseconds = 20;
constexpr qint64 FileChunkSize = 64 * 1024;

struct ConnectionValues {
    QString host;
    qint32 port = 0;
    QString username;
    QString password;
    bool operator==(const ConnectionValues &) const = default;
};

// PORT carries only an IPv4 address, so a name is resolved to one where it
// has one.
QHostAddress ResolveHost(const QString &host)
{
    if (QHostAddress literal; literal.setAddress(host))
        return literal;
    if (host.trimmed().isEmpty())
        throw ENetworkError(QStringLiteral("No host name is given"));
    const QHostInfo info = QHostInfo::fromName(host);
    const QList<QHostAddress> addresses = info.addresses();
    if (info.error() != QHostInfo::NoError || addresses.isEmpty())
        throw ENetworkError(QStringLiteral("The host name \"%1\" cannot be resolved: %2")
                                .arg(host, info.errorString()));
    for (const QHostAddress &address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return addresses.first();
}

// A line break would split a command in two on the server's side.
void CheckSendable(const QByteArray &text)
{
    if (text.contains('\r') || text.contains('\n'))
        throw PembrookError(QStringLiteral("A name that holds a line break cannot be sent to the FTP server"));
}

bool Accepts(Codes codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

struct FtpClient::Impl {
    Limits limits;
    std::unique_ptr<QTcpSocket> control;
    FtpReplyReader reader;
    // A reply that arrived while the data connection was awaited.
    std::optional<FtpReply> earlyReply;
    QList<FtpReply> transferReplies;  // of the last transfer
    ConnectionValues connectedWith;

    void Close();
    void Open(const ConnectionValues &values);
    void RequireOpen() const;
    template <typename Operation> auto Guarded(Operation operation) -> decltype(operation());

    void Send(const QByteArray &line);
    FtpReply ReadReply();
    FtpReply Expect(Codes accepted);
    FtpReply Command(const QByteArray &line, Codes accepted);
    bool PollControlForReply();

    QByteArray Transfer(const QByteArray &command, Codes preliminary, QFile *upload);
    std::unique_ptr<QTcpSocket> AcceptDataConnection(QTcpServer &listener);
    void SendFile(QTcpSocket &data, QFile &file);
};

void FtpClient::Impl::Close()
{
    if (control)
        control->abort();
    control.reset();
    reader.Clear();
    earlyReply.reset();
}

void FtpClient::Impl::Open(const ConnectionValues &values)
{
    if (values.port < 1 || values.port > 65535)
        throw ENetworkError(QStringLiteral("The port number %1 is outside the range 1 to 65535").arg(values.port));
    const QHostAddress address = ResolveHost(values.host);
    control = std::make_unique<QTcpSocket>();
    control->connectToHost(address, quint16(values.port));
    if (!control->waitForConnected(int(limits.connect.count()))) {
        if (control->error() == QAbstractSocket::SocketTimeoutError)
            throw ENetworkError(QStringLiteral("The server %1 did not accept the connection within %2")
                                    .arg(values.host, DurationText(limits.connect)));
        throw ENetworkError(QStringLiteral("Cannot connect to %1 port %2: %3")
                                .arg(values.host)
                                .arg(values.port)
                                .arg(control->errorString()));
    }
    control->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void FtpClient::Impl::RequireOpen() const
{
    if (!control)
        throw ENetworkError(QStringLiteral("Not connected to the FTP server"));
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

void FtpClient::Impl::Send(const QByteArray &line)
{
    CheckSendable(line);
    SocketWaits::WriteAll(*control, line + "\r\n", limits.reply, QStringLiteral("connection"));
}

FtpReply FtpClient::Impl::ReadReply()
{
    if (earlyReply)
        return *std::exchange(earlyReply, std::nullopt);
    // The whole reply must come within the limit: a server that keeps
    // sending lines of a reply that never ends is cut off all the same.
    const QDeadlineTimer deadline(limits.reply);
    for (;;) {
        if (std::optional<FtpReply> reply = reader.Next())
            return *reply;
        if (deadline.hasExpired())
            throw ENetworkError(QStringLiteral("The server did not reply within %1").arg(DurationText(limits.reply)));
        if (control->bytesAvailable() == 0 && !control->waitForReadyRead(Remaining(deadline))) {
            if (control->state() != QAbstractSocket::ConnectedState)
                ThrowLost(*control, QStringLiteral("connection"));
            continue;
        }
        reader.Append(control->readAll());
    }
}

FtpReply FtpClient::Impl::Expect(Codes accepted)
{
    FtpReply reply = ReadReply();
    if (Accepts(accepted, reply.code))
        return reply;
    if (reply.code == 421)  // the server is closing the connection
        Close();
    throw EFtpReplyError(reply.code, reply.Text());
}

FtpReply FtpClient::Impl::Command(const QByteArray &line, Codes accepted)
{
    Send(line);
    return Expect(accepted);
}

// Takes what has arrived on the control connection without waiting; returns
// whether a whole reply is there.
bool FtpClient::Impl::PollControlForReply()
{
    if (control->bytesAvailable() > 0 || control->waitForReadyRead(0))
        reader.Append(control->readAll());
    else if (control->state() != QAbstractSocket::ConnectedState)
        ThrowLost(*control, QStringLiteral("connection"));
    if (!earlyReply)
        earlyReply = reader.Next();
    return earlyReply.has_value();
}

// Only the server may connect back: a connection from another address is
// closed at once and the wait goes on.
std::unique_ptr<QTcpSocket> FtpClient::Impl::AcceptDataConnection(QTcpServer &listener)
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

    const QDeadlineTimer deadline(limits.dataConnection);
    while (!deadline.hasExpired()) {
        listener.waitForNewConnection(std::min(PollMilliseconds, Remaining(deadline)));
        if (std::unique_ptr<QTcpSocket> socket = takeServersConnection())
            return socket;
        if (PollControlForReply()) {
            // The server connects before it reports the end of a transfer, so
            // its connection is already waiting if there is one.
            listener.waitForNewConnection(0);
            if (std::unique_ptr<QTcpSocket> socket = takeServersConnection())
                return socket;
            const FtpReply reply = *std::exchange(earlyReply, std::nullopt);
            throw EFtpReplyError(reply.code, reply.Text());
        }
    }
    throw ENetworkError(QStringLiteral("The server did not open the data connection within %1")
                            .arg(DurationText(limits.dataConnection)));
}

void FtpClient::Impl::SendFile(QTcpSocket &data, QFile &file)
{
    for (;;) {
        const QByteArray chunk = file.read(FileChunkSize);
        if (file.error() != QFileDevice::NoError)
            throw EFileError(QStringLiteral("Cannot read file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        if (chunk.isEmpty())
            break;
        SocketWaits::WriteAll(data, chunk, limits.dataSilence, QStringLiteral("data connection"));
    }
    data.disconnectFromHost();
    if (data.state() != QAbstractSocket::UnconnectedState)
        data.waitForDisconnected(int(limits.dataSilence.count()));
}

// One transfer in active mode: we listen where the control connection ends on
// our side and tell the server to connect there.
QByteArray FtpClient::Impl::Transfer(const QByteArray &command, Codes preliminary, QFile *upload)
{
    QTcpServer listener;
    const QHostAddress local = control->localAddress();
    if (!listener.listen(local, 0))
        throw ENetworkError(QStringLiteral("Cannot open a port for the data connection: %1").arg(listener.errorString()));
    Command(DataPortCommand(local, listener.serverPort()), {200});
    transferReplies.clear();
    transferReplies.append(Command(command, preliminary));

    QByteArray received;
    {
        const std::unique_ptr<QTcpSocket> data = AcceptDataConnection(listener);
        listener.close();
        if (upload) {
            try {
                SendFile(*data, *upload);
            } catch (...) {
                // The server still waits for data and will answer later.
                Close();
                throw;
            }
        } else {
            received = SocketWaits::ReadUntilClosed(*data, limits.dataSilence, limits.listingBytes);
        }
        data->abort();
    }

    // After 426 or 450 the server sends one more reply; the data stand.
    const FtpReply closing = Expect({225, 226, 250, 426, 450});
    transferReplies.append(closing);
    if (closing.code == 426 || closing.code == 450)
        transferReplies.append(Expect({226, 225}));
    return received;
}

FtpClient::FtpClient() : d(std::make_unique<Impl>()) {}

FtpClient::~FtpClient() { d->Close(); }

void FtpClient::SetLimits(const Limits &limits) { d->limits = limits; }

bool FtpClient::Connected() const { return d->control != nullptr; }

bool FtpClient::ConnectedWithOtherValues() const
{
    return Connected() && !(d->connectedWith == ConnectionValues{Host, Port, Username, Password});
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
    const ConnectionValues values{Host, Port, Username, Password};
    try {
        d->Open(values);
        d->Expect({220});
        if (d->Command("USER " + values.username.toUtf8(), {230, 331}).code == 331)
            d->Command("PASS " + values.password.toUtf8(), {230});
        d->Command("TYPE I", {200});
        d->Command("SYST", {200, 215, 500});
    } catch (...) {
        d->Close();
        throw;
    }
    d->connectedWith = values;
}

QByteArrayList FtpClient::List()
{
    return d->Guarded([&] { return SplitListingLines(d->Transfer("LIST", {125, 150, 154}, nullptr)); });
}

QByteArrayList FtpClient::NameList()
{
    return d->Guarded([&] { return SplitListingLines(d->Transfer("NLST", {125, 150, 154}, nullptr)); });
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
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(fullPath), file.errorString()));
    CheckSendable(remoteName);
    d->Guarded([&] { d->Transfer("STOR " + remoteName, {125, 150}, &file); });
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
    d->Close();
}

void FtpClient::Disconnect() { d->Close(); }

const QList<FtpReply> &FtpClient::TransferReplies() const { return d->transferReplies; }
