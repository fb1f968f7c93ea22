#pragma once
// A web site's root directory with a given number of entries: mostly files
// with the names and extensions sites have, a fifth directories, some names
// with blanks, capitals or accented (UTF-8) letters. The same count always
// gives the same names. The entries are made empty and fast.

#include <QString>

class SiteFixture {
public:
    // Fills `root`, which must exist and be empty.
    SiteFixture(const QString &root, int entryCount);

    int Files() const { return files_; }
    int Directories() const { return directories_; }
    int Entries() const { return files_ + directories_; }

private:
    int files_ = 0;
    int directories_ = 0;
};
