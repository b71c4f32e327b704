#pragma once

#include "rtf/rtflists.h"
#include "rtf/rtfsink.h"
#include "rtf/rtfstate.h"
#include "rtf/rtftablerecording.h"
#include "rtf/rtftables.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextTableFormat>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QTextDocument;

class QImage;

namespace quelt::rtf {

// Builds the QTextDocument through one cursor. The reader gives text in runs of one
// format, inserted once per run; formats are made once per distinct state; a table
// is recorded and made at its final size when it ends. Reading therefore stays linear
// in the input. Notes come after the body, under a separator, with properties that
// let the writer give them back as notes (rtfnotes.h).
class DocumentBuilder final : public DocumentSink
{
public:
    explicit DocumentBuilder(QTextDocument *doc);
    ~DocumentBuilder() override;

    void appendText(const QString &text, const CharState &chr) override;
    void appendImage(const ShownPicture &picture, const CharState &chr) override;
    void appendNoteMark(const QString &mark, const CharState &chr, int note) override;

    void place(Placement placement, const RowDefinition &row) override;
    void endParagraph(const ParaState &para, const CharState &chr) override;
    void endCell(const ParaState &para, const CharState &chr) override;
    void endRow(const RowDefinition &row) override;

    // The marker of a list item as text (\listtext), for readers without lists: held
    // until the paragraph's properties are known, then dropped for an item of a list
    // this reader shows (whose marker Qt draws) or inserted for any other paragraph.
    void beginListText() override;
    void endListText() override;
    void resolveListText(const ParaState &para) override;

    // The tables changed (fonts, colours, defaults): formats must be made again.
    void invalidateFormats() override;

    // Comments are kept with the paragraph they are anchored in.
    void appendComment(int index) override;
    void commentRange(bool start, const QString &id) override;

    void beginNotes() override;
    void beginNote(int note, NoteKind kind) override;
    void endNote() override;

    void finish(const ParaState &para) override;

private:
    void applyDefaultFont();
    void keepStyleSheet();
    void attachComments();
    void insertImage(const ShownPicture &picture, const CharState &chr);
    void applyBlockFormat(const ParaState &para);
    ParaState shownPara(const ParaState &para) const;
    void closeBlock(const ParaState &para, const CharState &chr);
    const QTextCharFormat &charFormat(const CharState &chr);
    const QTextBlockFormat &blockFormat(const ParaState &para);
    void closeTable();
    bool isListItem(const ParaState &para) const;
    void addToList(const ParaState &para);
    QTextTableFormat tableFormat(const TableRecording &table) const;

    QTextDocument *m_doc;
    QTextCursor m_cursor;

    bool m_listTextOpen = false;
    std::vector<std::pair<QString, CharState>> m_heldListText;
    int m_note = -1;              // the note whose paragraphs are being made
    QHash<int, QString> m_noteMarks; // the mark of each note
    NoteKind m_noteKind = NoteKind::Footnote;

    ParaState m_blockPara;        // what the cursor's block was given
    bool m_blockParaKnown = true;
    ParaState m_endedPara;        // what the last ended paragraph was given
    bool m_paragraphJustEnded = false;

    QHash<CharState, QTextCharFormat> m_charFormats;
    QHash<ParaState, QTextBlockFormat> m_blockFormats;
    struct ListInProgress {
        // The document deletes a list whose last item goes (a paragraph merged away,
        // say), so the list is held by a guarded pointer.
        QPointer<QTextList> list;
        int items = 0;
        int higherItems = 0; // items of the higher levels of its list before the last item
    };
    QHash<std::pair<int, int>, ListInProgress> m_lists; // by \lsN and \ilvlN
    // The number of the last item of each level, and the items of each level, by \lsN.
    QHash<int, std::array<int, 9>> m_listNumbers;
    QHash<int, std::array<int, 9>> m_listItemCounts;

    std::unique_ptr<TableRecording> m_table; // the table being read, if any
    bool m_tableAfterParagraph = false;       // it started just after a paragraph mark
    int m_imageCount = 0;
    QVariantList m_comments;      // anchored since the last paragraph of the body
    QHash<QString, std::pair<int, int>> m_commentRanges; // by id: where the range starts and ends
    // Adds `index` to the list `property` of the characters from `from` to `to`.
    void addToCharacterList(int from, int to, int property, int index, const QString &toolTip);
    bool m_placeholderAdded = false;
};

} // namespace quelt::rtf
