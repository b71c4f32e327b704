#pragma once

// The reader's inner class, shared by its two source files; not for other users.

#include "rtf/rtfcontrolwords.h"
#include "rtf/rtfdocumentbuilder.h"
#include "rtf/rtfpicture.h"
#include "rtf/rtfreader.h"
#include "rtf/rtftokenizer.h"

#include <QTextDocument>

#include <vector>

namespace quelt::rtf {

// Caps on what a hostile file can make the reader keep.
constexpr qsizetype MaxColumns = TableRecording::MaxColumns;
constexpr size_t MaxFields = 1 << 20;
constexpr qsizetype MaxFonts = 4096;
constexpr qsizetype MaxColours = 4096;
constexpr qsizetype MaxLevelText = 64; // characters of a \leveltext kept

// A style sheet entry: the properties that \sN stands for.
struct Style {
    CharState chr;
    ParaState para;
};

// Listens to the tokenizer and sends the document's content to the builder.
// Token handling and groups are in rtfreader.cpp, what the words do in rtfreaderwords.cpp.
class Reader
{
public:
    Reader(QByteArrayView data, QTextDocument *doc, const ReadLimits &limits)
        : m_tokens(data), m_doc(doc), m_limits(limits), m_builder(doc, m_tables),
          m_pictureBytesLeft(limits.maxDocumentPictureBytes)
    {
        m_stack.reserve(64);
        m_stack.emplace_back();
    }

    void run();
    void applyDefaultFont();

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

    void prepareBody();
    void prepareSurrogate();
    void commitFont();
    void commitColour();
    enum class StyleScope { ParagraphAndCharacters, Characters };
    void applyStyle(int number, StyleScope scope);
    void finishPicture();
    void finishListGroup(Destination closed);
    int codePage() { return m_tables.codePageOf(state().chr.font); }
    int fontEntryCodePage() const;
    bool consumeFallback();
    void appendFieldBytes(QByteArrayView bytes);
    void flushFieldBytes();

    Tokenizer m_tokens;
    QTextDocument *m_doc;
    ReadLimits m_limits;
    DocumentTables m_tables;
    DocumentBuilder m_builder;
    CodePageDecoder m_decoder; // for the text of tables and field instructions

    std::vector<GroupState> m_stack;  // the outermost entry stands for "outside any group"
    int m_overflowDepth = 0;          // groups opened beyond the depth cap
    int m_fallbackToSkip = 0;         // what is left of the \uN fallback
    bool m_ignorableNext = false;     // just after \*
    char16_t m_highSurrogate = 0;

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
    int m_styleNumber = 0;

    std::vector<QString> m_fieldInstructions;
    QByteArray m_fieldBytes;       // of a field instruction, not decoded yet
    int m_fieldBytesField = -1;    // the field they belong to
    int m_fieldBytesCodePage = 0;  // and their code page
    PictureData m_picture;
    qint64 m_pictureBytesLeft; // of the document's budget for decoded pictures
    bool m_choiceTaken = false; // a \shppict / \nonshppict alternative was shown
    bool m_borderSidePending = false;
    quint8 m_cellMerge = MergeNone; // merge flags for the next \cellx
    ParaState m_lastRootPara;

    // \listtable and \listoverridetable entries being read
    ListDefinition m_list;
    int m_listId = 0;
    int m_levelNumberFormat = 0;
    QString m_levelText;
    int m_overrideListId = 0;
    int m_overrideNumber = 0;
};

} // namespace quelt::rtf
