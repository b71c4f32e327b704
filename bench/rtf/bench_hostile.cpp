// Peak memory and time of opening each file of the hostile folder as the editor does:
// read, shown in a text control, laid out to the end and painted. Each file is opened
// in a child process of its own, whose peak resident size the kernel reports; a child
// that opens an empty document gives the reference (Qt and the program's own share).
// Usage: bench_hostile [FOLDER]   (default: the source tree's tests/data/rtf/hostile)

#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: open `path` ("" for an empty document) and show it.
int openAndShow(int argc, char **argv, const QString &path)
{
    // Qt's and the image decoders' warnings about damaged files are expected here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    QByteArray bytes;
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        bytes = file.readAll();
    }
    QTextDocument doc;
    quelt::rtf::readRtf(bytes, &doc);
    QTextEdit edit;
    edit.resize(800, 600);
    edit.setDocument(&doc);
    edit.show();
    doc.documentLayout()->documentSize();
    edit.grab();
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    edit.grab();
    edit.setDocument(nullptr);
    return 0;
}

struct Figures {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// Runs this program on `path` in a child process and measures it.
Figures measure(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray self = QFile::encodeName(QStringLiteral("/proc/self/exe"));
        const QByteArray file = QFile::encodeName(path);
        ::execl(self.constData(), "bench_hostile", "--open", file.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    Figures figures;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return figures;
    figures.seconds = timer.nsecsElapsed() / 1e9;
    figures.peakKb = usage.ru_maxrss;
    figures.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--open") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return openAndShow(1, argv, QFile::decodeName(argv[2]));
    }
    const QDir dir(argc > 1 ? QFile::decodeName(argv[1]) : QStringLiteral(QUELT_HOSTILE_DIR));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "bench_hostile: no files in %s\n", qPrintable(dir.path()));
        return 2;
    }

    const Figures reference = measure(QString());
    std::printf("%-42s %10s %9s %10s %12s\n", "file", "bytes", "seconds", "peak MB", "over empty");
    std::printf("%-42s %10s %9.2f %10.1f %12s\n", "(empty document)", "-", reference.seconds,
                reference.peakKb / 1024.0, "-");
    int failures = 0;
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        const Figures f = measure(path);
        if (!f.ok)
            ++failures;
        std::printf("%-42s %10lld %9.2f %10.1f %12.1f%s\n", qPrintable(name), QFileInfo(path).size(), f.seconds,
                    f.peakKb / 1024.0, (f.peakKb - reference.peakKb) / 1024.0, f.ok ? "" : "  FAILED");
    }
    return failures == 0 ? 0 : 1;
}
