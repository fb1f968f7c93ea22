#include "robots/LogSlots.h"

#include <vector>

LogMessages BuiltInLogMessages()
{
    LogMessages messages;
    for (int i = 0; i < LogSlotCount; ++i)
        messages[i] = QString::fromUtf8(LogSlotBuiltInTexts[i]);
    return messages;
}

QString WithValues(const QString &text, const QStringList &values)
{
    // One pass, so that a value's own "%1" is never replaced in turn.
    QString result;
    result.reserve(text.size());
    std::vector<bool> used(size_t(values.size()), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype number = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == QLatin1Char('%') && number >= 1 && number <= values.size()) {
            result += values[number - 1];
            used[size_t(number - 1)] = true;
            ++i;
        } else {
            result += text[i];
        }
    }
    for (qsizetype at = 0; at < values.size(); ++at)
        if (!used[size_t(at)])
            result += result.isEmpty() ? values[at] : QLatin1Char(' ') + values[at];
    return result;
}
