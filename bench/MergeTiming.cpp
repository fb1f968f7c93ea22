#include "MergeTiming.h"

#include "BenchError.h"
#include "Timing.h"
#include "robots/AgentRules.h"
#include "robots/RobotsTxtFile.h"
#include "robots/RobotsTxtLines.h"
#include "robots/RobotsTxtMerge.h"

namespace {
constexpr qsizetype FileBytes = 500 * 1024;
constexpr qsizetype HeldBytes = 400 * 1024;  // at most, for the listed entries' rules

bool Folder(const ListingEntry &entry) { return entry.kind == EntryKind::Directory; }
}  // namespace

MergeTiming::MergeTiming(const QList<ListingEntry> &entries) : entries_(entries)
{
    file_ = "# robots.txt of www.example.com\r\n"
            "User-agent: *\r\n"
            "Disallow: /*.pdf$\r\n";
    std::vector<QByteArray> paths;
    paths.reserve(size_t(entries.size()));
    for (const ListingEntry &entry : entries)
        paths.push_back(RulePath(entry.name, Folder(entry), 0));
    std::vector<bool> held(paths.size(), false);
    for (size_t at = 0; at < paths.size() && file_.size() < HeldBytes; at += 10) {
        file_ += DisallowPrefix.toByteArray() + paths[at] + "\r\n";
        held[at] = true;
        ++held_;
    }
    file_ += "\r\n# AI crawlers\r\nUser-agent: GPTBot\r\nUser-agent: CCBot\r\nUser-agent: Google-Extended\r\n"
             "Disallow: /\r\n\r\nUser-agent: Bingbot\r\nCrawl-delay: 5\r\n";
    for (int archive = 0; file_.size() < FileBytes - 64; ++archive)
        file_ += "Disallow: /archive/" + QByteArray::number(archive) + "/\r\n";
    file_ += "\r\nSitemap: https://www.example.com/sitemap.xml\r\n";

    // A held rule in thirty is unticked, an entry in seven is ticked.
    ticked_.resize(held.size());
    newSize_ = file_.size();
    for (const QByteArray &path : paths)
        pathBytes_ += path.size();
    for (size_t at = 0; at < held.size(); ++at) {
        ticked_[at] = (held[at] && at % 30 != 0) || at % 7 == 0;
        const qsizetype lineSize = DisallowPrefix.size() + paths[at].size() + 2;
        if (!held[at] && ticked_[at]) {
            ++added_;
            newSize_ += lineSize;
        } else if (held[at] && !ticked_[at]) {
            ++removed_;
            newSize_ -= lineSize;
        }
    }
}

double MergeTiming::Time() const
{
    qsizetype startTicked = 0;
    MergedRobotsTxt merged;
    const double milliseconds = TimeMilliseconds([&] {
        const RobotsTxtFile current(file_);
        const AgentRules agent(current, QString());
        ManagedRules rules;
        rules.Reserve(entries_.size(), pathBytes_);
        for (qsizetype at = 0; at < entries_.size(); ++at) {
            rules.AddEntry(entries_[at].name, Folder(entries_[at]), 0, ticked_[size_t(at)]);
            startTicked += agent.Held(rules.Path(at)) ? 1 : 0;
        }
        merged = MergeRobotsTxt(agent, rules);
    });
    if (startTicked != held_ || merged.added != added_ || merged.removed != removed_)
        throw BenchError(
            QStringLiteral("The merge found %1 rules held, added %2 and removed %3 instead of %4, %5 and %6")
                .arg(startTicked)
                .arg(merged.added)
                .arg(merged.removed)
                .arg(held_)
                .arg(added_)
                .arg(removed_));
    if (merged.bytes.size() != newSize_)
        throw BenchError(
            QStringLiteral("The merged robots.txt has %1 bytes instead of %2").arg(merged.bytes.size()).arg(newSize_));
    return milliseconds;
}
