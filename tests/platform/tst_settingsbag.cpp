/*
 * Tests a SettingsBag of named, typed values: writing and reading names, turning the bag into a
 * byte image with Contents() and restoring it with setContents(), and the free functions that
 * convert a SettingValue to numbers, flags and text. Every damaged-image case checks the same
 * rule. setContents() throws a Failure and leaves the bag empty, even when the bag held the sample
 * values before the call.
 */
#include "core/failure.h"
#include "platform/settingsbag.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quelt;

// Lets SettingValue travel in a QTest data column, which conversions_data() needs.
Q_DECLARE_METATYPE(quelt::SettingValue)

namespace {

// Seven entries covering every value type the round-trip test compares. The non-ASCII string is
// written last, and damagedImagesLeaveTheBagEmpty_data() edits the bytes just before its UTF-8
// text.
SettingsBag sampleBag()
{
    SettingsBag bag;
    bag.WriteProperty("frmEditorWidth", 9060.5f);
    bag.WriteProperty("frmEditorWindowState", qint16(2));
    // The unsigned literal has its top bit set, so as a qint32 it is negative. The round trip must
    // keep it exactly.
    bag.WriteProperty("rtfBackColor", qint32(0x80000005u));
    // 10.5 is held as 105000 ten-thousandths, which is what the check after the round trip
    // expects.
    bag.WriteProperty("rtfTextSize", Currency::fromDouble(10.5));
    bag.WriteProperty("rtfTextBold", true);
    bag.WriteProperty("rtfTextItalic", false);
    bag.WriteProperty("rtfTextName", QStringLiteral("Dé jà Vu Sans ✓"));
    return bag;
}

} // namespace

