/*
 * Builds a large, pseudo-randomly formatted text in a QTextDocument from a fixed word list and a
 * fixed seed. buildDocument inserts every paragraph and run through one cursor inside one edit
 * block. Each paragraph gets a drawn alignment and is filled with runs of words, each run with its
 * own character format.
 */
#include "benchdocument.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <random>

namespace quelt::bench {

namespace {

const QStringList &words()
{
    static const QStringList list = {
        QStringLiteral("the"), QStringLiteral("editor"), QStringLiteral("keeps"), QStringLiteral("every"),
        QStringLiteral("paragraph"), QStringLiteral("with"), QStringLiteral("its"), QStringLiteral("format"),
        QStringLiteral("and"), QStringLiteral("writes"), QStringLiteral("rich"), QStringLiteral("text"),
        QStringLiteral("quickly"), QStringLiteral("café"), QStringLiteral("naïve"), QStringLiteral("€10"),
        QStringLiteral("“quoted”"), QStringLiteral("Ελληνικά"), QStringLiteral("日本語"), QStringLiteral("{braces}"),
        QStringLiteral("back\\slash"), QStringLiteral("a"), QStringLiteral("of"), QStringLiteral("document"),
        QStringLiteral("window"), QStringLiteral("selection"), QStringLiteral("colour"), QStringLiteral("size"),
    };
    return list;
}

} // namespace

void buildDocument(QTextDocument *doc, int paragraphs)
{
    static const QColor colours[] = {Qt::black, Qt::red, Qt::darkGreen, Qt::blue, QColor(128, 0, 128),
                                     QColor(200, 120, 0), Qt::darkGray, Qt::darkCyan};
    static const qreal sizes[] = {9, 10, 11, 12, 14, 18};
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};

    std::mt19937 random(20240613);
    // True when a draw modulo 100 falls below percent; for example, chance(30) is true for draws 0
    // to 29.
    const auto chance = [&random](int percent) { return int(random() % 100) < percent; };

    // With undo disabled, the many inserts are not kept on the undo stack.
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (int p = 0; p < paragraphs; ++p) {
        QTextBlockFormat block;
        block.setAlignment(alignments[random() % 3]);
        // A new document already holds one empty block, so the first paragraph formats it instead
        // of inserting another one.
        if (p == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        // Draws 18 to 32 words per paragraph.
        int wordsLeft = 18 + int(random() % 15);
        while (wordsLeft > 0) {
            // Every random() draw below comes in a fixed order, so reordering or adding draws
            // changes the whole generated document.
            QTextCharFormat format;
            format.setFontWeight(chance(30) ? QFont::Bold : QFont::Normal);
            format.setFontItalic(chance(25));
            format.setFontUnderline(chance(15));
            format.setFontStrikeOut(chance(5));
            format.setForeground(colours[random() % 8]);
            format.setFontPointSize(sizes[random() % 6]);
            // A run is 3 to 10 words, capped by what is left; with 5 left and a draw of 7, the run
            // is min(5, 10) = 5 words.
            const int run = std::min(wordsLeft, 3 + int(random() % 8));
            QString text;
            for (int w = 0; w < run; ++w) {
                text += words()[random() % words().size()];
                // Each word is followed by a space, so every paragraph ends with one.
                text += QLatin1Char(' ');
            }
            cursor.insertText(text, format);
            wordsLeft -= run;
        }
    }
    // Closes the edit block opened before the loop, so the whole build is one change.
    cursor.endEditBlock();
}

} // namespace quelt::bench
