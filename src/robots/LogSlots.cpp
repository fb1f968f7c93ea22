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
    "A szerver bontotta a kapcsolatot: %1",
    "A lista hiányos, a szerver szerint: %1",
    "%1 túl hosszú nevű sor kimaradt a listából.",
    "Az előző robots.txt törölve, így a szerveren most nincs robots.txt.",
    "Az előző robots.txt átnevezve erre: %1, így a szerveren most nincs robots.txt.",
};

LogMessages BuiltInLogMessages()
{
    LogMessages messages;
    for (int i = 0; i < LogSlotCount; ++i)
        messages[i] = QString::fromUtf8(LogSlotBuiltInTexts[i]);
    return messages;
}
