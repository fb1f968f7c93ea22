#include "util/MyFunctions.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QTest>

class MyFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    void replaceAll_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every ampersand, also two in a row") << "&Eng&&lish&"
                                                            << "&"
                                                            << ""
                                                            << "English";
        QTest::newRow("ending .ini") << "English.ini"
                                     << ".ini"
                                     << ""
                                     << "English";
        QTest::newRow(".ini inside the name too") << "my.initial.ini"
                                                  << ".ini"
                                                  << ""
                                                  << "mytial";
        QTest::newRow("x.ini.ini") << "x.ini.ini"
                                   << ".ini"
                                   << ""
                                   << "x";
        QTest::newRow("capital .INI is kept") << "German.INI"
                                              << ".ini"
                                              << ""
                                              << "German.INI";
        QTest::newRow("left to right, no overlap") << "aaa"
                                                   << "aa"
                                                   << "b"
                                                   << "ba";
        QTest::newRow("replacement not searched again") << "ab"
                                                        << "a"
                                                        << "aa"
                                                        << "aab";
        QTest::newRow("empty source") << ""
                                      << "x"
                                      << "y"
                                      << "";
        QTest::newRow("empty pattern gives the source") << "abc"
                                                        << ""
                                                        << "z"
                                                        << "abc";
        QTest::newRow("no occurrence") << "abc"
                                       << "d"
                                       << "z"
                                       << "abc";
        QTest::newRow("non-ASCII") << "Fájl&ok"
                                   << "&"
                                   << ""
                                   << "Fájlok";
    }
    void replaceAll()
    {
        QFETCH(QString, source);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(MyFunctions::ReplaceAll(source, pattern, replacement), expected);
    }

    void padZeros_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("7/2") << 7 << 2 << "07";
        QTest::newRow("0/2") << 0 << 2 << "00";
        QTest::newRow("42/4") << 42 << 4 << "0042";
        QTest::newRow("0/5") << 0 << 5 << "00000";
        QTest::newRow("never cut") << 123 << 2 << "123";
        QTest::newRow("width 0") << 5 << 0 << "5";
        QTest::newRow("largest") << 2147483647 << 12 << "002147483647";
    }
    void padZeros()
    {
        QFETCH(int, number);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(MyFunctions::PadZeros(number, width), expected);
    }

    void dateAndTimePartsAtAFixedInstant()
    {
        FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
        QCOMPARE(MyFunctions::CurrentYear(), std::uint16_t(2024));
        QCOMPARE(MyFunctions::CurrentMonth(), QStringLiteral("03"));
        QCOMPARE(MyFunctions::CurrentDay(), QStringLiteral("05"));
        QCOMPARE(MyFunctions::CurrentHour(), QStringLiteral("09"));
        QCOMPARE(MyFunctions::CurrentMinute(), QStringLiteral("07"));
        QCOMPARE(MyFunctions::CurrentSecond(), QStringLiteral("03"));
        clock.Set(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
        QCOMPARE(MyFunctions::CurrentYear(), std::uint16_t(1999));
        QCOMPARE(MyFunctions::CurrentHour() + MyFunctions::CurrentMinute() + MyFunctions::CurrentSecond(),
                 QStringLiteral("235959"));
    }

    void eachPartReadsTheClockItself()
    {
        // Every call reads the clock anew, so parts read across a change of
        // instant come from two instants.
        int calls = 0;
        MyFunctions::SetClock([&] {
            ++calls;
            return calls == 1 ? QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))
                              : QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0));
        });
        const auto year = MyFunctions::CurrentYear();
        const QString month = MyFunctions::CurrentMonth();
        MyFunctions::SetClock({});
        QCOMPARE(year, std::uint16_t(2024));
        QCOMPARE(month, QStringLiteral("01"));
        QCOMPARE(calls, 2);
    }

    void realClockWhenNoneIsSet()
    {
        MyFunctions::SetClock({});
        const QDateTime before = QDateTime::currentDateTime();
        const int year = MyFunctions::CurrentYear();
        QVERIFY(year == before.date().year() || year == before.date().year() + 1);
    }

    void tempDirectoryEndsWithASeparatorAndExists()
    {
        const QString dir = MyFunctions::TempDirectory();
        QVERIFY(dir.endsWith(QLatin1Char('/')));
        QVERIFY(!dir.endsWith(QStringLiteral("//")));
        QVERIFY(QDir(dir).exists());
        qputenv("TMPDIR", QFile::encodeName(QDir::currentPath()));
        QCOMPARE(MyFunctions::TempDirectory(), QDir::currentPath() + QLatin1Char('/'));
        qunsetenv("TMPDIR");
    }
};
PEMBROOK_TEST(MyFunctionsTest)
#include "MyFunctionsTest.moc"
