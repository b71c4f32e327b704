// Speed of the RTF codec on a large document, against Qt's own HTML reader and writer
// measured in the same run:
//   load (readRtf) against setHtml: target at most 0.3 times setHtml's time
//   save (writeRtf) against toHtml: target at most toHtml's time
// Usage: bench_rtf [--paragraphs N] [--runs N] [--write-rtf PATH] [--write-html PATH]
//        bench_rtf --read-rtf PATH [--runs N]
// Each figure is the best of --runs runs (default 3). --write-rtf keeps the RTF that
// was read, for timing the converter on it; --write-html the same document as HTML,
// for another word processor to make its own RTF of. --read-rtf times loading an RTF
// written elsewhere against setHtml of the same content, and streaming it to text.

#include "benchdocument.h"
#include "rtf/rtfreader.h"
#include "rtf/rtftextsink.h"
#include "rtf/rtfwriter.h"

#include <QBuffer>

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <sys/resource.h>

namespace {

struct Options {
    int paragraphs = 60000;
    int runs = 3;
    QString rtfPath;
    QString htmlPath;
    QString readPath;
};

// Best of `runs` runs of `work`, in seconds.
double best(int runs, const std::function<void()> &work)
{
    double fastest = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

bool parse(const QStringList &args, Options *options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (i + 1 >= args.size())
            return false;
        bool ok = true;
        if (arg == QLatin1String("--paragraphs"))
            options->paragraphs = args[++i].toInt(&ok);
        else if (arg == QLatin1String("--runs"))
            options->runs = args[++i].toInt(&ok);
        else if (arg == QLatin1String("--write-rtf"))
            options->rtfPath = args[++i];
        else if (arg == QLatin1String("--write-html"))
            options->htmlPath = args[++i];
        else if (arg == QLatin1String("--read-rtf"))
            options->readPath = args[++i];
        else
            return false;
        if (!ok || options->paragraphs < 1 || options->runs < 1)
            return false;
    }
    return true;
}

const char *verdict(double ratio, double target)
{
    return ratio <= target ? "met" : "MISSED";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "bench_rtf: cannot write %s\n", qPrintable(path));
    return false;
}

// An RTF document written elsewhere: our load against setHtml of what it holds, and
// the streaming text conversion (no document) for comparison.
int benchDocument(const Options &options)
{
    QFile file(options.readPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_rtf: cannot read %s\n", qPrintable(options.readPath));
        return 1;
    }
    const QByteArray rtf = file.readAll();
    int blocks = 0;
    QString html;
    const double load = best(options.runs, [&] {
        QTextDocument doc;
        quelt::rtf::readRtf(rtf, &doc);
        blocks = doc.blockCount();
        if (html.isEmpty())
            html = doc.toHtml();
    });
    const double loadPeak = peakMemoryMb();
    qint64 textBytes = 0;
    const double stream = best(options.runs, [&] {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        quelt::rtf::TextSink sink(&out);
        quelt::rtf::readRtf(rtf, sink);
        textBytes = out.size();
    });
    const double setHtml = best(options.runs, [&] {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setHtml(html);
    });
    std::printf("document %s: RTF %.1f MB, %d paragraphs\n", qPrintable(options.readPath), rtf.size() / 1e6, blocks);
    std::printf("best of %d runs:\n", options.runs);
    std::printf("  load  readRtf  %8.3f s    setHtml %8.3f s    ratio %.2f (target <= 0.30: %s)\n", load, setHtml,
                load / setHtml, verdict(load / setHtml, 0.30));
    std::printf("  text  streamed %8.3f s    (%.1f MB of text, no document)\n", stream, textBytes / 1e6);
    std::printf("peak memory: %.0f MB after our loads\n", loadPeak);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Options options;
    if (!parse(QGuiApplication::arguments(), &options)) {
        std::fputs("usage: bench_rtf [--paragraphs N] [--runs N] [--write-rtf PATH] [--write-html PATH]\n"
                   "       bench_rtf --read-rtf PATH [--runs N]\n",
                   stderr);
        return 2;
    }

    if (!options.readPath.isEmpty())
        return benchDocument(options);

    QTextDocument source;
    QElapsedTimer buildTimer;
    buildTimer.start();
    quelt::bench::buildDocument(&source, options.paragraphs);
    std::printf("document: %d paragraphs, %lld characters, built in %.2f s\n", source.blockCount(),
                static_cast<long long>(source.characterCount()), buildTimer.nsecsElapsed() / 1e9);

    const QByteArray rtf = quelt::rtf::writeRtf(source);
    const QString html = source.toHtml();
    std::printf("sizes: RTF %.1f MB, HTML %.1f MB\n", rtf.size() / 1e6, html.toUtf8().size() / 1e6);
    if (!options.rtfPath.isEmpty() && !writeFile(options.rtfPath, rtf))
        return 1;
    if (!options.htmlPath.isEmpty() && !writeFile(options.htmlPath, html.toUtf8()))
        return 1;

    int loadedBlocks = 0;
    QString loadError;
    const double load = best(options.runs, [&] {
        QTextDocument doc;
        const quelt::rtf::ReadResult result = quelt::rtf::readRtf(rtf, &doc);
        loadedBlocks = doc.blockCount();
        loadError = result.ok ? QString() : result.error;
    });
    const double save = best(options.runs, [&] { quelt::rtf::writeRtf(source); });
    const double codecPeak = peakMemoryMb(); // before Qt's HTML reader adds its own
    const double setHtml = best(options.runs, [&] {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setHtml(html);
    });
    const double toHtml = best(options.runs, [&] { source.toHtml(); });

    if (loadedBlocks < source.blockCount() || !loadError.isEmpty())
        std::printf("warning: the RTF read back has %d paragraphs of %d%s%s\n", loadedBlocks, source.blockCount(),
                    loadError.isEmpty() ? "" : "; reader said: ", qPrintable(loadError));

    // A reader that gave up early is fast for the wrong reason.
    const bool loadComplete = loadError.isEmpty() && loadedBlocks >= source.blockCount();
    std::printf("best of %d runs:\n", options.runs);
    std::printf("  load  readRtf  %8.3f s    setHtml %8.3f s    ratio %.2f (target <= 0.30: %s)\n", load,
                setHtml, load / setHtml, loadComplete ? verdict(load / setHtml, 0.30) : "no verdict, read incomplete");
    std::printf("  save  writeRtf %8.3f s    toHtml  %8.3f s    ratio %.2f (target <= 1.00: %s)\n", save, toHtml,
                save / toHtml, verdict(save / toHtml, 1.0));
    std::printf("peak memory: %.0f MB after our load and save, %.0f MB in all\n", codecPeak, peakMemoryMb());
    return 0;
}
