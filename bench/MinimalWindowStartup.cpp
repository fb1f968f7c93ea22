// The yardstick for start-up: a Qt Widgets program that shows an empty main
// window, ending after its first paint.

#include "FirstShowReport.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    FirstShowReport report(window);
    window.show();
    return application.exec();
}
