#include "robots/LogSlots.h"

LogMessages BuiltInLogMessages()
{
    LogMessages messages;
    for (int i = 0; i < LogSlotCount; ++i)
        messages[i] = QString::fromUtf8(LogSlotBuiltInTexts[i]);
    return messages;
}
