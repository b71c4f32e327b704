#include "platform/printer.h"

#include "platform/failure.h"
#include "rtf/documentpdf.h"

#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace quelt {

namespace {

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

void printToFile(const QTextDocument &doc, const QPrinter &printer)
{
    QSaveFile file(printer.outputFileName());
    if (!file.open(QIODevice::WriteOnly))
        refused(QStringLiteral("cannot write %1: %2").arg(printer.outputFileName(), file.errorString()));
    const QString error = rtf::writePdf(doc, file, pageOf(printer));
    if (!error.isEmpty())
        refused(QStringLiteral("cannot write %1: %2").arg(printer.outputFileName(), error));
    if (!file.commit())
        refused(QStringLiteral("cannot write %1: %2").arg(printer.outputFileName(), file.errorString()));
}

// The job's options that the dialog offers and the print system applies itself.
QList<QByteArray> jobOptions(const QPrinter &printer)
{
    QList<QByteArray> options;
    options << "copies" << QByteArray::number(std::max(1, printer.copyCount()));
    options << "collate" << (printer.collateCopies() ? "true" : "false");
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: options << "sides" << "two-sided-long-edge"; break;
    case QPrinter::DuplexShortSide: options << "sides" << "two-sided-short-edge"; break;
    case QPrinter::DuplexNone: options << "sides" << "one-sided"; break;
    case QPrinter::DuplexAuto: break;
    }
    return options;
}

void printToQueue(const QTextDocument &doc, const QPrinter &printer)
{
    QTemporaryFile pdf;
    if (!pdf.open())
        refused(QStringLiteral("no room for the print file: %1").arg(pdf.errorString()));
    const QString error = rtf::writePdf(doc, pdf, pageOf(printer));
    if (!error.isEmpty() || !pdf.flush())
        refused(error.isEmpty() ? pdf.errorString() : error);

    // The print system knows a queue by its name without the instance ("queue/instance").
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QList<QByteArray> pairs = jobOptions(printer);
    cups_option_t *options = nullptr;
    int count = 0;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        count = cupsAddOption(pairs[i].constData(), pairs[i + 1].constData(), count, &options);
    const QByteArray title = printer.docName().toUtf8();
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(pdf.fileName()).constData(),
                                  title.isEmpty() ? "QueltEditor" : title.constData(), count, options);
    cupsFreeOptions(count, options);
    // The print system has its own copy of the file once it has taken the job.
    if (job == 0)
        refused(QString::fromUtf8(cupsLastErrorString()));
}

} // namespace

void printDocument(const QTextDocument &doc, QPrinter *printer)
{
    if (!printer)
        fail(err::NoPrinter);
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        if (printer->outputFileName().isEmpty())
            fail(err::NoPrinter);
        printToFile(doc, *printer);
        return;
    }
    if (printer->printerName().isEmpty())
        fail(err::NoPrinter);
    printToQueue(doc, *printer);
}

} // namespace quelt
