#pragma once
// The activity log: one line per step of the FTP work, each a timestamp and a
// message, appended in order; shown on page 5 and saved on request.
//
// The work runs on a thread of its own, so lines are added there while the
// window shows them on its thread: the lines live here under a lock, and the
// model that the window's list view reads learns of new lines on the
// thread it belongs to.

#include "robots/LogSlots.h"

#include <QAbstractListModel>
#include <QMutex>
#include <QStringList>
#include <memory>

class ActivityLog {
public:
    ActivityLog();
    ~ActivityLog();

    // The message texts in use; empty until a language is applied. Not to
    // be changed while work runs.
    LogMessages Messages{};

    // From any thread.
    void AddLogEntry(const QString &message);
    void AddLogEntry(LogSlot slot) { AddLogEntry(Message(slot)); }
    void AddLogEntry(LogSlot slot, const QString &value) { AddLogEntry(Message(slot, value)); }

    QString Message(LogSlot slot) const { return Messages[static_cast<int>(slot)]; }
    // The message with `value` put in for "%1", or added after a space when
    // the text (from a language file) has no "%1"; line breaks in the value
    // become spaces.
    QString Message(LogSlot slot, const QString &value) const;
    // The message of a line, without its timestamp.
    static QString MessageOf(const QString &line);

    QStringList Lines() const;
    // On the model's thread, while no work runs.
    void Clear();
    // Every line followed by CR LF, UTF-8 without a byte-order mark; throws the
    // create-file error. The log itself is not changed.
    void SaveToFile(const QString &path) const;

    // The lines for a view; it belongs to the thread that made the log.
    QAbstractItemModel &Model();

private:
    class LinesModel;
    std::unique_ptr<LinesModel> model_;
};

// Year-month-day-hour-minute-second of the local clock, each part read anew.
QString LogTimestamp();
