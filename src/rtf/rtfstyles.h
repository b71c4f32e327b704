#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

namespace quelt::rtf {

// A document's style sheet, kept in the document for the writer: the paragraph and
// character styles as read, and the formats of the text that uses them.
enum StyleProperty {
    ParagraphStyleProperty = QTextFormat::UserProperty + 0x4900, // block: the \sN of the paragraph
    CharacterStyleProperty, // char: the \csN of the run
};

struct DocumentStyle {
    int number = 0;
    bool character = false;  // \csN, not \sN
    QString name;
    int basedOn = -1;        // \sbasedonN
    int next = -1;           // \snextN
    QTextCharFormat charFormat;   // what the style gives, against the document's default font
    QTextBlockFormat blockFormat;
};

// The style sheet is a resource of the document, so that it goes with copies of it.
void setStyleSheet(QTextDocument *doc, const QList<DocumentStyle> &styles);
QList<DocumentStyle> styleSheet(const QTextDocument &doc);

} // namespace quelt::rtf
