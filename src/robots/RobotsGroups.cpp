#include "robots/RobotsGroups.h"

#include "robots/RobotsTxtFile.h"

QList<RobotsGroup> RobotsGroupsOf(const RobotsTxtFile &file)
{
    QList<RobotsGroup> groups;
    groups.reserve(qsizetype(file.Groups().size()));
    for (const RobotsTxtGroup &parsed : file.Groups()) {
        RobotsGroup &group = groups.emplace_back();
        for (const qsizetype line : parsed.agentLines)
            group.userAgents.append(file.Value(line).toByteArray());
        for (const qsizetype index : parsed.ruleLines) {
            const RobotsTxtLine line = file.Line(index);
            // A crawler has the whole rule once it has read up to its line end.
            const qsizetype end = line.bytes.data() - file.Bytes().constData() + line.bytes.size() - line.end.size();
            group.rules.append({line.kind == RobotsTxtLineKind::Allow, line.value.toByteArray(), int(index + 1), end});
        }
    }
    return groups;
}
