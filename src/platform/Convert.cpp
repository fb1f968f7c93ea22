#include "platform/Convert.h"

#include "platform/ErrorTexts.h"
#include "platform/Errors.h"

qint32 StrToInt(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    const qsizetype firstDigit = at;
    qint64 value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at].unicode() - u'0');
        if (value > qint64(INT32_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (at == firstDigit || at != text.size() || value > INT32_MAX || value < INT32_MIN)
        throw EConvertError(ErrorTexts::NotAnInteger(text));
    return static_cast<qint32>(value);
}
