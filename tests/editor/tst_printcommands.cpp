// File > Print: the printer dialog on the window's common dialog, then the control
// prints the selection, or everything, as one job. The printers here print to PDF
// files, which poppler reads back.
#include "framefixture.h"
#include "pdftext.h"

#include "editor/printcommands.h"
#include "core/failure.h"

#include <QFileInfo>
#include <QProcess>
#include <QTextCharFormat>
#include <QImage>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace quelt;

namespace {

// High resolution, PDF output to the given path; the shared pointer is what the tests store in
// CommonDialog::hDC.
std::shared_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

// "Before" / a bold line with a picture / a 2 x 2 table / "After": the middle two
// are what the tests select.
void fillDocument(RichTextBox &rtf)
{
    // Empties the control first, so the cursor made from the document writes into a blank
    // document.
    rtf.setText(QString());
    QTextDocument *doc = rtf.document();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The resource is registered under "pict1" before an image format naming it is inserted, so
    // the picture has pixels to lay out and print.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pict1")), picture);

    QTextCursor c(doc);
    c.insertText(QStringLiteral("Before the selection"));
    c.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Selected bold words "), bold);
    QTextImageFormat image;
    image.setName(QStringLiteral("pict1"));
    c.insertImage(image);
    c.insertBlock();
    // After insertTable the cursor sits in the first cell, so each cell is filled through its own
    // cursor and the cursor then moves to End to write the last paragraph after the table.
    QTextTable *table = c.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("CellA"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("CellB"));
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("CellC"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("CellD"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("After the selection"));
}

// Selects from the start of the bold line to the end of the table.
void selectMiddle(RichTextBox &rtf)
{
    // Positions come from the control's Text(); the 5 added to the index of "CellD" is its length,
    // so the selection ends just after the last cell.
    const QString text = rtf.Text();
    const int start = int(text.indexOf(QStringLiteral("Selected")));
    const int end = int(text.indexOf(QStringLiteral("CellD"))) + 5;
    rtf.setSelStart(start);
    rtf.setSelLength(end - start);
}

// Answers the first box with Retry after putting right what made the step fail.
struct FixThenRetry : Prompts {
    // The first box runs the fix and answers Retry, and every later box answers Abort, so a retry
    // that fails again shows as a second recorded box.
    explicit FixThenRetry(std::function<void()> fix) : m_fix(std::move(fix)) {}
    MsgResult msgBox(const QString &text, MsgStyle, const QString &title) override
    {
        boxes.append({title, text});
        if (boxes.size() > 1)
            return MsgResult::Abort;
        m_fix();
        return MsgResult::Retry;
    }
    // Any input box gets an empty answer.
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    QList<std::pair<QString, QString>> boxes; // title, text
    std::function<void()> m_fix;
};

// Collapses runs of spaces and line breaks, so a phrase the PDF text splits across lines still
// counts once.
QString squeezed(const QString &text)
{
    return text.simplified();
}

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printsTheSelectionAloneOrEverything_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("rangeChosen"); // what the user switches the dialog to
        QTest::addColumn<int>("flagsShown");

        // Flags differ by 1 between rows with and without a selection (265 against 264); that bit
        // is all the selection changes in what the dialog is shown with.
        QTest::newRow("selection, dialog switched to all pages")
            << true << int(QPrinter::AllPages) << 265;
        QTest::newRow("selection, dialog left on the selection")
            << true << int(QPrinter::Selection) << 265;
        QTest::newRow("nothing selected, dialog switched to the selection")
            << false << int(QPrinter::Selection) << 264;
    }

