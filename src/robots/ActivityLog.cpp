#include "robots/ActivityLog.h"

#include "platform/LineBuffer.h"
#include "util/MyFunctions.h"

QString LogTimestamp()
{
    using namespace MyFunctions;
    QString stamp = QString::number(CurrentYear());
    for (const QString &part :
         {CurrentMonth(), CurrentDay(), CurrentHour(), CurrentMinute(), CurrentSecond()}) {
        stamp += QLatin1Char('-');
        stamp += part;
    }
    return stamp;
}

void ActivityLog::AddLogEntry(const QString &message)
{
    const int row = model_.rowCount();
    model_.insertRows(row, 1);
    model_.setData(model_.index(row), LogTimestamp() + QStringLiteral(" - ") + message);
}

QString ActivityLog::Message(LogSlot slot, const QString &value) const
{
    // A log line is one line, whatever a server's reply of many lines holds.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString &text = Messages[static_cast<int>(slot)];
    if (text.contains(QLatin1String("%1")))
        return text.arg(oneLine);
    return text.isEmpty() ? oneLine : text + QLatin1Char(' ') + oneLine;
}

void ActivityLog::SaveToFile(const QString &path) const
{
    LineBuffer lines;
    for (const QString &line : model_.stringList())
        lines.AddLine(line.toUtf8());
    lines.SaveToFile(path);
}
