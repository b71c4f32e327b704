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
    QString ref;      // a comment's \atnref: the id of its range (\atrfstart \atrfend)
};

enum KeptProperty {
    CommentsProperty = QTextFormat::UserProperty + 0x4A00, // block: the comments (indexes) anchored in it
    FrameWordsProperty,    // block: the words of the positioned frame it is in (\posx \absw ...)
    TextBoxProperty,       // block: the text box (from 1) whose text it is
    TextBoxWordsProperty,  // block: that box's position (\shpleft \shptop ...)
    CommentAnchorProperty, // character: the comments (indexes) anchored just after it (\chatn)
    CommentRangeProperty,  // character: the comments (indexes) whose range it is in
};

// Where a document's headers and footers go on its pages (\headeryN \footeryN
// \titlepg \facingp): kept as the words were written, read by headerPlacement.
struct HeaderPlacement {
    int headerY = 720; // twips from the top edge of the page to the header's top
    int footerY = 720; // from the bottom edge to the footer's bottom
    bool titlePage = false;   // the first page has its own (\headerf \footerf)
    bool facingPages = false; // left and right pages have their own (\headerl \headerr)
};
HeaderPlacement headerPlacement(QByteArrayView words);

void setKeptParts(QTextDocument *doc, const QList<KeptPart> &headers, const QList<KeptPart> &comments,
                  const QByteArray &headerPlaceWords = {});
QList<KeptPart> keptHeaders(const QTextDocument &doc);
// Forgets the headers, footers and comments: the document's text was replaced whole.
void dropKeptParts(QTextDocument *doc);
QByteArray keptHeaderPlaceWords(const QTextDocument &doc);
QList<KeptPart> keptComments(const QTextDocument &doc);

// The characters that stand for the page's number and the number of pages in a
// header's text, as portableGroupContent marks them.
constexpr char16_t PageNumberMark = 0xE000;
constexpr char16_t PageCountMark = 0xE001;

// The group's RTF as it can stand in another document: without the words that refer
// to the tables of the one it came from (fonts, colours, styles, lists). With
// `markPageNumbers`, the page number (\chpgn, the result of a PAGE field) becomes
// PageNumberMark and the result of a NUMPAGES field PageCountMark, for the page to
// put its own in.
QByteArray portableGroupContent(QByteArrayView rtf, bool markPageNumbers = false);

} // namespace quelt::rtf
