#pragma once
// What tests of the listing and of publishing expect to see, derived from the
// program's own tables: the names of the check list, and the built-in texts
// of the log slots.

#include "robots/LogSlots.h"

#include <QByteArrayList>
#include <QList>
#include <QStringList>

class ActivityLog;
class CheckListModel;

// The names of the check list's rows, in list order.
QByteArrayList CheckListNames(const CheckListModel &checkList);

// The built-in (Hungarian) text of each slot, in the order given.
QString LoggedText(LogSlot slot);
QStringList Logged(const QList<LogSlot> &logSlots);

// The messages of the log's lines, without their timestamps.
QStringList MessagesOf(const ActivityLog &log);
