// Start-up time: from process start to the frame and its primary editor on screen.
//
// The benchmark starts itself again as a child process, once per run, and times
// from just before the child is started to the moment the child reports that its
// windows are exposed. Two kinds of child are measured in the same run:
//   program  the real start-up of the editor (the frame, the primary editor, the
//            settings file read)
//   bare     a bare Qt MDI window with one text editor child, for reference
// It also checks that the program's start-up did not map the web engine.
//
//   bench_startup [runs]        (default 15; run it with a display, e.g. under xvfb-run)

#include "app/mdieditor.h"
#include "app/startup.h"
#include "editor/frmeditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngine");
}

// Polls until every window given is exposed, then reports and ends the process.
void reportWhenExposed(QList<QWidget *> windows)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [windows] {
        for (QWidget *w : windows) {
            if (!w->isVisible() || !w->window()->windowHandle() || !w->window()->windowHandle()->isExposed())
                return;
        }
        std::printf("ready %d\n", engineMapped() ? 1 : 0);
        std::fflush(stdout);
        std::_Exit(0);
    });
    timer->start(1);
}

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    QMdiSubWindow *child = area->addSubWindow(new QTextEdit);
    frame.resize(1000, 800);
    frame.show();
    child->show();
    reportWhenExposed({&frame, child});
    return app.exec();
}

int runProgram(int argc, char **argv)
{
    return quelt::runApplication(argc, argv, [](quelt::MDIEditor &frame) {
        reportWhenExposed({&frame, frame.primaryEditor()});
    });
}

struct Figures {
    QList<double> ms;
    bool engineSeen = false;
    double median() const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    }
    double best() const { return ms.isEmpty() ? 0 : *std::min_element(ms.cbegin(), ms.cend()); }
};

Figures measure(const QString &self, const QString &mode, int runs)
{
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(self, {mode});
        if (!child.waitForFinished(30000)) {
            child.kill();
            child.waitForFinished();
            std::fprintf(stderr, "%s run %d did not finish\n", qPrintable(mode), i);
            continue;
        }
        const QByteArray out = child.readAllStandardOutput();
        if (!out.startsWith("ready")) {
            std::fprintf(stderr, "%s run %d failed: %s\n", qPrintable(mode), i, out.constData());
            continue;
        }
        // The child exits right after reporting; its exit adds well under a millisecond.
        figures.ms << timer.nsecsElapsed() / 1e6;
        figures.engineSeen |= out.contains("ready 1");
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    measure(self, QStringLiteral("program"), 2); // warm the file cache
    const Figures bare = measure(self, QStringLiteral("bare"), runs);
    const Figures program = measure(self, QStringLiteral("program"), runs);
    std::printf("start-up to frame and primary editor on screen, %d runs each (ms)\n", runs);
    std::printf("  bare Qt MDI window     median %7.1f  best %7.1f\n", bare.median(), bare.best());
    std::printf("  QueltEditor            median %7.1f  best %7.1f\n", program.median(), program.best());
    if (bare.median() > 0)
        std::printf("  ratio to bare window   %.2f\n", program.median() / bare.median());
    std::printf("  web engine mapped at start-up: %s\n", program.engineSeen ? "YES" : "no");
    return program.ms.isEmpty() || program.engineSeen ? 1 : 0;
}
