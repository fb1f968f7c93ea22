#include "robots/RobotsTxtLimits.h"

#include <algorithm>

RobotsTxtSize MeasureRobotsTxt(qsizetype fileBytes, const QList<RobotsGroup> &groups)
{
    RobotsTxtSize size;
    size.bytes = fileBytes;
    for (const RobotsGroup &group : groups) {
        size.rules += group.rules.size();
        size.rulesPastByteLimit += std::count_if(group.rules.begin(), group.rules.end(),
                                                 [](const RobotsRule &rule) { return rule.end > RobotsTxtByteLimit; });
    }
    size.rulesPastRuleLimit = std::max<qsizetype>(0, size.rules - RobotsTxtRuleLimit);
    return size;
}
