// Writes the program's icon as PNG files of the sizes given, for the desktop's
// icon theme, drawn by the same code as the window's icon.
// Usage: pembrook_make_icons <output folder> <size>...
// Writes <output folder>/pembrook-<size>.png for each size.

#include "app/AppIcon.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <size>...\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral(".")))
        return 1;
    for (int i = 2; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&isNumber);
        const QString path = output.filePath(QStringLiteral("pembrook-%1.png").arg(size));
        if (!isNumber || size <= 0 || !AppIconImage(size).save(path)) {
            std::fprintf(stderr, "cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
