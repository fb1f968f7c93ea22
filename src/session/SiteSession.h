#pragma once
// One visit to an FTP site, as the window's pages go through it: connection
// values, the listing of the site folder, folders opened below it with their
// ticks, and robots.txt published from the ticks. It owns the FTP client and
// the thread the client's blocking work runs on, the activity log, what is
// known of the server's directory and the site folder, and robots.txt being
// built.
//
// Called on the window's thread only; every piece of network work runs on the
// worker thread, one at a time, and its result comes back by value on the
// window's thread. The client and the site folder are used on the worker
// thread alone (values reach them as copies, queued in order); the rest is
// touched there only while the work that was given it runs, and the window's
// views get copies, never the session's own data.

#include "files/LineBuffer.h"
#include "ftp/FtpClient.h"
#include "ftp/FtpEncryption.h"
#include "ftp/FtpTransferMode.h"
#include "platform/WorkerThread.h"
#include "robots/ActivityLog.h"
#include "robots/AgentRules.h"
#include "robots/CheckListModel.h"
#include "robots/EntryStatus.h"
#include "robots/FolderRuleOffer.h"
#include "robots/FolderSelection.h"
#include "robots/ListingFetch.h"
#include "robots/Publisher.h"
#include "robots/RandomNumbers.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtMerge.h"
#include "robots/RobotsTxtWarnings.h"
#include "robots/ServerConnection.h"
#include "robots/ServerDirectory.h"
#include "session/ConnectionValues.h"
#include "session/SessionResult.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

using CheckListRows = std::vector<CheckListModel::Row>;

// A folder as page 4 shows it: its path from the site folder ("/",
// "/images/") and its rows with their ticks.
struct ShownFolder {
    QString path;
    CheckListRows rows;
    std::vector<bool> ticksWithin;  // for each row: an opened folder holding ticks (FolderSelection::TicksWithin)
};

// robots.txt as it would be published, shown before it is: the new file
// with its line diff and counts, what to tell the user about it, the
// folder rules offered, and the names publishing will write.
struct ReviewedRobotsTxt {
    MergedRobotsTxt file;
    bool fromCurrent = false;  // merged into the site's current robots.txt
    QList<RobotsTxtWarning> warnings;
    QList<FolderRuleOffer> folderRuleOffers;
    PublishOptions options;
    PublishDraws draws;
    QString localPath;  // the local robots.txt written
    // The name the old robots.txt gets on the server; empty when none is
    // moved aside.
    QByteArray backupName;
};

class SiteSession : public QObject {
    Q_OBJECT
public:
    // What the work is doing; one piece at a time.
    enum class State { Idle, Listing, Cancelling, OpeningFolder, Publishing };

    SiteSession();
    // A listing under way ends at once; the connection is closed on the
    // worker thread, after the work queued before.
    ~SiteSession() override;

    // Questions the client asks on the worker thread, shown on the window's
    // thread; unanswered, as a no, once the session is ending.
    using UnencryptedQuestion = std::function<bool(const QString &host, qint32 port)>;
    using CertificateQuestion = std::function<bool(const ServerCertificate &certificate)>;
    void SetEncryptionQuestions(UnencryptedQuestion unencrypted, CertificateQuestion certificate);
    // Asked on the window's thread when the login directory looks like a home
    // directory with the site in `folder`; a yes makes it the site folder and
    // lists it instead.
    std::function<bool(const QByteArray &folder)> OfferSiteFolder;

    // From the next piece of work on. New values, or another site folder once
    // this connection has entered one, end the open connection, so that the
    // next listing and upload go where the user now sees.
    void SetConnectionValues(const ConnectionValues &values);
    void SetTransferMode(FtpTransferMode mode);
    void SetEncryption(FtpEncryption encryption);

    // The log's texts in a language; the work under way keeps the ones it
    // started with, and the new ones hold from its end.
    void SetLogMessages(const LogMessages &messages);

    template <class T>
    using Done = std::function<void(const SessionResult<T> &result)>;

