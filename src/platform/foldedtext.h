#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

class QTextDocument;

namespace quelt {

// A case-folded copy of a document's text, kept current as the document changes,
// so that a case-insensitive search is one scan of a flat string instead of a walk
// over every block with a fresh fold per comparison. Positions are document
// positions: a paragraph break, a picture and a table or frame boundary each count
// one, as QTextCursor counts them. Every break (paragraph, line, frame) folds to
// "\n", so that a search text's line breaks match them.
class FoldedText {
public:
    FoldedText() = default;
    ~FoldedText();
    FoldedText(const FoldedText &) = delete;
    FoldedText &operator=(const FoldedText &) = delete;

    // Follows `document` from now on (nullptr: follows nothing).
    void attach(QTextDocument *document);

    // Index of the first occurrence of `needle` at or after `from`, ignoring case
    // (simple Unicode case folding, as QString's case-insensitive comparison does),
    // or -1. An empty needle finds nothing.
    int indexOf(const QString &needle, int from);

    // The folded text (for tests: it must always equal a fresh fold of the document).
    const QString &text();

    // Simple case folding, code point by code point, breaks as "\n"; the length
    // never changes.
    static QString fold(const QString &text);

    // The document's break marks (paragraph, line, frame) as "\n", nothing else changed.
    static QString breaksAsLines(QString text);

private:
    void onContentsChange(int position, int removed, int added);
    void ensureCurrent();

    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_connection;
    QString m_text;
    bool m_stale = true;
};

} // namespace quelt
