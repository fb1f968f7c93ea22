#include "util/MyFunctions.h"

#include <QDir>

namespace MyFunctions {

namespace {
Clock &CurrentClock()
{
    static Clock clock;
    return clock;
}
}  // namespace

void SetClock(Clock clock) { CurrentClock() = std::move(clock); }

QDateTime Now()
{
    const Clock &clock = CurrentClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

QString ReplaceAll(const QString &source, const QString &pattern, const QString &replacement)
{
    if (pattern.isEmpty())
        return source;
    QString result;
    result.reserve(source.size());
    qsizetype from = 0;
    for (qsizetype at; (at = source.indexOf(pattern, from, Qt::CaseSensitive)) >= 0; from = at + pattern.size()) {
        result += QStringView(source).mid(from, at - from);
        result += replacement;
    }
    result += QStringView(source).mid(from);
    return result;
}

QString TempDirectory()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString PadZeros(qint32 number, int width)
{
    QString text = QString::number(number);
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char('0')));
    return text;
}

std::uint16_t CurrentYear() { return static_cast<std::uint16_t>(Now().date().year()); }
QString CurrentMonth() { return PadZeros(Now().date().month(), 2); }
QString CurrentDay() { return PadZeros(Now().date().day(), 2); }
QString CurrentHour() { return PadZeros(Now().time().hour(), 2); }
QString CurrentMinute() { return PadZeros(Now().time().minute(), 2); }
QString CurrentSecond() { return PadZeros(Now().time().second(), 2); }

}  // namespace MyFunctions
