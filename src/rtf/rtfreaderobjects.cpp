#include "rtf/rtfreaderimpl.h"

#include "rtf/rtffields.h"

// Shapes and drawing objects, notes and fields: content that the reader puts somewhere
// else than where the file has it, or makes from an instruction.

namespace quelt::rtf {

// \shptxt in a shape's \shpinst, \dptxbxtext in a drawing object: the text shows as
// paragraphs of their own where the object is anchored.
void Reader::beginShapeText()
{
    GroupState &s = state();
    if (s.destination != Destination::ShapeInstance && s.destination != Destination::DrawingObject)
        return;
    if (!s.shapeText)
        s.anchorInTable = s.para.inTable;
    flushText();
    if (m_paragraphOpen)
        endParagraph(s.para, s.chr);
    // A shape's text box keeps its position for the writer; an old drawing object's not.
    if (s.destination == Destination::ShapeInstance && !s.shapeText && !s.note && !s.anchorInTable
        && m_tables.shapes.size() < MaxNotes) {
        m_tables.shapes.append(m_shapeWords);
        m_shapeTextOf = int(m_tables.shapes.size());
    }
    s.destination = Destination::Body;
    s.shapeText = true;
}

void Reader::endShapeText(const GroupState &closed)
{
    flushText();
    if (m_paragraphOpen)
        endParagraph(closed.para, closed.chr);
    m_shapeTextOf = 0;
}

// \chftn: in the body the anchor of the note that follows, in a note its own mark.
void Reader::noteMarkHere()
{
    GroupState &s = state();
    flushText();
    if (s.note) {
        if (!m_noteOpen)
            return;
        if (!m_noteResolved)
            resolveNoteAnchor();
        m_sink->appendNoteMark(m_noteMark, s.chr, m_noteCount - 1);
        m_paragraphOpen = true;
        m_noteOwnMark = true;
        return;
    }
    prepareBody(); // the mark goes where the text is: the body or a cell
    if (m_anchorPending)
        resolveNoteAnchor();
    m_anchorPending = true;
    m_anchorChr = s.chr;
}

void Reader::beginNote()
{
    GroupState &s = state();
    if (s.note)
        return; // a note in a note: its text is part of the outer one
    if (s.destination != Destination::Body || m_noteCount >= MaxNotes) {
        s.destination = Destination::Skip;
        return;
    }
    prepareBody();
    flushText();
    if (!m_anchorPending) {
        // A note without a \chftn before it still gets a mark in the text.
        m_anchorPending = true;
        m_anchorChr = s.chr;
        m_anchorChr.position = VerticalPosition::Superscript;
    }
    s.note = true;
    ++m_noteCount;
    m_noteOpen = true;
    m_noteResolved = false;
    m_noteOwnMark = false;
    m_noteKind = NoteKind::Footnote;
    m_bodyParagraphOpen = m_paragraphOpen;
    m_paragraphOpen = false;
    m_sink = &m_notes;
}

// Gives out the mark that waits: the number of the note being read (its kind known by
// now), or of a \chftn that no note followed.
void Reader::resolveNoteAnchor()
{
    m_anchorPending = false;
    if (m_noteOpen && !m_noteResolved) {
        const bool endnote = m_noteKind == NoteKind::Endnote;
        const int number = endnote ? ++m_endnoteNumber : ++m_footnoteNumber;
        m_noteMark = numberText(endnote ? m_endnoteFormat : m_footnoteFormat, number);
        m_out.appendNoteMark(m_noteMark, m_anchorChr, m_noteCount - 1);
        m_bodyParagraphOpen = true;
        m_notes.beginNote(m_noteCount - 1, m_noteKind);
        m_noteResolved = true;
        return;
    }
    m_sink->appendText(numberText(m_footnoteFormat, m_footnoteNumber + 1), m_anchorChr);
    m_paragraphOpen = true;
}

void Reader::endNote(const GroupState &closed)
{
    if (!m_noteOpen)
        return;
    flushText();
    if (!m_noteResolved)
        resolveNoteAnchor();
    if (m_paragraphOpen)
        m_notes.endParagraph(closed.para, closed.chr);
    if (!m_noteOwnMark) {
        CharState text = m_anchorChr;
        text.position = VerticalPosition::Normal;
        m_notes.prependMark(m_noteMark, m_anchorChr, text, m_noteCount - 1);
    }
    m_notes.endNote();
    m_noteOpen = false;
    m_sink = &m_out;
    m_paragraphOpen = m_bodyParagraphOpen;
}

// After the body: the notes under a separator.
void Reader::finishNotes(const ParaState &para)
{
    if (m_anchorPending)
        resolveNoteAnchor();
    if (m_notes.isEmpty())
        return;
    if (m_paragraphOpen)
        m_out.endParagraph(para, state().chr);
    if (m_inTable) {
        m_out.place(Placement::Body, m_row);
        m_inTable = false;
    }
    m_out.beginNotes();
    m_notes.replay(m_out);
    m_paragraphOpen = false;
}

void Reader::fieldResult()
{
    GroupState &s = state();
    if (s.destination == Destination::FieldInstruction)
        s.destination = Destination::Body;
    if (s.field < 0)
        return;
    Field &field = m_fields[size_t(s.field)];
    field.resultSeen = true;
    if (s.destination != Destination::Body)
        return;
    if (symbolField(field.instruction).valid) {
        // The result only repeats the symbol, in whatever way its writer could.
        showSymbol(s.field);
        s.destination = Destination::Skip;
        return;
    }
    const QString target = hyperlinkTarget(field.instruction);
    if (!target.isEmpty()) {
        m_tables.links.append(target);
        s.chr.link = int(m_tables.links.size() - 1);
    }
}

// A SYMBOL field: its character in its font and size. A symbol font's characters are
// private-use characters of that font, but the Symbol font's letters have Unicode
// equivalents, which stay meaningful in any font.
void Reader::showSymbol(int field)
{
    const SymbolField symbol = symbolField(m_fields[size_t(field)].instruction);
    if (!symbol.valid || state().destination != Destination::Body)
        return;
    CharState chr = state().chr;
    if (symbol.points > 0)
        chr.halfPoints = symbol.points * 2;
    QString text;
    const char32_t code = symbol.code;
    const bool symbolFont = symbol.font.compare(u"Symbol", Qt::CaseInsensitive) == 0;
    if (symbolFont && symbol.encoding != SymbolField::Encoding::Unicode && symbolFontUnicode(int(code))) {
        text = QChar(symbolFontUnicode(int(code)));
    } else {
        if (!symbol.font.isEmpty()) {
            int number = -1;
            for (auto it = m_tables.fonts.cbegin(); it != m_tables.fonts.cend(); ++it) {
                if (it->name.compare(symbol.font, Qt::CaseInsensitive) == 0) {
                    number = it.key();
                    break;
                }
            }
            if (number < 0 && m_tables.fonts.size() < MaxFonts) {
                number = 0;
                for (auto it = m_tables.fonts.cbegin(); it != m_tables.fonts.cend(); ++it)
                    number = qMax(number, it.key() + 1);
                m_tables.fonts.insert(number, FontEntry{symbol.font, SymbolCodePage, 2});
                flushText();
                m_sink->invalidateFormats();
            }
            if (number >= 0)
                chr.font = number;
        }
        const bool pictureFont = !symbol.font.isEmpty() && isSymbolFont(symbol.font);
        if (symbol.encoding == SymbolField::Encoding::Unicode) {
            text = QString::fromUcs4(&code, 1);
        } else if (symbol.encoding == SymbolField::Encoding::ShiftJis) {
            const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
            m_decoder.append(932, code > 0xFF ? QByteArrayView(bytes, 2) : QByteArrayView(bytes + 1, 1), text);
        } else if (pictureFont && code < 0x100) {
            text = QChar(char16_t(0xF000 + code));
        } else if (code < 0x100) {
            const char byte = char(code);
            m_decoder.append(m_tables.codePageOf(chr.font), QByteArrayView(&byte, 1), text);
        } else {
            text = QString::fromUcs4(&code, 1);
        }
    }
    appendBodyText(text, chr);
}

} // namespace quelt::rtf
