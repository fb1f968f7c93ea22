#include "support/TestRegistry.h"

#include "support/Fixtures.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <cstdio>

std::vector<TestRegistry::Entry> &TestRegistry::Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    // No test may block on a message box: an error shown where a test did not
    // expect one is reported on standard error.
    ReportErrorsOnStandardError();

    QStringList arguments = application.arguments();
    QString onlyClass;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("-class")); at >= 0 && at + 1 < arguments.size()) {
        onlyClass = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    int failed = 0;
    for (const TestRegistry::Entry &entry : TestRegistry::Entries()) {
        if (!onlyClass.isEmpty() && onlyClass != QLatin1String(entry.name))
            continue;
        std::unique_ptr<QObject> test = entry.make();
        failed += QTest::qExec(test.get(), arguments);
    }
    return failed == 0 ? 0 : 1;
}
