// Saves a picture of an X window as the screen shows it, once the window has
// been drawn (a window not yet painted is one flat colour).
// Usage: pembrook_window_grab <window id> <picture.png>
// Prints "<width>x<height> <number of colours>".

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <cstdio>

namespace {
constexpr int DrawLimitMs = 5000;
constexpr int DrawnColours = 8;  // text and frames give far more

int CountColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}
}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    bool isNumber = false;
    const WId window = QString::fromLatin1(argv[1]).toULongLong(&isNumber, 0);
    if (!isNumber)
        return 2;

    QImage picture;
    int colours = 0;
    const QDeadlineTimer deadline(DrawLimitMs);
    do {
        picture = application.primaryScreen()->grabWindow(window).toImage();
        colours = CountColours(picture);
        if (colours >= DrawnColours)
            break;
        QThread::msleep(100);
    } while (!deadline.hasExpired());

    std::printf("%dx%d %d\n", picture.width(), picture.height(), colours);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2])))
        return 1;
    return colours >= DrawnColours ? 0 : 1;
}
