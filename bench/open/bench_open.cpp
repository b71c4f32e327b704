// Opening a big file, seen from inside the program: the real program starts, its
// primary editor's File > Open is chosen, the file dialog is answered with FILE, and
// from the moment the dialog is accepted the benchmark notes
//   loaded      the command has returned (the file read, the document in the window),
//               and the processor time that took
//   painted     the editor's first paint after that (the text is on screen)
//   keys        while the program is still busy, a key press is queued to the editor
//               every 100 ms: how long each waited before the editor had it
//               (median and worst)
//   idle        the program's last busy moment before it went quiet (running or
//               waiting to run less than 10% of 1.5 s): all layout done
//   cpu         the processor time the program spent from the dialog's accept to idle
//   peak        the peak resident memory of the process
// and prints them on one line, for bench/open/run.sh to set beside the peer's figures.
//
//   bench_open FILE      (run it with an X display, e.g. under Xvfb)

#include "app/mdieditor.h"
#include "app/startup.h"
#include "editor/frmeditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Seconds the process's threads have run or waited to run: on a busy machine a
// process kept from the processor is still busy, not idle.
double wantedSeconds()
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        if (fields.size() >= 2)
            total += (fields[0].toDouble() + fields[1].toDouble()) / 1e9;
    }
    return total;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A key press the benchmark queued, stamped with the time it was queued.
class StampedKey : public QKeyEvent {
public:
    explicit StampedKey(qint64 queuedNs) : QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier), queued(queuedNs) {}
    qint64 queued;
};

class OpenWatch : public QObject {
public:
    OpenWatch(quelt::frmEditor *editor, QString path) : m_editor(editor), m_path(std::move(path))
    {
        m_editor->Rtf->viewport()->installEventFilter(this);
        m_editor->Rtf->installEventFilter(this);
    }

    void start()
    {
        // The dialog runs its own event loop: it is answered from a timer.
        auto *answer = new QTimer(this);
        connect(answer, &QTimer::timeout, this, [this, answer] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer->stop();
            dialog->selectFile(m_path);
            m_clock.start();
            m_cpuAtOpen = cpuSeconds();
            // What pressing Open does.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        answer->start(10);
        QTimer::singleShot(0, this, [this] {
            m_editor->menus.mnuOpen->trigger();
            m_loadedNs = m_clock.nsecsElapsed();
            m_loadedCpu = cpuSeconds() - m_cpuAtOpen;
            follow();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_loadedNs >= 0 && m_paintedNs < 0 && event->type() == QEvent::Paint
            && watched == m_editor->Rtf->viewport())
            m_paintedNs = m_clock.nsecsElapsed();
        if (event->type() == QEvent::KeyPress && watched == m_editor->Rtf) {
            if (auto *key = dynamic_cast<StampedKey *>(event))
                m_waits.append((m_clock.nsecsElapsed() - key->queued) / 1e6);
        }
        return false;
    }

private:
    // Samples the processor time every 100 ms and queues a key press, until the
    // program has been quiet for 1.5 s.
    void follow()
    {
        auto *sampler = new QTimer(this);
        connect(sampler, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double cpu = cpuSeconds();
            const double wanted = wantedSeconds();
            m_samples.append({now, cpu, wanted});
            // The last sample at least half a second old.
            qsizetype i = m_samples.size() - 1;
            while (i > 0 && now - m_samples[i].ns < 1'500'000'000)
                --i;
            const bool quiet = now - m_samples[i].ns >= 1'500'000'000 && (wanted - m_samples[i].wanted) * 1e9 < 0.1 * (now - m_samples[i].ns);
            if (quiet || now > 120'000'000'000LL) {
                report(m_samples[i].ns, m_samples[i].cpu);
                return;
            }
            if (m_waits.size() < m_sent)
                return; // the last key has not arrived yet
            ++m_sent;
            QCoreApplication::postEvent(m_editor->Rtf, new StampedKey(now));
        });
        sampler->start(100);
    }

    void report(qint64 idleNs, double idleCpu)
    {
        QList<double> waits = m_waits;
        std::sort(waits.begin(), waits.end());
        const double median = waits.isEmpty() ? 0 : waits.at(waits.size() / 2);
        const double worst = waits.isEmpty() ? 0 : waits.back();
        std::printf("loaded %.2f loaded-cpu %.2f painted %.2f keys %lld median-ms %.0f worst-ms %.0f idle %.2f cpu %.2f peak-mb %.0f "
                    "scroll-max %d\n",
                    m_loadedNs / 1e9, m_loadedCpu, m_paintedNs / 1e9, static_cast<long long>(waits.size()), median, worst,
                    idleNs / 1e9, idleCpu - m_cpuAtOpen, peakMegabytes(),
                    m_editor->Rtf->verticalScrollBar()->maximum());
        std::fflush(stdout);
        std::_Exit(0);
    }

    struct Sample {
        qint64 ns;
        double cpu;
        double wanted;
    };
    QPointer<quelt::frmEditor> m_editor;
    QString m_path;
    QElapsedTimer m_clock;
    double m_cpuAtOpen = 0;
    qint64 m_loadedNs = -1;
    double m_loadedCpu = 0;
    qint64 m_paintedNs = -1;
    QList<double> m_waits;
    qsizetype m_sent = 0;
    QList<Sample> m_samples;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: bench_open FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // The file is the benchmark's to open through the menu, not the program's.
    argc = 1;
    return quelt::runApplication(argc, argv, [path](quelt::MDIEditor &frame) {
        // Starts once the editor is on screen.
        auto *ready = new QTimer(&frame);
        QObject::connect(ready, &QTimer::timeout, &frame, [ready, &frame, path] {
            quelt::frmEditor *editor = frame.primaryEditor();
            if (!editor || !editor->isVisible() || !editor->window()->windowHandle()
                || !editor->window()->windowHandle()->isExposed())
                return;
            ready->stop();
            (new OpenWatch(editor, path))->start();
        });
        ready->start(20);
    });
}
