#include "testfiles.h"
#include "framefixture.h"

#include "core/failure.h"

#include <QBuffer>
#include <QClipboard>
#include <QImageWriter>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>

using namespace quelt;

namespace {

QClipboard *clipboard() { return QGuiApplication::clipboard(); }

QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    return image;
}

QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The pictures of a document with the size each is shown at.
QList<QSize> picturesOf(const QTextDocument *doc)
{
    QList<QSize> sizes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            QSize size = QSizeF(image.width(), image.height()).toSize();
            // No size in the format: shown at the picture's own size.
            if (size.width() <= 0 || size.height() <= 0)
                size = doc->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size();
            sizes << size;
        }
    }
    return sizes;
}

QByteArray hexOf(const QByteArray &bytes)
{
    return bytes.toHex();
}

// The RTF's picture data with its line breaks taken out.
QByteArray rtfWithoutBreaks(const QString &path)
{
    return readFile(path).replace('\n', QByteArray()).replace('\r', QByteArray());
}

struct PictureFixture : FrameFixture {
    QString png = dir.filePath(QStringLiteral("chart.png"));
    QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    QByteArray pngBytes = encode(pattern(QSize(60, 40)), "png");
    QByteArray jpegBytes = encode(pattern(QSize(50, 30)), "jpeg");

    PictureFixture()
    {
        writeFile(png, pngBytes);
        writeFile(jpeg, jpegBytes);
        start();
    }
};

} // namespace

class TestPictureCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertImagePutsThePictureAtTheCaret()
    {
        PictureFixture f;
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("before GONE after"));
        e->Rtf->setSelStart(7);
        e->Rtf->setSelLength(4);
        clipboard()->setText(QStringLiteral("copied earlier"));
        // The dialog carries what the window's last dialog command left in it.
        f.dialogs.cancel(ScriptedDialogHost::Font);
        e->mnuRFont_Click();

        f.dialogs.acceptFile(ScriptedDialogHost::Open, f.png);
        e->menus.mnuInsertImage->trigger();

        const CommonDialog &shown = f.dialogs.shown.last().dialog;
        QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogHost::Open);
        QCOMPARE(shown.DialogTitle, QStringLiteral("Pics"));
        QCOMPARE(shown.FileName, QString());
        QCOMPARE(shown.Filter, kPictureFilter);
        QCOMPARE(shown.Flags, 259);
        QVERIFY(f.prompts.shown.isEmpty());

        // The selection is replaced by the picture, one position long.
        // The picture's place in the document; the plain text the program hands out
        // leaves it out.
        QCOMPARE(e->Rtf->document()->toPlainText(),
                 QStringLiteral("before ") + QChar::ObjectReplacementCharacter + QStringLiteral(" after"));
        QCOMPARE(e->Rtf->Text(), QStringLiteral("before  after"));
        QCOMPARE(picturesOf(e->Rtf->document()), QList<QSize>{QSize(60, 40)});
        QCOMPARE(e->Rtf->SelStart(), 8);
        // The clipboard holds the picture; the text copied earlier is gone.
        QVERIFY(clipboard()->mimeData()->hasImage());
        QVERIFY(!clipboard()->mimeData()->hasText());
        QCOMPARE(clipboard()->mimeData()->data(QStringLiteral("image/png")), f.pngBytes);
        QVERIFY(e->ImageForRtf.picture().isEmpty());
        QCOMPARE(e->frmEditorCD.FileName, f.png); // kept until the next dialog command

        // A second insert: the dialog opens with an empty name, same title and filter.
        f.dialogs.acceptFile(ScriptedDialogHost::Open, f.jpeg);
        e->mnuRInsertImage_Click();
        QCOMPARE(f.dialogs.shown.last().dialog.FileName, QString());
        QCOMPARE(f.dialogs.shown.last().dialog.DialogTitle, QStringLiteral("Pics"));
        QCOMPARE(f.dialogs.shown.last().dialog.Filter, kPictureFilter);
        QCOMPARE(picturesOf(e->Rtf->document()), (QList<QSize>{QSize(60, 40), QSize(50, 30)}));
    }

    void cancelChangesNothing()
    {
        PictureFixture f;
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("as it was"));
        e->Rtf->setSelStart(3);
        e->Rtf->setSelLength(2);
        clipboard()->setText(QStringLiteral("still here"));
        f.dialogs.cancel(ScriptedDialogHost::Open);
        e->mnuInsertImage_Click();
        QCOMPARE(e->Rtf->Text(), QStringLiteral("as it was"));
        QCOMPARE(e->Rtf->SelLength(), 2);
        QCOMPARE(clipboard()->text(), QStringLiteral("still here"));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // A file the loader refuses: the box, then Abort leaves everything as it was and
    // Ignore goes on with no picture, emptying the clipboard.
    void aBadFileAsksAbortRetryIgnore_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<int>("number");
        QTest::newRow("abort, damaged") << int(MsgResult::Abort) << QByteArray("not a picture") << 481;
        QTest::newRow("abort, missing") << int(MsgResult::Abort) << QByteArray() << 53;
        QTest::newRow("ignore, damaged") << int(MsgResult::Ignore) << QByteArray("not a picture") << 481;
        QTest::newRow("retry then abort") << int(MsgResult::Retry) << QByteArray("not a picture") << 481;
    }

    void aBadFileAsksAbortRetryIgnore()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        PictureFixture f;
        frmEditor *e = f.primary();
        const QString path = f.dir.filePath(QStringLiteral("bad.jpg"));
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        e->Rtf->setText(QStringLiteral("keep this"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(4);
        clipboard()->setText(QStringLiteral("on the clipboard"));
        f.dialogs.acceptFile(ScriptedDialogHost::Open, path);
        f.prompts.answer(MsgResult(answer));
        if (answer == int(MsgResult::Retry))
            f.prompts.answer(MsgResult::Abort); // the step fails again
        e->mnuInsertImage_Click();

        QCOMPARE(f.dialogs.shown.size(), 1); // Retry does not show the dialog again
        QCOMPARE(f.prompts.shown.size(), answer == int(MsgResult::Retry) ? 2 : 1);
        QCOMPARE(f.prompts.shown[0].style, MsgStyle::CriticalAbortRetryIgnore);
        QCOMPARE(f.prompts.shown[0].title, QString::number(number));
        QVERIFY(f.prompts.shown[0].text.startsWith(failureText(number)));
        QCOMPARE(e->Rtf->Text(), QStringLiteral("keep this"));
        QVERIFY(picturesOf(e->Rtf->document()).isEmpty());
        if (answer == int(MsgResult::Ignore)) {
            const QMimeData *held = clipboard()->mimeData();
            QVERIFY(!held || held->formats().isEmpty());
        }
        else
            QCOMPARE(clipboard()->text(), QStringLiteral("on the clipboard"));
    }

    // The picture keeps its own bytes: a JPEG is written as \jpegblip and a PNG as
    // \pngblip with the shown size, and both come back when the file is opened again.
    void picturesSurviveSaveAndReopen()
    {
        PictureFixture f;
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("a  b"));
        e->Rtf->setSelStart(1);
        f.dialogs.acceptFile(ScriptedDialogHost::Open, f.png);
        e->mnuInsertImage_Click();
        e->Rtf->setSelStart(3);
        f.dialogs.acceptFile(ScriptedDialogHost::Open, f.jpeg);
        e->mnuInsertImage_Click();

        const QString saved = f.dir.filePath(QStringLiteral("pictures.rtf"));
        f.dialogs.acceptFile(ScriptedDialogHost::Save, saved);
        e->mnuSaveAs_Click();
        const QByteArray rtf = rtfWithoutBreaks(saved);
        QVERIFY(rtf.contains("\\pngblip\\picw60\\pich40\\picwgoal900\\pichgoal600"));
        QVERIFY(rtf.contains("\\jpegblip\\picw50\\pich30\\picwgoal750\\pichgoal450"));
        QVERIFY(rtf.contains(hexOf(f.pngBytes)));
        QVERIFY(rtf.contains(hexOf(f.jpegBytes)));

        f.prompts.answer(MsgResult::No);
        e->mnuNew_Click();
        QVERIFY(picturesOf(e->Rtf->document()).isEmpty());
        f.dialogs.acceptFile(ScriptedDialogHost::Open, saved);
        e->mnuOpen_Click();
        QCOMPARE(picturesOf(e->Rtf->document()), (QList<QSize>{QSize(60, 40), QSize(50, 30)}));
        QCOMPARE(e->Rtf->document()->toPlainText().size(), 6);
    }

    // Wider than the text: shown at the text width, the stored picture unchanged.
    void aWidePictureIsShownAtTheTextWidth()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        const QString path = f.dir.filePath(QStringLiteral("wide.png"));
        const QByteArray bytes = encode(pattern(QSize(3000, 300)), "png");
        QVERIFY(writeFile(path, bytes));
        f.dialogs.acceptFile(ScriptedDialogHost::Open, path);
        e->mnuInsertImage_Click();
        const QList<QSize> shown = picturesOf(e->Rtf->document());
        QCOMPARE(shown.size(), 1);
        const int lineWidth = e->Rtf->viewport()->width() - 2 * int(e->Rtf->document()->documentMargin());
        QVERIFY2(qAbs(shown[0].width() - lineWidth) <= 1, qPrintable(QString::number(shown[0].width())));
        QCOMPARE(shown[0].height(), qRound(300.0 * shown[0].width() / 3000));
        const QString saved = f.dir.filePath(QStringLiteral("wide.rtf"));
        e->Rtf->SaveFile(saved);
        const QByteArray rtf = rtfWithoutBreaks(saved);
        QVERIFY(rtf.contains("\\picw3000\\pich300"));
        QVERIFY(rtf.contains(hexOf(bytes)));
    }

    // A 12-megapixel photo is saved as its own JPEG: the file is about twice the
    // photo's size (hexadecimal), never a re-encoded picture.
    void aPhotoIsNeverReEncoded()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator random(12);
        for (int y = 0; y < photo.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb((x / 8 + y / 16) % 256, (y / 4) % 256, int(random.bounded(64)) + 96);
        }
        const QByteArray jpegBytes = encode(photo, "jpeg", 85);
        const QString path = f.dir.filePath(QStringLiteral("photo.jpeg"));
        QVERIFY(writeFile(path, jpegBytes));
        f.dialogs.acceptFile(ScriptedDialogHost::Open, path);
        e->mnuInsertImage_Click();
        const QString saved = f.dir.filePath(QStringLiteral("photo.rtf"));
        e->Rtf->SaveFile(saved);
        const qint64 rtfSize = QFileInfo(saved).size();
        qInfo("12-megapixel photo: JPEG %lld bytes, RTF %lld bytes (%.2f times)", qint64(jpegBytes.size()), rtfSize,
              double(rtfSize) / jpegBytes.size());
        QVERIFY(rtfSize >= 2 * jpegBytes.size());
        QVERIFY(rtfSize <= 2.05 * jpegBytes.size() + 4096);
        QVERIFY(rtfWithoutBreaks(saved).contains("\\jpegblip\\picw4000\\pich3000"));
    }

    // The control's own paste (Ctrl+V) takes a picture from another program too.
    void ctrlVPastesAPictureFromAnotherProgram()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("x REPLACED y"));
        e->Rtf->setSelStart(2);
        e->Rtf->setSelLength(8);
        clipboard()->setImage(pattern(QSize(20, 10)));
        QTest::keyClick(e->Rtf, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->Rtf->document()->toPlainText(), QStringLiteral("x ") + QChar::ObjectReplacementCharacter + QStringLiteral(" y"));
        QCOMPARE(picturesOf(e->Rtf->document()), QList<QSize>{QSize(20, 10)});
        // Something that only claims to be a picture inserts nothing and fails nothing.
        auto *junk = new QMimeData;
        junk->setData(QStringLiteral("image/png"), QByteArray("no picture here"));
        clipboard()->setMimeData(junk);
        QTest::keyClick(e->Rtf, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(picturesOf(e->Rtf->document()).size(), 1);
        QVERIFY(f.prompts.shown.isEmpty());
    }
};

QTEST_MAIN(TestPictureCommands)
#include "tst_picturecommands.moc"
