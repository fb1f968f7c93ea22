// The program's start as in Project1.cpp, ending after the window's first
// paint.

#include "FirstShowReport.h"
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TForm1 Form1;
    FirstShowReport report(Form1);
    Form1.show();
    return application.exec();
}
