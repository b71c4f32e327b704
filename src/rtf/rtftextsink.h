#pragma once

#include "rtf/rtfsink.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <array>

class QIODevice;

namespace quelt::rtf {

// Writes what the reader tells as plain UTF-8 text while it reads, by the rules of
// plainText (rtf/plaintext.h), each line ended by a line break: a line per
// paragraph, the cells of a table row on one line separated by tabs (a cell's
// paragraphs joined by blanks), list markers as their list level makes them (the list
// text written for readers without lists only where the level is unknown), note marks,
// and the notes after the body under a separator line. Pictures are left out.
class TextSink final : public DocumentSink
{
public:
    explicit TextSink(QIODevice *out) : m_out(out) {}

    // False once writing to the device failed.
    bool ok() const { return m_ok; }

    bool wantsPictures() const override { return false; }
    void appendText(const QString &text, const CharState &chr) override;
    void appendImage(const ShownPicture &, const CharState &) override {}
    void appendNoteMark(const QString &mark, const CharState &chr, int note) override;
    void place(Placement placement, const RowDefinition &row) override;
    void endParagraph(const ParaState &para, const CharState &chr) override;
    void endCell(const ParaState &para, const CharState &chr) override;
    void endRow(const RowDefinition &row) override;
    void beginListText() override;
    void endListText() override;
    void beginNotes() override;
    void beginNote(int, NoteKind) override {}
    void endNote() override {}
    void finish(const ParaState &para) override;

    static constexpr const char *KeptSeparator = "==========";

private:
    QString paragraphText(const ParaState &para);
    void writeLine(const QString &line);
    void endTableRow(const RowDefinition *row);
    void flush();

    QIODevice *m_out;
    QByteArray m_buffer;
    bool m_ok = true;
    bool m_written = false;

    QString m_line;               // the paragraph being read
    qsizetype m_listTextStart = -1; // where its list item's marker as text starts, if it has one
    qsizetype m_listTextEnd = -1;   // and ends
    bool m_inTable = false;
    QString m_cell;               // the paragraphs of the cell being read
    QStringList m_cells;          // the cells of the row being read

    // Numbers of the list items so far, by \lsN, for items without list text.
    QHash<int, std::array<int, 9>> m_listNumbers;
};

} // namespace quelt::rtf
