// The program's start as in main.cpp, ending after the window's first
// paint.

#include "FirstShowReport.h"
#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    MainWindow window;
    FirstShowReport report(window);
    window.show();
    return application.exec();
}
