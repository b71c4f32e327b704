#pragma once

#include "rtf/rtfstate.h"

#include <QByteArrayView>

#include <string_view>

namespace quelt::rtf {

// How a control word acts.
enum class WordKind : quint8 {
    Toggle,      // \b on, \b0 off: the value is `value` unless the parameter is 0
    Value,       // \fsN: the parameter, or `value` when there is none
    Flag,        // \qc: always `value`, the parameter is ignored
    Symbol,      // inserts the character `value`
    Destination, // starts the destination `code` for the rest of the group
    Action,      // does the work `code`
};

// What Toggle, Value and Flag words set.
enum class Property : quint8 {
    // character (CharState)
    Bold, Italic, Strike, DoubleStrike, Hidden, Caps, SmallCaps, Shadow, Outline, Emboss, Imprint,
    Raise, Lower, Underline, FontSize, Font, Foreground, Background, Position,
    // paragraph (ParaState)
    Alignment, LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter,
    LineSpacing, LineMultiple, InTable, NestLevel, TabPosition, TabKind, ListNumber, ListLevel,
    // group
    UnicodeSkip,
    // header
    CharacterSet, AnsiCodePage, DefaultFont,
    // font and colour tables
    FontCharset, FontCodePage, Red, Green, Blue,
    // pictures
    PictureType, PictureWidth, PictureHeight, PictureGoalWidth, PictureGoalHeight,
    PictureScaleX, PictureScaleY, BitmapBitsPerPixel, BitmapWidthBytes,
    // table rows
    CellPadding, CellMerge,
    // list table
    ListId, LevelNumberFormat, LevelStart,
    // notes: numbering of footnotes and endnotes, a \levelnfcN value
    FootnoteFormat, EndnoteFormat,
    // list overrides: \lfolevel
    ListOverrideFormat, ListOverrideStart,
    // old-style numbering: \pn
    OldNumberingLevel, OldNumberingFormat, OldNumberingStart, OldNumberingFont,
    // style sheet entries
    StyleBasedOn, StyleNext,
    // associated character properties (\ab \ai \afs), and the kind of run they are
    // for (\loch \hich \dbch; \rtlch \ltrch)
    AssociatedBold, AssociatedItalic, AssociatedFontSize, RunKind, RunRightToLeft,
};

// What \loch, \hich and \dbch say the following characters are.
enum class RunKind : quint8 { None, Low, High, DoubleByte };

// \pnlvlN takes 1 to 9; these stand for \pnlvlbody, \pnlvlblt and \pnlvlcont.
constexpr int OldNumberingBody = 10;
constexpr int OldNumberingBullet = 11;
constexpr int OldNumberingContinue = 12;

// The last Property kept in CharState or ParaState: these count as set explicitly.
constexpr Property LastStateProperty = Property::ListLevel;

// Words that do real work.
enum class Action : quint8 {
    Paragraph,       // \par \sect \page
    ParagraphReset,  // \pard
    PlainReset,      // \plain
    Unicode,         // \uN
    Cell,            // \cell
    Row,             // \row
    NestedCell,      // \nestcell
    NestedRow,       // \nestrow
    NestedTableProps,// \nesttableprops: a nested row's definition, sometimes with its cells
    RowReset,        // \trowd
    CellBoundary,    // \cellxN
    Style,           // \sN \csN \dsN \tsN
    BorderSide,      // \clbrdrX \trbrdrX \brdrX (which side a following style is for)
    BorderStyle,     // \brdrs \brdrdb ...
    BorderNone,      // \brdrnone
    ShapePicture,    // \shppict, \nonshppict
    Field,           // \field
    FieldResult,     // \fldrslt
    UnicodeText,     // \ud
    ListText,        // \listtext \pntext: a list item's marker as text
    ShapeText,       // \shptxt \dptxbxtext: the text of a shape or drawing object
    ShapeResult,     // \shprslt: what a reader without shapes shows
    Note,            // \footnote
    NoteMark,        // \chftn: the mark of a note
    Endnote,         // \ftnalt: the note is an endnote
    FrameWord,       // \posx \absw \phmrg ...: a positioned frame's property, kept as written
    ShapeWord,       // \shpleft \shptop ...: a shape's position, kept as written
    HeaderPlaceWord, // \headery \footery \titlepg \facingp: where headers and footers go, kept as written
};

// \clmgf \clmrg \clvmgf \clvmrg: how a cell of a row definition merges with others.
enum CellMerge : quint8 {
    MergeNone = 0,
    MergeFirst = 1,          // \clmgf: first of cells merged across
    MergeWithPrevious = 2,   // \clmrg
    MergeDownFirst = 4,      // \clvmgf: first of cells merged down
    MergeWithAbove = 8,      // \clvmrg
};

enum class PictureType : quint8 { Unknown, Png, Jpeg, Dib, DeviceBitmap, Metafile };

struct ControlWord {
    std::string_view name;
    WordKind kind;
    quint8 code;   // a Property, Destination or Action, by kind
    int value;     // default or fixed value, or the character of a Symbol
};

// The word's row in the table, or nullptr for a word this reader does not know.
const ControlWord *findControlWord(QByteArrayView name);

} // namespace quelt::rtf
