#include "support/ScriptedFtpServer.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>

using FtpScript::milliseconds;
using FtpScript::Step;
using Action = FtpScript::Step::Action;

namespace {
// No wait of the server lasts longer than a slice without looking whether it
// is to stop.
constexpr int SliceMs = 20;
constexpr milliseconds ConnectLimit{5000};
constexpr milliseconds TransferLimit{10000};
constexpr milliseconds ProbeLimit{3000};
constexpr milliseconds HoldLimit{30000};
}  // namespace

struct ScriptedFtpServer::State {
    explicit State(QList<Step> steps) : script(std::move(steps)) {}

    const QList<Step> script;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Guarded by mutex.
    QByteArrayList commands;
    QByteArrayList uploads;
    QList<bool> probes;
    QStringList problems;
    int closedByClient = 0;
    bool holding = false;
    int releases = 0;  // not yet taken by a Hold
    qsizetype nextStep = 0;
    qsizetype finishedSteps = 0;

    template <typename Change>
    void Update(Change change)
    {
        {
            const std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }
    void NoteProblem(const QString &problem)
    {
        Update([&] { problems.append(problem); });
    }
    const Step *NextStep() const
    {
        const std::lock_guard lock(mutex);
        return nextStep < script.size() ? &script.at(nextStep) : nullptr;
    }
};

// Everything here runs on the server's thread.
class ScriptedFtpServer::Worker {
public:
    explicit Worker(State &state) : state_(state) {}
    void Run(std::promise<quint16> &ready);

private:
    void Serve(QTcpSocket &control);
    void RunStep(const Step &step);
    void Perform(const Action &action);
    std::optional<QByteArray> ReadCommand();
    void NoteDataAddress(const QByteArray &line);
    void ListenPassive(const QByteArray &text, bool closed);
    bool Write(QTcpSocket &socket, const QByteArray &bytes);
    bool OpenData();
    void CloseData();
    void ReceiveData(qsizetype bytesPerRead, milliseconds pause);
    void Probe(const QHostAddress &source);
    void Pause(milliseconds duration);
    void Hold();
    bool Stopping() const { return state_.stopping; }

    State &state_;
    QTcpSocket *control_ = nullptr;
    QByteArray pending_;  // received bytes not yet taken as command lines
    bool controlClosed_ = false;
    std::unique_ptr<QTcpSocket> data_;
    std::unique_ptr<QTcpServer> passive_;  // set after a passive reply, until the next PORT or EPRT
    QHostAddress dataAddress_;
    quint16 dataPort_ = 0;
};

void ScriptedFtpServer::Worker::Run(std::promise<quint16> &ready)
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0)) {
        state_.NoteProblem(QStringLiteral("The server cannot listen: %1").arg(listener.errorString()));
        ready.set_value(0);
        return;
    }
    ready.set_value(listener.serverPort());
    while (!Stopping()) {
        listener.waitForNewConnection(SliceMs);
        while (QTcpSocket *incoming = listener.nextPendingConnection()) {
            incoming->setParent(nullptr);
            const std::unique_ptr<QTcpSocket> control(incoming);
            Serve(*control);
        }
    }
}

void ScriptedFtpServer::Worker::Serve(QTcpSocket &control)
{
    control_ = &control;
    passive_.reset();
    pending_.clear();
    controlClosed_ = false;
    if (const Step *step = state_.NextStep(); step && step->WaitsForConnection())
        RunStep(*step);
    else
        state_.NoteProblem(QStringLiteral("A connection came while the script waited for %1")
                               .arg(step ? step->Describe() : QStringLiteral("nothing more")));

    while (!controlClosed_ && !Stopping()) {
        const std::optional<QByteArray> line = ReadCommand();
        if (!line)
            break;
        state_.Update([&] { state_.commands.append(*line); });
        NoteDataAddress(*line);
        const Step *step = state_.NextStep();
        if (step && step->Matches(*line)) {
            RunStep(*step);
            continue;
        }
        const QString awaited = step ? step->Describe() : QStringLiteral("nothing more");
        state_.NoteProblem(
            QStringLiteral("\"%1\" came while the script waited for %2").arg(FtpScript::Printable(*line), awaited));
        Write(control, "599 Not in the script, which waits for " + awaited.toUtf8() + "\r\n");
    }
    CloseData();
    control.abort();
    control_ = nullptr;
}

void ScriptedFtpServer::Worker::RunStep(const Step &step)
{
    state_.Update([&] { ++state_.nextStep; });
    for (const Action &action : step.Actions()) {
        if (Stopping())
            return;
        Perform(action);
    }
    state_.Update([&] { ++state_.finishedSteps; });
}

