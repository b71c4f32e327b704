// The recovery journal on the 60,000-paragraph document (about 6.7 million
// characters): how long the window is held up by a key press and by a journal write,
// beside what copying the document inside the program (QTextDocument::clone) and
// writing it on the window's thread would cost, in the same run.
// Target: no key press and no journal write holds the window for more than 50 ms.
// Usage: bench_journal [--paragraphs N] [--keys N] [--file DOCUMENT]
//   --file reads a document (an RTF file another program wrote) instead of building one.

#include "benchdocument.h"
#include "editor/recoveryjournal.h"
#include "platform/recoverystore.h"
#include "platform/richtextbox.h"
#include "rtf/documentfile.h"
#include "rtf/rtfwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures figuresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Types `keys` letters in the middle of the document, one event each, and returns
// what each key press held the window for.
std::vector<double> typeKeys(QTextEdit &rtf, int keys)
{
    QTextCursor cursor = rtf.textCursor();
    cursor.setPosition(rtf.document()->characterCount() / 2);
    rtf.setTextCursor(cursor);
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&rtf, Qt::Key(Qt::Key_A + i % 26));
        QCoreApplication::processEvents();
        times.push_back(msSince(t));
    }
    return times;
}

// Microseconds that one change notification of the document costs its listeners.
double timeChangeSignal(QTextDocument &doc)
{
    constexpr int kChanges = 100000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kChanges; ++i)
        Q_EMIT doc.contentsChanged();
    return t.nsecsElapsed() / 1e3 / kChanges;
}

struct Stalls {
    double all = 0;     // the longest stall of the event loop
    double inPause = 0; // the longest while no key was pressed (when the journal writes)
    bool written = false;
};

// Types as a user types: three bursts of 20 keys, 80 ms apart, each followed by a
// pause long enough for the journal to write; a timer that should fire every
// millisecond watches how long the event loop is held up.
Stalls typeInBursts(QTextEdit &rtf, const quelt::RecoveryJournal *journal)
{
    Stalls stalls;
    bool inPause = false;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer watchdog;
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const double stall = msSince(sinceTick);
        stalls.all = std::max(stalls.all, stall);
        if (inPause)
            stalls.inPause = std::max(stalls.inPause, stall);
        sinceTick.restart();
    });
    watchdog.start();
    for (int burst = 0; burst < 3; ++burst) {
        inPause = false;
        for (int i = 0; i < 20; ++i) {
            QTimer::singleShot(0, &rtf, [&rtf] { QTest::keyClick(&rtf, Qt::Key_C); });
            QTest::qWait(80);
        }
        QTest::qWait(400); // the last key press is handled
        inPause = true;
        QTest::qWait(2600); // the pause after which the journal writes
    }
    watchdog.stop();
    stalls.written = journal && !journal->copyPath().isEmpty();
    return stalls;
}

long minorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What one copy-on-write fault costs on this machine: pages written once before a
// fork and once while a child shares them. Virtual machines whose page tables the
// host keeps pay far more per fault than a desktop does.
double copyOnWriteFaultUs()
{
    constexpr std::size_t kPages = 8192;
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    std::vector<char> buffer(kPages * page, 1);
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    if (child < 0)
        return -1;
    QElapsedTimer t;
    t.start();
    for (std::size_t i = 0; i < kPages; ++i)
        buffer[i * page] = 2;
    const double us = t.nsecsElapsed() / 1e3 / kPages;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return us;
}

