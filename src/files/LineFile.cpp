#include "files/LineFile.h"

#include "files/ReadOnlyFile.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LineFile {

namespace {
QString FullPath(const QString &path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

int WriteAll(int fd, const QByteArray &content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

// Creates the file, which must not exist yet (a link of that name is never
// followed), with the permissions `mode` less the user's file-creation mask,
// and writes the content. Returns 0 or the error, in which case no file is
// left behind.
int WriteNewFile(const QByteArray &nativePath, const QByteArray &content, mode_t mode)
{
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(nativePath.constData());
    return error;
}

}  // namespace

EFileError CannotCreateError(const QString &fullPath, const QString &reason)
{
    return EFileError(ErrorTexts::CannotCreateFile(QDir::toNativeSeparators(fullPath), reason));
}

EFileError CannotCreateError(const QString &fullPath, int error)
{
    return CannotCreateError(fullPath, QString::fromLocal8Bit(std::strerror(error)));
}

void SaveText(const QString &path, const QByteArray &content)
{
    const QString fullPath = FullPath(path);
    const QByteArray nativePath = QFile::encodeName(fullPath);
    if (IsReadOnlyFile(fullPath))
        throw CannotCreateError(fullPath, EACCES);

    // The content goes to a new file beside the old one and takes its name
    // only when complete, so a failure (a full disk) never leaves the file
    // half-written. It is not forced to the disk before the upload: for a
    // large robots.txt that wait would take most of the upload's own time.
    // The new file has a short name of its own, so that every name the file
    // system takes for the file itself can be saved.
    const QByteArray directory = QFile::encodeName(QFileInfo(fullPath).path());
    QByteArray temporaryPath;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporaryPath =
            directory + "/.pembrook-" + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        error = WriteNewFile(temporaryPath, content, 0666);
    }
    if (error != 0)
        throw CannotCreateError(fullPath, error);
    // A file that is replaced keeps its permissions; a link or anything else
    // at that name passes none on.
    struct stat old {};
    if (::lstat(nativePath.constData(), &old) == 0 && S_ISREG(old.st_mode)
        && ::chmod(temporaryPath.constData(), old.st_mode & 07777) != 0)
        error = errno;
    if (error == 0 && ::rename(temporaryPath.constData(), nativePath.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporaryPath.constData());
        throw CannotCreateError(fullPath, error);
    }
}

void SaveTextPrivately(const QString &path, const QByteArray &content)
{
    const QString fullPath = FullPath(path);
    const QByteArray nativePath = QFile::encodeName(fullPath);

    // Our own earlier file (or link) goes; in a sticky directory somebody
    // else's stays (as does a directory), and the exclusive create below
    // then fails.
    if (::unlink(nativePath.constData()) != 0 && errno != ENOENT && errno != EPERM && errno != EACCES
        && errno != EISDIR)
        throw CannotCreateError(fullPath, errno);
    if (const int error = WriteNewFile(nativePath, content, 0600)) {
        if (error == EEXIST)
            throw ENameTakenError(CannotCreateError(fullPath, error).Text());
        throw CannotCreateError(fullPath, error);
    }
}

}  // namespace LineFile
