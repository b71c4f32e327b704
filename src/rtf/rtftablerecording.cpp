/*
 * Records a table's content as a flat list of items (text, image, paragraph end, cell end, row
 * end) that hold indices of interned character and paragraph states, offsets into one text string
 * and indices into a picture list. Cells past the last allowed column are folded into that column
 * as paragraphs, with the break held back until more content comes. endRow tracks the column
 * count, the first row's cell boundaries and the rows that carry merge flags, and merges() turns
 * those flags into rectangular spans.
 */
#include "rtf/rtftablerecording.h"

#include "rtf/rtfcontrolwords.h"

#include <algorithm>

namespace quelt::rtf {

int TableRecording::internChar(const CharState &chr)
{
    return m_charStates.intern(chr);
}

int TableRecording::internPara(const ParaState &para)
{
    return m_paraStates.intern(para);
}

// A cell past the last column goes on as a paragraph of the last one, once it has
// content of its own.
void TableRecording::breakOverflow()
{
    if (!m_overflowPending)
        return;
    // Cleared first, so a second call before the next overflow cell end adds nothing.
    m_overflowPending = false;
    // The held cell end becomes a paragraph end with that cell's paragraph state and the last
    // character state seen.
    m_items.push_back({Kind::Paragraph, m_overflowPara, m_lastChar, 0, 0});
}

void TableRecording::addText(const QString &text, const CharState &chr)
{
    breakOverflow();
    m_lastChar = internChar(chr);
    // The item keeps an offset and a length into m_text: with 5 characters already stored, "abc"
    // gives offset 5 and length 3.
    m_items.push_back({Kind::Text, m_lastChar, 0, m_text.size(), text.size()});
    m_text += text;
    m_cellHasContent = true;
}

void TableRecording::addImage(const ShownPicture &picture, const CharState &chr)
{
    breakOverflow();
    m_lastChar = internChar(chr);
    m_items.push_back({Kind::Image, m_lastChar, 0, qsizetype(m_pictures.size()), 1});
    m_pictures.push_back(picture);
    m_cellHasContent = true;
}

void TableRecording::endParagraph(const ParaState &para, const CharState &chr)
{
    breakOverflow();
    m_lastChar = internChar(chr);
    m_items.push_back({Kind::Paragraph, internPara(para), m_lastChar, 0, 0});
    m_cellHasContent = true;
}

void TableRecording::endCell(const ParaState &para, const CharState &chr)
{
    // At the last column cell ends stop advancing m_column; a break held from an earlier overflow
    // cell is written out, and this one is held until content arrives.
    if (m_column >= MaxColumns - 1) {
        breakOverflow();
        m_overflowPending = true;
        m_overflowPara = internPara(para);
        return;
    }
    m_items.push_back({Kind::CellEnd, internPara(para), internChar(chr), 0, 0});
    ++m_column;
    m_cellHasContent = false;
}

void TableRecording::endRow(const RowDefinition &row)
{
    // A break still held at the row end is dropped, so the last overflow cell adds no paragraph.
    m_overflowPending = false;
    m_items.push_back({Kind::RowEnd, 0, 0, 0, 0});
    // Counts a trailing cell with content but no cell end: three cell ends plus text gives 4.
    const int used = qMax<int>(m_column + (m_cellHasContent ? 1 : 0), row.cellRights.size());
    // Keeps the widest row so far, capped: with m_columns 3, used 5 gives 5 and used 2 keeps 3.
    m_columns = qBound(m_columns, used, int(MaxColumns));
    if (m_definition.cellRights.isEmpty())
        m_definition.cellRights = row.cellRights;
    m_definition.bordered = m_definition.bordered || row.bordered;
    // Only rows with some merge flag are stored, each with its row number so merges() can check
    // adjacency.
    if (std::any_of(row.cellMerges.cbegin(), row.cellMerges.cend(), [](quint8 m) { return m != MergeNone; }))
        m_rowMerges.emplace_back(m_rows, row.cellMerges);
    ++m_rows;
    m_column = 0;
    m_cellHasContent = false;
}

int TableRecording::rows() const
{
    return qMax(1, m_rows + (m_column > 0 || m_cellHasContent ? 1 : 0));
}

int TableRecording::columns() const
{
    return qBound(m_columns, m_column + (m_cellHasContent ? 1 : 0), int(MaxColumns));
}

std::vector<TableRecording::Merge> TableRecording::merges() const
{
    // Each merge makes Qt rebuild the table's cell grid: a table with more than this
    // many keeps the rest unmerged.
    constexpr size_t MaxMerges = 1000;

    std::vector<Merge> result;
    auto flags = [this](size_t entry, int column) -> quint8 {
        const QList<quint8> &row = m_rowMerges[entry].second;
        return column < row.size() ? row[column] : quint8(MergeNone);
    };
    for (size_t i = 0; i < m_rowMerges.size() && result.size() < MaxMerges; ++i) {
        const int row = m_rowMerges[i].first;
        const int width = int(qMin<qsizetype>(m_rowMerges[i].second.size(), MaxColumns));
        for (int column = 0; column < width && result.size() < MaxMerges; ++column) {
            const quint8 f = flags(i, column);
            // Only a cell that starts a merge and does not itself continue one begins a span.
            if (!(f & (MergeFirst | MergeDownFirst)) || (f & (MergeWithPrevious | MergeWithAbove)))
                continue;
            int columns = 1;
            while (column + columns < width && (flags(i, column + columns) & MergeWithPrevious))
                ++columns;
            int rows = 1;
            // Extends down only through entries for consecutive row numbers: from row 2 with
            // entries for rows 3 and 5, row 3 counts and row 5 does not.
            while (i + rows < m_rowMerges.size() && m_rowMerges[i + rows].first == row + rows
                   && (flags(i + rows, column) & MergeWithAbove))
                ++rows;
            // Spans of one cell are dropped.
            if (rows > 1 || columns > 1)
                result.push_back({row, column, rows, columns});
        }
    }
    return result;
}

} // namespace quelt::rtf
