// Printing through the desktop's print system: a real CUPS queue whose printer
// writes PDF files (scripts/cups-queue sets it up around this test).
#include "framefixture.h"
#include "pdftext.h"

#include <QDirIterator>
#include <QPrinter>

using namespace quelt;

namespace {

const QString kQueue = QStringLiteral("quelt-test-pdf");

QString outFolder() { return QString::fromLocal8Bit(qgetenv("QUELT_CUPS_OUT")); }

QStringList printedFiles()
{
    return QDir(outFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
}

std::shared_ptr<QPrinter> queuePrinter(const QString &name)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setPrinterName(name);
    return printer;
}

} // namespace

class TestPrintQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!outFolder().isEmpty(), "QUELT_CUPS_OUT names the folder the test queue prints to");
    }

    void selectionPrintedThroughTheQueue()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Kept out of the job\nSent to the print system\nAlso kept out"));
        e->Rtf->setSelStart(20);
        e->Rtf->setSelLength(24);
        const QStringList before = printedFiles();
        f.dialogs.accept([](CommonDialog &d) { d.hDC = queuePrinter(kQueue); });
        e->menus.mnuPrint->trigger();
        QVERIFY(f.prompts.shown.isEmpty());

        // The print system converts and writes the job in its own time.
        QString produced;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         for (const QString &name : printedFiles()) {
                             if (!before.contains(name))
                                 produced = QDir(outFolder()).filePath(name);
                         }
                         // Written as the job goes: done once poppler can read it.
                         return !produced.isEmpty() && pdfPages(produced) > 0;
                     },
                     60000),
                 "the queue produced no PDF");
        const QString text = pdfText(produced).simplified();
        QVERIFY2(text.contains(QStringLiteral("Sent to the print system")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("kept out")), qPrintable(text));
    }

    // A queue that does not accept jobs refuses this one, with the print system's
    // own reason in the box.
    void refusingQueueShowsTheBox()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Nowhere to go"));
        f.dialogs.accept([](CommonDialog &d) { d.hDC = queuePrinter(QStringLiteral("quelt-test-rejecting")); });
        f.prompts.answer(MsgResult::Abort);
        e->menus.mnuPrint->trigger();
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("482"));
        QVERIFY2(f.prompts.shown[0].text.startsWith(QStringLiteral("The printer refused the job: ")) &&
                     f.prompts.shown[0].text.contains(QStringLiteral("not accepting jobs")),
                 qPrintable(f.prompts.shown[0].text));
    }
};

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
