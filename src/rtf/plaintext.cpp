/*
 * Turns a QTextDocument, or a selection of it, into the program's plain text. plainText clamps the
 * range and walks the root frame with appendFrame. appendFrame recurses into frames and hands
 * tables to appendTable. Each paragraph becomes a line through blockLine. A table row becomes one
 * line, its cells gathered by cellText and joined by tabs. plainParagraph and appendCellParagraph
 * hold the shared rules for cleaning a paragraph and flattening a cell.
 */
#include "rtf/plaintext.h"

#include "rtf/rtflists.h"
#include "rtf/rtfnotes.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace quelt::rtf {

namespace {

// A stretch of document positions: the characters from `from` up to `to`.
struct Range {
    // Both ends count as inside: a paragraph that touches either end is included.
    int from = 0;
    int to = 0;
};

QString listMarker(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return {};
    // itemNumber counts from 0, so the first item's marker is built for number 1.
    return listMarkerText(listShapeOf(list->format()), list->itemNumber(block) + 1);
}

// The part of a paragraph inside the range, as one line (or several, where the
// paragraph holds line breaks).
QString blockLine(const QTextBlock &block, Range range)
{
    // The rule before the notes always comes out whole, whatever part of it the range covers.
    if (block.blockFormat().hasProperty(NoteSeparatorProperty))
        return QString::fromLatin1(NoteSeparatorLine);
    const int start = block.position();
    const int end = start + block.length() - 1; // the paragraph's own mark
    // Offsets within the paragraph, clamped to it. For a paragraph at 10 holding "Hello", end is
    // 15; range 12..20 gives first 2 and last 5, so "llo".
    const int first = qMax(range.from, start) - start;
    const int last = qMin(range.to, end) - start;
    QString line = plainParagraph(block.text().mid(first, qMax(0, last - first)));
    // The list marker appears only when the range takes in the paragraph's start.
    if (first == 0) {
        if (const QString marker = listMarker(block); !marker.isEmpty())
            line.prepend(marker + u'\t');
    }
    return line;
}

void appendFrame(const QTextFrame *frame, Range range, QStringList &lines);

QString cellText(const QTextTableCell &cell, Range range)
{
    QString text;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        // A frame inside a cell, such as a nested table, has its lines joined by blanks into one
        // paragraph of this cell.
        if (const QTextFrame *child = it.currentFrame()) {
            QStringList inner;
            appendFrame(child, range, inner);
            appendCellParagraph(text, inner.join(u' ').trimmed());
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const int start = block.position();
        if (start <= range.to && start + block.length() - 1 >= range.from)
            appendCellParagraph(text, blockLine(block, range));
    }
    return text;
}

// A row a line, its cells separated by tabs; a merged cell is written once, at its
// top-left corner, and cells outside the range are left out.
void appendTable(const QTextTable *table, Range range, QStringList &lines)
{
    for (int row = 0; row < table->rows(); ++row) {
        QString line;
        bool any = false;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // cellAt on a spanned position returns the merged cell, whose row and column are its
            // top left, so skipping the other positions writes it once.
            if (cell.row() != row || cell.column() != column)
                continue;
            if (cell.firstPosition() > range.to || cell.lastPosition() < range.from)
                continue;
            if (any)
                line += u'\t';
            line += cellText(cell, range);
            any = true;
        }
        // A row with no cell in the range adds no line, not even an empty one.
        if (any)
            lines.append(line);
    }
}

void appendFrame(const QTextFrame *frame, Range range, QStringList &lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            // A frame wholly outside the range is skipped without walking its contents.
            if (child->firstPosition() > range.to || child->lastPosition() < range.from)
                continue;
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                appendTable(table, range, lines);
            else
                appendFrame(child, range, lines);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const int start = block.position();
        // An empty paragraph at range.from or range.to still passes, since its start is its own
        // mark's position.
        if (start <= range.to && start + block.length() - 1 >= range.from)
            lines.append(blockLine(block, range));
    }
}

} // namespace

QString plainParagraph(QString text)
{
    // Compacts in place: out never passes i, so each character is read before it can be
    // overwritten.
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            text[out++] = u'\n';
            break;
        case QChar::ObjectReplacementCharacter: // a picture or other object
        case 0xFDD0:                            // the start of a frame (a table, a cell)
        case 0xFDD1:                            // the end of a frame
            break;
        default:
            text[out++] = text.at(i);
            break;
        }
    }
    text.truncate(out);
    return text;
}

void appendCellParagraph(QString &cell, QString paragraph)
{
    // Cell "a" with paragraph "b\nc" gives "a b c"; an empty paragraph adds no blank.
    paragraph.replace(u'\n', u' ');
    if (!cell.isEmpty() && !paragraph.isEmpty())
        cell += u' ';
    cell += paragraph;
}

QString plainText(const QTextDocument &doc, int from, int to)
{
    // The last position is the final paragraph mark, which never becomes text.
    const int end = doc.characterCount() - 1;
    Range range{qBound(0, from, end), to < 0 ? end : qBound(0, to, end)};
    // A to of -1 skips this test, so a from at the very end still yields the paragraph there.
    if (range.to <= range.from && to >= 0)
        return {};
    QStringList lines;
    appendFrame(doc.rootFrame(), range, lines);
    return lines.join(u'\n');
}

} // namespace quelt::rtf
