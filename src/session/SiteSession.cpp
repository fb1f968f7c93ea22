#include "session/SiteSession.h"

#include "robots/AgentRules.h"
#include "robots/CurrentRobotsTxt.h"
#include "robots/LogSlots.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsTxtLines.h"
#include "robots/RobotsTxtMerge.h"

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

void SiteSession::SetKeepCurrentRules(bool keep, const QStringList &agents)
{
    keepCurrentRules_ = keep;
    currentAgents_ = agents;
}

void SiteSession::StartListing(ListingMode mode, Done<CheckListRows> done)
{
    // Filled there, taken here once the work has ended.
    auto listed = std::make_shared<CheckListModel>();
    auto current = std::make_shared<std::shared_ptr<const RobotsTxtFile>>();
    current_.reset();
    Run<ServerDirectory>(
        State::Listing,
        [this, mode, listed, current, keep = keepCurrentRules_] {
            ServerDirectory directory = FetchListing(ftp_, log_, mode, *listed, site_);
            if (keep) {
                const ::CurrentRobotsTxt read = ReadCurrentRobotsTxt(ftp_, log_, directory, site_);
                if (read.state == ::CurrentRobotsTxt::State::Read)
                    *current = std::make_shared<const RobotsTxtFile>(read.bytes);
            }
            return directory;
        },
        [this, mode, listed, current, done](const SessionResult<ServerDirectory> &result) {
            if (result.Cancelled()) {
                // Whatever the work had got to, the next listing starts afresh.
                OnClient([](FtpClient &client) { client.Disconnect(); });
                log_.AddLogEntry(LogSlot::ListingCancelled);
            }
            if (!result.Ok()) {
                done(result.Error());
                return;
            }
            Listed(mode, *listed, result.Value(), *current, done);
        });
}

void SiteSession::Listed(ListingMode mode, CheckListModel &listed, const ServerDirectory &listedDirectory,
                         std::shared_ptr<const RobotsTxtFile> current, Done<CheckListRows> done)
{
    const QByteArray guess = listedDirectory.webRootGuess;
    if (!guess.isEmpty() && OfferSiteFolder && OfferSiteFolder(guess)) {
        OnClient([this, guess](FtpClient &) { site_.path = guess; });
        StartListing(mode, std::move(done));
        return;
    }
    directory_ = listedDirectory;
    ResetFolders();
    current_ = std::move(current);
    TickCurrentRules(listed, {});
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
            TickCurrentRules(*listed, path);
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

void SiteSession::TickCurrentRules(CheckListModel &listed, const QByteArray &folder) const
{
    if (!current_)
        return;
    const AgentRules held(*current_, currentAgents_);
    const qsizetype nameStart = folder.isEmpty() ? 0 : folder.size() + 1;
    std::vector<CheckListModel::Row> rows = listed.Rows();
    for (CheckListModel::Row &row : rows) {
        const RuleState state = held.StateOf(RulePath(ChildPath(folder, row.name), row.folder, nameStart));
        row.checked = state == RuleState::Disallow;
        row.allowed = state == RuleState::Allow;
    }
    listed.SetRows(std::move(rows));
}

MergedRobotsTxt SiteSession::NewFile(const QStringList &agents, const ManagedRules &rules,
                                     const RobotsTxtChoices &choices) const
{
    return current_ ? MergeRobotsTxt(*current_, agents, rules, choices) : NewRobotsTxt(agents, rules, choices);
}

namespace {
// The crawler the new file is read for: the first of the group's names
// (all share its rules), "*" for every crawler.
QByteArray CrawlerOf(const QStringList &agents)
{
    return agents.isEmpty() || agents.constFirst().isEmpty() ? QByteArray("*") : agents.constFirst().toUtf8();
}
}  // namespace

ReviewedRobotsTxt SiteSession::Review(const QStringList &agents, const RobotsTxtChoices &choices,
                                      const PublishOptions &options, const CheckListRows &shown, bool folderRules,
                                      const PublishDraws *drawn)
{
    shown_.SetRows(shown);
    ReviewedRobotsTxt reviewed;
    reviewed.folderRuleOffers = FolderRuleOffers(folders_, shown_);
    ManagedRules rules = folders_.Rules(shown_);
    if (folderRules && !reviewed.folderRuleOffers.isEmpty()) {
        QByteArrayList folderPaths;
        for (const FolderRuleOffer &offer : reviewed.folderRuleOffers)
            folderPaths << offer.rule;
        rules = WithFolderRules(rules, folderPaths);
    }
    reviewed.file = NewFile(agents, rules, choices);
    reviewed.fromCurrent = current_ != nullptr;
    reviewed.warnings = RobotsTxtWarnings(RobotsTxtFile(reviewed.file.bytes), QString::fromUtf8(CrawlerOf(agents)),
                                          TickedFoldersListed(folders_, shown_));
    reviewed.options = options;
    reviewed.draws = drawn ? *drawn : DrawPublishNames(random_, options, directory_);
    reviewed.localPath = LocalRobotsTxtPath(options, reviewed.draws);
    if (directory_.RobotsTxtListed())
        reviewed.backupName = reviewed.draws.backupName;
    return reviewed;
}

std::vector<EntryMark> SiteSession::MarksOfShown(const QStringList &agents, const RobotsTxtChoices &choices,
                                                 const CheckListRows &shown)
{
    shown_.SetRows(shown);
    const ManagedRules rules = folders_.Rules(shown_);
    const RobotsTxtFile file(NewFile(agents, rules, choices).bytes);
    const EntryMarker marker(RobotsGroupsOf(file), CrawlerOf(agents));
    // The folder shown's rules lie together, in the order the folders were
    // listed: only those are marked.
    qsizetype first = 0;
    for (qsizetype folder = 0; folder < folders_.FolderCount() && folders_.FolderPath(folder) != folders_.Shown();
         ++folder)
        first += qsizetype(folders_.FolderRows(folder, shown_).size());
    return marker.Marks(rules, first, qsizetype(shown.size()));
}

void SiteSession::Publish(const ReviewedRobotsTxt &reviewed, Done<PublishedNames> done)
{
    robotsTxt_ = reviewed.file.bytes;
    Run<PublishedNames>(
        State::Publishing,
        [this, reviewed] {
            for (const RobotsTxtWarning &warning : reviewed.warnings)
                log_.AddLogEntry(warning.Text(log_.Messages));
            PublishedNames published =
                PublishRobotsTxt(ftp_, log_, robotsTxt_, reviewed.options, reviewed.draws, directory_, random_, site_);
            published.rules = reviewed.file.added + reviewed.file.kept;
            return published;
        },
        std::move(done));
}

void SiteSession::Publish(const QStringList &agents, const RobotsTxtChoices &choices, const PublishOptions &options,
                          const CheckListRows &shown, Done<PublishedNames> done)
{
    Publish(Review(agents, choices, options, shown), std::move(done));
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
    current_.reset();
}

void SiteSession::End()
{
    ending_ = true;
    ftp_.RequestStop();
    OnClient([](FtpClient &client) { client.Disconnect(); });
}
