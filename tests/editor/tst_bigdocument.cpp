// A big plain-text file opened through File > Open shows before the whole document
// is laid out; the rest is laid out while the window answers. What the user does
// at once must not see the difference: Ctrl+End, Find Next and printing.
#include "framefixture.h"
#include "pdftext.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace quelt;

namespace {

constexpr int kLines = 6000;

// A numbered log line; every seventh one long enough to wrap several times.
QString logLine(int n)
{
    QString line = QStringLiteral("2026-12-13T10:%1 INFO [worker] line %2 of the log")
                       .arg(n % 60, 2, 10, QLatin1Char('0'))
                       .arg(n, 5, 10, QLatin1Char('0'));
    if (n % 7 == 0)
        line += QStringLiteral(" payload").repeated(40);
    if (n == kLines - 3)
        line += QStringLiteral(" the needle is here");
    return line;
}

QString logText()
{
    QStringList lines;
    for (int n = 1; n <= kLines; ++n)
        lines << logLine(n);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Opens the log through File > Open in the fixture's primary editor; no event has
// been handled since, so the layout goes no further than what the window shows.
frmEditor *openLog(FrameFixture &f)
{
    frmEditor *e = f.primary();
    e->resize(600, 400);
    QFile file(f.dir.filePath(QStringLiteral("big.log")));
    if (!file.open(QIODevice::WriteOnly) || file.write(logText().toUtf8()) < 0)
        qFatal("cannot write the log");
    file.close();
    f.dialogs.acceptFile(ScriptedDialogHost::Open, file.fileName());
    e->menus.mnuOpen->trigger();
    return e;
}

bool laidOut(const QTextBlock &block)
{
    return block.layout() && block.layout()->lineCount() > 0;
}

bool caretShown(const RichTextBox &rtf)
{
    return rtf.viewport()->rect().contains(rtf.cursorRect());
}

} // namespace

class TestBigDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsBeforeTheWholeDocumentIsLaidOut()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = openLog(f);
        QTextDocument *doc = e->Rtf->document();
        QCOMPARE(doc->blockCount(), kLines + 1);
        QVERIFY(laidOut(doc->firstBlock()));
        QVERIFY(!laidOut(doc->lastBlock().previous()));
        // The rest follows while the window answers.
        QTRY_VERIFY_WITH_TIMEOUT(laidOut(doc->lastBlock().previous()), 60000);
    }

    void ctrlEndGoesToTheEndAtOnce()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = openLog(f);
        RichTextBox &rtf = *e->Rtf;
        QTest::keyClick(&rtf, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(rtf.textCursor().position(), rtf.document()->characterCount() - 1);
        QVERIFY(caretShown(rtf));
        QCoreApplication::processEvents(); // the scroll bar follows the layout
        const QScrollBar *bar = rtf.verticalScrollBar();
        const int margin = int(rtf.document()->documentMargin());
        QVERIFY2(bar->maximum() - bar->value() <= margin, qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
        QVERIFY(caretShown(rtf));
        // The end the key found is the end of the whole document, laid out.
        const int maximum = bar->maximum();
        rtf.document()->documentLayout()->documentSize(); // lays out the rest now
        QCoreApplication::processEvents();
        QCOMPARE(bar->maximum(), maximum);
        QVERIFY(caretShown(rtf));

        QTest::keyClick(&rtf, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(rtf.textCursor().position(), 0);
        QVERIFY(bar->value() <= margin);
        QVERIFY(caretShown(rtf));
    }

    void findNextReachesTextNearTheEnd()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = openLog(f);
        RichTextBox &rtf = *e->Rtf;
        f.prompts.answerInput(QStringLiteral("NEEDLE"));
        e->mnuFind_Click();
        const int at = int(logText().indexOf(QStringLiteral("needle")));
        QCOMPARE(rtf.SelStart(), at);
        QCOMPARE(rtf.SelText(), QStringLiteral("needle"));
        QVERIFY(caretShown(rtf));
        // There is only the one: Find Next says so.
        f.prompts.answer(MsgResult::Ok);
        e->menus.mnuFindNext->trigger();
        QCOMPARE(rtf.SelStart(), at);
        QCOMPARE(f.prompts.shown.size(), 2);
    }

    void printedPagesCarryEveryLine()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = openLog(f);
        const QString out = f.dir.filePath(QStringLiteral("big.pdf"));
        f.dialogs.accept(ScriptedDialogHost::Printer, [&](CommonDialog &d) {
            d.hDC = std::make_shared<QPrinter>(QPrinter::HighResolution);
            d.hDC->setOutputFormat(QPrinter::PdfFormat);
            d.hDC->setOutputFileName(out);
        });
        e->menus.mnuPrint->trigger();
        QVERIFY(f.prompts.shown.isEmpty());
        const QString text = pdfText(out);
        qsizetype from = 0;
        for (int n = 1; n <= kLines; ++n) {
            const qsizetype next = text.indexOf(QStringLiteral("line %1 of the log").arg(n, 5, 10, QLatin1Char('0')), from);
            QVERIFY2(next >= from, qPrintable(QStringLiteral("line %1 missing or out of order").arg(n)));
            from = next;
        }
        QVERIFY(text.contains(QStringLiteral("the needle is here")));
    }
};

QTEST_MAIN(TestBigDocument)
#include "tst_bigdocument.moc"
