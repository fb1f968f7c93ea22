#include "session/SiteSession.h"

#include "robots/RobotsTxtMerge.h"

#include "robots/LogSlots.h"

#include <utility>

SiteSession::SiteSession() = default;

SiteSession::~SiteSession()
{
    End();
    worker_.reset();
}

void SiteSession::OnClient(std::function<void(FtpClient &client)> use, QObject *context, WorkerThread::Done done)
{
    auto piece = [this, use = std::move(use)] { use(ftp_); };
    if (done)
        worker_->Run(std::move(piece), context ? context : this, std::move(done));
    else
        worker_->Run(std::move(piece));
}

void SiteSession::OnWorker(std::function<void(FtpClient &client, const SiteFolder &site)> use, QObject *context,
                           WorkerThread::Done done)
{
    worker_->Run([this, use = std::move(use)] { use(ftp_, site_); }, context ? context : this, std::move(done));
}

void SiteSession::SetEncryptionQuestions(UnencryptedQuestion unencrypted, CertificateQuestion certificate)
{
    OnClient([this, unencrypted = std::move(unencrypted), certificate = std::move(certificate)](FtpClient &client) {
        client.ContinueWithoutEncryption = [this, unencrypted](const QString &host, qint32 port) {
            return AskOnThreadOf(
                this, [=] { return unencrypted(host, port); }, ending_);
        };
        client.AcceptCertificate = [this, certificate](const ServerCertificate &server) {
            return AskOnThreadOf(
                this, [=] { return certificate(server); }, ending_);
        };
    });
}

void SiteSession::SetConnectionValues(const ConnectionValues &values)
{
    OnClient([this, values](FtpClient &client) {
        client.Username = values.userName;
        client.Password = values.password;
        client.Host = values.host;
        client.Port = values.port;
        // Paths below the site folder are relative to the login directory.
        if (client.ConnectedWithOtherValues() || (values.siteFolder != site_.path && site_.entered))
            client.Disconnect();
        site_.path = values.siteFolder;
    });
}

void SiteSession::SetTransferMode(FtpTransferMode mode)
{
    OnClient([mode](FtpClient &client) { client.TransferMode = mode; });
}

void SiteSession::SetEncryption(FtpEncryption encryption)
{
    OnClient([encryption](FtpClient &client) { ApplyEncryption(client, encryption); });
}

void SiteSession::SetLogMessages(const LogMessages &messages)
{
    pendingMessages_ = messages;
    if (!Working())
        log_.Messages = messages;
}

template <class T>
void SiteSession::Run(State state, std::function<T()> piece, Done<T> done)
{
    state_ = state;
    ftp_.ClearStopRequest();
    ftp_.ResetProgress();
    auto result = std::make_shared<std::optional<T>>();
    worker_->Run([piece = std::move(piece), result] { result->emplace(piece()); }, this,
                 [this, result, done = std::move(done)](const std::optional<QString> &error) {
                     const bool cancelled = std::exchange(state_, State::Idle) == State::Cancelling;
                     log_.Messages = pendingMessages_;  // a language chosen meanwhile
                     if (ending_)
                         return;  // nobody waits for the result any more
                     if (cancelled)
                         done(SessionError{SessionError::Kind::Cancelled, {}});
                     else if (error)
                         done(SessionError{SessionError::Kind::Failed, *error});
                     else
                         done(std::move(**result));
                 });
}

void SiteSession::List(ListingMode mode, Done<CheckListRows> done) { StartListing(mode, std::move(done)); }

void SiteSession::StartListing(ListingMode mode, Done<CheckListRows> done)
{
    // Filled there, taken here once the work has ended.
    auto listed = std::make_shared<CheckListModel>();
    Run<ServerDirectory>(
        State::Listing, [this, mode, listed] { return FetchListing(ftp_, log_, mode, *listed, site_); },
        [this, mode, listed, done](const SessionResult<ServerDirectory> &result) {
            if (result.Cancelled()) {
                // Whatever the work had got to, the next listing starts afresh.
                OnClient([](FtpClient &client) { client.Disconnect(); });
                log_.AddLogEntry(LogSlot::ListingCancelled);
            }
            if (!result.Ok()) {
                done(result.Error());
                return;
            }
            Listed(mode, *listed, result.Value(), done);
        });
}

void SiteSession::Listed(ListingMode mode, const CheckListModel &listed, const ServerDirectory &listedDirectory,
                         Done<CheckListRows> done)
{
    const QByteArray guess = listedDirectory.webRootGuess;
    if (!guess.isEmpty() && OfferSiteFolder && OfferSiteFolder(guess)) {
        OnClient([this, guess](FtpClient &) { site_.path = guess; });
        StartListing(mode, std::move(done));
        return;
    }
    directory_ = listedDirectory;
    ResetFolders();
    done(listed.Rows());
}

void SiteSession::OpenFolder(const QByteArray &name, ListingMode mode, const CheckListRows &shown,
                             Done<ShownFolder> done)
{
    const QByteArray path = ChildPath(folders_.Shown(), name);
    shown_.SetRows(shown);
    if (folders_.Opened(path)) {
        folders_.Show(path, shown_);
        done(Shown());
        return;
    }
    // The folder shown stays as it is when the listing fails.
    auto listed = std::make_shared<CheckListModel>();
    Run<std::monostate>(
        State::OpeningFolder,
        [this, mode, listed, path] {
            FetchFolderListing(ftp_, log_, mode, *listed, site_, path);
            return std::monostate();
        },
        [this, listed, path, done](const SessionResult<std::monostate> &result) {
            if (!result.Ok()) {
                done(result.Error());
                return;
            }
            folders_.Listed(path, *listed, shown_);
            done(Shown());
        });
}

std::optional<ShownFolder> SiteSession::GoUp(const CheckListRows &shown)
{
    if (folders_.Shown().isEmpty())
        return std::nullopt;
    shown_.SetRows(shown);
    folders_.Show(ParentPath(folders_.Shown()), shown_);
    return Shown();
}

ShownFolder SiteSession::Shown() const { return {folders_.ShownAsPath(), shown_.Rows(), folders_.TicksWithin(shown_)}; }

void SiteSession::Publish(const QStringList &agents, const RobotsTxtChoices &choices, const PublishOptions &options,
                          const CheckListRows &shown, Done<PublishedNames> done)
{
    shown_.SetRows(shown);
    // The ticks are gathered on the worker thread: a list of a hundred
    // thousand takes its time.
    Run<PublishedNames>(
        State::Publishing,
        [this, agents, choices, options] {
            MergedRobotsTxt merged = NewRobotsTxt(agents, folders_.Rules(shown_), choices);
            robotsTxt_ = std::move(merged.bytes);
            PublishedNames published = PublishRobotsTxt(ftp_, log_, robotsTxt_, options, directory_, random_, site_);
            published.rules = merged.added + merged.kept;
            return published;
        },
        std::move(done));
}

bool SiteSession::Cancel()
{
    if (state_ == State::Listing) {
        state_ = State::Cancelling;
        ftp_.RequestStop();
    }
    return state_ == State::Cancelling;
}

void SiteSession::PutListingAside()
{
    ResetFolders();
    log_.AddLogEntry(LogSlot::ListingCancelled);
}

void SiteSession::ResetFolders()
{
    folders_.Reset();
    shown_.Clear();
}

void SiteSession::StartAfresh()
{
    ResetFolders();
    log_.Clear();
    robotsTxt_.clear();
}

void SiteSession::End()
{
    ending_ = true;
    ftp_.RequestStop();
    OnClient([](FtpClient &client) { client.Disconnect(); });
}
