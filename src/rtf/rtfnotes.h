#pragma once

#include <QTextFormat>

namespace quelt::rtf {

// Properties of the formats that carry a document's footnotes and endnotes, so that
// the writer gives them back as notes. The reader gathers the notes after the body.
enum NoteProperty {
    NoteMarkProperty = QTextFormat::UserProperty + 0x4E00, // char: the note (from 0) this marks
    NoteMarkTextProperty,  // char: the mark itself ("1", "ii", "*"); text typed after it is only text
    NoteTextProperty,      // block: the note (from 0) whose text the paragraph is
    NoteEndnoteProperty,   // block: true when that note is an endnote
    NoteSeparatorProperty, // block: the rule between the body and the notes
};

} // namespace quelt::rtf
