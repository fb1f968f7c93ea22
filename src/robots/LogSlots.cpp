#include "robots/LogSlots.h"

const std::array<const char *, LogSlotCount> LogSlotBuiltInTexts = {
    "FTP Kapcsolódás...",
    "FTP kapcsolat bontása...",
    "Az FTP kapcsolat megszakadt. Újrakapcsolódás...",
    "Lista lekérése...",
    "Lista összeállítása...",
    "Fájlok és könyvtárak listázása...",
    "User-agent lekérése...",
    "User-agent hozzáadása...",
    "robots.txt összeállítása...",
    "robots.txt mentése...",
    "Előző robots.txt törlése...",
    "Előző robots.txt átnevezése...",
    "Új robots.txt feltöltése...",
    "Napló mentése...",
    "Az aktív mód nem működik, váltás passzív módra...",
    "Adatkapcsolat a szerver saját címére az általa megadott helyett...",
};

LogMessages BuiltInLogMessages()
{
    LogMessages messages;
    for (int i = 0; i < LogSlotCount; ++i)
        messages[i] = QString::fromUtf8(LogSlotBuiltInTexts[i]);
    return messages;
}