const char *verdict(double ms)
{
    return ms <= 50.0 ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int paragraphs = 60000;
    int keys = 200;
    QString file;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--paragraphs"))
            paragraphs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--keys"))
            keys = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--file"))
            file = args[i + 1];
    }
    if (paragraphs < 1 || keys < 1) {
        std::fputs("usage: bench_journal [--paragraphs N] [--keys N] [--file DOCUMENT]\n", stderr);
        return 2;
    }

    quelt::RichTextBox rtf;
    rtf.resize(900, 700);
    rtf.show();
    if (file.isEmpty()) {
        quelt::bench::buildDocument(rtf.document(), paragraphs);
    } else {
        rtf.LoadFile(file);
    }
    rtf.document()->setUndoRedoEnabled(true);
    rtf.document()->setModified(false);
    rtf.setFocus();
    QCoreApplication::processEvents();
    QTextDocument *doc = rtf.document();
    std::printf("document: %d paragraphs, %d characters%s%s\n", doc->blockCount(), doc->characterCount() - 1,
                file.isEmpty() ? "" : " from ", qPrintable(file));

    // Key presses, and typing in bursts, without a journal.
    const Figures bare = figuresOf(typeKeys(rtf, keys));
    const Stalls bareStalls = typeInBursts(rtf, nullptr);

    const double changeSignalBefore = timeChangeSignal(*doc);
    QTemporaryDir state;
    quelt::RecoveryStore store(state.path(), {2000ms, 30000ms});
    quelt::RecoveryJournal journal(rtf, &store);

    // Key presses with the journal following the document.
    const Figures followed = figuresOf(typeKeys(rtf, keys));
    // The journal's own work for one change, measured alone (a key press's figures
    // on a busy machine vary by more than the whole of it).
    const double journalPerChangeUs = timeChangeSignal(*doc) - changeSignalBefore;

    // Journal writes: the window's share (the snapshot) and the whole write.
    std::vector<double> snapshot;
    std::vector<double> whole;
    const QString copy = store.newCopy();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&rtf, Qt::Key_B);
        bool done = false;
        QElapsedTimer w;
        w.start();
        store.write(copy, *doc, [&done](bool ok) {
            if (!ok)
                std::fputs("write failed\n", stderr);
            done = true;
        });
        snapshot.push_back(msSince(w));
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        whole.push_back(msSince(w));
    }
    const Figures snap = figuresOf(snapshot);
    const Figures full = figuresOf(whole);

    // Key presses while a copy is being written: the program's pages are shared with
    // the writing process until either writes to them.
    bool copying = true;
    store.write(copy, *doc, [&copying](bool) { copying = false; });
    // The first key press after the fork writes to the pages that the layout of every
    // later paragraph lives on, each a copy-on-write fault while the writer shares it.
    const long faultsBefore = minorFaults();
    QElapsedTimer firstKey;
    firstKey.start();
    QTest::keyClick(&rtf, Qt::Key_D);
    QCoreApplication::processEvents();
    const double firstKeyMs = msSince(firstKey);
    const long firstKeyFaults = minorFaults() - faultsBefore;
    const Figures duringWrite = figuresOf(typeKeys(rtf, std::max(1, keys / 5)));
    const bool stillCopying = copying;
    while (copying)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // Typing in bursts with the journal's own timers writing in the pauses.
    const Stalls stalls = typeInBursts(rtf, &journal);

    // The peers, last, so that their memory does not weigh on the figures above:
    // copying the document on the window's thread, writing it there, and typing in
    // Qt's own text control on a document built the same way.
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QTextDocument> clone(doc->clone());
    const double cloneMs = msSince(t);
    clone.reset();
    t.restart();
    const QByteArray rtfBytes = quelt::rtf::writeRtf(*doc);
    const double writeMs = msSince(t);
    Figures plain;
    if (file.isEmpty()) {
        rtf.hide();
        rtf.document()->clear();
        QTextEdit qt;
        qt.resize(900, 700);
        qt.show();
        quelt::bench::buildDocument(qt.document(), paragraphs);
        qt.document()->setUndoRedoEnabled(true);
        QCoreApplication::processEvents();
        plain = figuresOf(typeKeys(qt, keys));
    }

    std::printf("peers on the window's thread:\n");
    std::printf("  QTextDocument::clone (a copy for a worker thread)  %9.1f ms\n", cloneMs);
    std::printf("  writing the RTF (%lld bytes)                      %9.1f ms\n", qlonglong(rtfBytes.size()),
                writeMs);
    std::printf("key press (median / worst of %d):\n", keys);
    if (file.isEmpty())
        std::printf("  QTextEdit alone       %7.2f / %7.2f ms\n", plain.median, plain.worst);
    std::printf("  without the journal   %7.2f / %7.2f ms\n", bare.median, bare.worst);
    std::printf("  with the journal      %7.2f / %7.2f ms (target <= 50 ms: %s; the journal's share of the median "
                "%+.2f ms)\n",
                followed.median, followed.worst, verdict(followed.worst), followed.median - bare.median);
    std::printf("  the journal's own work per change  %.3f us\n", journalPerChangeUs);
    std::printf("  while a copy is written %7.2f / %7.2f ms (of %d keys%s)\n", duringWrite.median, duringWrite.worst,
                std::max(1, keys / 5), stillCopying ? ", all during the write" : ", the write ended first");
    const double faultUs = copyOnWriteFaultUs();
    std::printf("  first key press after the fork %7.2f ms, %ld page faults; one copy-on-write fault costs %.2f us "
                "here (%.1f ms of that key press)\n",
                firstKeyMs, firstKeyFaults, faultUs, firstKeyFaults * faultUs / 1e3);
    std::printf("journal write (median / worst of %zu):\n", snapshot.size());
    std::printf("  window held up (fork)  %7.2f / %7.2f ms (target <= 50 ms: %s)   ratio to clone %.4f\n",
                snap.median, snap.worst, verdict(snap.worst), snap.worst / cloneMs);
    std::printf("  copy written, off the window  %7.1f / %7.1f ms\n", full.median, full.worst);
    std::printf("typing in bursts (3 x 20 keys, each burst followed by 3 s without keys), longest stall of the "
                "event loop:\n");
    std::printf("  without the journal   %7.1f ms in all, %7.1f ms without keys\n", bareStalls.all, bareStalls.inPause);
    std::printf("  with the journal      %7.1f ms in all, %7.1f ms without keys, while it writes (target <= 50 ms: "
                "%s); copy %s\n",
                stalls.all, stalls.inPause, verdict(stalls.inPause), stalls.written ? "written" : "NOT WRITTEN");
    return stalls.written ? 0 : 1;
}
