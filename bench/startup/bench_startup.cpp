// Start-up time: from process start to the frame, the showcase and the primary
// editor on screen.
//
// The benchmark starts itself again as a child process, once per run, and times
// from just before the child is started to the moment the child reports that its
// windows are exposed. Three kinds of child are measured in the same run:
//   program     the real start-up of the editor (the frame, the product showcase, the
//               primary editor, the settings file read)
//   bare        a bare Qt MDI window with one text editor child, for reference
//   featherpad  the FeatherPad text editor, timed to its first window mapped on the
//               display (watched over X11), as the reference the program is held to
// The program is also timed the way FeatherPad is, to its first window mapped (its
// frame is mapped once the showcase and the primary editor are built), so that the
// two can be compared like for like.
// It also checks that the program's start-up did not map the web engine.
//
//   bench_startup [runs]        (default 15; run it with an X display, e.g. under xvfb-run)

#include "app/mdieditor.h"
#include "app/startup.h"
#include "catalogue/frmprod.h"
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
#include <QStandardPaths>
#include <QWindow>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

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
    // The mode word is the benchmark's, not a file for the program to open.
    argc = 1;
    return quelt::runApplication(argc, argv, [](quelt::MDIEditor &frame) {
        reportWhenExposed({&frame, frame.showcase(), frame.primaryEditor()});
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

// One start of the benchmark itself in `mode`: milliseconds to its report, or -1.
double runChild(const QString &self, const QString &mode, bool &engineSeen)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(self, {mode});
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        std::fprintf(stderr, "%s run did not finish\n", qPrintable(mode));
        return -1;
    }
    const QByteArray out = child.readAllStandardOutput();
    if (!out.startsWith("ready")) {
        std::fprintf(stderr, "%s run failed: %s\n", qPrintable(mode), out.constData());
        return -1;
    }
    // The child exits right after reporting; its exit adds well under a millisecond.
    engineSeen |= out.contains("ready 1");
    return timer.nsecsElapsed() / 1e6;
}

// Whether a top-level window of process `pid` is mapped and viewable.
bool hasViewableWindow(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t pidAtom, qint64 pid)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    QList<xcb_get_window_attributes_cookie_t> attributes;
    QList<xcb_get_property_cookie_t> pids;
    for (int i = 0; i < count; ++i) {
        attributes << xcb_get_window_attributes(connection, children[i]);
        pids << xcb_get_property(connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    }
    bool found = false;
    for (int i = 0; i < count; ++i) {
        xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(connection, attributes[i], nullptr);
        xcb_get_property_reply_t *p = xcb_get_property_reply(connection, pids[i], nullptr);
        if (a && p && a->map_state == XCB_MAP_STATE_VIEWABLE && xcb_get_property_value_length(p) == 4
            && *static_cast<const quint32 *>(xcb_get_property_value(p)) == quint32(pid))
            found = true;
        std::free(a);
        std::free(p);
    }
    std::free(tree);
    return found;
}

// The X display, watched for the reference program's first window.
struct WatchedDisplay {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;

    bool open()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return false;
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 11, "_NET_WM_PID"), nullptr);
        pidAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return true;
    }
    ~WatchedDisplay()
    {
        if (connection)
            xcb_disconnect(connection);
    }
};

// One start of another program: milliseconds to its first window mapped, or -1.
double runExternal(const WatchedDisplay &display, const QString &program, const QStringList &arguments = {})
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    if (!child.waitForStarted(10000)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(program));
        return -1;
    }
    bool seen = false;
    while (!seen && timer.elapsed() < 30000 && child.state() == QProcess::Running) {
        seen = hasViewableWindow(display.connection, display.root, display.pidAtom, child.processId());
        if (!seen)
            usleep(500);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    child.kill();
    child.waitForFinished();
    if (!seen)
        std::fprintf(stderr, "%s showed no window\n", qPrintable(program));
    return seen ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "program") == 0)
        return runProgram(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "program-stays") == 0) {
        int programArgc = 1; // the mode word is no file to open
        return quelt::runApplication(programArgc, argv); // watched from outside, ended by the benchmark
    }
    if (argc > 1 && qstrcmp(argv[1], "bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    // The reference is watched over X11; the connection is made before any child runs.
    WatchedDisplay display;
    QString featherpad = QStandardPaths::findExecutable(QStringLiteral("featherpad"));
    if (!featherpad.isEmpty() && !display.open()) {
        std::fprintf(stderr, "no X display to watch FeatherPad on\n");
        featherpad.clear();
    }
    // Warm the file cache, then take the three in turn, so that a change in the
    // machine's load falls on all of them alike.
    bool engineSeen = false;
    for (int i = 0; i < 2; ++i) {
        runChild(self, QStringLiteral("program"), engineSeen);
        if (!featherpad.isEmpty())
            runExternal(display, featherpad);
    }
    Figures bare, program, programMapped, reference;
    for (int i = 0; i < runs; ++i) {
        bool unused = false;
        if (const double ms = runChild(self, QStringLiteral("bare"), unused); ms >= 0)
            bare.ms << ms;
        if (const double ms = runChild(self, QStringLiteral("program"), program.engineSeen); ms >= 0)
            program.ms << ms;
        if (!featherpad.isEmpty()) {
            if (const double ms = runExternal(display, featherpad); ms >= 0)
                reference.ms << ms;
            if (const double ms = runExternal(display, self, {QStringLiteral("program-stays")}); ms >= 0)
                programMapped.ms << ms;
        }
    }
    program.engineSeen |= engineSeen;
    std::printf("start-up to frame, showcase and primary editor on screen, %d runs each (ms)\n", runs);
    std::printf("  bare Qt MDI window     median %7.1f  best %7.1f\n", bare.median(), bare.best());
    std::printf("  QueltEditor            median %7.1f  best %7.1f\n", program.median(), program.best());
    if (!reference.ms.isEmpty()) {
        std::printf("  FeatherPad (1st window) median %6.1f  best %7.1f\n", reference.median(), reference.best());
        std::printf("  QueltEditor (1st window) median %5.1f  best %7.1f\n", programMapped.median(), programMapped.best());
    }
    else
        std::printf("  FeatherPad             not measured (not installed or no window seen)\n");
    if (bare.median() > 0)
        std::printf("  ratio to bare window   %.2f\n", program.median() / bare.median());
    if (reference.median() > 0) {
        std::printf("  ratio to FeatherPad    %.2f  (held to at most 0.80; on screen against 1st window)\n",
                    program.median() / reference.median());
        std::printf("  ratio, 1st window each %.2f\n", programMapped.median() / reference.median());
    }
    std::printf("  web engine mapped at start-up: %s\n", program.engineSeen ? "YES" : "no");
    return program.ms.isEmpty() || program.engineSeen ? 1 : 0;
}