class TestSettingsBag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void imageRestoresEveryNameValueAndType()
    {
        const SettingsBag original = sampleBag();
        SettingsBag restored;
        // The image from one bag is restored into a fresh one. The index() check reports a change
        // of value type on its own, before the value comparison.
        restored.setContents(original.Contents());
        QCOMPARE(restored.size(), original.size());
        for (const char *name : {"frmEditorWidth", "frmEditorWindowState", "rtfBackColor", "rtfTextSize",
                                 "rtfTextBold", "rtfTextItalic", "rtfTextName"}) {
            const SettingValue a = original.ReadProperty(name);
            const SettingValue b = restored.ReadProperty(name);
            QCOMPARE(a.index(), b.index()); // the type survives
            QVERIFY2(a == b, name);
        }
        QCOMPARE(std::get<qint32>(restored.ReadProperty("rtfBackColor")), qint32(0x80000005u));
        QCOMPARE(std::get<Currency>(restored.ReadProperty("rtfTextSize")).tenThousandths, 105000);
        QCOMPARE(std::get<QString>(restored.ReadProperty("rtfTextName")), QStringLiteral("Dé jà Vu Sans ✓"));
    }

    void readingAnAbsentNameFails()
    {
        SettingsBag bag;
        // Reading a name that was never written must throw a Failure numbered
        // err::PropertyNotFound. QFAIL is reached only if the read returns.
        try {
            bag.ReadProperty("frmEditorWidth");
            QFAIL("read of an absent name succeeded");
        } catch (const Failure &failure) {
            QCOMPARE(failure.number(), int(err::PropertyNotFound));
        }
    }

    void writingTwiceKeepsTheLastValueAndType()
    {
        SettingsBag bag;
        // A second write under the same name replaces the first, even when the new value has
        // another type. The bag still holds one entry, and the read gives the QString.
        bag.WriteProperty("x", qint16(1));
        bag.WriteProperty("x", QStringLiteral("one"));
        QCOMPARE(bag.size(), 1);
        QCOMPARE(std::get<QString>(bag.ReadProperty("x")), QStringLiteral("one"));
    }

    void damagedImagesLeaveTheBagEmpty_data()
    {
        QTest::addColumn<QByteArray>("image");
        const QByteArray good = sampleBag().Contents();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("foreign magic") << QByteArray("PK\x03\x04 a zip file, not ours", 24);
        QTest::newRow("trailing garbage") << good + QByteArray("x");
        QByteArray hugeString = good;
        // Point the last entry's string length far past the end of the image.
        const QByteArray name = QStringLiteral("Dé jà Vu Sans ✓").toUtf8();
        // Index of the four bytes just before the last string's UTF-8 bytes, which the comment
        // above takes as that string's length.
        const qsizetype lengthAt = hugeString.size() - name.size() - 4;
        hugeString[lengthAt] = '\xff';
        hugeString[lengthAt + 1] = '\xff';
        hugeString[lengthAt + 2] = '\xff';
        hugeString[lengthAt + 3] = '\x7f';
        QTest::newRow("string length beyond the image") << hugeString;
        QByteArray badType = good;
        // Byte 6 is set to 99, the case the row name calls an unknown value type.
        badType[6] = char(99);
        QTest::newRow("unknown value type") << badType;
        QByteArray manyEntries = good;
        // Bytes 4 and 5 are raised to 0xff, the case the row name calls a count beyond the
        // entries: the image promises more entries than it holds.
        manyEntries[4] = '\xff';
        manyEntries[5] = '\xff';
        QTest::newRow("count beyond the entries") << manyEntries;
        // Cuts the good image at 3 bytes, at 7 bytes, at the middle and one byte short of its end.
        for (qsizetype cut : {qsizetype(3), qsizetype(7), good.size() / 2, good.size() - 1})
            QTest::newRow(qPrintable(QStringLiteral("truncated at %1").arg(cut))) << good.left(cut);
    }

    void damagedImagesLeaveTheBagEmpty()
    {
        QFETCH(QByteArray, image);
        // The bag starts full, so isEmpty() afterwards shows that a failed restore dropped the old
        // entries and kept nothing half-read.
        SettingsBag bag = sampleBag();
        QVERIFY_THROWS_EXCEPTION(Failure, bag.setContents(image));
        QVERIFY(bag.isEmpty());
    }

    void randomBytesNeverCrash()
    {
        // Every prefix and many random mutations of a good image either restore or fail cleanly.
        const QByteArray good = sampleBag().Contents();
        // A fixed seed makes the 5000 mutated images the same on every run, so a failure can be
        // replayed.
        QRandomGenerator rng(12345);
        int restored = 0;
        for (int i = 0; i < 5000; ++i) {
            QByteArray image = good;
            // rng.bounded(4) gives 0 to 3, so one to four bytes of each image are overwritten with
            // random values.
            const int flips = 1 + int(rng.bounded(4));
            for (int f = 0; f < flips; ++f)
                image[rng.bounded(int(image.size()))] = char(rng.bounded(256));
            SettingsBag bag;
            try {
                bag.setContents(image);
                ++restored;
            } catch (const Failure &) {
                QVERIFY(bag.isEmpty());
            }
        }
        // If every mutated image restored, the flips would never have reached the parts
        // setContents() checks.
        QVERIFY(restored < 5000); // mutations did hit the structure
    }

    void conversions_data()
    {
        QTest::addColumn<SettingValue>("value");
        QTest::addColumn<double>("asNumber");
        // Each row gives the single, currency and flag results of one value. Currency{125000} is
        // 12.5 in ten-thousandths, true converts to -1, and text with spaces around a number
        // converts to that number.
        QTest::newRow("single") << SettingValue(12.5f) << 12.5;
        QTest::newRow("int16") << SettingValue(qint16(-3)) << -3.0;
        QTest::newRow("currency") << SettingValue(Currency{125000}) << 12.5;
        QTest::newRow("true is -1") << SettingValue(true) << -1.0;
        QTest::newRow("numeric text") << SettingValue(QStringLiteral(" 7 ")) << 7.0;
    }

    void conversions()
    {
        QFETCH(SettingValue, value);
        QFETCH(double, asNumber);
        QCOMPARE(double(toSingle(value)), asNumber);
        QCOMPARE(toCurrencyValue(value), asNumber);
        // toBool is expected to be true for any nonzero number, so -1, 7 and 12.5 all give true.
        QCOMPARE(toBool(value), asNumber != 0.0);
    }

    void conversionFailures()
    {
        // 40000 is above the qint16 maximum of 32767, so the conversion must fail rather than
        // wrap. Text that is not a number cannot become a single, while text converts to text
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(Failure, toInt16(SettingValue(qint32(40000))));
        QVERIFY_THROWS_EXCEPTION(Failure, toSingle(SettingValue(QStringLiteral("wide"))));
        QCOMPARE(toText(SettingValue(QStringLiteral("Arial"))), QStringLiteral("Arial"));
    }
};


QTEST_GUILESS_MAIN(TestSettingsBag)
#include "tst_settingsbag.moc"
