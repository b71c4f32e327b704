/*
 * Records the calls the reader makes for notes as closures that capture their arguments by value,
 * so that replay repeats them in order to another sink once the body is done. Placement and row
 * ends are dropped and a cell end is recorded as a paragraph end, which turns a note's table into
 * plain paragraphs. beginNote remembers where its step lies, so that prependMark can slip the mark
 * in right after it later; prependMark therefore needs a beginNote before it.
 */
#pragma once

#include "rtf/rtfsink.h"

#include <QImage>

#include <functional>
#include <vector>

namespace quelt::rtf {

// The notes of a document as the reader meets them, told to the real sink after the
// body. A note's tables are flattened by the reader, so placement is not recorded.
class NoteRecording final : public DocumentSink
{
public:
    // Calls that are not recorded leave it empty.
    bool isEmpty() const { return m_steps.empty(); }

    void appendText(const QString &text, const CharState &chr) override
    {
        record([text, chr](DocumentSink &sink) { sink.appendText(text, chr); });
    }
    void appendImage(const ShownPicture &picture, const CharState &chr) override
    {
        record([picture, chr](DocumentSink &sink) { sink.appendImage(picture, chr); });
    }
    void appendNoteMark(const QString &mark, const CharState &chr, int note) override
    {
        record([mark, chr, note](DocumentSink &sink) { sink.appendNoteMark(mark, chr, note); });
    }
    void place(Placement, const RowDefinition &) override {}
    void endParagraph(const ParaState &para, const CharState &chr) override
    {
        record([para, chr](DocumentSink &sink) { sink.endParagraph(para, chr); });
    }
    // Recorded as a paragraph end, which turns a note's table into plain paragraphs.
    void endCell(const ParaState &para, const CharState &chr) override { endParagraph(para, chr); }
    void endRow(const RowDefinition &) override {}
    void beginListText() override { record([](DocumentSink &sink) { sink.beginListText(); }); }
    void endListText() override { record([](DocumentSink &sink) { sink.endListText(); }); }
    void resolveListText(const ParaState &para) override
    {
        record([para](DocumentSink &sink) { sink.resolveListText(para); });
    }
    // Neither beginNotes nor finish is recorded, so replay gives only the notes' content and their
    // boundaries.
    void beginNotes() override {}
    void beginNote(int note, NoteKind kind) override
    {
        // Kept as an index rather than an iterator, so it stays valid when later push_back calls
        // reallocate the vector.
        m_noteStart = m_steps.size();
        record([note, kind](DocumentSink &sink) { sink.beginNote(note, kind); });
    }
    void endNote() override { record([](DocumentSink &sink) { sink.endNote(); }); }
    void finish(const ParaState &) override {}

    // Puts the note's mark in front of the text of the note begun last.
    void prependMark(const QString &mark, const CharState &markChr, const CharState &textChr, int note)
    {
        // The position just after this note's beginNote step, so the mark comes before the note's
        // text even when that text was recorded first.
        const auto at = m_steps.begin() + qsizetype(m_noteStart) + 1;
        m_steps.insert(at, {[mark, markChr, textChr, note](DocumentSink &sink) {
                                sink.appendNoteMark(mark, markChr, note);
                                // The space takes the text's format, not the mark's, so that it
                                // reads as part of the note's text.
                                sink.appendText(QStringLiteral(" "), textChr);
                            }});
    }

    void replay(DocumentSink &sink) const
    {
        for (const auto &step : m_steps)
            step(sink);
    }

private:
    void record(std::function<void(DocumentSink &)> step) { m_steps.push_back(std::move(step)); }

    std::vector<std::function<void(DocumentSink &)>> m_steps;
    // The index of the step recorded by the latest beginNote; it is 0 before any note has begun.
    size_t m_noteStart = 0;
};

} // namespace quelt::rtf
