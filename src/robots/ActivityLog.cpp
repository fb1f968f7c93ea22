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

void ActivityLog::SaveToFile(const QString &path) const
{
    LineBuffer lines;
    for (const QString &line : model_.stringList())
        lines.AddLine(line.toUtf8());
    lines.SaveToFile(path);
}
