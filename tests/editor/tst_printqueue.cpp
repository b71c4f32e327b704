// Printing through the desktop's print system: a real CUPS queue whose printer
// writes PDF files (scripts/cups-queue sets it up around this test).
#include "framefixture.h"
#include "pdftext.h"

#include <QDirIterator>
#include <QLabel>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cups/cups.h>

#include <functional>

using namespace quelt;

namespace {

// The queue's printer writes each job as a PDF file into the folder outFolder() names; the
// selection test watches that folder for a file that was not there before printing.
const QString kQueue = QStringLiteral("quelt-test-pdf");
// Takes jobs and keeps them waiting, with their options.
const char kHeldQueue[] = "quelt-test-held";

// Empty when QUELT_CUPS_OUT is unset; initTestCase stops the run then, since QDir with an empty
// path would list the current directory instead.
QString outFolder() { return QString::fromLocal8Bit(qgetenv("QUELT_CUPS_OUT")); }

QStringList printedFiles()
{
    // Only .pdf files, sorted newest first; the tests compare names against an earlier listing
    // rather than relying on that order.
    return QDir(outFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
}

std::shared_ptr<QPrinter> queuePrinter(const QString &name)
{
    // NativeFormat sends the output to the named system queue rather than to a file written by Qt.
    // The shared_ptr is what the scripted dialog stores in hDC.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setPrinterName(name);
    return printer;
}

// The jobs waiting on a queue, by number.
QList<int> waitingJobs(const char *queue)
{
    cups_job_t *jobs = nullptr;
    // Asks for every user's active jobs (myjobs 0) on that queue; the ids are copied out before
    // cupsFreeJobs releases the array.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids << jobs[i].id;
    cupsFreeJobs(count, jobs);
    // Sorted ascending so the newest job, which has the highest number, comes last;
    // dialogChoicesReachTheJob reads after.last().
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A job's attributes as the print system keeps them (IPP Get-Job-Attributes), each
// as its text.
QMap<QString, QString> jobAttributes(int job)
{
    // The job is named by its URI on localhost, asked for as the current user, and "all" requests
    // every job attribute; cupsDoRequest frees the request, so only the response is deleted below.
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const char *all = "all";
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &all);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QMap<QString, QString> attributes;
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // Unnamed attributes are group separators in the response and are skipped.
        if (!ippGetName(a))
            continue;
        char text[2048];
        // Longer values are cut to the buffer; an attribute with several values comes back as one
        // comma-separated text, and a repeated name keeps the last one inserted.
        ippAttributeString(a, text, sizeof text);
        attributes.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(text));
    }
    ippDelete(response);
    return attributes;
}

// As Qt's print dialog records what its page set, pages-per-sheet and printer
// Properties choices ask of the print system: name/value pairs on the printer's
// engine.
void setDialogOption(QPrinter &printer, const QString &name, const QString &value)
{
    constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    // Each call appends a name and then a value to the flat list, so earlier pairs stay: number-up
    // then number-up-layout leaves [number-up, 2, number-up-layout, lrtb].
    QStringList options = printer.printEngine()->property(cupsOptions).toStringList();
    options << name << value;
    printer.printEngine()->setProperty(cupsOptions, options);
}

using PrinterChoice = std::function<void(QPrinter &)>;

} // namespace

