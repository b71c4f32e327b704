#include "platform/foldedtext.h"

#include <QTextDocument>

namespace quelt {

namespace {

// Changes bigger than this are not patched in place: the copy is rebuilt from the
// document's raw text at the next search, which costs one pass over the document
// instead of one fragment look-up per character.
constexpr int kLargestPatch = 4096;

// The marks the document's text has for a break, which a search text writes as "\n".
bool isBreak(char16_t u)
{
    return u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1;
}

void foldInPlace(QChar *begin, QChar *end)
{
    for (QChar *c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u < 0x80) { // most text: no table look-up
            if (u >= 'A' && u <= 'Z')
                *c = QChar(char16_t(u | 0x20));
            continue;
        }
        if (isBreak(u)) {
            *c = QLatin1Char('\n');
            continue;
        }
        if (c->isHighSurrogate() && c + 1 != end && (c + 1)->isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(*c, *(c + 1)));
            // Simple folding stays within the supplementary planes, so the pair stays a pair.
            *c = QChar(QChar::highSurrogate(folded));
            *(c + 1) = QChar(QChar::lowSurrogate(folded));
            ++c;
        } else {
            *c = c->toCaseFolded();
        }
    }
}

} // namespace

FoldedText::~FoldedText()
{
    QObject::disconnect(m_connection);
}

QString FoldedText::breaksAsLines(QString text)
{
    for (QChar &c : text) {
        if (isBreak(c.unicode()))
            c = QLatin1Char('\n');
    }
    return text;
}

QString FoldedText::fold(const QString &text)
{
    QString folded = text;
    foldInPlace(folded.data(), folded.data() + folded.size());
    return folded;
}

void FoldedText::attach(QTextDocument *document)
{
    QObject::disconnect(m_connection);
    m_document = document;
    m_text.clear();
    m_stale = true;
    if (document) {
        m_connection = QObject::connect(document, &QTextDocument::contentsChange, document,
                                        [this](int position, int removed, int added) {
                                            onContentsChange(position, removed, added);
                                        });
    }
}

void FoldedText::onContentsChange(int position, int removed, int added)
{
    if (m_stale)
        return;
    const int length = m_document->characterCount() - 1; // the final paragraph mark is no text
    // Qt reports some changes (a whole document replaced, the first block's format)
    // with counts that run past the text; those, and big changes, rebuild later.
    if (position < 0 || removed < 0 || added < 0 || added > kLargestPatch || position + removed > m_text.size()
        || position + added > length || m_text.size() - removed + added != length) {
        m_stale = true;
        m_text.clear();
        return;
    }
    QString inserted(added, Qt::Uninitialized);
    for (int i = 0; i < added; ++i)
        inserted[i] = m_document->characterAt(position + i);
    // A surrogate pair split by the change's edge folds as a whole: rebuild instead.
    if (added > 0 && (inserted.front().isLowSurrogate() || inserted.back().isHighSurrogate())) {
        m_stale = true;
        m_text.clear();
        return;
    }
    foldInPlace(inserted.data(), inserted.data() + inserted.size());
    m_text.replace(position, removed, inserted);
}

void FoldedText::ensureCurrent()
{
    if (!m_stale || !m_document)
        return;
    m_text = m_document->toRawText();
    foldInPlace(m_text.data(), m_text.data() + m_text.size());
    m_stale = false;
}

const QString &FoldedText::text()
{
    ensureCurrent();
    return m_text;
}

int FoldedText::indexOf(const QString &needle, int from)
{
    if (needle.isEmpty() || !m_document)
        return -1;
    ensureCurrent();
    if (from < 0 || from >= m_text.size())
        return -1;
    return int(m_text.indexOf(fold(needle), from, Qt::CaseSensitive));
}

} // namespace quelt
