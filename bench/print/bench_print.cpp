// The editor's printing, timed: each document given is opened as the editor opens
// it and printed through the editor's print path to a PDF file (laid out on the
// worker thread, as a user's job is).
// Usage: bench_print [--runs N] FILE...
// Prints one line a file: the best of N runs (default 3) in seconds, and the pages.

#include "platform/printer.h"
#include "rtf/documentfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <limits>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList files = QApplication::arguments().mid(1);
    int runs = 3;
    if (files.size() >= 2 && files[0] == QLatin1String("--runs")) {
        runs = std::max(1, files[1].toInt());
        files = files.mid(2);
    }
    if (files.isEmpty()) {
        std::fputs("usage: bench_print [--runs N] FILE...\n", stderr);
        return 2;
    }
    QTemporaryDir dir;
    for (const QString &path : files) {
        QTextDocument doc;
        const quelt::rtf::FileResult loaded = quelt::rtf::loadDocumentFile(path, &doc);
        if (!loaded.ok()) {
            std::fprintf(stderr, "bench_print: cannot read %s\n", qPrintable(path));
            return 1;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            quelt::printDocument(doc, &printer);
            best = std::min(best, timer.nsecsElapsed() / 1e9);
        }
        std::printf("%s %.2f\n", qPrintable(path), best);
    }
    return 0;
}
