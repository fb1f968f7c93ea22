#include "support/RobotsTxtReader.h"

QList<RobotsGroup> ReadRobotsGroups(QByteArrayView text)
{
    QList<RobotsGroup> groups;
    bool rulesSeen = true;  // a User-agent line now starts a new group
    int line = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        ++line;
        QByteArrayView content = text.sliced(start, end - start);
        const qsizetype comment = content.indexOf('#');
        if (comment >= 0)
            content.truncate(comment);
        const qsizetype colon = content.indexOf(':');
        if (colon >= 0) {
            const QByteArray key = content.first(colon).trimmed().toByteArray().toLower();
            const QByteArray value = content.sliced(colon + 1).trimmed().toByteArray();
            if (key == "user-agent") {
                if (rulesSeen)
                    groups.append(RobotsGroup());
                rulesSeen = false;
                groups.last().userAgents.append(value);
            } else if ((key == "allow" || key == "disallow") && !groups.isEmpty()) {
                rulesSeen = true;
                groups.last().rules.append({key == "allow", value, line, end});
            }
        }
        if (end == text.size())
            break;
        start = end + (text.sliced(end).startsWith("\r\n") ? 2 : 1);
    }
    return groups;
}
