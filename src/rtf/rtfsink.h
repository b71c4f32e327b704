#pragma once

#include "rtf/rtfpicture.h"
#include "rtf/rtfstate.h"
#include "rtf/rtftablerecording.h"

#include <QString>

namespace quelt::rtf {

struct DocumentTables;

enum class Placement { Body, Table };
enum class NoteKind : quint8 { Footnote, Endnote };

// What the reader makes of a document, told as it goes: text in runs of one character
// state, paragraph and cell ends, pictures, the list text of list items and notes.
// The editor's builder fills a QTextDocument from it; a converter to plain text writes
// it out as it comes, with no document in memory.
class DocumentSink
{
public:
    virtual ~DocumentSink() = default;

    // The tables (fonts, colours, lists, links) the states refer to; the reader keeps
    // them for the whole read.
    void attach(const DocumentTables &tables) { m_tables = &tables; }

    // False when pictures are of no use: the reader then neither keeps nor decodes them.
    virtual bool wantsPictures() const { return true; }

    virtual void appendText(const QString &text, const CharState &chr) = 0;
    virtual void appendImage(const ShownPicture &picture, const CharState &chr) = 0;
    // The mark of note `note` (numbered from 0 in the order notes come) in the text.
    virtual void appendNoteMark(const QString &mark, const CharState &chr, int note) = 0;

    // Where the next content goes: the document body or the cell of the current row.
    virtual void place(Placement placement, const RowDefinition &row) = 0;
    virtual void endParagraph(const ParaState &para, const CharState &chr) = 0;
    virtual void endCell(const ParaState &para, const CharState &chr) = 0;
    virtual void endRow(const RowDefinition &row) = 0;

    // The marker of a list item as text (\listtext), from begin to end; resolved once
    // the paragraph's properties are known (a sink that draws markers itself drops it).
    virtual void beginListText() {}
    virtual void endListText() {}
    virtual void resolveListText(const ParaState &) {}

    // The comment (\annotation) `index` of the tables is anchored here.
    virtual void appendComment(int) {}
    // The range of the comment whose \atnref is `id` starts (or ends) here.
    virtual void commentRange(bool /*start*/, const QString & /*id*/) {}

    // The tables changed (fonts, colours, defaults, lists).
    virtual void invalidateFormats() {}

    // The notes, gathered after the body: a separator, then each note's paragraphs.
    virtual void beginNotes() = 0;
    virtual void beginNote(int note, NoteKind kind) = 0;
    virtual void endNote() = 0;

    // The end of the document; `para` is what the last paragraph has.
    virtual void finish(const ParaState &para) = 0;

protected:
    const DocumentTables &tables() const { return *m_tables; }

private:
    const DocumentTables *m_tables = nullptr;
};

} // namespace quelt::rtf