void ScriptedFtpServer::Worker::Perform(const Action &action)
{
    switch (action.kind) {
    case Action::Kind::Raw:
        Write(*control_, action.bytes);
        break;
    case Action::Kind::ListenPassive:
    case Action::Kind::ListenPassiveClosed:
        ListenPassive(action.bytes, action.kind == Action::Kind::ListenPassiveClosed);
        break;
    case Action::Kind::OpenData:
        OpenData();
        break;
    case Action::Kind::WriteData:
        if (data_ || OpenData())
            Write(*data_, action.bytes);
        break;
    case Action::Kind::WriteUpload:
        if (data_ || OpenData()) {
            QByteArray upload;
            state_.Update([&] { upload = state_.uploads.value(state_.uploads.size() - 1); });
            Write(*data_, upload);
        }
        break;
    case Action::Kind::CloseData:
        CloseData();
        break;
    case Action::Kind::ReceiveData:
        ReceiveData(action.size, action.duration);
        break;
    case Action::Kind::ProbeDataFrom:
        Probe(action.source);
        break;
    case Action::Kind::CloseControl:
        CloseData();
        control_->disconnectFromHost();
        if (control_->state() != QAbstractSocket::UnconnectedState)
            control_->waitForDisconnected(int(ConnectLimit.count()));
        controlClosed_ = true;
        break;
    case Action::Kind::Pause:
        Pause(action.duration);
        break;
    case Action::Kind::Hold:
        Hold();
        break;
    }
}

