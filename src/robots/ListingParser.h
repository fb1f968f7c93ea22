#pragma once
// Turns the lines of a detailed (LIST) listing into names and kinds.
// Names stay the server's bytes: they are never decoded here.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

enum class EntryKind { Directory, File, SymbolicLink };

struct ListingEntry {
    QByteArray name;
    EntryKind kind;
};

// Entries of a detailed (LIST) listing, in the listing's order. Lines it cannot read are skipped.
QList<ListingEntry> ParseListing(const QByteArrayList &lines);
