#pragma once
// The activity log: one line per step of the FTP work, each a timestamp and a
// message, appended in order; shown on page 5 and saved on request.

#include "robots/LogSlots.h"

#include <QStringListModel>

class ActivityLog {
public:
    // The message texts in use; empty until a language is applied.
    LogMessages Messages{};

    void AddLogEntry(const QString &message);
    void AddLogEntry(LogSlot slot) { AddLogEntry(Message(slot)); }
    void AddLogEntry(LogSlot slot, const QString &value) { AddLogEntry(Message(slot, value)); }

    QString Message(LogSlot slot) const { return Messages[static_cast<int>(slot)]; }
    // The message with `value` put in for "%1", or added after a space when
    // the text (from a language file) has no "%1"; line breaks in the value
    // become spaces.
    QString Message(LogSlot slot, const QString &value) const;

    QStringList Lines() const { return model_.stringList(); }
    void Clear() { model_.setStringList({}); }
    // Every line followed by CR LF, UTF-8 without a byte-order mark; throws the
    // create-file error. The log itself is not changed.
    void SaveToFile(const QString &path) const;

    QStringListModel &Model() { return model_; }

private:
    QStringListModel model_;
};

// Year-month-day-hour-minute-second of the local clock, each part read anew.
QString LogTimestamp();
