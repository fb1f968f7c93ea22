#include "SiteFixture.h"

#include "BenchError.h"

#include <QFile>
#include <array>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::array Words = {"index",     "about",  "contact", "products", "news",     "gallery", "images",
                              "downloads", "blog",   "archive", "team",     "services", "pricing", "faq",
                              "support",   "events", "press",   "careers",  "docs",     "assets",  "summer",
                              "offer",     "report", "annual",  "Budapest", "Szeged",   "Menu",    "Old",
                              "backup",    "draft",  "print",   "mobile"};
// Hungarian words, as UTF-8: a site of ours has them in its names.
constexpr std::array AccentedWords = {"h\xC3\xADrek",       "k\xC3\xA9pek",
                                      "\xC3\xA1rlista",     "el\xC3\xA9rhet\xC5\x91s\xC3\xA9g",
                                      "munkat\xC3\xA1rsak", "\xC3\xBCzenet"};
constexpr std::array Extensions = {".html", ".htm", ".php", ".jpg", ".png", ".gif", ".css",
                                   ".js",   ".pdf", ".txt", ".zip", ".xml", ".JPG", ".bak"};

QByteArray Word(std::mt19937 &random)
{
    // One name in twenty carries an accented word.
    if (random() % 20 == 0)
        return AccentedWords[random() % AccentedWords.size()];
    return Words[random() % Words.size()];
}

// The names in the order made; `isDirectory` tells which are directories.
QByteArrayList MakeNames(int entryCount, QList<bool> &isDirectory)
{
    std::mt19937 random(20240305);  // the same site on every run
    QByteArrayList names;
    names.reserve(entryCount);
    for (int number = 0; number < entryCount; ++number) {
        // The number keeps names unique; the separators vary as on real sites.
        // Every draw is a statement of its own, so the order of draws is fixed.
        const QByteArray serial = QByteArray::number(number);
        const bool directory = random() % 5 == 0;
        const unsigned pattern = random() % 4;
        const QByteArray first = Word(random);
        const QByteArray second = Word(random);
        const QByteArray year = QByteArray::number(2000 + random() % 25);
        QByteArray name;
        switch (pattern) {
        case 0:
            name = first + '-' + second + '-' + serial;
            break;
        case 1:
            name = first + '_' + serial;
            break;
        case 2:
            name = first + ' ' + second + ' ' + serial;
            break;
        default:
            name = year + '-' + first + '-' + serial;
            break;
        }
        if (!directory)
            name += Extensions[random() % Extensions.size()];
        names.append(name);
        isDirectory.append(directory);
    }
    return names;
}
}  // namespace

SiteFixture::SiteFixture(const QString &root, int entryCount)
{
    QList<bool> isDirectory;
    const QByteArrayList names = MakeNames(entryCount, isDirectory);
    const QByteArray base = QFile::encodeName(root) + '/';
    for (qsizetype at = 0; at < names.size(); ++at) {
        const QByteArray path = base + names[at];
        if (isDirectory[at]) {
            if (::mkdir(path.constData(), 0755) != 0)
                throw BenchError(QStringLiteral("Cannot make the directory %1").arg(QString::fromUtf8(path)));
            ++directories_;
        } else {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                throw BenchError(QStringLiteral("Cannot make the file %1").arg(QString::fromUtf8(path)));
            ::close(fd);
            ++files_;
        }
    }
}
