#pragma once
// The messages of the FTP work, shown in the log (and, for a failed upload,
// in the error). Each has a key in the LogStrings section of a language file
// and a built-in Hungarian text; "%1" stands for a value put in. Both live in
// the one list below, which gives the enumeration, the texts and their count.

#include <QString>
#include <QStringList>
#include <array>

// SLOT(key, built-in text in UTF-8), in the order a language file is read.
// What the later slots tell, and the value each puts in:
//   NoPreviousRobotsTxt: asked to delete or move aside robots.txt, the server
//     said (550) that it has none
//   ConnectionEncrypted, ConnectionNotEncrypted: after each login
//   SwitchToPassive: a transfer goes on in passive mode
//   PassiveAddressIgnored: the server named another data address
//   ServerClosedConnection: %1 is the server's text
//   ListIncomplete: %1 is the server's text
//   LongNamesLeftOut: %1 is how many
//   UploadFailedOldMoved: %1 is the backup name
//   ChangeToSiteFolder, SiteFolderMissing: %1 is the site folder
//   OfferSiteFolder: the question whether %1 is to be the site folder
//   OpenFolder: %1 is the folder's path from the site folder
//   ListingCancelled: the user stopped a listing
//   ReadCurrentRobotsTxt: fetching the site's robots.txt after the listing
//   CurrentRobotsTxtTooLarge: %1 is the most bytes read
//   CurrentRobotsTxtUnreadable: %1 is the error's text
//   CheckUploadedRobotsTxt: fetching robots.txt again after the upload
//   UploadedRobotsTxtMissing, UploadedRobotsTxtDiffers (%1: the bytes the
//     server holds), UploadedRobotsTxtTooLarge (%1: the most bytes read),
//     UploadedRobotsTxtFirstDifference (%1: the line's number and text): the
//     error when the server holds other bytes than were sent
//   ListingProgress: not logged; page 3 shows it while the list comes, %1
//     the lines and %2 the bytes received so far
//   AgentNameEmpty, AgentNameNotToken, AgentNameNoToken: not logged; why a
//     name typed in the user-agent field is refused, %1 the name and %2 the
//     token crawlers would read of it
//   SitemapUrlInvalid: not logged; why the sitemap address is refused, %1
//     the address
// What the new robots.txt does, shown before publishing and logged when
// publishing goes on (RobotsTxtWarnings.h):
//   WholeSiteBlocked: %1 the crawler ("*" for those no group names), %2 the
//     line, %3 the rule
//   StyleOrScriptFolder: %1 the ticked folder's path
//   OverByteLimit: %1 the file's KiB, %2 the rules past the 500 KiB
//   OverRuleLimit: %1 the rules, %2 those past the 2 048th
//   UserAgentNotAToken: %1 the value, %2 its line, %3 the token crawlers read
//   UserAgentNamesNoCrawler: %1 the value, %2 its line
//   ByteOrderMark: the file starts with one
//   StarRulesNotFollowed: %1 the chosen crawler, %2 the rules of "*" it no
//     longer follows
// Not logged; page 4's tooltip of an entry (EntryStatus.h):
//   EntryBlockedByRule, EntryAllowedByRule: %1 the line, %2 the rule
//   EntryNotBlocked: a ticked entry that no rule blocks
// Not logged; the review page's offer (FolderRuleOffer.h):
//   OfferFolderRule: %1 the folder's path, %2 its entries' rules
#define PEMBROOK_LOG_SLOTS(SLOT)                                                                                       \
    SLOT(ConnectFTP, "FTP Kapcsolódás...")                                                                             \
    SLOT(ConnectionEncrypted, "A kapcsolat titkosított (TLS).")                                                        \
    SLOT(ConnectionNotEncrypted, "A kapcsolat NEM titkosított: a jelszó és a lista titkosítatlanul megy át.")          \
    SLOT(DisconnectFTP, "FTP kapcsolat bontása...")                                                                    \
    SLOT(ReconnectFTP, "Az FTP kapcsolat megszakadt. Újrakapcsolódás...")                                              \
    SLOT(QueryList, "Lista lekérése...")                                                                               \
    SLOT(BuildList, "Lista összeállítása...")                                                                          \
    SLOT(ListFilesAndDirs, "Fájlok és könyvtárak listázása...")                                                        \
    SLOT(QueryUserAgent, "User-agent lekérése...")                                                                     \
    SLOT(AddUserAgent, "User-agent hozzáadása...")                                                                     \
    SLOT(BuildRobotsTxt, "robots.txt összeállítása...")                                                                \
    SLOT(SaveRobotsTxt, "robots.txt mentése...")                                                                       \
    SLOT(LastRobotsTxtDelete, "Előző robots.txt törlése...")                                                           \
    SLOT(LastRobotsTxtRename, "Előző robots.txt átnevezése...")                                                        \
    SLOT(NoPreviousRobotsTxt, "A szerveren nem volt előző robots.txt.")                                                \
    SLOT(NewRobotsTxtUpload, "Új robots.txt feltöltése...")                                                            \
    SLOT(SaveLog, "Napló mentése...")                                                                                  \
    SLOT(SwitchToPassive, "Az aktív mód nem működik, váltás passzív módra...")                                         \
    SLOT(PassiveAddressIgnored, "Adatkapcsolat a szerver saját címére az általa megadott helyett...")                  \
    SLOT(ServerClosedConnection, "A szerver bontotta a kapcsolatot: %1")                                               \
    SLOT(ListIncomplete, "A lista hiányos, a szerver szerint: %1")                                                     \
    SLOT(LongNamesLeftOut, "%1 túl hosszú nevű sor kimaradt a listából.")                                              \
    SLOT(UploadFailedOldDeleted, "Az előző robots.txt törölve, így a szerveren most nincs robots.txt.")                \
    SLOT(UploadFailedOldMoved, "Az előző robots.txt átnevezve erre: %1, így a szerveren most nincs robots.txt.")       \
    SLOT(ChangeToSiteFolder, "Váltás a honlap mappájára: %1...")                                                       \
    SLOT(SiteFolderMissing, "A honlap mappája nem nyitható meg: %1")                                                   \
    SLOT(OfferSiteFolder, "A belépési mappában nincs honlap, de van egy %1 mappa. Ez legyen a honlap mappája?")        \
    SLOT(OpenFolder, "Mappa megnyitása: %1...")                                                                        \
    SLOT(ListingCancelled, "A lista lekérése megszakítva.")                                                            \
    SLOT(ReadCurrentRobotsTxt, "A jelenlegi robots.txt beolvasása...")                                                 \
    SLOT(CurrentRobotsTxtTooLarge, "A jelenlegi robots.txt nagyobb %1 bájtnál, ezért nem olvasható be.")               \
    SLOT(CurrentRobotsTxtUnreadable, "A jelenlegi robots.txt nem olvasható: %1")                                       \
    SLOT(CheckUploadedRobotsTxt, "A feltöltött robots.txt ellenőrzése...")                                             \
    SLOT(UploadedRobotsTxtMissing, "A feltöltés után a szerveren nincs robots.txt.")                                   \
    SLOT(UploadedRobotsTxtDiffers, "A szerveren most lévő robots.txt nem az, ami feltöltődött: %1 bájtos.")            \
    SLOT(UploadedRobotsTxtTooLarge, "A szerveren most lévő robots.txt nem az, ami feltöltődött: nagyobb %1 bájtnál.")  \
    SLOT(UploadedRobotsTxtFirstDifference, "Az első eltérő sora a szerveren: %1")                                      \
    SLOT(ListingProgress, "%1 sor, %2 bájt érkezett")                                                                  \
    SLOT(AgentNameEmpty, "Vessző előtt vagy után hiányzik a user-agent neve.")                                         \
    SLOT(AgentNameNotToken, "„%1” nem érvényes user-agent név: a crawlerek csak ennyit olvasnak belőle: %2. "  \
                            "A név betűkből, „_” és „-” jelekből áll.")                                                \
    SLOT(AgentNameNoToken, "„%1” nem érvényes user-agent név: a crawlerek semmit sem olvasnak ki belőle. "     \
                           "A név betűkből, „_” és „-” jelekből áll.")                                                 \
    SLOT(SitemapUrlInvalid, "A sitemap címe nem érvényes: %1. Teljes http:// vagy https:// cím kell.")                 \
    SLOT(WholeSiteBlocked, "A robots.txt a teljes webhelyet tiltja ennek: %1 (%2. sor: %3).")                          \
    SLOT(StyleOrScriptFolder, "A kijelölt %1 mappában stíluslapok vagy szkriptek (.css, .js) vannak: a "            \
                              "keresők ezek nélkül nem tudják megjeleníteni az oldalakat.")                            \
    SLOT(OverByteLimit, "A robots.txt %1 KiB, több az 500 KiB-nál, amennyit a keresőrobotok olvasnak: "             \
                        "az utána álló %2 szabály hatástalan.")                                                        \
    SLOT(OverRuleLimit, "A robots.txt %1 szabályt tartalmaz, többet a 2 048-nál, amennyit egyes "                   \
                        "keresőrobotok elfogadnak: az utána álló %2 szabály hatástalan.")                              \
    SLOT(UserAgentNotAToken, "A User-agent: %1 (%2. sor) nem érvényes robotnév; a keresőrobotok így "             \
                             "olvassák: %3")                                                                           \
    SLOT(UserAgentNamesNoCrawler, "A User-agent: %1 (%2. sor) egy keresőrobotot sem nevez meg, a "                    \
                                  "csoportja egyikre sem vonatkozik.")                                                 \
    SLOT(ByteOrderMark, "A robots.txt bájtsorrend-jelzéssel (BOM) kezdődik; egyes keresőrobotok "                  \
                        "ezért hibásan olvassák az első sorát.")                                                       \
    SLOT(StarRulesNotFollowed, "A(z) %1 saját csoportot kap a robots.txt-ben, ezért nem követi a "                  \
                               "User-agent: * csoport %2 szabályát.")                                                  \
    SLOT(EntryBlockedByRule, "A robots.txt %1. sora tiltja: %2")                                                       \
    SLOT(EntryAllowedByRule, "Kijelölve, de a robots.txt %1. sora engedi: %2")                                         \
    SLOT(EntryNotBlocked, "Kijelölve, de a robots.txt egyik szabálya sem tiltja ennek a keresőrobotnak.")              \
    SLOT(OfferFolderRule, "A(z) %1 mappa minden eleme ki van jelölve. Egyetlen szabály legyen a "                    \
                          "mappára %2 helyett?")

enum class LogSlot {
#define PEMBROOK_LOG_SLOT_NAME(key, text) key,
    PEMBROOK_LOG_SLOTS(PEMBROOK_LOG_SLOT_NAME)
#undef PEMBROOK_LOG_SLOT_NAME
};

// The built-in texts (UTF-8), in the order of the enumeration.
inline constexpr auto LogSlotBuiltInTexts = std::to_array<const char *>({
#define PEMBROOK_LOG_SLOT_TEXT(key, text) text,
    PEMBROOK_LOG_SLOTS(PEMBROOK_LOG_SLOT_TEXT)
#undef PEMBROOK_LOG_SLOT_TEXT
});
inline constexpr int LogSlotCount = static_cast<int>(LogSlotBuiltInTexts.size());

using LogMessages = std::array<QString, LogSlotCount>;
LogMessages BuiltInLogMessages();

// `text` with each value put in for its "%1", "%2"…; a value whose "%n" the
// text lacks (a language file's text may) is added after a space. "%n"
// within a value stays as it is.
QString WithValues(const QString &text, const QStringList &values);
