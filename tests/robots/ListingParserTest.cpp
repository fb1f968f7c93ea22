#include "robots/ListingParser.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

// "d|name", "f|name" or "l|name": kind and exact name bytes in one comparable line.
QByteArrayList Described(const QList<ListingEntry> &entries)
{
    QByteArrayList described;
    for (const ListingEntry &entry : entries) {
        const char kind = entry.kind == EntryKind::Directory ? 'd' : entry.kind == EntryKind::SymbolicLink ? 'l' : 'f';
        described.append(QByteArray(1, kind) + '|' + entry.name);
    }
    return described;
}

}  // namespace

class ListingParserTest : public QObject {
    Q_OBJECT
private slots:
    // Lines as servers write them, each with the entry it must give.
    void readsServerLines_data()
    {
        QTest::addColumn<QByteArrayList>("listing");
        QTest::addColumn<QByteArrayList>("expected");

        QTest::newRow("vsftpd, numeric owners")
            << QByteArrayList{"drwxr-xr-x    2 1000     1000         4096 Mar 05 09:07 img",
                              "-rw-r--r--    1 1000     1000         1234 Mar 05  2024 index.html",
                              "lrwxrwxrwx    1 0        0              10 Mar 05 09:07 home.html -> index.html"}
            << QByteArrayList{"d|img", "f|index.html", "l|home.html"};
        QTest::newRow("ProFTPD")
            << QByteArrayList{"drwxr-xr-x   2 ftp      ftp          4096 Dec 31  2023 archive",
                              "-rw-r--r--   1 ftp      ftp          1234 Mar  5 09:07 index.html",
                              "lrwxrwxrwx   1 ftp      ftp            10 Mar  5 09:07 home.html -> index.html"}
            << QByteArrayList{"d|archive", "f|index.html", "l|home.html"};
        QTest::newRow("Pure-FTPd")
            << QByteArrayList{"drwxr-xr-x    2 1000       1000             4096 Mar  5  2024 css",
                              "-rw-r--r--    1 1000       1000             1234 Mar  5 09:07 about.html"}
            << QByteArrayList{"d|css", "f|about.html"};
        // Captured from a pyftpdlib server on 127.0.0.1 (LIST fetched with curl).
        QTest::newRow("pyftpdlib")
            << QByteArrayList{"-rw-r--r--   1 root     root            2 Dec 13 00:31  lead.txt",
                              "drwxr-xr-x   2 root     root         4096 Dec 13 00:31 img",
                              "-rw-r--r--   1 root     root            3 Mar 05  2019 index.html",
                              "-rw-r--r--   1 root     root            0 Dec 13 00:31 k?p.html",
                              "lrwxrwxrwx   1 root     root           10 Dec 13 00:31 link.html -> index.html",
                              "-rw-r--r--   1 root     root            2 Dec 13 00:31 my  page.html",
                              "crw-r--r--   1 root     root            0 Dec 13 00:31 null",
                              "prw-r--r--   1 root     root            0 Dec 13 00:31 pipe",
                              "lrwxrwxrwx   1 root     root           13 Dec 13 00:31 sp  link -> my  page.html",
                              "-rw-r--r--   1 root     root            2 Dec 13 00:31 trail.txt ",
                              "drwxr-xr-x   2 root     root         4096 Dec 13 00:31 two  spaces dir",
                              "-rw-r--r--   1 root     root            2 Dec 13 00:31 "
                              "\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.html"}
            << QByteArrayList{"f| lead.txt",
                              "d|img",
                              "f|index.html",
                              "f|k?p.html",
                              "l|link.html",
                              "f|my  page.html",
                              "f|null",
                              "f|pipe",
                              "l|sp  link",
                              "f|trail.txt ",
                              "d|two  spaces dir",
                              "f|\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.html"};
        QTest::newRow("no group column") << QByteArrayList{"-rw-r--r-- 1 owner 1234 Mar  5  2024 a.html",
                                                           "drwxr-xr-x 1 owner 0 Mar  5 09:07 docs"}
                                         << QByteArrayList{"f|a.html", "d|docs"};
        QTest::newRow("ACL and extended-attribute markers")
            << QByteArrayList{"drwxr-xr-x+  3 web web   4096 Mar  5 09:07 shared",
                              "-rw-r--r--@  1 web staff 1234 Mar  5 09:07 mac.html",
                              "-rw-r--r--.  1 web web   1234 Mar  5 09:07 labelled.html"}
            << QByteArrayList{"d|shared", "f|mac.html", "f|labelled.html"};
        QTest::newRow("device files, pipes and sockets are files")
            << QByteArrayList{"crw-rw-rw- 1 root root 1, 3 Mar 5 09:07 null",
                              "brw-rw----   1 root disk   8,   0 Mar  5 09:07 sda",
                              "crw-rw-rw-   1 root root   1,3 Mar  5  2024 zero",
                              "prw-r--r--   1 root root      0 Mar  5 09:07 fifo",
                              "srwxrwxrwx   1 root root      0 Mar  5 09:07 socket"}
            << QByteArrayList{"f|null", "f|sda", "f|zero", "f|fifo", "f|socket"};
        QTest::newRow("type letter compared in upper case")
            << QByteArrayList{"Drwxr-xr-x 2 ftp ftp 4096 Mar  5 09:07 upper dir",
                              "Lrwxrwxrwx 1 ftp ftp   10 Mar  5 09:07 upper link -> x"}
            << QByteArrayList{"d|upper dir", "l|upper link"};
        QTest::newRow("dot and dot-dot are directories")
            << QByteArrayList{"drwxr-xr-x    3 1000     1000         4096 Mar 05 09:07 .",
                              "drwxr-xr-x    5 0        0            4096 Feb 01  2023 .."}
            << QByteArrayList{"d|.", "d|.."};
        QTest::newRow("names taken as they stand")
            << QByteArrayList{"-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07 my  page.html",
                              "-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07   two leading.html",
                              "-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07 tabbed\tname",
                              "-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07 Mar  5  2024 report.txt",
                              "-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07 a -> b",
                              "lrwxrwxrwx 1 ftp ftp 12 Mar  5 09:07 now -> then -> later"}
            << QByteArrayList{"f|my  page.html", "f|  two leading.html",
                              "f|tabbed\tname",  "f|Mar  5  2024 report.txt",
                              "f|a -> b",        "l|now"};
        QTest::newRow("non-ASCII bytes stay as sent")
            << QByteArrayList{"-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07 \xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.html",
                              "-rw-r--r-- 1 ftp ftp 12 Mar  5 09:07 \xe1rv\xedzt\xfbr\xf5.html",
                              "drwxr-xr-x 2 j\xc3\xb3zsef j\xc3\xb3zsef 4096 Mar  5 09:07 k\xc3\xa9pek"}
            << QByteArrayList{"f|\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91.html", "f|\xe1rv\xedzt\xfbr\xf5.html",
                              "d|k\xc3\xa9pek"};
        QTest::newRow("month name of another language")
            << QByteArrayList{"-rw-r--r--   1 ftp ftp 1234 M\xc3\xa4r  5 09:07 index.html",
                              "drwxr-xr-x   2 ftp ftp 4096 okt.  5  2023 old"}
            << QByteArrayList{"f|index.html", "d|old"};

        QTest::newRow("ISO dates, as ls --time-style=long-iso writes them")
            << QByteArrayList{"-rw-r--r-- 1 web web 1234 2024-03-05 09:07 index.html",
                              "drwxr-xr-x 2 web web 4096 2024-03-05 09:07 img",
                              "lrwxrwxrwx 1 web web   10 2024-03-05 09:07 home.html -> index.html",
                              "-rw-r--r-- 1 1000 1000  12 2023-12-31 23:59 2024-03-05 09:07 notes"}
            << QByteArrayList{"f|index.html", "d|img", "l|home.html", "f|2024-03-05 09:07 notes"};
        QTest::newRow("owner named like a month")
            << QByteArrayList{"-rw-r--r-- 1 jan 20 2048 Mar 05 09:07 index.html",
                              "drwxr-xr-x 2 may 5 2024 Mar  5  2023 old",
                              "-rw-r--r-- 1 dec 1 12 Mar 05 09:07 small.txt",
                              "-rw-r--r-- 1 web mar 2048 Mar 05 09:07 group.html"}
            << QByteArrayList{"f|index.html", "d|old", "f|small.txt", "f|group.html"};

        QTest::newRow("IIS, 12-hour times, 2-digit years")
            << QByteArrayList{"03-05-24  09:07AM       <DIR>          img",
                              "03-05-24  09:07PM                 1234 index.html",
                              "12-31-23  12:00AM                    0 empty.txt"}
            << QByteArrayList{"d|img", "f|index.html", "f|empty.txt"};
        QTest::newRow("IIS, 4-digit years") << QByteArrayList{"03-05-2024  09:07PM       <DIR>          aspnet_client",
                                                              "03-05-2024  09:07PM                  689 iisstart.htm"}
                                            << QByteArrayList{"d|aspnet_client", "f|iisstart.htm"};
        QTest::newRow("Windows style, year first")
            << QByteArrayList{"2024-03-05  09:07       <DIR>          img",
                              "2024-03-05  21:07                 1234 index.html"}
            << QByteArrayList{"d|img", "f|index.html"};
        QTest::newRow("Windows style, AM and PM apart") << QByteArrayList{
            "03/05/2024  09:07 PM    <DIR>          img", "03/05/2024  09:07 AM             1,234 index.html",
            "03-05-2024  11:59 pm                0 PM"} << QByteArrayList{"d|img", "f|index.html", "f|PM"};
        QTest::newRow("DOS style, 24-hour times") << QByteArrayList{"03-05-24  21:07       <DIR>          img",
                                                                    "03-05-2024  21:07                 1234 index.html"}
                                                  << QByteArrayList{"d|img", "f|index.html"};
        QTest::newRow("DOS style names")
            << QByteArrayList{"03-05-24  09:07PM                 1234 my  page.html",
                              "03-05-24  09:07PM                 1234  lead.txt",
                              "03-05-24  09:07PM                 1234 trail.txt ",
                              "03-05-24  09:07AM       <DIR>          two  spaces dir",
                              "03-05-24  09:07AM       <DIR>          \xe1rv\xedzt\xfbr\xf5",
                              "03-05-24  09:07AM       <DIR>          .",
                              "03-05-24  09:07AM       <DIR>          .."}
            << QByteArrayList{"f|my  page.html",         "f| lead.txt", "f|trail.txt ", "d|two  spaces dir",
                              "d|\xe1rv\xedzt\xfbr\xf5", "d|.",         "d|.."};
    }

