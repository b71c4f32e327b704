// Pictures inserted in the editor and saved by us open in LibreOffice headless: a PNG
// and a JPEG, each at the size the editor showed it (a wide one scaled down to the
// text width), converted to HTML, where each picture is written out as a file with
// its width and height.

#include "office.h"
#include "phonephotos.h"
#include "testfiles.h"

#include "platform/picture.h"
#include "platform/richtextbox.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace quelt;

namespace {

// Builds a test image of the given size and encodes it in the named Qt image format; the bytes
// stay empty if the writer cannot encode that format.
QByteArray encode(QSize size, const char *format)
{
    // Fills each pixel from its coordinates, wrapping at 256, so pixel (10, 20) is rgb(30, 100,
    // 128) and x = 100 gives red 300 % 256 = 44.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// The pictures of a document, in order, with the size each is shown at.
QList<QSize> shownSizes(const QTextDocument *doc)
{
    QList<QSize> sizes;
    // Walks every fragment of every block, so pictures come out in document order and each image
    // fragment adds one entry.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // An image format without a set width or height reports 0 for it, and toSize rounds to
            // the nearest pixel, so 119.6 becomes 120.
            if (format.isImageFormat())
                sizes << QSizeF(format.toImageFormat().width(), format.toImageFormat().height()).toSize();
        }
    }
    return sizes;
}

struct HtmlPicture {
    QString file;
    QSize size;
};

// The <img> elements of LibreOffice's HTML, with their files and sizes.
QList<HtmlPicture> picturesIn(const QString &html)
{
    QList<HtmlPicture> pictures;
    // The patterns are static so they are compiled once; only the tag search ignores case, so the
    // attribute names must be lowercase.
    static const QRegularExpression img(QStringLiteral("<img\\s[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    // The quote is optional, so width=120 and width="120" both match, and only the leading digits
    // are taken, so "120px" gives 120; a missing attribute captures nothing and becomes 0.
    static const QRegularExpression width(QStringLiteral("width=\"?(\\d+)"));
    static const QRegularExpression height(QStringLiteral("height=\"?(\\d+)"));
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        // The src value is kept as written, a path relative to the HTML file's folder, which the
        // test joins with the output directory.
        pictures.append({src.match(tag).captured(1),
                         QSize(width.match(tag).captured(1).toInt(), height.match(tag).captured(1).toInt())});
    }
    return pictures;
}

} // namespace

class TestInteropPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Inserts one picture that fits the text and one that does not, saves as RTF, converts to HTML
    // with LibreOffice, then checks each exported size against the shown size and each exported
    // file against the original pixels.
    void insertedPicturesOpenInLibreOfficeAtTheirShownSize()
    {
        Office office;
        // Office is constructed before the macro checks it, so the test can bail out here when
        // LibreOffice is not present.
        QUELT_REQUIRE_OFFICE(office);
        QTemporaryDir dir;
        const QByteArray png = encode(QSize(120, 80), "png");
        const QByteArray jpeg = encode(QSize(2400, 600), "jpeg"); // wider than the text

        RichTextBox rtf;
        rtf.resize(640, 480);
        rtf.show();
        // The widget must be exposed before inserting, since the scaling of the wide picture
        // depends on the laid-out text width.
        QVERIFY(QTest::qWaitForWindowExposed(&rtf));
        rtf.setText(QStringLiteral("A chart:\nA photo:\nEnd"));
        // Offset 8 is just after the eight characters of "A chart:", so the first picture ends
        // that line.
        rtf.setSelStart(8);
        rtf.insertPicture(pictureFromBytes(png));
        rtf.setSelStart(19);
        rtf.insertPicture(pictureFromBytes(jpeg));
        const QList<QSize> shown = shownSizes(rtf.document());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QSize(120, 80));
        // Only an upper bound is checked, because the scaled width depends on the text width
        // inside the 640-pixel widget.
        QVERIFY(shown[1].width() < 640);

        const QString saved = dir.filePath(QStringLiteral("pictures.rtf"));
        rtf.SaveFile(saved);
        QString error;
        // An empty path means the conversion failed, and the error text is then shown as the
        // failure message.
        const QString html = office.convert(saved, kToHtml, dir.path(), QString(), &error);
        QVERIFY2(!html.isEmpty(), qPrintable(error));

        const QList<HtmlPicture> pictures = picturesIn(QString::fromUtf8(readFile(html)));
        QCOMPARE(pictures.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Sizes in pixels at 96 dpi; the peer rounds through its own units.
            QVERIFY2(qAbs(pictures[i].size.width() - shown[i].width()) <= 1
                         && qAbs(pictures[i].size.height() - shown[i].height()) <= 1,
                     qPrintable(QStringLiteral("picture %1 shown at %2x%3, LibreOffice has %4x%5")
                                    .arg(i)
                                    .arg(shown[i].width())
                                    .arg(shown[i].height())
                                    .arg(pictures[i].size.width())
                                    .arg(pictures[i].size.height())));
            // The picture itself came through whole.
            QImageReader reader(QDir(dir.path()).filePath(pictures[i].file));
            // These are the sizes passed to encode above, so a match shows LibreOffice wrote the
            // full-resolution picture rather than the scaled one.
            const QSize natural = i == 0 ? QSize(120, 80) : QSize(2400, 600);
            QCOMPARE(reader.size(), natural);
        }
    }

    // A phone's photo turned by its EXIF orientation opens in LibreOffice as we show
    // it: upright, at our size, its corners where ours are.
    void turnedPhotosOpenUprightInLibreOffice()
    {
        Office office;
        QUELT_REQUIRE_OFFICE(office);
        QTemporaryDir dir;
        RichTextBox rtf;
        rtf.resize(640, 480);
        rtf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rtf));
        rtf.setText(QStringLiteral("Photos:\n"));
        // EXIF orientations 6 and 8 turn the picture a quarter turn either way and 3 turns it half
        // round.
        const int orientations[] = {6, 3, 8};
        QList<QImage> shownImages;
        for (int orientation : orientations) {
            const Picture photo = pictureFromBytes(phonephotos::photo(phonephotos::quadrants(QSize(160, 80)), orientation,
                                                                      phonephotos::Tail::MotionPhoto));
            // The decoded, already turned image is kept as the reference for comparing colours
            // after export.
            shownImages << photo.image;
            // Moving to the end before each insert keeps the three photos in the order of the
            // orientations array.
            rtf.moveCursor(QTextCursor::End);
            rtf.insertPicture(photo);
        }
        const QList<QSize> shown = shownSizes(rtf.document());
        // The source is 160x80, so the quarter turns 6 and 8 swap it to 80x160 and the half turn 3
        // keeps 160x80.
        QCOMPARE(shown, (QList<QSize>{QSize(80, 160), QSize(160, 80), QSize(80, 160)}));

        const QString saved = dir.filePath(QStringLiteral("photos.rtf"));
        rtf.SaveFile(saved);
        QString error;
        const QString html = office.convert(saved, kToHtml, dir.path(), QString(), &error);
        QVERIFY2(!html.isEmpty(), qPrintable(error));
        const QList<HtmlPicture> pictures = picturesIn(QString::fromUtf8(readFile(html)));
        QCOMPARE(pictures.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(qAbs(pictures[i].size.width() - shown[i].width()) <= 1
                         && qAbs(pictures[i].size.height() - shown[i].height()) <= 1,
                     qPrintable(QStringLiteral("photo %1 shown at %2x%3, LibreOffice has %4x%5")
                                    .arg(i)
                                    .arg(shown[i].width())
                                    .arg(shown[i].height())
                                    .arg(pictures[i].size.width())
                                    .arg(pictures[i].size.height())));
            // Scaling LibreOffice's file to our shown size makes the same fractional point land on
            // matching pixels in both images.
            const QImage theirs = QImage(QDir(dir.path()).filePath(pictures[i].file)).scaled(shown[i]);
            QVERIFY(!theirs.isNull());
            const QImage &ours = shownImages[i];
            // The two sample points lie in opposite quadrants, at (40, 20) and (120, 60) for a
            // 160x80 picture, so a wrong turn or mirror puts a different quadrant's colour there.
            for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.75)}) {
                const QColor a = ours.pixelColor(int(at.x() * ours.width()), int(at.y() * ours.height()));
                const QColor b = theirs.pixelColor(int(at.x() * theirs.width()), int(at.y() * theirs.height()));
                // Each channel may differ by at most 69, so small colour drift passes while a
                // swapped quadrant fails.
                QVERIFY2(qAbs(a.red() - b.red()) < 70 && qAbs(a.green() - b.green()) < 70 && qAbs(a.blue() - b.blue()) < 70,
                         qPrintable(QStringLiteral("photo %1: ours %2, LibreOffice's %3").arg(i).arg(a.name(), b.name())));
            }
        }
    }
};

// QTEST_MAIN supplies main() and runs each private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestInteropPictures)
#include "tst_interop_pictures.moc"
