#include "support/RobotsExpectations.h"

#include "robots/ActivityLog.h"
#include "robots/CheckListModel.h"

QByteArrayList CheckListNames(const CheckListModel &checkList)
{
    QByteArrayList names;
    for (int row = 0; row < checkList.Count(); ++row)
        names << checkList.Name(row);
    return names;
}

QString LoggedText(LogSlot slot) { return QString::fromUtf8(LogSlotBuiltInTexts[static_cast<int>(slot)]); }

QStringList Logged(const QList<LogSlot> &logSlots)
{
    QStringList texts;
    for (const LogSlot slot : logSlots)
        texts << LoggedText(slot);
    return texts;
}

QStringList MessagesOf(const ActivityLog &log)
{
    QStringList messages;
    for (const QString &line : log.Lines())
        messages << line.section(QStringLiteral(" - "), 1);
    return messages;
}
