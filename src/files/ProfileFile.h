#pragma once
// A profile (INI) file: [section] headers and key=value lines. Section and
// key names are compared without regard to letter case. Reads go to the file
// each time; every write reaches the disk at once, leaving all other sections
// and keys as they were: atomically, or in place where the folder allows no
// new file. A path that is no regular file (a FIFO, a device) or a file
// larger than any profile of the program reads as a missing file, and a
// write to it fails.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ProfileFile {
public:
    // Binds the object to the path; touches nothing on disk.
    explicit ProfileFile(QString path);

    const QString &Path() const { return path_; }

    // The stored value (decoded as UTF-8 when valid, else Windows-1250), or
    // `defaultValue` when the file, the section or the key is missing. A key
    // present with an empty value gives the empty text. At most 2047
    // characters come back.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;

    // As ReadString, but tells a missing key (nothing) from an empty value.
    std::optional<QString> ReadValue(const QString &section, const QString &key) const;

    // Many ReadString calls answered from one reading of the file, in the
    // order asked: a language file's texts are read at start-up without
    // opening the file once for each.
    struct Request {
        QString section;
        QString key;
        QString defaultValue;
    };
    QStringList ReadStrings(const QList<Request> &requests) const;

    // The keys and values of each section named, from one reading of the
    // file: in file order, every key as it stands (also one given twice),
    // from every section of that name; lines that are no "key=value" are
    // passed over. Nothing for a file that cannot be read.
    struct Entry {
        QString key;
        QString value;
    };
    QList<QList<Entry>> ReadSections(const QStringList &sections) const;

    // A line break in the value ends it: one line holds one value.
    // Throws EFileError "Unable to write to <path>" on failure.
    void WriteString(const QString &section, const QString &key, const QString &value);

private:
    QString path_;
};
