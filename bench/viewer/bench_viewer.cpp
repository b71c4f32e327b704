// The first publisher link: from the frame's OpenPublisherPage to the viewer on
// screen with a page from a loopback server, and the memory the viewer takes.
//
// The benchmark starts itself again as a child process, once per run, since only
// the first link of a process loads the viewer module and starts the web engine.
// Each child starts the frame as the program does, waits until it is on screen,
// then times the link until the viewer is exposed and its page has loaded, and
// reports its memory before and after: the program's own resident set, and the
// proportional set of the engine's helper processes (renderer, GPU, utility).
// A second link in the same process is timed too, for reference.
//
//   bench_viewer [runs]        (default 7; run it with a display, e.g. under xvfb-run)

#include "app/mdieditor.h"
#include "app/startup.h"
#include "catalogue/publisher.h"
#include "editor/frmeditor.h"
#include "loopbackhttpserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A field of /proc/PID/status or smaps_rollup, in kB.
double procKb(const QString &file, const QByteArray &field)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

qint64 parentOf(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> rest = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return rest.size() > 1 ? rest.at(1).toLongLong() : -1;
}

// Proportional set size of every process descending from this one, in MB.
double helpersPssMb()
{
    const qint64 self = getpid();
    double kb = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        for (qint64 p = parentOf(pid); p > 1; p = parentOf(QString::number(p))) {
            if (p == self) {
                kb += procKb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss");
                break;
            }
        }
    }
    return kb / 1024;
}

double selfRssMb() { return procKb(QStringLiteral("/proc/self/status"), "VmRSS") / 1024; }

bool exposed(QWidget *w) { return w && w->isVisible() && w->window()->windowHandle() && w->window()->windowHandle()->isExposed(); }

// Times one link: until the viewer is exposed and its page has loaded.
void timeLink(quelt::MDIEditor &frame, const QString &path, const std::function<void(double)> &done)
{
    auto *loaded = new bool(false);
    QElapsedTimer *timer = new QElapsedTimer;
    timer->start();
    frame.OpenPublisherPage(path);
    QObject *view = frame.viewerWindow() ? frame.viewerWindow()->findChild<QObject *>(QStringLiteral("WebBrowser")) : nullptr;
    if (!view) {
        std::printf("failed no viewer\n");
        std::_Exit(1);
    }
    auto *watcher = new QObject;
    QObject::connect(view, SIGNAL(loadFinished(bool)), watcher, SLOT(deleteLater()));
    QObject::connect(watcher, &QObject::destroyed, [loaded] { *loaded = true; });
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, timer, loaded, &frame, done] {
        if (!*loaded || !exposed(frame.viewerWindow()))
            return;
        const double ms = timer->nsecsElapsed() / 1e6;
        poll->deleteLater();
        delete timer;
        delete loaded;
        done(ms);
    });
    poll->start(1);
}

int runChild(int argc, char **argv)
{
    // The mode word is the benchmark's, not a file for the program to open.
    argc = 1;
    LoopbackHttpServer *server = nullptr;
    return quelt::runApplication(argc, argv, [&server](quelt::MDIEditor &frame) {
        server = new LoopbackHttpServer(&frame);
        if (!server->start()) {
            std::printf("failed no port\n");
            std::_Exit(1);
        }
        QByteArray page = "<html><head><title>Free downloads</title></head><body><h1>Free downloads</h1>";
        for (int i = 0; i < 40; ++i)
            page += "<p>Product " + QByteArray::number(i) + ": a paragraph of text about it.</p>";
        page += "</body></html>";
        server->serve(QStringLiteral("Free_Downloads.htm"), "text/html", page);
        server->serve(QStringLiteral("store.htm"), "text/html", "<html><body>Store</body></html>");
        quelt::setPublisherBaseAddress(server->baseAddress());
        auto *wait = new QTimer;
        QObject::connect(wait, &QTimer::timeout, [wait, &frame] {
            if (!exposed(&frame) || !exposed(frame.primaryEditor()))
                return;
            wait->deleteLater();
            const double rssBefore = selfRssMb();
            timeLink(frame, QStringLiteral("Free_Downloads.htm"), [&frame, rssBefore](double firstMs) {
                // Let the engine settle before reading memory.
                QTimer::singleShot(1500, [&frame, rssBefore, firstMs] {
                    const double rssAfter = selfRssMb();
                    const double helpers = helpersPssMb();
                    timeLink(frame, QStringLiteral("store.htm"), [=](double secondMs) {
                        std::printf("ready %.1f %.1f %.1f %.1f %.1f\n", firstMs, secondMs, rssBefore, rssAfter, helpers);
                        std::fflush(stdout);
                        std::_Exit(0);
                    });
                });
            });
        });
        wait->start(1);
    });
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "child") == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const QString self = QCoreApplication::applicationFilePath();
    QList<double> first, second, before, after, helpers;
    for (int i = 0; i <= runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The engine's sandbox cannot run as root; the benchmark, like the tests,
        // switches it off there. The program itself never does.
        if (getuid() == 0) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
        }
        child.start(self, {QStringLiteral("child")});
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            std::fprintf(stderr, "run %d did not finish\n", i);
            continue;
        }
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (out.size() != 6 || out.at(0) != "ready") {
            std::fprintf(stderr, "run %d failed\n", i);
            continue;
        }
        if (i == 0)
            continue; // the first run warms the file cache
        first << out.at(1).toDouble();
        second << out.at(2).toDouble();
        before << out.at(3).toDouble();
        after << out.at(4).toDouble();
        helpers << out.at(5).toDouble();
    }
    if (first.isEmpty())
        return 1;
    std::printf("first publisher link to the viewer on screen with its page, %lld runs (median)\n",
                qlonglong(first.size()));
    std::printf("  first link (loads the viewer module and the engine)  %7.1f ms  (best %.1f)\n", median(first),
                *std::min_element(first.cbegin(), first.cend()));
    std::printf("  a later link in the same viewer                      %7.1f ms\n", median(second));
    std::printf("memory\n");
    std::printf("  program resident set before the link                 %7.1f MB\n", median(before));
    std::printf("  program resident set with the viewer open            %7.1f MB  (+%.1f)\n", median(after),
                median(after) - median(before));
    std::printf("  engine helper processes (proportional set)           %7.1f MB\n", median(helpers));
    std::printf("  viewer's whole cost (program growth + helpers)       %7.1f MB\n",
                median(after) - median(before) + median(helpers));
    return 0;
}
