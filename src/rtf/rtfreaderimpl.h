#pragma once

// The reader's inner class, shared by its source files; not for other users.

#include "rtf/rtfcodepages.h"
#include "rtf/rtfcontrolwords.h"
#include "rtf/rtfnoterecording.h"
#include "rtf/rtfpicture.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfsink.h"
#include "rtf/rtftables.h"
#include "rtf/rtftokenizer.h"

#include <vector>

namespace quelt::rtf {

// Caps on what a hostile file can make the reader keep.
constexpr qsizetype MaxColumns = TableRecording::MaxColumns;
constexpr size_t MaxFields = 1 << 20;
constexpr qsizetype MaxFonts = 4096;
constexpr qsizetype MaxColours = 4096;
constexpr qsizetype MaxLevelText = 64; // characters of a \leveltext kept
constexpr int MaxNotes = 1 << 16;
constexpr qsizetype MaxStyles = 4096;
constexpr qsizetype MaxKeptText = 1 << 16;    // characters of a header's or comment's text
constexpr qsizetype MaxKeptBytes = 1 << 24;   // bytes of its RTF
constexpr qsizetype MaxStyleName = 256; // characters of a style's name kept

// A style sheet entry: the properties that \sN stands for.
struct Style {
    CharState chr;
    ParaState para;
    quint64 explicitProperties = 0; // what the entry gave itself (bits by Property)
};

// Listens to the tokenizer and tells the sink what the document holds.
// Token handling and groups are in rtfreader.cpp, what the words do in rtfreaderwords.cpp,
// shapes, notes and fields in rtfreaderobjects.cpp.
class Reader
{
public:
    Reader(QByteArrayView data, DocumentSink &sink, const ReadLimits &limits);

    void run();
    const DocumentTables &tables() const { return m_tables; }

private:
    GroupState &state() { return m_stack.back(); }

    void openGroup();
    void closeGroup();
    void finishGroup(const GroupState &closed);
    void controlWord(const Token &token);
    void controlSymbol(char symbol);
    void hexByte(int byte);
    void text(QByteArrayView bytes);
    void binary(QByteArrayView bytes);
    void character(char32_t c);

    void setProperty(Property property, int value);
    void doAction(Action action, const Token &token);
    void enterDestination(Destination destination);

    // Text of the body, gathered into runs of one character state and code page, so
    // that the halves of a double-byte character meet however they were escaped.
    void appendBodyBytes(QByteArrayView bytes);
    void appendBodyText(QStringView text) { appendBodyText(text, state().chr); }
    void appendBodyText(QStringView text, const CharState &chr);
    void flushText();
    void endParagraph(const ParaState &para, const CharState &chr);

    void prepareBody();
    void prepareSurrogate();
    void commitFont();
    void commitColour();
    void commitStyle(const GroupState &entry);
    void appendStyleNameBytes(QByteArrayView bytes);
    enum class StyleScope { ParagraphAndCharacters, Characters };
    void applyStyle(int number, StyleScope scope);
    void finishPicture();
    void finishListGroup(Destination closed);
    void finishListOverride();
    void finishOldNumbering();
    void appendOldNumberingText(QStringView text);
    void finishDocument();
    void beginKept(QByteArrayView word);
    void endKept();
    void appendKeptText(QStringView text);
    // Words of a row definition count only for the outer table's rows.
    bool definesOuterRow()
    {
        return state().para.nestLevel <= 1 && !flattening() && !state().nestedTableProps;
    }
    int codePage() { return m_tables.codePageOf(state().chr.font); }
    int fontEntryCodePage() const;
    bool consumeFallback();
    bool flattening() { return state().shapeText || state().note; }

    // Shapes, drawing objects, notes and fields (rtfreaderobjects.cpp).
    void beginShapeText();
    void endShapeText(const GroupState &closed);
    void noteMarkHere();
    // Content is about to go to the sink: a note mark that waits for it goes first.
    void beforeContent()
    {
        if (m_noteOpen ? !m_noteResolved : m_anchorPending)
            resolveNoteAnchor();
    }
    void beginNote();
    void resolveNoteAnchor();
    void endNote(const GroupState &closed);
    void finishNotes(const ParaState &para);
    void fieldResult();
    void showSymbol(int field);
    void appendFieldBytes(QByteArrayView bytes);
    void flushFieldBytes();

    QByteArrayView m_data;
    Tokenizer m_tokens;
    DocumentSink &m_out;   // where the document goes
    DocumentSink *m_sink;  // where content goes now: m_out, or the notes while in one
    ReadLimits m_limits;
    DocumentTables m_tables;
    CodePageDecoder m_decoder;
    bool m_wantsPictures = true;