    void printsTheSelectionAloneOrEverything()
    {
        QFETCH(bool, select);
        QFETCH(int, rangeChosen);
        QFETCH(int, flagsShown);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        fillDocument(*e->Rtf);
        if (select)
            selectMiddle(*e->Rtf);
        const QString out = f.dir.filePath(QStringLiteral("out.pdf"));
        // Stands in for the user's choice in the dialog: a PDF printer with the row's range and
        // three copies.
        f.dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) {
            d.hDC = pdfPrinter(out);
            d.hDC->setPrintRange(QPrinter::PrintRange(rangeChosen));
            // The command prints once; the copies are the print path's, which
            // makes them the PDF's own pages when printing to a file.
            d.hDC->setCopyCount(3);
        });
        e->menus.mnuPrint->trigger();

        QCOMPARE(f.dialogs.shown.size(), 1);
        const CommonDialog &shown = f.dialogs.shown[0].dialog;
        QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogHost::Printer);
        QCOMPARE(shown.DialogTitle, QStringLiteral("Print"));
        QVERIFY(shown.CancelError);
        // The flags are checked both on the dialog as shown and on the window's common dialog,
        // which keeps them after the command returns.
        QCOMPARE(shown.Flags, flagsShown);
        QVERIFY(f.prompts.shown.isEmpty());
        // The dialog keeps what the command set.
        QCOMPARE(e->frmEditorCD.Flags, flagsShown);

        // Each phrase appearing 3 times means three copies, each printing the text once.
        const QString text = squeezed(pdfText(out));
        // Three copies, each once.
        QCOMPARE(text.count(QStringLiteral("Selected bold words")), 3);
        QCOMPARE(text.count(QStringLiteral("CellA")), 3);
        QCOMPARE(text.count(QStringLiteral("CellD")), 3);
        // What prints follows whether text was selected, not the range picked in the dialog: the
        // first row switches to all pages yet prints no "Before", and the third row switches to
        // the selection yet prints everything.
        QCOMPARE(text.count(QStringLiteral("Before the selection")), select ? 0 : 3);
        QCOMPARE(text.contains(QStringLiteral("After the selection")), !select);
        // The picture prints with the text, once a copy, whether selected or not:
        // three copies of the one page.
        QCOMPARE(pdfImages(out), 3);
        // Everything fits on one page, so three copies give three pages and three images.
        QCOMPARE(pdfPages(out), 3);
    }

    void severalPagesInOneJobInOrder()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        QStringList lines;
        // Four hundred paragraphs run past three pages, so page order inside the one job is
        // tested.
        for (int i = 1; i <= 400; ++i)
            lines << QStringLiteral("Paragraph number %1 of the long letter.").arg(i);
        e->Rtf->setText(lines.join(QLatin1Char('\n')));
        const QString out = f.dir.filePath(QStringLiteral("long.pdf"));
        f.dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) { d.hDC = pdfPrinter(out); });
        e->mnuRPrint_Click();

        QVERIFY(f.prompts.shown.isEmpty());
        QVERIFY2(pdfPages(out) > 3, qPrintable(QString::number(pdfPages(out))));
        const QString text = pdfText(out);
        qsizetype at = 0;
        for (int i = 1; i <= 400; ++i) {
            // The search starts at the previous match, so a paragraph printed out of order or
            // missing gives -1 or an earlier index and fails; the trailing " of" keeps "number 1"
            // from matching "number 10".
            const qsizetype next = text.indexOf(QStringLiteral("Paragraph number %1 of").arg(i), at);
            QVERIFY2(next >= at, qPrintable(QStringLiteral("paragraph %1 missing or out of order").arg(i)));
            at = next;
        }
    }

    // Printed to a file, the copies, their collation and the page order chosen in
    // the dialog are the PDF's own pages: read back by the number at each foot.
    void fileOutputCarriesCopiesAndOrder_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<int>>("order");
        // Pages are read back by number, so collation shows as 1, 2, 3, 1, 2, 3 and no collation
        // as 1, 1, 2, 2, 3, 3.
        QTest::newRow("one copy") << 1 << true << false << QList<int>{1, 2, 3};
        QTest::newRow("reverse") << 1 << true << true << QList<int>{3, 2, 1};
        QTest::newRow("two collated") << 2 << true << false << QList<int>{1, 2, 3, 1, 2, 3};
        QTest::newRow("two uncollated") << 2 << false << false << QList<int>{1, 1, 2, 2, 3, 3};
        QTest::newRow("two collated, reverse") << 2 << true << true << QList<int>{3, 2, 1, 3, 2, 1};
    }

    void fileOutputCarriesCopiesAndOrder()
    {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, reverse);
        QFETCH(QList<int>, order);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // Three pages, each page break forced by a paragraph that starts a page.
        e->Rtf->setText(QStringLiteral("Page one\nPage two\nPage three"));
        QTextCursor cursor(e->Rtf->document());
        // Starting at the second block forces a break before "Page two" and "Page three" only,
        // giving three pages and no blank first page.
        for (QTextBlock block = e->Rtf->document()->begin().next(); block.isValid(); block = block.next()) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setPosition(block.position());
            cursor.mergeBlockFormat(format);
        }
        const QString out = f.dir.filePath(QStringLiteral("copies.pdf"));
        auto printer = pdfPrinter(out);
        printer->setCopyCount(copies);
        printer->setCollateCopies(collate);
        printer->setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        f.dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) { d.hDC = printer; });
        e->mnuPrint_Click();
        QVERIFY(f.prompts.shown.isEmpty());

        // pdftotext ends each page with a form feed; the page's number is its last word.
        QList<int> printed;
        // SkipEmptyParts drops the empty piece after the final form feed, so each element is one
        // printed page.
        const QStringList pages = pdfText(out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        for (const QString &page : pages) {
            // A last word that is not a number converts to 0 with toInt, which would show up as a
            // mismatch in the order comparison.
            const QStringList words = page.simplified().split(QLatin1Char(' '));
            if (!words.isEmpty() && !words.last().isEmpty())
                printed << words.last().toInt();
        }
        QCOMPARE(printed, order);
    }

    // Grayscale chosen for a file: the PDF's colours are shades of grey.
    void fileOutputInGreyOrColour_data()
    {
        QTest::addColumn<bool>("grey");
        QTest::newRow("colour") << false;
        QTest::newRow("grayscale") << true;
    }

    void fileOutputInGreyOrColour()
    {
        QFETCH(bool, grey);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Red words in a large size"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(25);
        QTextCharFormat red;
        red.setForeground(QColor(220, 0, 0));
        red.setFontPointSize(40);
        // The selection covers all 25 characters, so the whole text turns red at 40 points;
        // clearing the selection afterwards makes the command print the whole document.
        e->Rtf->textCursor().mergeCharFormat(red);
        e->Rtf->setSelLength(0);
        const QString out = f.dir.filePath(QStringLiteral("colour.pdf"));
        auto printer = pdfPrinter(out);
        printer->setColorMode(grey ? QPrinter::GrayScale : QPrinter::Color);
        f.dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) { d.hDC = printer; });
        e->mnuPrint_Click();
        QVERIFY(f.prompts.shown.isEmpty());

        // Rendered by poppler: a pixel is coloured when its channels differ.
        QProcess render;
        // At 30 dots per inch the page is small enough for the pixel loop; -singlefile writes
        // page.png without a page suffix.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), out, f.dir.filePath(QStringLiteral("page"))});
        QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
        const QImage page(f.dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        int coloured = 0;
        int dark = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // A channel spread above 40 counts as colour: the text's 220, 0, 0 has a spread of
                // 220, while a grey pixel has 0.
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40)
                    ++coloured;
                // Counting dark pixels makes sure the grayscale row passes because the words
                // printed grey, not because nothing printed.
                if (c.lightness() < 200)
                    ++dark;
            }
        }
        QVERIFY2(dark > 50, "the words were not printed");
        QCOMPARE(coloured > 0, !grey);
    }

    // Characters with no font here: the job prints, then one box says so.
    void missingGlyphsSaidOnceAfterTheJob()
    {
        // Returns a code point with no font here and the name of its script, or 0 when every
        // candidate script has a font.
        const auto [missing, script] = characterWithoutFont();
        QVERIFY2(missing != 0, "every candidate script has a font here");
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        const QString character = QString::fromUcs4(&missing, 1);
        // The character appears twice, so the single box reports "2 characters".
        e->Rtf->setText(QStringLiteral("Printed ") + character + QStringLiteral("\nand again ") + character);
        const QString out = f.dir.filePath(QStringLiteral("glyphs.pdf"));
        f.dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) { d.hDC = pdfPrinter(out); });
        // One Ok is queued for the one box shown after the job.
        f.prompts.answer(MsgResult::Ok);
        e->mnuPrint_Click();

        QVERIFY2(pdfText(out).contains(QStringLiteral("Printed")), "the job did not print");
        QCOMPARE(f.prompts.shown.size(), 1);
        QVERIFY2(f.prompts.shown[0].text.startsWith(QStringLiteral("2 characters (%1) have no font here; install ").arg(script)),
                 qPrintable(f.prompts.shown[0].text));
    }

    void cancelPrintsNothingAndShowsNothing()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Not to be printed"));
        const QString out = f.dir.filePath(QStringLiteral("out.pdf"));
        // A printer left from an earlier print must not be used when the dialog is cancelled, so
        // no file may appear at its path.
        e->frmEditorCD.hDC = pdfPrinter(out); // a printer from an earlier print
        f.dialogs.cancel(ScriptedDialogHost::Printer);
        e->menus.mnuPrint->trigger();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.prompts.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(out));
    }

    // The printer dialog itself fails; Ignore goes on to print with the printer the
    // dialog holds, which may be none.
    void failedDialogStepAndIgnore_data()
    {
        QTest::addColumn<bool>("printerHeld");
        QTest::addColumn<QList<MsgResult>>("answers");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("printed");

        // With no printer held, Ignore leads to a second 484 box and nothing prints; with a
        // printer held, Ignore prints on it after the single box.
        QTest::newRow("no printer, ignore twice")
            << false << QList<MsgResult>{MsgResult::Ignore, MsgResult::Ignore} << QStringList{"484", "484"} << false;
        QTest::newRow("no printer, abort") << false << QList<MsgResult>{MsgResult::Abort} << QStringList{"484"} << false;
        QTest::newRow("printer held, ignore prints on it")
            << true << QList<MsgResult>{MsgResult::Ignore} << QStringList{"484"} << true;
    }

    void failedDialogStepAndIgnore()
    {
        QFETCH(bool, printerHeld);
        QFETCH(QList<MsgResult>, answers);
        QFETCH(QStringList, titles);
        QFETCH(bool, printed);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Printed after all"));
        const QString out = f.dir.filePath(QStringLiteral("held.pdf"));
        if (printerHeld)
            e->frmEditorCD.hDC = pdfPrinter(out);
        // The dialog step fails with err::NoPrinter, which reaches the user as a box titled 484
        // with the text checked below.
        f.dialogs.accept(ScriptedDialogHost::Printer, [](CommonDialog &) { fail(err::NoPrinter); });
        for (MsgResult answer : answers)
            f.prompts.answer(answer);
        e->menus.mnuPrint->trigger();

        QStringList shownTitles;
        for (const auto &box : f.prompts.shown) {
            QCOMPARE(box.style, MsgStyle::CriticalAbortRetryIgnore);
            QCOMPARE(box.text, QStringLiteral("No printer is available"));
            shownTitles << box.title;
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(QFileInfo::exists(out), printed);
        if (printed)
            QVERIFY(pdfText(out).contains(QStringLiteral("Printed after all")));
    }

    // A printer that cannot write its file refuses the job; Retry prints again, and
    // once the folder is there the job goes through.
    void refusedJobShowsTheBoxAndRetryPrintsAgain()
    {
        // Built without a frame: the PDF path points into a folder that does not exist yet, so the
        // first job is refused.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("later"));
        const QString out = folder + QStringLiteral("/out.pdf");
        RichTextBox rtf;
        rtf.setText(QStringLiteral("Second try"));
        ScriptedDialogHost dialogs;
        CommonDialog cd(&dialogs);
        dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) { d.hDC = pdfPrinter(out); });
        // The fix creates the folder before answering Retry, so the second attempt can write the
        // file.
        FixThenRetry prompts([&] { QDir().mkpath(folder); });
        PrintCommands(rtf, cd, prompts).print();

        // A single box shows that the retried job went through; a second failure would have
        // recorded a second box and answered it with Abort.
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].first, QStringLiteral("482"));
        QVERIFY2(prompts.boxes[0].second.startsWith(QStringLiteral("The printer refused the job: cannot write ") + out),
                 qPrintable(prompts.boxes[0].second));
        QVERIFY(pdfText(out).contains(QStringLiteral("Second try")));
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