    void readsServerLines()
    {
        QFETCH(QByteArrayList, listing);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(Described(ParseListing(listing)), expected);
    }

    // What a listing as a whole gives: first lines, blank and unreadable lines, order.
    void readsListings_data()
    {
        QTest::addColumn<QByteArrayList>("listing");
        QTest::addColumn<QByteArrayList>("expected");

        const QByteArray file = "-rw-r--r--   1 ftp ftp 1234 Mar  5 09:07 index.html";
        const QByteArray directory = "drwxr-xr-x   2 ftp ftp 4096 Mar  5 09:07 img";
        const QByteArray dosFile = "03-05-24  09:07PM                 1234 index.html";

        QTest::newRow("empty listing") << QByteArrayList{} << QByteArrayList{};
        QTest::newRow("only blank lines") << QByteArrayList{"", "   ", "\t \t"} << QByteArrayList{};
        QTest::newRow("total line first")
            << QByteArrayList{"total 24", directory, file} << QByteArrayList{"d|img", "f|index.html"};
        QTest::newRow("total line in upper case") << QByteArrayList{"TOTAL 0", file} << QByteArrayList{"f|index.html"};
        QTest::newRow("total line after blank lines")
            << QByteArrayList{"", "  ", "Total 8", file} << QByteArrayList{"f|index.html"};
        QTest::newRow("only a total line") << QByteArrayList{"total 0"} << QByteArrayList{};
        QTest::newRow("a file named total") << QByteArrayList{file, "-rw-r--r--   1 ftp ftp 0 Mar  5 09:07 total"}
                                            << QByteArrayList{"f|index.html", "f|total"};
        QTest::newRow("blank lines between entries")
            << QByteArrayList{file, "", " \t ", "\t", directory} << QByteArrayList{"f|index.html", "d|img"};
        QTest::newRow("unreadable lines skipped, order kept")
            << QByteArrayList{directory,
                              "ls: cannot access 'x': Permission denied",
                              "-rw-r--r--   1 ftp ftp",
                              "-rw-r--r--   1 ftp ftp 1234 Mar  5 09:07",
                              "-rw-r--r--   1 ftp ftp 1234 Mar  5 09:07 ",
                              "-rw-r--r--   1 ftp ftp 1234 Mar 55 09:07 bad-day",
                              "-rw-r--r--   1 ftp ftp 1234 Mar  5 25:07 bad-time",
                              "-rw-r--r--   1 ftp ftp 12x4 Mar  5 09:07 bad-size",
                              "total 24",
                              "226 Transfer complete",
                              file}
            << QByteArrayList{"d|img", "f|index.html"};
        QTest::newRow("nothing readable")
            << QByteArrayList{"Permission denied", "no such file or directory", "\x01\x02\xff"} << QByteArrayList{};
        QTest::newRow("unreadable DOS lines skipped")
            << QByteArrayList{dosFile,
                              "03-05-24  09:07AM       <DIR>",
                              "03-05-24  09:07AM       <DIR>          ",
                              "03-05-24  09:07PM                 1234",
                              "03-05-24  09:07PM                 12ab odd.txt",
                              "03-05-24  garbage",
                              "Volume in drive C has no label"}
            << QByteArrayList{"f|index.html"};
        QTest::newRow("dialect fixed by the first line: DOS")
            << QByteArrayList{"", dosFile, file} << QByteArrayList{"f|index.html"};
        QTest::newRow("dialect fixed by the first line: Unix")
            << QByteArrayList{directory, dosFile} << QByteArrayList{"d|img"};
    }