    std::vector<GroupState> m_stack;  // the outermost entry stands for "outside any group"
    int m_overflowDepth = 0;          // groups opened beyond the depth cap
    int m_fallbackToSkip = 0;         // what is left of the \uN fallback
    bool m_ignorableNext = false;     // just after \*
    bool m_groupJustOpened = false;   // nothing read yet in the group just opened
    bool m_starPending = false;       // '*' opened the group: an ignorable word if one follows
    char16_t m_highSurrogate = 0;

    // The run of body text being gathered.
    CharState m_runChr;
    QByteArray m_runBytes;
    int m_runCodePage = 0;
    QString m_runText;
    bool m_paragraphOpen = false;     // content since the last paragraph or cell end
    bool m_inTable = false;           // the sink was last placed in a table
    bool m_listTextOpen = false;      // inside \listtext
    bool m_listTextHeld = false;      // list text went to the sink, not yet resolved

    // \fonttbl entry being read
    int m_fontNumber = 0;
    int m_fontCharset = -1;
    int m_fontCodePage = 0;
    QByteArray m_fontNameBytes;
    QString m_fontName;

    // \colortbl entry being read
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourGiven = false;

    QHash<int, Style> m_styles;
    size_t m_styleSheetDepth = 0;   // groups open at the \stylesheet group: its entries are one deeper
    int m_styleNumber = 0;
    enum class StyleKind { Paragraph, Character, Other } m_styleKind = StyleKind::Paragraph;
    int m_styleBasedOn = -1;
    int m_styleNext = -1;
    QByteArray m_styleNameBytes;    // of the entry's name, not decoded yet
    QString m_styleName;

    struct Field {
        QString instruction;
        bool resultSeen = false;
    };
    std::vector<Field> m_fields;
    QByteArray m_fieldBytes;       // of a field instruction, not decoded yet
    int m_fieldBytesField = -1;    // the field they belong to
    int m_fieldBytesCodePage = 0;  // and their code page
    PictureData m_picture;
    qint64 m_pictureBytesLeft; // of the document's budget for decoded pictures
    bool m_choiceTaken = false; // a \shppict / \nonshppict alternative was shown
    bool m_borderSidePending = false;
    quint8 m_cellMerge = MergeNone; // merge flags for the next \cellx
    RowDefinition m_row;            // the table row being defined
    ParaState m_lastRootPara;
    QString m_shapePropertyName;    // the \sn of the \sp being read
    QByteArray m_shapeWords;        // \shpleft \shptop ... of the shape being read
    int m_shapeTextOf = 0;          // the text box whose text is being read (from 1), or 0

    // Notes: their content is recorded while the body goes on, and told after it.
    NoteRecording m_notes;
    int m_noteCount = 0;
    int m_footnoteNumber = 0;
    int m_endnoteNumber = 0;
    int m_footnoteFormat = 0;       // \ftnnar \ftnnalc ...: a \levelnfcN numbering
    int m_endnoteFormat = 0;        // \aftnnar \aftnnrlc ...
    bool m_anchorPending = false;   // a \chftn in the body waits for its note
    CharState m_anchorChr;
    bool m_noteOpen = false;        // a note's group is being read
    bool m_noteResolved = false;    // its number and mark are given out
    bool m_noteOwnMark = false;     // its text showed its mark
    NoteKind m_noteKind = NoteKind::Footnote;
    QString m_noteMark;
    bool m_bodyParagraphOpen = false;

    // A header, footer or comment being kept, and the author of the next comment.
    QByteArray m_keptWord;
    qsizetype m_keptStart = 0;
    QString m_keptText;
    QString m_commentRangeId; // the text of \atrfstart or \atrfend being read
    QString m_commentInitials;
    QString m_commentAuthor;

    // \listtable and \listoverridetable entries being read
    ListDefinition m_list;
    int m_listId = 0;
    ListLevel m_level;
    QString m_levelText;
    int m_overrideListId = 0;
    int m_overrideNumber = 0;
    // \lfolevel entries of the \listoverride being read
    struct OverrideLevel {
        bool format = false;   // \listoverrideformat: the \listlevel in it replaces the list's
        bool startAt = false;  // \listoverridestartat: numbering starts at `start`
        int start = 1;
        bool levelGiven = false;
        ListLevel level;
    };
    QList<OverrideLevel> m_overrideLevels;
    int m_lastListKey = 0;          // lists made here (overrides, old-style numbering): -1, -2, ...

    // \pn being read, and the list made of the last one
    int m_pnLevel = 0;              // \pnlvlN, or OldNumberingBody, -Bullet, -Continue
    int m_pnFormat = 0;             // a \levelnfcN numbering
    int m_pnStart = 1;
    int m_pnFont = -1;
    QString m_pnBefore;
    QString m_pnAfter;
    int m_oldList = 0;              // the \lsN given to the last numbering, 0 for none
    bool m_oldListOutline = false;  // it numbers outline levels (\pnlvlN)
    int m_lastParagraphList = 0;    // the \lsN of the paragraph ended last
};

} // namespace quelt::rtf
