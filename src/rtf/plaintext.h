#pragma once

#include <QString>

class QTextDocument;

namespace quelt::rtf {

// The plain text the program hands out (the clipboard, a mail's body, the text of
// the control, a .txt file): a line per paragraph, a table's rows as lines with their
// cells separated by tabs (a cell's paragraphs joined by blanks), a list item's
// marker and a tab before its text, and the rule before the notes as a line of
// underscores. Pictures leave nothing, and none of the characters the text engine
// uses to mark paragraphs, frames and objects (U+2029, U+FDD0, U+FDD1, U+FFFC)
// ever comes out; a line break inside a paragraph comes out as a line break.
//
// `from` and `to` are document positions (a selection); -1 for `to` is the end.
// Lines are separated by "\n"; the text does not end in one.
QString plainText(const QTextDocument &doc, int from = 0, int to = -1);

// A paragraph's characters made plain, by the rules above: line breaks as "\n",
// the engine's marks and objects left out. The text sink writes its lines through it.
QString plainParagraph(QString text);

// Cell text: the paragraphs of a cell on the one line of its row.
void appendCellParagraph(QString &cell, QString paragraph);

// The rule between a document's body and its notes, as a line of text.
inline constexpr const char *NoteSeparatorLine = "__________";

} // namespace quelt::rtf
