#include "testfiles.h"

#include "platform/failure.h"
#include "platform/picture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace quelt;

namespace {

QByteArray encoded(const char *format, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A Windows bitmap header that declares a picture of width x height pixels, with
// no pixels behind it.
QByteArray bitmapHeader(qint32 width, qint32 height)
{
    QByteArray header(54, '\0');
    const auto put32 = [&header](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    header[26] = 1;
    header[28] = 24;
    return header;
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatQtsPluginsRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << encoded("png") << QByteArray("png");
        QTest::newRow("jpeg") << encoded("jpeg") << QByteArray("jpeg");
        QTest::newRow("bmp") << encoded("bmp") << QByteArray("bmp");
        QTest::newRow("ico") << encoded("ico") << QByteArray("ico");
    }

    void readsWhatQtsPluginsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.any"));
        QVERIFY(writeFile(path, bytes));
        const Picture picture = LoadPicture(path);
        QCOMPARE(picture.format, format);
        QCOMPARE(picture.image.size(), QSize(40, 30));
        QCOMPARE(picture.bytes, bytes); // kept as read, never re-encoded
    }

    void theEmptyPathGivesTheEmptyPicture()
    {
        QVERIFY(LoadPicture(QString()).isEmpty());
    }

    void badFilesFailWithANumberAndAText_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<int>("number");
        const QByteArray png = encoded("png");
        const QByteArray jpeg = encoded("jpeg");
        QTest::newRow("missing") << QByteArray() << err::FileNotFound;
        QTest::newRow("not a picture") << QByteArray("just some words\n") << err::InvalidPicture;
        QTest::newRow("png cut short") << png.left(png.size() / 2) << err::InvalidPicture;
        QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() * 2 / 3) << err::InvalidPicture;
        QTest::newRow("giant declared size") << bitmapHeader(60000, 60000) << err::InvalidPicture;
        QTest::newRow("giant png header") << encoded("png").replace(16, 8, QByteArray::fromHex("0000ea600000ea60"))
                                          << err::InvalidPicture;
    }

    void badFilesFailWithANumberAndAText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.png"));
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        QElapsedTimer timer;
        timer.start();
        try {
            LoadPicture(path);
            QFAIL("the loader accepted it");
        } catch (const Failure &failure) {
            QCOMPARE(failure.number(), number);
            QVERIFY(failure.description().startsWith(failureText(number)));
        }
        // A giant declared size is refused from its header, before any pixels.
        QVERIFY(timer.elapsed() < 5000);
    }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
