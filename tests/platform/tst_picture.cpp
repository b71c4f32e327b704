/*
 * Tests that LoadPicture and pictureFromBytes read pictures from files or bytes, keep the bytes
 * exactly as read, refuse damaged or oversized files with a Failure, and turn camera photos
 * upright by their orientation. It also tests that a RichTextBox lays out such a photo, saves it
 * to RTF and reopens it. Test pictures come from three sources: Qt's own encoders through encoded,
 * a hand-built bitmap header, and the phonephotos helpers, which also give the expected upright
 * image. Each test writes into its own QTemporaryDir, so no file outlives the test.
 */
#include "phonephotos.h"
#include "testfiles.h"

#include "core/failure.h"
#include "platform/picture.h"
#include "platform/richtextbox.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace quelt;

namespace {

// Encodes a gradient with Qt's writer in the given format. At the default 40 by 30 size every
// channel stays within 0..255; the corner pixel (39, 29), for example, gets red 234, green 232 and
// blue 204.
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
    // The 54 bytes are the 14-byte file header followed by the 40-byte info header. Both the file
    // size and the pixel offset are 54, so the file ends exactly where the pixels would begin.
    QByteArray header(54, '\0');
    // Writes v little-endian at offset at, lowest byte first, as the bitmap format stores its
    // numbers; 54, for example, becomes the bytes 36 00 00 00.
    const auto put32 = [&header](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    // Width and height go at offsets 18 and 22, with one plane at 26 and 24 bits per pixel at 28;
    // the untouched zero bytes leave the picture uncompressed.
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
        // An empty array would mean Qt could not write the format, and the row would then test
        // nothing.
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        // The extension names no format, so the format compared below can only come from the
        // file's content.
        const QString path = dir.filePath(QStringLiteral("picture.any"));
        QVERIFY(writeFile(path, bytes));
        const Picture picture = LoadPicture(path);
        QCOMPARE(picture.format, format);
        QCOMPARE(picture.image.size(), QSize(40, 30));
        QCOMPARE(picture.bytes, bytes); // kept as read, never re-encoded
    }

    void theEmptyPathGivesTheEmptyPicture()
    {
        // An empty path is not a failure: it yields an empty Picture instead of throwing
        // FileNotFound.
        QVERIFY(LoadPicture(QString()).isEmpty());
    }

