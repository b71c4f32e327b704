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
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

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
std::vector<double> typeKeys(quelt::RichTextBox &rtf, int keys)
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

    // The peers: copying the document on the window's thread, and writing it there.
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QTextDocument> clone(doc->clone());
    const double cloneMs = msSince(t);
    clone.reset();
    t.restart();
    const QByteArray rtfBytes = quelt::rtf::writeRtf(*doc);
    const double writeMs = msSince(t);

    // Key presses without a journal.
    const Figures bare = figuresOf(typeKeys(rtf, keys));

    QTemporaryDir state;
    quelt::RecoveryStore store(state.path(), {2000ms, 30000ms});
    quelt::RecoveryJournal journal(rtf, &store);

    // Key presses with the journal following the document.
    const Figures followed = figuresOf(typeKeys(rtf, keys));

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

    // Typing as a user types, with the journal's own timers: the longest the event
    // loop was held up, watched by a timer that should fire every millisecond.
    double longestStall = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer watchdog;
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, msSince(sinceTick));
        sinceTick.restart();
    });
    watchdog.start();
    int written = 0;
    QElapsedTimer session;
    session.start();
    for (int burst = 0; burst < 3; ++burst) {
        for (int i = 0; i < 20; ++i) {
            QTimer::singleShot(0, &rtf, [&rtf] { QTest::keyClick(&rtf, Qt::Key_C); });
            QTest::qWait(80);
        }
        QTest::qWait(2600); // the pause after which the journal writes
        if (!journal.copyPath().isEmpty())
            ++written;
    }
    watchdog.stop();

    std::printf("peers on the window's thread:\n");
    std::printf("  QTextDocument::clone (a copy for a worker thread)  %9.1f ms\n", cloneMs);
    std::printf("  writing the RTF (%lld bytes)                      %9.1f ms\n", qlonglong(rtfBytes.size()),
                writeMs);
    std::printf("key press (median / worst of %d):\n", keys);
    std::printf("  without the journal   %7.2f / %7.2f ms\n", bare.median, bare.worst);
    std::printf("  with the journal      %7.2f / %7.2f ms (target <= 50 ms: %s)\n", followed.median, followed.worst,
                verdict(followed.worst));
    std::printf("journal write (median / worst of %zu):\n", snapshot.size());
    std::printf("  window held up (fork)  %7.2f / %7.2f ms (target <= 50 ms: %s)   ratio to clone %.4f\n",
                snap.median, snap.worst, verdict(snap.worst), snap.worst / cloneMs);
    std::printf("  copy written, off the window  %7.1f / %7.1f ms\n", full.median, full.worst);
    std::printf("typing in bursts with the journal's timers (%.1f s): longest stall of the event loop %.1f ms "
                "(target <= 50 ms: %s), copy %s\n",
                session.elapsed() / 1000.0, longestStall, verdict(longestStall),
                written > 0 ? "written" : "NOT WRITTEN");
    return written > 0 ? 0 : 1;
}
