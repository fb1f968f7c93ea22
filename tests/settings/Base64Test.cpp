#include "settings/Base64.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <random>

namespace {

QByteArray Encode(const QByteArray &text) { return Base64Convert(QStringLiteral("encode"), text); }
QByteArray Decode(const QByteArray &text) { return Base64Convert(QStringLiteral("decode"), text); }

QByteArray WithoutLineBreaks(QByteArray text) { return text.replace("\r\n", ""); }

QByteArray RandomBytes(std::mt19937 &random, qsizetype length)
{
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(byte(random));
    return bytes;
}

}  // namespace

class Base64Test : public QObject {
    Q_OBJECT

private slots:
    void encodes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("encoded");
        const QByteArray line = QByteArray("YWFh").repeated(19);  // 57 x "a"

        QTest::addRow("empty") << QByteArray() << QByteArray();
        QTest::addRow("one byte, two fills") << QByteArray("f") << QByteArray("Zg==");
        QTest::addRow("two bytes, one fill") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::addRow("whole groups") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        QTest::addRow("zero bytes") << QByteArray("\0\0\0\0", 4) << QByteArray("AAAAAA==");
        QTest::addRow("bytes 128..255 unsigned") << QByteArray("\x80\xFF\xFE\xE1") << QByteArray("gP/+4Q==");
        QTest::addRow("54 characters, no break") << QByteArray(54, 'a') << QByteArray("YWFh").repeated(18);
        QTest::addRow("55 characters, 76 and a break")
            << QByteArray(55, 'a') << QByteArray("YWFh").repeated(18) + "YQ==\r\n";
        QTest::addRow("57 characters end with a break") << QByteArray(57, 'a') << line + "\r\n";
        QTest::addRow("58 characters, break inside only") << QByteArray(58, 'a') << line + "\r\nYQ==";
        QTest::addRow("114 characters, two lines") << QByteArray(114, 'a') << line + "\r\n" + line + "\r\n";
    }
    void encodes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(Encode(text), encoded);
    }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("decoded");

        QTest::addRow("empty") << QByteArray() << QByteArray();
        QTest::addRow("fewer than four characters") << QByteArray("21") << QByteArray();
        QTest::addRow("whole group") << QByteArray("Zm9v") << QByteArray("foo");
        QTest::addRow("two fills keep one byte") << QByteArray("Zg==") << QByteArray("f");
        QTest::addRow("one fill keeps two bytes") << QByteArray("Zm8=") << QByteArray("fo");
        QTest::addRow("bytes 128..255 and zero bytes")
            << QByteArray("gP/+4QAA") << QByteArray("\x80\xFF\xFE\xE1\0\0", 6);
        QTest::addRow("short tail ignored") << QByteArray("Zm9vYm") << QByteArray("foo");
        QTest::addRow("line breaks skipped") << QByteArray("Zm9v\r\nYmFy\r\n") << QByteArray("foobar");
        QTest::addRow("stray characters skipped inside a group") << QByteArray("Z m\xE1-9*v") << QByteArray("foo");
        // Two letters and two blanks: four characters remain, the group is cut
        // by the end, and its empty places give zeros without removing any.
        QTest::addRow("group cut by the end") << QByteArray("Zm  ") << QByteArray("f`\0", 3);
        QTest::addRow("skipped characters count towards four") << QByteArray("Zm9vY!!!") << QByteArray("foo`\0\0", 6);
        QTest::addRow("fills in the middle, decoding goes on") << QByteArray("Zg==Zm9v") << QByteArray("ffoo");
        QTest::addRow("one fill in the middle") << QByteArray("Zm8=Zm9v") << QByteArray("fofoo");
        QTest::addRow("four fills remove a byte of the group before") << QByteArray("Zm9v====") << QByteArray("fo");
        QTest::addRow("four fills as first group remove nothing") << QByteArray("====") << QByteArray("\0\0\0", 3);
        QTest::addRow("four fills first, then a group") << QByteArray("====Zm9v") << QByteArray("\0\0\0foo", 6);
        QTest::addRow("fills count wherever they stand") << QByteArray("Z=m9") << QByteArray("d\t");
    }
    void decodes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, decoded);
        QCOMPARE(Decode(text), decoded);
    }

    void otherModesGiveEmptyText_data()
    {
        QTest::addColumn<QString>("mode");
        for (const char *mode : {"Encode", "DECODE", "encode ", " decode", "", "base64"})
            QTest::addRow("\"%s\"", mode) << QString::fromLatin1(mode);
    }
    void otherModesGiveEmptyText()
    {
        QFETCH(QString, mode);
        QCOMPARE(Base64Convert(mode, QByteArray("Zm9vYmFy")), QByteArray());
    }

    // Random bytes of many lengths: the encoding is the standard one with a
    // line break behind every 76th character, and decodes to the input again
    // with or without its line breaks.
    void roundTripsRandomBytes()
    {
        std::mt19937 random(20240611);
        std::vector<qsizetype> lengths;
        for (qsizetype length = 0; length <= 240; ++length)
            lengths.push_back(length);
        lengths.insert(lengths.end(), {569, 570, 571, 1000, 65536, 1000003});
        for (const qsizetype length : lengths) {
            const QByteArray text = RandomBytes(random, length);
            const QByteArray encoded = Encode(text);
            const QByteArray flat = WithoutLineBreaks(encoded);
            QCOMPARE(flat, text.toBase64());

            const QList<QByteArray> lines = encoded.split('\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                QCOMPARE(lines[i], flat.mid(i * 76, 76) + "\r");
            const qsizetype groups = (length + 2) / 3;
            QCOMPARE(encoded.endsWith("\r\n"), groups > 0 && groups % 19 == 0);

            QCOMPARE(Decode(encoded), text);
            QCOMPARE(Decode(flat), text);
        }
    }
};

PEMBROOK_TEST(Base64Test)
#include "Base64Test.moc"
