// Find Next on the 60,000-paragraph document (about 6.7 million characters), through
// the text control's Find as the editor calls it, beside QTextDocument::find (case
// insensitive, the text control's own search) on the same document in the same run.
// Target: at most 20 ms per Find Next, for a miss as well as for a match near the end.
// Usage: bench_find [--paragraphs N] [--runs N]

#include "benchdocument.h"
#include "platform/richtextbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// Best of `runs` runs of `work`, in milliseconds.
double bestMs(int runs, const std::function<void()> &work)
{
    double fastest = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

const char *verdict(double ms)
{
    return ms <= 20.0 ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int paragraphs = 60000;
    int runs = 5;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--paragraphs"))
            paragraphs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    if (paragraphs < 1 || runs < 1) {
        std::fputs("usage: bench_find [--paragraphs N] [--runs N]\n", stderr);
        return 2;
    }

    quelt::RichTextBox rtf;
    QTextDocument *doc = rtf.document();
    quelt::bench::buildDocument(doc, paragraphs);
    // One word that occurs only in the last paragraph, in a run of its own format.
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    end.insertText(QStringLiteral(" Needle-In-The-Haystack"), bold);
    const int length = doc->characterCount() - 1;
    std::printf("document: %d paragraphs, %d characters\n", doc->blockCount(), length);

    const QString miss = QStringLiteral("no such words here");
    const QString late = QStringLiteral("needle-in-the-haystack");
    const int lateAt = int(doc->toPlainText().lastIndexOf(QStringLiteral("Needle-In-The-Haystack")));

    // The first search after a change builds the folded copy; later ones reuse it.
    const double firstSearch = bestMs(1, [&] { rtf.Find(miss, 0); });

    int found = 0;
    const double oursMiss = bestMs(runs, [&] { found = rtf.Find(miss, 1); });
    const bool missOk = found == -1;
    const double qtMiss = bestMs(runs, [&] { found = doc->find(miss, 1).isNull() ? -1 : 0; });

    const double oursLate = bestMs(runs, [&] { found = rtf.Find(late, 1); });
    const bool lateOk = found == lateAt;
    const double qtLate = bestMs(runs, [&] { found = doc->find(late, 1).selectionStart(); });
    const bool qtLateOk = found == lateAt;

    // Typing one character: the copy is patched, not rebuilt.
    QTextCursor typing(doc);
    typing.setPosition(length / 2);
    const double oursAfterTyping = bestMs(runs, [&] {
        typing.insertText(QStringLiteral("x"));
        found = rtf.Find(miss, 1);
    });

    // Walking a common word from the top, as F3 does, one call per match.
    constexpr int kWalk = 2000;
    rtf.setSelStart(0);
    QElapsedTimer walk;
    walk.start();
    int walked = 0;
    for (int at = rtf.Find(QStringLiteral("editor"), 0); at >= 0 && walked < kWalk; ++walked)
        at = rtf.Find(QStringLiteral("editor"), rtf.SelStart() + 1);
    const double oursWalk = walk.nsecsElapsed() / 1e6 / std::max(1, walked);

    std::printf("best of %d runs, per Find Next:\n", runs);
    std::printf("  miss             ours %7.2f ms   QTextDocument::find %8.2f ms   ratio %.3f (target <= 20 ms: %s)%s\n",
                oursMiss, qtMiss, oursMiss / qtMiss, verdict(oursMiss), missOk ? "" : "  WRONG RESULT");
    std::printf("  match near end   ours %7.2f ms   QTextDocument::find %8.2f ms   ratio %.3f (target <= 20 ms: %s)%s\n",
                oursLate, qtLate, oursLate / qtLate, verdict(oursLate),
                lateOk && qtLateOk ? "" : "  WRONG RESULT");
    std::printf("  miss after typing one character   ours %7.2f ms (target <= 20 ms: %s)\n", oursAfterTyping,
                verdict(oursAfterTyping));
    std::printf("  common word, %d matches in turn   ours %7.4f ms each\n", walked, oursWalk);
    std::printf("first search after loading (builds the folded copy): %.2f ms\n", firstSearch);
    return missOk && lateOk ? 0 : 1;
}
