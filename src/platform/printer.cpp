#include "platform/printer.h"

#include "core/appinfo.h"
#include "core/failure.h"
#include "rtf/documentfile.h"
#include "rtf/documentpdf.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <atomic>
#include <memory>

namespace quelt {

namespace {

// Where Qt's print dialog leaves the print system's options it collected (page set,
// pages per sheet, the printer's own options from its Properties), as name/value
// pairs: the print engine's property 0xfe00, which Qt's own print path sends with
// the job.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// How long a job runs before its progress box shows.
constexpr int kProgressDelayMs = 1000;
constexpr int kProgressPollMs = 50;

[[noreturn]] void refused(const QString &reason)
{
    throw Failure(err::PrinterError, QStringLiteral("The printer refused the job: %1").arg(reason));
}

rtf::PdfPage pageOf(const QPrinter &printer)
{
    rtf::PdfPage page;
    page.layout = printer.pageLayout();
    page.resolution = printer.resolution();
    page.title = printer.docName();
    return page;
}

QStringList dialogCupsOptions(const QPrinter &printer)
{
    QPrintEngine *engine = printer.printEngine();
    return engine ? engine->property(kCupsOptionsProperty).toStringList() : QStringList();
}

// A file has no print system behind it: the copies, their collation, the page order,
// the page set and the colours are the PDF's own.
rtf::PdfSheets sheetsForFile(const QPrinter &printer)
{
    rtf::PdfSheets sheets;
    sheets.copies = std::max(1, printer.copyCount());
    sheets.collate = printer.collateCopies();
    sheets.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    sheets.grayscale = printer.colorMode() == QPrinter::GrayScale;
    const QStringList cups = dialogCupsOptions(printer);
    const qsizetype set = cups.indexOf(QStringLiteral("page-set"));
    if (set >= 0 && set % 2 == 0 && set + 1 < cups.size()) {
        if (cups[set + 1] == QLatin1String("odd"))
            sheets.set = rtf::PdfSheets::Set::Odd;
        else if (cups[set + 1] == QLatin1String("even"))
            sheets.set = rtf::PdfSheets::Set::Even;
    }
    return sheets;
}

// What the worker thread and the window share while a job runs.
struct JobState {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<int> page{0};
    std::atomic<int> pages{0};
    std::atomic<int> laidOutPercent{0};
    rtf::PdfOutcome outcome; // written by the worker before `done`
};

// The window the document belongs to: the editor's own frame inside the main window
// where there is one.
QWidget *jobWindow(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    }
    return widget ? widget->window() : nullptr;
}

QString progressText(const JobState &state)
{
    const int pages = state.pages.load();
    if (pages == 0)
        return QCoreApplication::translate("quelt", "Laying out the pages (%1%)...").arg(state.laidOutPercent.load());
    const QLocale locale;
    return QCoreApplication::translate("quelt", "Printing page %1 of %2")
        .arg(locale.toString(std::max(1, state.page.load())), locale.toString(pages));
}

// Writes the pages of `copy` to `out` on a worker thread, keeping the window's events
// going meanwhile, with the progress box once the job takes long. Returns what the
// writer returned; `cancelled` is set when the user stopped it.
rtf::PdfOutcome writeOnWorker(std::unique_ptr<QTextDocument> copy, QIODevice &out, const rtf::PdfPage &page,
                              const rtf::PdfSheets &sheets, QWidget *owner)
{
    auto state = std::make_shared<JobState>();
    QTextDocument *doc = copy.release();
    QThread *worker = QThread::create([doc, &out, page, sheets, state] {
        rtf::PdfProgress progress;
        progress.layout = [&state](qsizetype done, qsizetype total) {
            state->laidOutPercent = total > 0 ? int(done * 100 / total) : 100;
            return !state->cancel.load();
        };
        progress.page = [&state](int n, int pages) {
            state->pages = pages;
            state->page = n;
            return !state->cancel.load();
        };
        state->outcome = rtf::writePdfPages(*doc, out, page, sheets, progress);
        delete doc;
        state->done = true;
    });
    // The copy is the worker's alone; the output is written by it alone until it ends.
    doc->moveToThread(worker);

    // The editor takes no input while its document prints; it still repaints, and
    // the other windows stay usable.
    QPointer<QWidget> window = jobWindow(owner);
    const bool wasEnabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);

    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> box;
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, [&] {
        box = std::make_unique<QProgressDialog>(owner ? owner->window() : nullptr);
        box->setWindowTitle(QCoreApplication::translate("quelt", "Print"));
        box->setWindowModality(Qt::NonModal);
        box->setAutoClose(false);
        box->setAutoReset(false);
        box->setMinimumDuration(0);
        box->setRange(0, 100);
        box->setLabelText(progressText(*state));
        QObject::connect(box.get(), &QProgressDialog::canceled, [&] {
            state->cancel = true;
        });
        box->show();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!box || state->cancel)
            return;
        if (box->wasCanceled()) { // closed, or cancelled by its own key
            state->cancel = true;
            return;
        }
        const int pages = state->pages.load();
        if (pages > 0) {
            box->setRange(0, pages);
            box->setValue(state->page.load());
        } else {
            box->setValue(state->laidOutPercent.load());
        }
        box->setLabelText(progressText(*state));
    });
    show.start(kProgressDelayMs);
    poll.start(kProgressPollMs);
    worker->start();
    loop.exec();
    if (!worker->isFinished())
        state->cancel = true; // the program is quitting: the job ends with it
    worker->wait();
    delete worker;
    box.reset();
    if (window)
        window->setEnabled(wasEnabled);

    rtf::PdfOutcome outcome = std::move(state->outcome);
    if (state->cancel)
        outcome.cancelled = true;
    return outcome;
}