    // Whether the next listings read the site's current robots.txt and tick
    // the entries whose rules the group of `userAgent` (as typed on page 2)
    // holds; publishing then keeps every other byte of it.
    void SetKeepCurrentRules(bool keep, const QStringList &agents);
    // The site folder listed afresh, the folders opened before forgotten;
    // gives the site folder's rows, unticked but for the rules of the
    // current robots.txt, which is read when asked for and listed.
    void List(ListingMode mode, Done<CheckListRows> done);
    // The folder `name` of the folder shown opened: listed the first time,
    // as it was left after that. `shown` holds the ticks of the folder shown,
    // kept for when it is shown again.
    void OpenFolder(const QByteArray &name, ListingMode mode, const CheckListRows &shown, Done<ShownFolder> done);
    // The parent of the folder shown, at once, without work; nothing at the
    // site folder itself.
    std::optional<ShownFolder> GoUp(const CheckListRows &shown);
    // robots.txt built from the ticks of every folder opened (`shown`: those
    // of the folder shown) for one group of `agents` (as ParseAgentNames
    // gives them) with `choices` beside the entries' rules, merged into the
    // current one when it was read, with the names publishing will write
    // drawn; `folderRules` writes one rule for each folder offered in place
    // of its entries'; `drawn`, the names of an earlier review kept. Without
    // work.
    ReviewedRobotsTxt Review(const QStringList &agents, const RobotsTxtChoices &choices, const PublishOptions &options,
                             const CheckListRows &shown, bool folderRules = false, const PublishDraws *drawn = nullptr);
    // What the new file does to each row of the folder shown (`shown`), for
    // those agents; one mark per row.
    std::vector<EntryMark> MarksOfShown(const QStringList &agents, const RobotsTxtChoices &choices,
                                        const CheckListRows &shown);
    // The reviewed bytes saved, uploaded when asked, with the names drawn for
    // them; gives the names written. The warnings go into the log.
    void Publish(const ReviewedRobotsTxt &reviewed, Done<PublishedNames> done);
    // Review and publish at once.
    void Publish(const QStringList &agents, const RobotsTxtChoices &choices, const PublishOptions &options,
                 const CheckListRows &shown, Done<PublishedNames> done);
    // Stops a listing under way: it ends as cancelled, within a wait's slice,
    // and its connection is closed. False when no listing runs.
    bool Cancel();
    // A listing that has arrived but is not wanted any more: the folders are
    // forgotten, and the log says it was cancelled.
    void PutListingAside();
    // Only the site folder, nothing ticked (page 4 left).
    void ResetFolders();
    // A new visit: the folders, the log and robots.txt cleared.
    void StartAfresh();
    // The window is going: work under way stops, questions go unanswered,
    // no more results are delivered, and the connection is closed.
    void End();

    // The folder shown: "/" for the site folder, "/images/" below it.
    QString ShownPath() const { return folders_.ShownAsPath(); }

    State CurrentState() const { return state_; }
    bool Working() const { return state_ != State::Idle; }
    bool Ending() const { return ending_; }
    // The listing's lines and bytes so far; from any thread.
    FtpClient::ListingProgress Progress() const { return ftp_.Progress(); }

    // Read between pieces of work: the log (its model belongs to the window's
    // thread), what publishing built and what the server's directory held.
    ActivityLog &Log() { return log_; }
    const QByteArray &RobotsTxt() const { return robotsTxt_; }
    // The site's robots.txt as the last listing read it; none when it was not
    // asked for, not listed or unreadable.
    const std::shared_ptr<const RobotsTxtFile> &CurrentFile() const { return current_; }
    // Whether the current file's group of the chosen crawlers disallows the
    // whole site ("Disallow: /").
    bool CurrentBlocksWholeSite() const { return current_ && AgentRules(*current_, currentAgents_).WholeSite(); }
    ServerDirectory &Directory() { return directory_; }
    RandomNumbers &Random() { return random_; }

    // Runs `use` on the worker thread after the work queued before; `done`
    // on the window's thread. For what no page sets (the client's limits).
    void OnClient(std::function<void(FtpClient &client)> use, QObject *context = nullptr, WorkerThread::Done done = {});
    // The same, with the site folder as the work sees it.
    void OnWorker(std::function<void(FtpClient &client, const SiteFolder &site)> use, QObject *context,
                  WorkerThread::Done done);

private:
    template <class T>
    void Run(State state, std::function<T()> piece, Done<T> done);
    void StartListing(ListingMode mode, Done<CheckListRows> done);
    void Listed(ListingMode mode, CheckListModel &listed, const ServerDirectory &listedDirectory,
                std::shared_ptr<const RobotsTxtFile> current, Done<CheckListRows> done);
    ShownFolder Shown() const;
    // The rules of every folder opened, with the folder shown as `shown_` holds it.
    MergedRobotsTxt NewFile(const QStringList &agents, const ManagedRules &rules,
                            const RobotsTxtChoices &choices) const;
    // Ticks the rows of `folder` whose rule the current file holds.
    void TickCurrentRules(CheckListModel &listed, const QByteArray &folder) const;

    FtpClient ftp_;  // on the worker thread only
    SiteFolder site_;  // on the worker thread only
    ActivityLog log_;
    LogMessages pendingMessages_{};
    ServerDirectory directory_;
    FolderSelection folders_;
    CheckListModel shown_;  // the folder shown, as the window last handed it over; no view reads it
    QByteArray robotsTxt_;
    bool keepCurrentRules_ = false;
    QStringList currentAgents_;  // whose rules the current file ticks
    std::shared_ptr<const RobotsTxtFile> current_;
    RandomNumbers random_;
    State state_ = State::Idle;
    std::atomic<bool> ending_ = false;
    // Last, so that it ends first: the work still queued runs while
    // everything it uses is there.
    std::unique_ptr<WorkerThread> worker_ = std::make_unique<WorkerThread>();
};
