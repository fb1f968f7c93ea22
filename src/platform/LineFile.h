#pragma once
// Saving a list of lines as a text file: each line followed by CR LF, the
// bytes as given, no byte-order mark. The file is replaced as a whole, so a
// failure never leaves it half-written, and a link planted under its name is
// replaced, never written through.

#include <QByteArrayList>
#include <QFileDevice>
#include <QString>

namespace LineFile {

// Throws EFileError "Cannot create file \"<path>\". <reason>" when the file
// cannot be written. `permissions` apply to a newly created file.
void SaveLines(const QString &path, const QByteArrayList &lines,
               QFileDevice::Permissions permissions = {});

}  // namespace LineFile
