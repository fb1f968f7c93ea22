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
    // No test may block on a message box: an error shown or a question put
    // where a test did not expect one is reported on standard error.
    ReportErrorsOnStandardError();
    AnswerQuestionsNo();

    QStringList arguments = application.arguments();
    // Takes "<option> <value>" out of the arguments that QTest sees.
    auto takeOption = [&arguments](const char *option) {
        const qsizetype at = arguments.indexOf(QLatin1String(option));
        if (at < 0 || at + 1 >= arguments.size())
            return QString();
        const QString value = arguments.at(at + 1);
        arguments.remove(at, 2);
        return value;
    };
    QStringList registered;
    for (const TestRegistry::Entry &entry : TestRegistry::Entries())
        registered << QLatin1String(entry.name);

    if (const QString expected = takeOption("-expect-classes"); !expected.isEmpty()) {
        QStringList wanted = expected.split(QLatin1Char(','));
        wanted.sort();
        registered.sort();
        if (wanted == registered)
            return 0;
        std::fprintf(stderr, "registered test classes: %s\nexpected: %s\n",
                     qPrintable(registered.join(QLatin1Char(','))), qPrintable(wanted.join(QLatin1Char(','))));
        return 1;
    }
    const QString onlyClass = takeOption("-class");
    if (!onlyClass.isEmpty() && !registered.contains(onlyClass)) {
        std::fprintf(stderr, "no test class %s in this executable\n", qPrintable(onlyClass));
        return 1;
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
