/*
 * Turns what the reader tells into plain text while reading. Text gathers per paragraph in m_line,
 * cells in m_cell and rows in m_cells. Each finished line goes through writeLine into a UTF-8
 * buffer, which is written to the device in chunks. place() tracks whether the reader is inside a
 * table and closes a row left open when it leaves one. After a failed write m_ok stays false and
 * later buffers are discarded rather than written.
 */
#include "rtf/rtftextsink.h"

#include "rtf/plaintext.h"
#include "rtf/rtfcontrolwords.h"
#include "rtf/rtftables.h"

#include <QIODevice>

namespace quelt::rtf {

namespace {

// Buffer size at which writeLine flushes, 256 KiB, so a large document is written in chunks rather
// than held whole.
constexpr qsizetype FlushBytes = 1 << 18;

} // namespace

void TextSink::appendText(const QString &text, const CharState &chr)
{
    // Text marked hidden is left out.
    if (!chr.hidden)
        m_line += text;
}

void TextSink::appendNoteMark(const QString &mark, const CharState &, int)
{
    m_line += mark;
}

void TextSink::beginListText()
{
    // The end stays -1 until endListText, and a list text never closed runs to the end of the
    // paragraph.
    m_listTextStart = m_line.size();
    m_listTextEnd = -1;
}

void TextSink::endListText()
{
    if (m_listTextStart >= 0 && m_listTextEnd < 0)
        m_listTextEnd = m_line.size();
}

// The paragraph's text, its list item's marker made from its list level.
QString TextSink::paragraphText(const ParaState &para)
{
    QString text = std::move(m_line);
    m_line.clear();
    // A start of -1 (no list text seen) stays -1 through qMin; an end of -1 means the list text
    // ran to the paragraph's end.
    const qsizetype listTextStart = qMin(m_listTextStart, text.size());
    const qsizetype listTextEnd = m_listTextEnd < 0 ? text.size() : qMin(m_listTextEnd, text.size());
    m_listTextStart = m_listTextEnd = -1;
    if (const ListLevel *level = tables().listLevelOf(para)) {
        const auto list = tables().lists.constFind(tables().listOverrides.value(para.list));
        std::array<int, 9> &numbers = m_listNumbers[para.list];
        const int own = para.listLevel;
        // The item's number is one past the previous one at this level, but at least the level's
        // start. E.g. start 5 on a fresh level: max(0, 4) + 1 = 5; the next item: max(5, 4) + 1 =
        // 6. Deeper levels restart at zero below.
        numbers[size_t(own)] = qMax(numbers[size_t(own)], level->start - 1) + 1;
        for (size_t deeper = size_t(own) + 1; deeper < numbers.size(); ++deeper)
            numbers[deeper] = 0;
        const QString marker = list != tables().lists.cend() ? levelMarker(list->levels, own, numbers.data()) : QString();
        if (!marker.isEmpty()) {
            // The file's own list text is cut out and replaced by the marker made from the level,
            // so the marker is not shown twice.
            if (listTextStart >= 0)
                text.remove(listTextStart, listTextEnd - listTextStart);
            text.prepend(marker + u'\t');
        }
    }
    return plainParagraph(std::move(text));
}

void TextSink::place(Placement placement, const RowDefinition &)
{
    const bool table = placement == Placement::Table;
    // Leaving a table with cells pending writes them as a row, as if \row had been read.
    if (m_inTable && !table && (!m_cells.isEmpty() || !m_cell.isEmpty()))
        endTableRow(nullptr); // a row without \row
    m_inTable = table;
}

void TextSink::endParagraph(const ParaState &para, const CharState &)
{
    QString text = paragraphText(para);
    if (!m_inTable) {
        writeLine(text);
        return;
    }
    appendCellParagraph(m_cell, std::move(text));
}

void TextSink::endCell(const ParaState &para, const CharState &chr)
{
    endParagraph(para, chr);
    m_cells.append(std::move(m_cell));
    m_cell.clear();
}

void TextSink::endRow(const RowDefinition &row)
{
    endTableRow(&row);
}

// A merged cell is written once, where the merge starts.
void TextSink::endTableRow(const RowDefinition *row)
{
    if (!m_cell.isEmpty() || !m_line.isEmpty()) {
        endParagraph(ParaState{}, CharState{});
        m_cells.append(std::move(m_cell));
        m_cell.clear();
    }
    QString line;
    bool first = true;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        // With no row definition (a row closed by place rather than \row), no cell counts as
        // merged.
        const quint8 merge = row && i < row->cellMerges.size() ? row->cellMerges[i] : quint8(MergeNone);
        if (merge & (MergeWithPrevious | MergeWithAbove))
            continue;
        if (!first)
            line += QLatin1Char('\t');
        line += m_cells[i];
        first = false;
    }
    m_cells.clear();
    writeLine(line);
}

void TextSink::beginNotes()
{
    if (m_inTable)
        place(Placement::Body, RowDefinition{});
    writeLine(QLatin1String(NoteSeparatorLine));
}

void TextSink::finish(const ParaState &para)
{
    if (m_inTable)
        place(Placement::Body, RowDefinition{});
    // Writes the last paragraph if it has text, and one line even for an empty document, so the
    // output is never empty.
    if (!m_line.isEmpty() || !m_written)
        writeLine(paragraphText(para));
    // Headers, footers and comments after the body and its notes, under their own rule.
    if (!tables().headers.isEmpty() || !tables().comments.isEmpty()) {
        writeLine(QLatin1String(KeptSeparator));
        for (const KeptPart &part : tables().headers)
            writeLine(part.text);
        for (const KeptPart &part : tables().comments)
            writeLine(QStringLiteral("[%1] %2").arg(part.initials.isEmpty() ? part.author : part.initials, part.text));
    }
    flush();
}

void TextSink::writeLine(const QString &line)
{
    m_buffer += line.toUtf8();
    m_buffer += '\n';
    m_written = true;
    if (m_buffer.size() >= FlushBytes)
        flush();
}

void TextSink::flush()
{
    if (m_buffer.isEmpty())
        return;
    if (m_ok && m_out->write(m_buffer) != m_buffer.size())
        m_ok = false;
    m_buffer.clear();
}

} // namespace quelt::rtf
