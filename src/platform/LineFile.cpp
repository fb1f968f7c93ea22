#include "platform/LineFile.h"

#include "platform/Errors.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace LineFile {

namespace {
QByteArray Content(const QByteArrayList &lines)
{
    qsizetype size = 0;
    for (const QByteArray &line : lines)
        size += line.size() + 2;
    // Copied through a pointer: robots.txt for a hundred thousand entries
    // is a few megabytes, and appending line by line costs several times more.
    QByteArray content(size, Qt::Uninitialized);
    char *out = content.data();
    for (const QByteArray &line : lines) {
        out = std::copy(line.begin(), line.end(), out);
        *out++ = '\r';
        *out++ = '\n';
    }
    return content;
}

QString FullPath(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

}  // namespace

EFileError CannotCreateError(const QString &fullPath, const QString &reason)
{
    return EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(fullPath), reason));
}

EFileError CannotCreateError(const QString &fullPath, int error)
{
    return CannotCreateError(fullPath, QString::fromLocal8Bit(std::strerror(error)));
}

void SaveLines(const QString &path, const QByteArrayList &lines)
{
    const QString fullPath = FullPath(path);
    const QByteArray content = Content(lines);
    // Unbuffered, so that a short write (a full disk) is seen and the old
    // file stays whole.
    QSaveFile file(fullPath);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(content) == content.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw CannotCreateError(fullPath, reason);
    }
}

void SaveLinesPrivately(const QString &path, const QByteArrayList &lines)
{
    const QString fullPath = FullPath(path);
    const QByteArray nativePath = QFile::encodeName(fullPath);
    const QByteArray content = Content(lines);

    // Our own earlier file (or link) goes; in a sticky directory somebody
    // else's stays, and the exclusive create below then fails.
    if (::unlink(nativePath.constData()) != 0 && errno != ENOENT && errno != EPERM
        && errno != EACCES)
        throw CannotCreateError(fullPath, errno);
    const int fd = ::open(nativePath.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw CannotCreateError(fullPath, errno);
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(nativePath.constData());
            throw CannotCreateError(fullPath, error);
        }
        done += n;
    }
    if (::close(fd) != 0)
        throw CannotCreateError(fullPath, errno);
}

}  // namespace LineFile
