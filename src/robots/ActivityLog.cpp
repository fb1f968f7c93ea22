#include "robots/ActivityLog.h"

#include "files/LineBuffer.h"
#include "util/MyFunctions.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace {
const QString TimestampSeparator = QStringLiteral(" - ");
}

QString LogTimestamp()
{
    using namespace MyFunctions;
    QString stamp = QString::number(CurrentYear());
    for (const QString &part : {CurrentMonth(), CurrentDay(), CurrentHour(), CurrentMinute(), CurrentSecond()}) {
        stamp += QLatin1Char('-');
        stamp += part;
    }
    return stamp;
}

// The view sees the lines it has been told of; a line added on another
// thread is told of through that thread's event queue, in order.
class ActivityLog::LinesModel : public QAbstractListModel {
public:
    void Append(const QString &line)
    {
        {
            const QMutexLocker lock(&mutex_);
            lines_.append(line);
        }
        QMetaObject::invokeMethod(
            this, [this] { ShowNewLines(); }, Qt::AutoConnection);
    }

    QStringList Lines() const
    {
        const QMutexLocker lock(&mutex_);
        return lines_;
    }

    void Clear()
    {
        beginResetModel();
        {
            const QMutexLocker lock(&mutex_);
            lines_.clear();
        }
        shown_ = 0;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : shown_; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= shown_ || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const QMutexLocker lock(&mutex_);
        return lines_.at(index.row());
    }

private:
    void ShowNewLines()
    {
        const int count = int(Lines().size());
        if (count <= shown_)
            return;
        beginInsertRows({}, shown_, count - 1);
        shown_ = count;
        endInsertRows();
    }

    mutable QMutex mutex_;
    QStringList lines_;
    int shown_ = 0;  // rows the view has been told of
};

ActivityLog::ActivityLog() : model_(std::make_unique<LinesModel>()) {}

ActivityLog::~ActivityLog() = default;

void ActivityLog::AddLogEntry(const QString &message) { model_->Append(LogTimestamp() + TimestampSeparator + message); }

QString ActivityLog::Message(LogSlot slot, const QString &value) const
{
    // A log line is one line, whatever a server's reply of many lines holds.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return WithValues(Messages[static_cast<int>(slot)], {oneLine});
}

QString ActivityLog::MessageOf(const QString &line)
{
    const qsizetype at = line.indexOf(TimestampSeparator);
    return at < 0 ? line : line.mid(at + TimestampSeparator.size());
}

QStringList ActivityLog::Lines() const { return model_->Lines(); }

void ActivityLog::Clear() { model_->Clear(); }

void ActivityLog::SaveToFile(const QString &path) const
{
    LineBuffer lines;
    for (const QString &line : Lines())
        lines.AddLine(line.toUtf8());
    lines.SaveToFile(path);
}

QAbstractItemModel &ActivityLog::Model() { return *model_; }
