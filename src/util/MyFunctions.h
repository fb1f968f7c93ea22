#pragma once
// Small helpers shared by the whole program: text replacement, the temporary
// directory, zero padding and the parts of the current local date and time.
// Each date or time function reads the clock itself when it is called.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace MyFunctions {

QString ReplaceAll(const QString &source, const QString &pattern, const QString &replacement);
QString TempDirectory();
QString PadZeros(qint32 number, int width);

std::uint16_t CurrentYear();
QString CurrentMonth();
QString CurrentDay();
QString CurrentHour();
QString CurrentMinute();
QString CurrentSecond();

// The clock the date and time functions read. The program always uses the
// real local time; tests put a function of their own in its place.
using Clock = std::function<QDateTime()>;
void SetClock(Clock clock);  // an empty function restores the real clock
QDateTime Now();

}  // namespace MyFunctions