    void readsListings()
    {
        QFETCH(QByteArrayList, listing);
        QFETCH(QByteArrayList, expected);
        QCOMPARE(Described(ParseListing(listing)), expected);
    }

    // Generous bounds that catch a parser gone slow (say, quadratic) without
    // ever failing on a busy machine; the benchmark measures the real figure.
    void readsALargeListingQuickly()
    {
#if defined(__SANITIZE_ADDRESS__)
        constexpr qint64 boundMs = 10'000;  // instrumented builds run many times slower
#elif defined(NDEBUG)
        constexpr qint64 boundMs = 500;
#else
        constexpr qint64 boundMs = 1'500;
#endif
        const QByteArrayList forms{"drwxr-xr-x    2 1000     1000         4096 Mar 05 09:07 directory",
                                   "-rw-r--r--    1 1000     1000         1234 Mar 05  2024 some  file.html",
                                   "lrwxrwxrwx   1 ftp      ftp            10 Mar  5 09:07 link.html -> index.html",
                                   "crw-rw-rw-   1 root     root        1,   3 Mar  5 09:07 null"};
        QByteArrayList listing{"total 400000"};
        listing.reserve(100'001);
        for (int i = 0; i < 100'000; ++i)
            listing.append(forms[i % forms.size()]);

        QElapsedTimer timer;
        timer.start();
        const QList<ListingEntry> entries = ParseListing(listing);
        const qint64 elapsed = timer.elapsed();

        QCOMPARE(entries.size(), 100'000);
        QCOMPARE(entries.last().name, QByteArray("null"));
        QCOMPARE(entries[1].name, QByteArray("some  file.html"));
        QVERIFY2(elapsed < boundMs, QByteArray::number(elapsed) + " ms for 100 000 lines");
    }
};

PEMBROOK_TEST(ListingParserTest)
#include "ListingParserTest.moc"