// Registers the std::function type so it can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(PrinterChoice)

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
        // "Kept out of the job" is 19 characters plus its newline, so start 20 is the S of the
        // second line, and length 24 covers exactly "Sent to the print system".
        e->Rtf->setText(QStringLiteral("Kept out of the job\nSent to the print system\nAlso kept out"));
        e->Rtf->setSelStart(20);
        e->Rtf->setSelLength(24);
        // Taken before printing so that only a file absent from this listing counts as this job's
        // output.
        const QStringList before = printedFiles();
        f.dialogs.accept(ScriptedDialogHost::Printer, [](CommonDialog &d) { d.hDC = queuePrinter(kQueue); });
        e->menus.mnuPrint->trigger();
        // No prompt means the print path reported no failure.
        QVERIFY(f.prompts.shown.isEmpty());

        // The print system converts and writes the job in its own time.
        QString produced;
        // Polls for up to 60 seconds; if several new files appear, the last one listed is used.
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
        // contains is case-sensitive, so this matches the third line's "Also kept out".
        QVERIFY2(!text.contains(QStringLiteral("kept out")), qPrintable(text));
    }

    // Each choice of the printer dialog goes out with the job: read back from the
    // print system, the job carries it.
    void dialogChoicesReachTheJob_data()
    {
        QTest::addColumn<PrinterChoice>("choice");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        // Each row pairs a printer setting with the job attribute and the text it should carry on
        // the held job, as jobAttributes reads it.
        QTest::newRow("paper size") << PrinterChoice([](QPrinter &p) { p.setPageSize(QPageSize(QPageSize::A5)); })
                                    << "media" << "A5";
        QTest::newRow("orientation") << PrinterChoice([](QPrinter &p) { p.setPageOrientation(QPageLayout::Landscape); })
                                     << "orientation-requested" << "landscape";
        QTest::newRow("copies") << PrinterChoice([](QPrinter &p) { p.setCopyCount(3); }) << "copies" << "3";
        QTest::newRow("collate off") << PrinterChoice([](QPrinter &p) {
            p.setCopyCount(2);
            p.setCollateCopies(false);
        }) << "multiple-document-handling"
                                     << "separate-documents-uncollated-copies";
        QTest::newRow("collate on") << PrinterChoice([](QPrinter &p) {
            p.setCopyCount(2);
            p.setCollateCopies(true);
        }) << "multiple-document-handling"
                                    << "separate-documents-collated-copies";
        QTest::newRow("duplex long edge") << PrinterChoice([](QPrinter &p) { p.setDuplex(QPrinter::DuplexLongSide); })
                                          << "sides" << "two-sided-long-edge";
        QTest::newRow("duplex short edge") << PrinterChoice([](QPrinter &p) { p.setDuplex(QPrinter::DuplexShortSide); })
                                           << "sides" << "two-sided-short-edge";
        // Page set, pages per sheet and printer properties have no QPrinter setter and go in as
        // engine option pairs.
        QTest::newRow("page set") << PrinterChoice([](QPrinter &p) { setDialogOption(p, "page-set", "odd"); })
                                  << "page-set" << "odd";
        QTest::newRow("pages per sheet") << PrinterChoice([](QPrinter &p) {
            // Only number-up is checked; the layout pair is sent with it.
            setDialogOption(p, "number-up", "2");
            setDialogOption(p, "number-up-layout", "lrtb");
        }) << "number-up" << "2";
        QTest::newRow("reverse order") << PrinterChoice([](QPrinter &p) { p.setPageOrder(QPrinter::LastPageFirst); })
                                       << "outputorder" << "reverse";
        QTest::newRow("grayscale") << PrinterChoice([](QPrinter &p) { p.setColorMode(QPrinter::GrayScale); })
                                   << "print-color-mode" << "monochrome";
        QTest::newRow("colour") << PrinterChoice([](QPrinter &p) { p.setColorMode(QPrinter::Color); })
                                << "print-color-mode" << "color";
        QTest::newRow("printer property") << PrinterChoice([](QPrinter &p) { setDialogOption(p, "Resolution", "600dpi"); })
                                          << "Resolution" << "600dpi";
    }

    void dialogChoicesReachTheJob()
    {
        QFETCH(PrinterChoice, choice);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("One page\nwith the dialog's choices"));
        // The held queue keeps the job waiting, so its attributes can be read before anything
        // prints.
        auto printer = queuePrinter(QString::fromLatin1(kHeldQueue));
        // Applied to the same printer object the dialog lambda captures below, so the job is
        // printed with this choice.
        choice(*printer);
        const QList<int> before = waitingJobs(kHeldQueue);
        f.dialogs.accept(ScriptedDialogHost::Printer, [printer](CommonDialog &d) { d.hDC = printer; });
        e->menus.mnuPrint->trigger();
        // When a prompt was shown, its text becomes the failure message.
        QVERIFY2(f.prompts.shown.isEmpty(), f.prompts.shown.isEmpty() ? "" : qPrintable(f.prompts.shown[0].text));

        const QList<int> after = waitingJobs(kHeldQueue);
        // Exactly one new job; being highest numbered, it is the last in the sorted list.
        QCOMPARE(after.size(), before.size() + 1);
        const int job = after.last();
        const QMap<QString, QString> attributes = jobAttributes(job);
        // Cancelled and purged before the checks, so a failing check still leaves no job behind on
        // the held queue.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, kHeldQueue, job, 1);
        // When the attribute is missing, the message lists every name the job did carry.
        QVERIFY2(attributes.contains(attribute), qPrintable(QStringList(attributes.keys()).join(QLatin1Char(' '))));
        QCOMPARE(attributes.value(attribute), value);
    }

    // A long job shows its progress; the other windows answer meanwhile, and Cancel
    // sends nothing to the queue.
    void cancelledJobNeverReachesTheQueue()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // A second editor takes typed keys while the first one prints.
        e->mnuNewEditor_Click();
        QTRY_COMPARE(f.editors().size(), 2);
        frmEditor *other = f.editors().at(1);
        QString text;
        // 60000 paragraphs make the job run long enough for the progress box to appear.
        for (int i = 0; i < 60000; ++i)
            text += QStringLiteral("Paragraph %1 of a long document that takes its time to print.\n").arg(i);
        e->Rtf->setText(text);
        const QList<int> before = waitingJobs(kHeldQueue);
        auto printer = queuePrinter(QString::fromLatin1(kHeldQueue));
        f.dialogs.accept(ScriptedDialogHost::Printer, [printer](CommonDialog &d) { d.hDC = printer; });

        QString label;
        bool editorDisabled = false;
        QString typed;
        QTimer watch;
        // Runs every 20 ms only while events are processed, so it fires during mnuPrint only if
        // the print keeps the event loop going.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QProgressDialog *>(w);
                // Boxes already cancelled are skipped, so the handler acts once even if the box is
                // still on screen.
                if (!box || !box->isVisible() || box->wasCanceled())
                    continue;
                // The box appears once the job has run a second: then the other
                // editor takes keys, and Cancel stops the job.
                label = box->findChild<QLabel *>()->text();
                editorDisabled = !e->isEnabled();
                other->Rtf->setFocus();
                QTest::keyClicks(other->Rtf, QStringLiteral("typed"));
                typed = other->Rtf->Text();
                QPushButton *cancel = box->findChild<QPushButton *>();
                QVERIFY(cancel);
                QTest::mouseClick(cancel, Qt::LeftButton);
                // Stops polling; the captured label, state and text are checked after mnuPrint
                // returns.
                watch.stop();
            }
        });
        watch.start(20);
        e->menus.mnuPrint->trigger();
        watch.stop();

        QVERIFY2(!label.isEmpty(), "no progress box was shown");
        // Either page progress with comma-grouped numbers, such as "Printing page 1,200 of 3,400",
        // or the layout stage with a percentage.
        QVERIFY2(QRegularExpression(QStringLiteral("^(Printing page [0-9,]+ of [0-9,]+|Laying out the pages \\(\\d+%\\)\\.\\.\\.)$"))
                     .match(label)
                     .hasMatch(),
                 qPrintable(label));
        // The printing editor was disabled while its box showed, and is enabled again once Cancel
        // ends the job.
        QVERIFY(editorDisabled);
        QCOMPARE(typed, QStringLiteral("typed"));
        QVERIFY(e->isEnabled());
        QVERIFY2(f.prompts.shown.isEmpty(), "a cancelled job is no failure");
        // Same job list as before: nothing reached the held queue.
        QCOMPARE(waitingJobs(kHeldQueue), before);
    }

    // A queue that does not accept jobs refuses this one, with the print system's
    // own reason in the box.
    void refusingQueueShowsTheBox()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Nowhere to go"));
        // The queue "quelt-test-rejecting" is set not to accept jobs, so the print system refuses
        // the job.
        f.dialogs.accept(ScriptedDialogHost::Printer, [](CommonDialog &d) { d.hDC = queuePrinter(QStringLiteral("quelt-test-rejecting")); });
        // Answers the failure box with Abort so the print call can return.
        f.prompts.answer(MsgResult::Abort);
        e->menus.mnuPrint->trigger();
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("482"));
        // The editor's own wording is followed by the print system's reason for the refusal.
        QVERIFY2(f.prompts.shown[0].text.startsWith(QStringLiteral("The printer refused the job: ")) &&
                     f.prompts.shown[0].text.contains(QStringLiteral("not accepting jobs")),
                 qPrintable(f.prompts.shown[0].text));
    }
};

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
