#pragma once

#include "rtf/rtfcodepages.h"
#include "rtf/rtflists.h"
#include "rtf/rtfstate.h"
#include "rtf/rtftablerecording.h"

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

#include <memory>
#include <utility>
#include <vector>

class QTextDocument;

class QImage;

namespace quelt::rtf {

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
};

// What the header and the tables of a document say, shared by the reader and the builder.
struct DocumentTables {
    QHash<int, FontEntry> fonts;       // \fonttbl
    QList<QColor> colours;             // \colortbl; an invalid colour is "automatic"
    QStringList links;                 // targets of hyperlink fields, by CharState::link
    int defaultFont = 0;               // \deffN
    int codePage = 1252;               // \ansicpgN, \mac, \pc, \pca
    CharState defaultChar;             // \defchp: what \plain resets to
    ParaState defaultPara;             // \defpap: what \pard resets to
    QHash<int, ListDefinition> lists;  // \listtable, by \listidN
    QHash<int, int> listOverrides;     // \listoverridetable: \lsN to its \listidN

    QString fontName(int font) const;
    int codePageOf(int font) const;
    // The style of the paragraph's list level; ListStyleUndefined when it is no list item.
    QTextListFormat::Style listStyleOf(const ParaState &para) const;
};

enum class Placement { Body, Table };

// Builds the QTextDocument through one cursor. Text is gathered into runs of one
// format and inserted once per run; formats are made once per distinct state; a table
// is recorded and made at its final size when it ends. Reading therefore stays linear
// in the input.
class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument *doc, const DocumentTables &tables);
    ~DocumentBuilder();

    void appendBytes(QByteArrayView bytes, int codePage, const CharState &chr);
    void appendText(QStringView text, const CharState &chr);
    void appendImage(const ShownPicture &picture, const CharState &chr);

    // Moves to where the next content goes: the document body or the current cell.
    void place(Placement placement);
    void endParagraph(const ParaState &para, const CharState &chr);
    void endCell(const ParaState &para, const CharState &chr);
    void endRow();

    RowDefinition &row() { return m_row; }

    // The marker of a list item as text (\listtext), for readers without lists: held
    // until the paragraph's properties are known, then dropped for an item of a list
    // this reader shows (whose marker Qt draws) or inserted for any other paragraph.
    void beginListText();
    void endListText();
    void resolveListText(const ParaState &para);

    // The tables changed (fonts, colours, defaults): formats must be made again.
    void invalidateFormats();

    void finish(const ParaState &para);

private:
    void flushBytes();
    void flushText();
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
    const DocumentTables &m_tables;
    QTextCursor m_cursor;
    CodePageDecoder m_decoder;

    bool m_listTextOpen = false;
    std::vector<std::pair<QString, CharState>> m_heldListText;

    CharState m_pendingChr;
    QString m_pendingText;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = 0;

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
    };
    QHash<std::pair<int, int>, ListInProgress> m_lists; // by \lsN and \ilvlN

    RowDefinition m_row;
    std::unique_ptr<TableRecording> m_table; // the table being read, if any
    bool m_tableAfterParagraph = false;       // it started just after a paragraph mark
    int m_imageCount = 0;
    bool m_placeholderAdded = false;
};

} // namespace quelt::rtf