QString finish(const rtf::PdfOutcome &outcome)
{
    if (outcome.cancelled)
        throw Failure::cancel();
    return outcome.missing.message();
}

QString printToFile(const QTextDocument &doc, const QPrinter &printer, QWidget *owner)
{
    const QString name = printer.outputFileName();
    // Saved as documents are: the file is replaced only once the whole PDF is written,
    // so a cancelled or failed print leaves it as it was.
    rtf::PdfOutcome outcome;
    const rtf::FileResult saved = rtf::saveFile(name, [&](QIODevice &file) {
        outcome = writeOnWorker(rtf::pageCopy(doc), file, pageOf(printer), sheetsForFile(printer), owner);
        return outcome.ok();
    });
    if (!outcome.error.isEmpty())
        refused(QStringLiteral("cannot write %1: %2").arg(name, outcome.error));
    if (outcome.cancelled)
        return finish(outcome);
    if (!saved.ok())
        refused(QStringLiteral("cannot write %1: %2").arg(name, saved.description));
    return finish(outcome);
}

QString printToQueue(const QTextDocument &doc, const QPrinter &printer, QWidget *owner)
{
    auto pdf = std::make_unique<QTemporaryFile>();
    if (!pdf->open())
        refused(QStringLiteral("no room for the print file: %1").arg(pdf->errorString()));
    // The print system does the copies, their order and the page set itself.
    const rtf::PdfOutcome outcome = writeOnWorker(rtf::pageCopy(doc), *pdf, pageOf(printer), {}, owner);
    if (!outcome.error.isEmpty())
        refused(outcome.error);
    if (outcome.cancelled)
        return finish(outcome); // nothing was handed to the queue
    if (!pdf->flush())
        refused(pdf->errorString());

    // The print system knows a queue by its name without the instance ("queue/instance").
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QList<JobOption> pairs = jobOptions(printer);
    cups_option_t *options = nullptr;
    int count = 0;
    for (const JobOption &option : pairs)
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &options);
    const QByteArray title = printer.docName().toUtf8();
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(pdf->fileName()).constData(),
                                  title.isEmpty() ? kApplicationName : title.constData(), count, options);
    cupsFreeOptions(count, options);
    // The print system has its own copy of the file once it has taken the job.
    if (job == 0)
        refused(QString::fromUtf8(cupsLastErrorString()));
    return finish(outcome);
}

} // namespace

QList<JobOption> jobOptions(const QPrinter &printer)
{
    QList<JobOption> options;
    const QPageLayout layout = printer.pageLayout();
    const QString media = layout.pageSize().key();
    if (!media.isEmpty())
        options << JobOption("media", media.toUtf8());
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    options << JobOption("orientation-requested", landscape ? "4" : "3");
    options << JobOption("copies", QByteArray::number(std::max(1, printer.copyCount())));
    options << JobOption("multiple-document-handling", printer.collateCopies()
                                                           ? "separate-documents-collated-copies"
                                                           : "separate-documents-uncollated-copies");
    options << JobOption("Collate", printer.collateCopies() ? "True" : "False");
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: options << JobOption("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options << JobOption("sides", "two-sided-short-edge"); break;
    case QPrinter::DuplexNone: options << JobOption("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        // Bound on the long edge of the page as it is read, as Qt's own path does.
        options << JobOption("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    }
    options << JobOption("print-color-mode", printer.colorMode() == QPrinter::GrayScale ? "monochrome" : "color");
    options << JobOption("outputorder", printer.pageOrder() == QPrinter::LastPageFirst ? "reverse" : "normal");

    // The rest as the dialog collected it; a page range it cannot have offered, as
    // the command prints the selection or the whole document.
    const QStringList cups = dialogCupsOptions(printer);
    for (qsizetype i = 0; i + 1 < cups.size(); i += 2) {
        if (cups[i] == QLatin1String("page-ranges") || cups[i].isEmpty())
            continue;
        const QByteArray name = cups[i].toUtf8();
        const QByteArray value = cups[i + 1].toUtf8();
        auto same = std::find_if(options.begin(), options.end(), [&](const JobOption &o) { return o.first == name; });
        if (same != options.end())
            same->second = value;
        else
            options << JobOption(name, value);
    }
    return options;
}

QString printDocument(const QTextDocument &doc, QPrinter *printer, QWidget *window)
{
    if (!printer)
        fail(err::NoPrinter);
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        if (printer->outputFileName().isEmpty())
            fail(err::NoPrinter);
        return printToFile(doc, *printer, window);
    }
    if (printer->printerName().isEmpty())
        fail(err::NoPrinter);
    return printToQueue(doc, *printer, window);
}

} // namespace quelt