    void badFilesFailWithANumberAndAText_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<int>("number");
        const QByteArray png = encoded("png");
        const QByteArray jpeg = encoded("jpeg");
        // With empty bytes the test writes no file, so the path names nothing and the loader must
        // report FileNotFound.
        QTest::newRow("missing") << QByteArray() << err::FileNotFound;
        QTest::newRow("not a picture") << QByteArray("just some words\n") << err::InvalidPicture;
        // A truncated file must be refused as InvalidPicture rather than loaded in part.
        QTest::newRow("png cut short") << png.left(png.size() / 2) << err::InvalidPicture;
        QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() * 2 / 3) << err::InvalidPicture;
        const QByteArray photo = phonephotos::photo(phonephotos::quadrants(QSize(64, 48)), 6);
        QTest::newRow("photo cut short") << photo.left(photo.size() * 2 / 3) << err::InvalidPicture;
        // The last bytes are the end marker of the camera's thumbnail, not of the image.
        const int exifEnd = 4 + (uchar(photo[4]) << 8 | uchar(photo[5]));
        // exifEnd is the offset just past the first segment after the two-byte start marker. Bytes
        // 4 and 5 hold its big-endian length, which counts those two length bytes but not the
        // marker, so a length of 300 cuts the file at 304.
        QTest::newRow("photo cut right after its thumbnail") << photo.left(exifEnd) << err::InvalidPicture;
        // Data appended after a cut image must not make the file pass as complete, even though
        // trailers after a whole image are accepted.
        QTest::newRow("photo cut short, then a trailer")
            << photo.left(photo.size() * 2 / 3) + phonephotos::trailer() << err::InvalidPicture;
        // Huge dimensions with no pixels behind them must be refused; the timing check in the test
        // below makes sure the refusal comes from the header alone.
        QTest::newRow("giant declared size") << bitmapHeader(60000, 60000) << err::InvalidPicture;
        // Offsets 16 to 23 of a PNG hold the big-endian width and height of its IHDR chunk, so
        // this declares a huge picture in an otherwise unchanged file.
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
        // LoadPicture must throw a Failure, since returning at all fails the row. The description
        // must begin with failureText for the number, so any extra detail can only follow it.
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

    // What phones write after the image (a maker's trailer, a motion photo's video)
    // is no damage: the photo opens, and its bytes are kept whole.
    void photosWithDataAfterTheImage_data()
    {
        QTest::addColumn<int>("tail");
        QTest::newRow("camera's EXIF and thumbnail") << int(phonephotos::Tail::None);
        QTest::newRow("maker's trailer") << int(phonephotos::Tail::Trailer);
        QTest::newRow("motion photo") << int(phonephotos::Tail::MotionPhoto);
    }

    void photosWithDataAfterTheImage()
    {
        QFETCH(int, tail);
        // The second argument is orientation 1, the picture as stored, so the size can be compared
        // as stored.
        const QByteArray bytes = phonephotos::photo(phonephotos::quadrants(QSize(64, 48)), 1, phonephotos::Tail(tail));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IMG_0001.jpg"));
        QVERIFY(writeFile(path, bytes));
        const Picture picture = LoadPicture(path);
        QCOMPARE(picture.format, QByteArray("jpeg"));
        QCOMPARE(picture.image.size(), QSize(64, 48));
        // Equal bytes show that the trailer or video after the image stays in the Picture and is
        // not trimmed.
        QCOMPARE(picture.bytes, bytes);
    }

    // Each of the eight orientations shows the picture as a viewer does; the bytes
    // stay as the camera wrote them.
    void orientationTurnsThePhotoUpright_data()
    {
        QTest::addColumn<int>("orientation");
        const char *names[] = {"1 as stored", "2 mirrored", "3 half turn", "4 upside down mirrored",
                               "5 transposed", "6 quarter turn right", "7 transversed", "8 quarter turn left"};
        // Row names are indexed from 0, while orientations run from 1 to 8.
        for (int o = 1; o <= 8; ++o)
            QTest::newRow(names[o - 1]) << o;
    }

    void orientationTurnsThePhotoUpright()
    {
        QFETCH(int, orientation);
        // A picture wider than tall, so the orientations that swap the axes show up as a 32 by 64
        // size.
        const QImage stored = phonephotos::quadrants(QSize(64, 32));
        const QByteArray bytes = phonephotos::photo(stored, orientation, phonephotos::Tail::Trailer);
        const QImage expected = phonephotos::upright(stored, orientation);
        const Picture picture = pictureFromBytes(bytes);
        QCOMPARE(picture.bytes, bytes);
        QCOMPARE(picture.image.size(), expected.size());
        const int w = expected.width();
        const int h = expected.height();
        // Samples the centre of each quarter of the expected image, away from where the quarters
        // meet. JPEG is lossy, so each channel may differ by up to 59.
        for (const QPoint at : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                                QPoint(3 * w / 4, 3 * h / 4)}) {
            const QColor want = expected.pixelColor(at);
            const QColor got = picture.image.pixelColor(at);
            QVERIFY2(qAbs(want.red() - got.red()) < 60 && qAbs(want.green() - got.green()) < 60
                         && qAbs(want.blue() - got.blue()) < 60,
                     qPrintable(QStringLiteral("at %1,%2: %3 shown, %4 expected")
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(got.name(), want.name())));
        }
    }

    // A turned photo in a document: laid out upright, saved with its bytes whole and
    // its turn, and upright again when the document is opened.
    void aTurnedPhotoIsSavedWholeAndUpright()
    {
        // Stored at 80 by 40 with orientation 6, a quarter turn, so it is shown at 40 by 80. The
        // motion-photo tail checks that the whole bytes reach the saved file.
        const QByteArray bytes =
            phonephotos::photo(phonephotos::quadrants(QSize(80, 40)), 6, phonephotos::Tail::MotionPhoto);
        QTemporaryDir dir;
        RichTextBox rtf;
        rtf.resize(640, 480);
        rtf.insertPicture(pictureFromBytes(bytes));
        // Returns the shown size of the first image fragment: the width and height set on its
        // format, or, when those are unset, the size of the image resource it names. An empty
        // QSize means the document has no image.
        const auto shownSize = [](const QTextDocument *doc) {
            for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    if (!f.isImageFormat())
                        continue;
                    const QTextImageFormat image = f.toImageFormat();
                    if (image.width() > 0 && image.height() > 0)
                        return QSizeF(image.width(), image.height()).toSize();
                    // shown at the picture's own size
                    return doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size();
                }
            }
            return QSize();
        };
        QCOMPARE(shownSize(rtf.document()), QSize(40, 80));

        const QString path = dir.filePath(QStringLiteral("photo.rtf"));
        rtf.SaveFile(path);
        const QByteArray saved = readFile(path);
        // Captures the rotation value, the stored width and height, the goal width and height, and
        // the hex data of the one picture written as a shape with a rotation property and a
        // jpegblip.
        const QRegularExpressionMatch words =
            QRegularExpression(QStringLiteral("\\{\\\\\\*\\\\shppict\\{\\\\pict\\{\\\\\\*\\\\picprop\\{\\\\sp\\{\\\\sn rotation\\}"
                                              "\\{\\\\sv (\\d+)\\}\\}\\}\\\\jpegblip\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal(\\d+)"
                                              "\\\\pichgoal(\\d+)\\s*([0-9a-f\\s]+)\\}\\}"))
                .match(QString::fromLatin1(saved));
        // On a mismatch, the first 400 bytes of the saved file are printed to show what was
        // written.
        QVERIFY2(words.hasMatch(), saved.left(400).constData());
        // The stored pixels and the quarter turn that shows them upright, as word
        // processors write a rotated picture.
        QCOMPARE(words.captured(1).toInt(), 90 * 65536);
        // 90 * 65536 is a 90 degree turn in units of 1/65536 degree. picw and pich carry the
        // stored 80 by 40 pixels, not the shown size, and the goals 1200 and 600 are those pixels
        // at 15 twips each.
        QCOMPARE(words.captured(2).toInt(), 80);
        QCOMPARE(words.captured(3).toInt(), 40);
        QCOMPARE(words.captured(4).toInt(), 1200);
        QCOMPARE(words.captured(5).toInt(), 600);
        QString hex = words.captured(6);
        // The pattern allows whitespace inside the hex, so it is stripped before decoding and
        // comparing with the original bytes.
        hex.remove(QRegularExpression(QStringLiteral("\\s")));
        QCOMPARE(QByteArray::fromHex(hex.toLatin1()), bytes);

        RichTextBox reopened;
        // Reading the file back must apply the saved turn again and give the same 40 by 80 shown
        // size.
        reopened.LoadFile(path);
        QCOMPARE(shownSize(reopened.document()), QSize(40, 80));
    }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
