#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace quelt::rtf {

// Parts of a document the editor does not show but keeps, to write them back: headers
// and footers (\header \headerl \headerr \headerf \footer ...) and comments
// (\annotation with its \atnid and \atnauthor). Each is kept as its group's RTF, and
// as plain text for converters.
struct KeptPart {
    QByteArray word;  // "header", "footerf", "annotation"
    QByteArray rtf;   // the group's content, as written
    QString text;     // its text, paragraphs separated by '\n'
    QString initials; // of a comment's author (\atnid)
    QString author;   // \atnauthor
};

enum KeptProperty {
    CommentsProperty = QTextFormat::UserProperty + 0x4A00, // block: the comments (indexes) anchored in it
    FrameWordsProperty,    // block: the words of the positioned frame it is in (\posx \absw ...)
    TextBoxProperty,       // block: the text box (from 1) whose text it is
    TextBoxWordsProperty,  // block: that box's position (\shpleft \shptop ...)
};

void setKeptParts(QTextDocument *doc, const QList<KeptPart> &headers, const QList<KeptPart> &comments);
QList<KeptPart> keptHeaders(const QTextDocument &doc);
QList<KeptPart> keptComments(const QTextDocument &doc);

// The group's RTF as it can stand in another document: without the words that refer
// to the tables of the one it came from (fonts, colours, styles, lists).
QByteArray portableGroupContent(QByteArrayView rtf);

} // namespace quelt::rtf
