#pragma once
// Script steps and command lists that many tests of the listing and of
// publishing share: the default-mode listing, the store of robots.txt, and
// the commands a server received with each data address left out.

#include "support/FtpScript.h"

#include <chrono>

class ScriptedFtpServer;

namespace FtpSteps {

// One line of a detailed (LIST) listing: a file of five bytes named `name`.
QByteArray DetailedLine(const QByteArray &name);

// A listing in the default mode over active data connections: PORT, LIST
// giving `detailed` as file lines, PORT, NLST giving `nameOnly`.
QList<FtpScript::Step> Listing(const QByteArrayList &detailed, const QByteArrayList &nameOnly);
inline QList<FtpScript::Step> Listing(const QByteArrayList &names) { return Listing(names, names); }

// A listing in the default mode whose names are folders where they end in
// "/": PORT, LIST, PORT, NLST.
QList<FtpScript::Step> FolderListing(const QByteArrayList &names);

// Detailed lines of files page<first>.html to page<first + count - 1>.html.
QByteArray PageLines(int first, int count);

// PORT, then a LIST of files only, sent in `chunks` chunks of ten lines with
// `pause` after each.
QList<FtpScript::Step> TrickledListing(int chunks, std::chrono::milliseconds pause);

// PORT, then STOR robots.txt taking the file, then `finalReplies`. When
// they end the store well (the first is a 2xx), the check that follows:
// PORT, then RETR robots.txt handing back the bytes stored.
QList<FtpScript::Step> Store(const QByteArray &finalReplies = "226 Transfer complete");
// PORT, then RETR robots.txt sending `held`: a server that holds those bytes.
QList<FtpScript::Step> ReadBack(const QByteArray &held);
// The commands of a store and its check, each PORT without its address.
const QByteArrayList StoreCommands = {"PORT", "STOR robots.txt", "PORT", "RETR robots.txt"};

// The commands the server received, each PORT without its address.
QByteArrayList ReceivedCommands(const ScriptedFtpServer &server);

}  // namespace FtpSteps
