#include "robots/RobotsTxtWarnings.h"

#include "robots/EntryStatus.h"
#include "robots/FolderSelection.h"
#include "robots/ProductToken.h"
#include "robots/RobotsGroups.h"
#include "robots/RobotsMatcher.h"
#include "robots/RobotsTxtLimits.h"
#include "robots/ServerConnection.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
QString Number(qsizetype number) { return QString::number(number); }
QString Text(QByteArrayView bytes) { return QString::fromUtf8(bytes); }

// The crawlers a group names, each once (letter case ignored), in file
// order; "*" among them when a group names every crawler.
QByteArrayList NamedCrawlers(const QList<RobotsGroup> &groups)
{
    QByteArrayList crawlers;
    QSet<QByteArray> seen;
    for (const RobotsGroup &group : groups)
        for (const QByteArray &value : group.userAgents) {
            const QByteArrayView token = ProductToken(value);
            if (!token.isEmpty() && !seen.contains(token.toByteArray().toLower())) {
                seen.insert(token.toByteArray().toLower());
                crawlers.append(token.toByteArray());
            }
        }
    return crawlers;
}

void WholeSiteBlocked(const QList<RobotsGroup> &groups, QList<RobotsTxtWarning> &warnings)
{
    for (const QByteArray &crawler : NamedCrawlers(groups)) {
        const RobotsMatcher matcher(groups, crawler);
        if (const RobotsRule *rule = matcher.WholeSiteDisallow())
            warnings.append({LogSlot::WholeSiteBlocked, {Text(crawler), Number(rule->line), Text(RuleLine(*rule))}});
    }
}

bool StyleOrScript(const QByteArray &name) { return name.toLower().endsWith(".css") || name.toLower().endsWith(".js"); }

void StyleOrScriptFolders(const QList<TickedFolderFiles> &tickedFolders, QList<RobotsTxtWarning> &warnings)
{
    for (const TickedFolderFiles &folder : tickedFolders)
        if (std::any_of(folder.files.begin(), folder.files.end(), StyleOrScript))
            warnings.append({LogSlot::StyleOrScriptFolder, {FolderSelection::AsPath(folder.path)}});
}

void OverLimits(const RobotsTxtFile &file, const QList<RobotsGroup> &groups, QList<RobotsTxtWarning> &warnings)
{
    const RobotsTxtSize size = MeasureRobotsTxt(file.Bytes().size(), groups);
    if (size.OverByteLimit())
        warnings.append(
            {LogSlot::OverByteLimit, {Number((size.bytes + 1023) / 1024), Number(size.rulesPastByteLimit)}});
    if (size.OverRuleLimit())
        warnings.append({LogSlot::OverRuleLimit, {Number(size.rules), Number(size.rulesPastRuleLimit)}});
}

// Each User-agent value once, at its first line.
void UserAgentValues(const RobotsTxtFile &file, QList<RobotsTxtWarning> &warnings)
{
    QSet<QByteArray> seen;
    for (const RobotsTxtGroup &group : file.Groups())
        for (const qsizetype line : group.agentLines) {
            const QByteArray value = file.Value(line).toByteArray();
            if (seen.contains(value))
                continue;
            seen.insert(value);
            const QByteArrayView token = ProductToken(value);
            if (token.isEmpty())
                warnings.append({LogSlot::UserAgentNamesNoCrawler, {Text(value), Number(line + 1)}});
            else if (token != value)
                warnings.append({LogSlot::UserAgentNotAToken, {Text(value), Number(line + 1), Text(token)}});
        }
}

// The rules of "*" that the crawler's own groups do not hold as well.
void StarRulesNotFollowed(const QList<RobotsGroup> &groups, const QString &userAgent, QList<RobotsTxtWarning> &warnings)
{
    const QByteArray agent = userAgent.toUtf8();
    const RobotsMatcher chosen(groups, agent);
    if (!chosen.NamesAgent())
        return;
    QSet<QByteArray> held[2];  // by Disallow, Allow
    for (const RobotsRule &rule : chosen.Rules())
        held[rule.allow].insert(rule.path);
    const RobotsMatcher everyone(groups, "*");
    const auto notFollowed =
        std::count_if(everyone.Rules().begin(), everyone.Rules().end(), [&](const RobotsRule &rule) {
            return !rule.path.isEmpty() && !held[rule.allow].contains(rule.path);
        });
    if (notFollowed > 0)
        warnings.append({LogSlot::StarRulesNotFollowed, {Text(ProductToken(agent)), Number(notFollowed)}});
}
}  // namespace

QList<TickedFolderFiles> TickedFoldersListed(const FolderSelection &folders, const CheckListModel &checkList)
{
    QHash<QByteArray, qsizetype> opened;
    for (qsizetype folder = 0; folder < folders.FolderCount(); ++folder)
        opened.insert(folders.FolderPath(folder), folder);
    QList<TickedFolderFiles> ticked;
    for (qsizetype parent = 0; parent < folders.FolderCount(); ++parent)
        for (const CheckListModel::Row &row : folders.FolderRows(parent, checkList)) {
            if (!row.folder || !row.checked)
                continue;
            const QByteArray path = ChildPath(folders.FolderPath(parent), row.name);
            const auto folder = opened.constFind(path);
            if (folder == opened.cend())
                continue;
            TickedFolderFiles &listed = ticked.emplace_back(TickedFolderFiles{path, {}});
            for (const CheckListModel::Row &child : folders.FolderRows(*folder, checkList))
                if (!child.folder)
                    listed.files.append(child.name);
        }
    return ticked;
}

QList<RobotsTxtWarning> RobotsTxtWarnings(const RobotsTxtFile &newFile, const QString &userAgent,
                                          const QList<TickedFolderFiles> &tickedFolders)
{
    const QList<RobotsGroup> groups = RobotsGroupsOf(newFile);
    QList<RobotsTxtWarning> warnings;
    WholeSiteBlocked(groups, warnings);
    StyleOrScriptFolders(tickedFolders, warnings);
    OverLimits(newFile, groups, warnings);
    UserAgentValues(newFile, warnings);
    if (newFile.ByteOrderMarkSize() > 0)
        warnings.append({LogSlot::ByteOrderMark, {}});
    StarRulesNotFollowed(groups, userAgent, warnings);
    return warnings;
}
