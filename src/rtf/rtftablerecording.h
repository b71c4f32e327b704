#pragma once

#include "rtf/rtfpicture.h"
#include "rtf/rtfstate.h"
#include "rtf/rtfuniquelist.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <vector>

namespace quelt::rtf {

// The shape of the table row being read: \trowd starts it afresh.
struct RowDefinition {
    QList<int> cellRights;  // \cellxN, twips from the row's left edge
    QList<quint8> cellMerges; // CellMerge flags of each cell, beside cellRights
    int cellPadding = 0;    // \trgaphN, twips
    bool bordered = false;  // any cell or row border with a visible style
};

// The content of a table as it is read, kept until the table ends. Qt rebuilds a
// table's whole cell grid whenever rows are added, so adding them one by one is
// quadratic; a recorded table is made once, at its final size, and filled in order.
class TableRecording
{
public:
    // Cells past this many in a row are read into the last one.
    static constexpr int MaxColumns = 64;

    enum class Kind : quint8 { Text, Image, Paragraph, CellEnd, RowEnd };

    struct Item {
        Kind kind;
        int state = 0;          // Text, Image: a char state; Paragraph, CellEnd: a para state
        int charState = 0;      // Paragraph, CellEnd: the char state of the mark
        qsizetype start = 0;    // Text: range in text(); Image: index in images()
        qsizetype length = 0;
    };

    explicit TableRecording(const RowDefinition &firstRow) : m_definition(firstRow) {}

    void addText(const QString &text, const CharState &chr);
    void addImage(const ShownPicture &picture, const CharState &chr);
    void endParagraph(const ParaState &para, const CharState &chr);
    void endCell(const ParaState &para, const CharState &chr);
    void endRow(const RowDefinition &row);

    int rows() const;
    int columns() const;
    const RowDefinition &definition() const { return m_definition; }

    // Merged cells as (row, column, rows, columns), from the rows' merge flags.
    struct Merge {
        int row, column, rows, columns;
    };
    std::vector<Merge> merges() const;

    const std::vector<Item> &items() const { return m_items; }
    const QString &text() const { return m_text; }
    const ShownPicture &picture(qsizetype index) const { return m_pictures[size_t(index)]; }
    const CharState &charState(int index) const { return m_charStates.at(index); }
    const ParaState &paraState(int index) const { return m_paraStates.at(index); }

private:
    int internChar(const CharState &chr);
    int internPara(const ParaState &para);
    void breakOverflow();

    RowDefinition m_definition;   // column widths and borders: the first row that has them
    std::vector<Item> m_items;
    QString m_text;
    std::vector<ShownPicture> m_pictures;
    UniqueList<CharState> m_charStates;
    UniqueList<ParaState> m_paraStates;
    int m_lastChar = 0;

    std::vector<std::pair<int, QList<quint8>>> m_rowMerges; // rows that merge cells
    int m_rows = 0;               // rows ended
    int m_columns = 1;
    int m_column = 0;             // cells ended in the current row
    bool m_cellHasContent = false;
    bool m_overflowPending = false;
    int m_overflowPara = 0;
};

} // namespace quelt::rtf
