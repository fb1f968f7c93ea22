#pragma once
// Saving a text file's bytes. Both forms throw EFileError
// "Cannot create file \"<full path>\". <reason>" when the file cannot be
// written.

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>

namespace LineFile {

// The name is held by a file that is not ours to replace.
class ENameTakenError : public EFileError {
public:
    using EFileError::EFileError;
};

// The error for a file that cannot be created, with the system's reason.
EFileError CannotCreateError(const QString &fullPath, const QString &reason);
EFileError CannotCreateError(const QString &fullPath, int error);

// Replaces the file as a whole, so a failure never leaves it half-written.
void SaveText(const QString &path, const QByteArray &content);

// For a directory that other users may write to: the file is created anew,
// readable by its owner only; a file or link of that name that is ours is
// replaced, one planted by somebody else is never followed or written through:
// the save then throws ENameTakenError.
void SaveTextPrivately(const QString &path, const QByteArray &content);

}  // namespace LineFile