std::optional<QByteArray> ScriptedFtpServer::Worker::ReadCommand()
{
    for (;;) {
        if (const qsizetype lineFeed = pending_.indexOf('\n'); lineFeed >= 0) {
            QByteArray line = pending_.left(lineFeed);
            pending_.remove(0, lineFeed + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        if (Stopping())
            return std::nullopt;
        if (control_->bytesAvailable() > 0 || control_->waitForReadyRead(SliceMs)) {
            pending_ += control_->readAll();
        } else if (control_->state() != QAbstractSocket::ConnectedState) {
            pending_ += control_->readAll();
            if (!pending_.contains('\n')) {
                state_.Update([&] { ++state_.closedByClient; });
                return std::nullopt;
            }
        }
    }
}

void ScriptedFtpServer::Worker::NoteDataAddress(const QByteArray &line)
{
    if (line.startsWith("PORT ") || line.startsWith("EPRT "))
        passive_.reset();
    if (line.startsWith("PORT ")) {
        const QByteArrayList numbers = line.mid(5).split(',');
        if (numbers.size() == 6) {
            dataAddress_ = QHostAddress(QString::fromLatin1(numbers.mid(0, 4).join('.')));
            dataPort_ = quint16(numbers.at(4).toUInt() * 256 + numbers.at(5).toUInt());
        }
    } else if (line.startsWith("EPRT ") && line.size() > 5) {
        // EPRT |2|::1|5282|, the delimiter being the first character.
        const QByteArrayList fields = line.mid(6).split(line.at(5));
        if (fields.size() >= 3) {
            dataAddress_ = QHostAddress(QString::fromLatin1(fields.at(1)));
            dataPort_ = quint16(fields.at(2).toUInt());
        }
    }
}

void ScriptedFtpServer::Worker::ListenPassive(const QByteArray &text, bool closed)
{
    passive_ = std::make_unique<QTcpServer>();
    if (!passive_->listen(QHostAddress::LocalHost, 0)) {
        state_.NoteProblem(
            QStringLiteral("The server cannot listen for passive mode: %1").arg(passive_->errorString()));
        return;
    }
    const quint16 port = passive_->serverPort();
    if (closed)
        passive_->close();
    QByteArray reply = text;
    reply.replace("{port}", QByteArray::number(port))
        .replace("{p1}", QByteArray::number(port >> 8))
        .replace("{p2}", QByteArray::number(port & 0xff))
        .replace('\n', "\r\n");
    Write(*control_, reply + "\r\n");
}

bool ScriptedFtpServer::Worker::Write(QTcpSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    const QDeadlineTimer deadline(TransferLimit);
    while (socket.bytesToWrite() > 0 && !Stopping()) {
        if (socket.waitForBytesWritten(SliceMs))
            continue;
        if (socket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired()) {
            state_.NoteProblem(
                QStringLiteral("Writing %1 bytes failed: %2").arg(bytes.size()).arg(socket.errorString()));
            return false;
        }
    }
    return true;
}

bool ScriptedFtpServer::Worker::OpenData()
{
    CloseData();
    if (passive_) {
        const QDeadlineTimer deadline(ConnectLimit);
        while (!passive_->hasPendingConnections() && !deadline.hasExpired() && !Stopping())
            passive_->waitForNewConnection(SliceMs);
        if (QTcpSocket *incoming = passive_->nextPendingConnection()) {
            incoming->setParent(nullptr);
            data_.reset(incoming);
            passive_.reset();
            return true;
        }
        state_.NoteProblem(QStringLiteral("The client did not open the passive data connection"));
        return false;
    }
    // Tests never make the server connect anywhere but to this machine.
    if (dataPort_ == 0 || !dataAddress_.isLoopback()) {
        state_.NoteProblem(QStringLiteral("No loopback data address to connect to (port %1, address %2)")
                               .arg(dataPort_)
                               .arg(dataAddress_.toString()));
        return false;
    }
    data_ = std::make_unique<QTcpSocket>();
    data_->connectToHost(dataAddress_, dataPort_);
    if (!data_->waitForConnected(int(ConnectLimit.count()))) {
        state_.NoteProblem(QStringLiteral("Cannot open the data connection: %1").arg(data_->errorString()));
        data_.reset();
        return false;
    }
    return true;
}

void ScriptedFtpServer::Worker::CloseData()
{
    if (!data_)
        return;
    data_->disconnectFromHost();
    if (data_->state() != QAbstractSocket::UnconnectedState)
        data_->waitForDisconnected(int(ConnectLimit.count()));
    data_.reset();
}

void ScriptedFtpServer::Worker::ReceiveData(qsizetype bytesPerRead, milliseconds pause)
{
    if (!data_ && !OpenData())
        return;
    // Qt reads no more from the system than its buffer takes, so the sender
    // sees only what is read here.
    data_->setReadBufferSize(bytesPerRead);
    QByteArray received;
    const QDeadlineTimer deadline(TransferLimit);
    while (data_->state() == QAbstractSocket::ConnectedState && !deadline.hasExpired() && !Stopping()) {
        data_->waitForReadyRead(SliceMs);
        received += data_->readAll();
        if (bytesPerRead > 0)
            Pause(pause);
    }
    received += data_->readAll();
    if (data_->state() == QAbstractSocket::ConnectedState)
        state_.NoteProblem(QStringLiteral("The client did not close the data connection of an upload"));
    state_.Update([&] { state_.uploads.append(received); });
    data_->abort();
    data_.reset();
}

void ScriptedFtpServer::Worker::Probe(const QHostAddress &source)
{
    bool closedByClient = false;
    QTcpSocket probe;
    if (!probe.bind(source)) {
        state_.NoteProblem(QStringLiteral("Cannot bind to %1: %2").arg(source.toString(), probe.errorString()));
    } else if (dataPort_ == 0 || !dataAddress_.isLoopback()) {
        state_.NoteProblem(QStringLiteral("No loopback data address to probe"));
    } else {
        probe.connectToHost(dataAddress_, dataPort_);
        if (probe.waitForConnected(int(ConnectLimit.count()))) {
            const QDeadlineTimer deadline(ProbeLimit);
            while (probe.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired() && !Stopping())
                probe.waitForReadyRead(SliceMs);
            closedByClient = probe.state() != QAbstractSocket::ConnectedState;
        } else {
            state_.NoteProblem(QStringLiteral("The probe cannot connect: %1").arg(probe.errorString()));
        }
    }
    probe.abort();
    state_.Update([&] { state_.probes.append(closedByClient); });
}

void ScriptedFtpServer::Worker::Pause(milliseconds duration)
{
    const QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired() && !Stopping())
        QThread::msleep(std::min<qint64>(SliceMs, std::max<qint64>(deadline.remainingTime(), 1)));
}

void ScriptedFtpServer::Worker::Hold()
{
    std::unique_lock lock(state_.mutex);
    state_.holding = true;
    state_.changed.notify_all();
    const QDeadlineTimer deadline(HoldLimit);
    while (state_.releases == 0 && !Stopping()) {
        if (deadline.hasExpired()) {
            state_.problems.append(QStringLiteral("The script was not released from its hold"));
            break;
        }
        state_.changed.wait_for(lock, milliseconds(SliceMs));
    }
    if (state_.releases > 0)
        --state_.releases;
    state_.holding = false;
}

ScriptedFtpServer::ScriptedFtpServer(QList<Step> script) : state_(std::make_unique<State>(std::move(script)))
{
    auto ready = std::make_shared<std::promise<quint16>>();
    std::future<quint16> port = ready->get_future();
    thread_.reset(QThread::create([state = state_.get(), ready] { Worker(*state).Run(*ready); }));
    thread_->start();
    if (port.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        port_ = port.get();
    else
        state_->NoteProblem(QStringLiteral("The server did not start"));
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    state_->stopping = true;
    thread_->wait(QDeadlineTimer(30000));
}

QByteArrayList ScriptedFtpServer::Commands() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->commands;
}

QByteArrayList ScriptedFtpServer::Uploads() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->uploads;
}

QList<bool> ScriptedFtpServer::Probes() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->probes;
}

int ScriptedFtpServer::ClosedByClient() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->closedByClient;
}

bool ScriptedFtpServer::Holding() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->holding;
}

void ScriptedFtpServer::Release()
{
    state_->Update([&] { ++state_->releases; });
}

bool ScriptedFtpServer::WaitForClientClose(int count, milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->closedByClient >= count; });
}

QString ScriptedFtpServer::Problems(milliseconds settle) const
{
    std::unique_lock lock(state_->mutex);
    const qsizetype steps = state_->script.size();
    state_->changed.wait_for(lock, settle, [&] { return state_->finishedSteps == steps; });
    QStringList problems = state_->problems;
    if (state_->finishedSteps < steps)
        problems.append(QStringLiteral("Step %1 of %2, on %3, did not finish")
                            .arg(state_->finishedSteps + 1)
                            .arg(steps)
                            .arg(state_->script.at(state_->finishedSteps).Describe()));
    return problems.join(QLatin1Char('\n'));
}
