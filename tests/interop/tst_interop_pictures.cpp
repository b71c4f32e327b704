// Pictures inserted in the editor and saved by us open in LibreOffice headless: a PNG
// and a JPEG, each at the size the editor showed it (a wide one scaled down to the
// text width), converted to HTML, where each picture is written out as a file with
// its width and height.

#include "office.h"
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

using namespace quelt;

namespace {

QByteArray encode(QSize size, const char *format)
{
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
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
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
    static const QRegularExpression img(QStringLiteral("<img\\s[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    static const QRegularExpression width(QStringLiteral("width=\"?(\\d+)"));
    static const QRegularExpression height(QStringLiteral("height=\"?(\\d+)"));
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString tag = it.next().captured(0);
        pictures.append({src.match(tag).captured(1),
                         QSize(width.match(tag).captured(1).toInt(), height.match(tag).captured(1).toInt())});
    }
    return pictures;
}

} // namespace

class TestInteropPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertedPicturesOpenInLibreOfficeAtTheirShownSize()
    {
        Office office;
        if (!office.available())
            QSKIP("LibreOffice (soffice) is not installed: scripts/deps --test installs libreoffice-writer-nogui");
        QTemporaryDir dir;
        const QByteArray png = encode(QSize(120, 80), "png");
        const QByteArray jpeg = encode(QSize(2400, 600), "jpeg"); // wider than the text

        RichTextBox rtf;
        rtf.resize(640, 480);
        rtf.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rtf));
        rtf.setText(QStringLiteral("A chart:\nA photo:\nEnd"));
        rtf.setSelStart(8);
        rtf.insertPicture(pictureFromBytes(png));
        rtf.setSelStart(19);
        rtf.insertPicture(pictureFromBytes(jpeg));
        const QList<QSize> shown = shownSizes(rtf.document());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QSize(120, 80));
        QVERIFY(shown[1].width() < 640);

        const QString saved = dir.filePath(QStringLiteral("pictures.rtf"));
        rtf.SaveFile(saved);
        QString error;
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
            const QSize natural = i == 0 ? QSize(120, 80) : QSize(2400, 600);
            QCOMPARE(reader.size(), natural);
        }
    }
};

QTEST_MAIN(TestInteropPictures)
#include "tst_interop_pictures.moc"
