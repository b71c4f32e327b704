#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QtGlobal>

namespace quelt::rtf {

// The longest length a real document uses, in twips: 22 inches, the widest page the
// common word processors allow. Every length that reaches layout is clamped to it as
// it is read: Qt's layout takes minutes over a paragraph spaced a mile apart.
constexpr int MaxLength = 31680;
// A row's cell boundaries add up across its cells: four pages wide at the most.
constexpr int MaxTableWidth = MaxLength * 4;

// Font sizes in half points: QFont refuses larger point sizes.
constexpr int MinHalfPoints = 2;
constexpr int MaxHalfPoints = 3276;

// A length as read, within what layout is given; `low` is 0 for lengths that cannot
// be negative.
constexpr int boundedLength(int twips, int low = -MaxLength)
{
    return qBound(low, twips, MaxLength);
}

// Where the text of a group goes.
enum class Destination : quint8 {
    Body,             // the document
    FontTable,        // \fonttbl
    ColorTable,       // \colortbl
    StyleSheet,       // \stylesheet
    FieldInstruction, // \fldinst
    Picture,          // \pict
    DefaultChar,      // \defchp
    DefaultPara,      // \defpap
    UnicodeChoice,    // \upr: only its \ud part is read
    ListTable,        // \listtable
    List,             // \list in the \listtable
    ListLevel,        // \listlevel of a \list
    LevelText,        // \leveltext of a \listlevel
    ListOverrideTable,// \listoverridetable
    ListOverride,     // \listoverride in the \listoverridetable
    ListOverrideLevel,// \lfolevel of a \listoverride
    OldNumbering,     // \pn: a paragraph's numbering as older writers give it
    OldNumberingBefore, // \pntxtb: text before the number
    OldNumberingAfter,  // \pntxta: text after it
    Shape,            // \shp \shpgrp: a shape; its text is in \shptxt
    ShapeInstance,    // \shpinst: the shape's properties and text
    ShapeProperty,    // \sp: one property, \sn name and \sv value
    ShapePropertyName,  // \sn
    ShapePropertyValue, // \sv: words only; a picture for the property "pib"
    DrawingObject,    // \do: an old drawing object; its text is in \dptxbxtext
    Kept,             // \header \footer ... \annotation \atnid \atnauthor: kept, not shown
    CommentRangeStart,  // \atrfstart: where the range of a comment starts; its text is the id
    CommentRangeEnd,    // \atrfend
    Skip,             // ignorable and unsupported destinations
};

enum class ParagraphAlignment : quint8 { Left, Right, Center, Justify };

// The underlines of RTF, each kept as it came: \ul \uld \uldash ... (rtfcharformat.h
// has their words and how Qt shows them).
enum class UnderlineKind : quint8 {
    None, Single, Dotted, Dash, DashDot, DashDotDot, Double, HeavyWave, LongDash, Thick,
    ThickDotted, ThickDash, ThickDashDot, ThickDashDotDot, ThickLongDash, DoubleWave, Words, Wave,
};
constexpr int UnderlineKinds = int(UnderlineKind::Wave) + 1;

// Character effects Qt does not draw, kept for the writer: bits of CharState::effects.
enum CharacterEffect : quint8 {
    EffectShadow = 1,  // \shad
    EffectOutline = 2, // \outl
    EffectEmboss = 4,  // \embo
    EffectImprint = 8, // \impr
};
enum class VerticalPosition : quint8 { Normal, Superscript, Subscript };

// Character properties. A group starts with its parent's; \plain resets them to the
// document defaults (\defchp).
struct CharState {
    int font = -1;          // \fN; -1 is the default font \deffN
    int halfPoints = 24;    // \fsN
    int foreground = 0;     // \cfN; 0 is automatic
    int background = 0;     // \highlightN \cbN \chcbpatN; 0 is none
    int link = -1;          // result of a hyperlink field (set by the field, kept by \plain)
    int note = -1;          // not a word: the mark of this note (from 0), set by the reader
    int style = -1;         // \csN: the character style of the run; -1 for none
    UnderlineKind underline = UnderlineKind::None; // \ul \uld \uldb \ulth ... \ulnone
    quint8 effects = 0;     // \shad \outl \embo \impr: CharacterEffect bits
    int baseline = 0;       // \upN (> 0) \dnN (< 0): half points the text is raised
    VerticalPosition position = VerticalPosition::Normal; // \super \sub \nosupersub
    bool bold = false;      // \b
    bool italic = false;    // \i
    bool strike = false;    // \strike \striked
    bool doubleStrike = false; // \striked1
    bool hidden = false;    // \v
    bool caps = false;      // \caps
    bool smallCaps = false; // \scaps

    bool operator==(const CharState &) const = default;
};

inline size_t qHash(const CharState &s, size_t seed = 0)
{
    return qHashMulti(seed, s.font, s.halfPoints, s.foreground, s.background, s.link, s.note, s.style, int(s.underline),
                      s.effects, s.baseline, int(s.position), s.bold, s.italic, s.strike, s.doubleStrike,
                      s.hidden, s.caps, s.smallCaps);
}

enum class TabKind : quint8 { Left, Right, Center, Decimal };

// A tab stop as the file gives it: twips from the left edge of the text column.
struct TabStop {
    int position = 0;
    TabKind kind = TabKind::Left;

    bool operator==(const TabStop &) const = default;
};

inline size_t qHash(const TabStop &t, size_t seed = 0)
{
    return qHashMulti(seed, t.position, int(t.kind));
}

// Paragraph properties, reset by \pard (to \defpap).
struct ParaState {
    ParagraphAlignment alignment = ParagraphAlignment::Left; // \ql \qr \qc \qj
    int leftIndent = 0;    // \li (twips)
    int rightIndent = 0;   // \ri
    int firstIndent = 0;   // \fi
    int spaceBefore = 0;   // \sb
    int spaceAfter = 0;    // \sa
    int lineSpacing = 0;   // \sl: > 0 at least, < 0 exactly, 0 single
    bool lineMultiple = false; // \slmult: \sl is in 240ths of a line
    bool inTable = false;  // \intbl
    int nestLevel = 0;     // \itapN (0 and 1 both mean the outer table)
    QList<TabStop> tabs;   // \txN, in the order given
    TabKind nextTabKind = TabKind::Left; // \tqr \tqc \tqdec: the kind of the next \txN
    int list = 0;          // \lsN: the \listoverride the paragraph is an item of; 0 is none
    int listLevel = 0;     // \ilvlN, 0 to 8
    int style = 0;         // \sN: the paragraph style; 0 is the normal style
    QByteArray frame;      // \posx \posy \absw ...: a positioned frame's words, as written
    int shape = 0;         // not a word: the text box (from 1) whose text the paragraph is
    // Not a word: the builder sets it for a paragraph with a hanging indent and a tab,
    // whose first tab goes to the left indent.
    bool hangingTab = false;

    bool operator==(const ParaState &) const = default;
};

inline size_t qHash(const ParaState &s, size_t seed = 0)
{
    return qHashMulti(seed, int(s.alignment), s.leftIndent, s.rightIndent, s.firstIndent,
                      s.spaceBefore, s.spaceAfter, s.lineSpacing, s.lineMultiple,
                      qHashRange(s.tabs.begin(), s.tabs.end()), s.hangingTab, s.list, s.listLevel, s.style, s.frame, s.shape);
}

// The state of one group: copied on '{', dropped on '}'.
struct GroupState {
    CharState chr;
    ParaState para;
    Destination destination = Destination::Body;
    int unicodeSkip = 1;   // \ucN: fallback bytes after each \uN
    int field = -1;        // the \field this group belongs to
    bool pictureChoice = false; // inside \shppict or \nonshppict
    bool listText = false;      // inside \listtext or \pntext: a list item's marker as text
    Destination choiceOuter = Destination::Body; // where the \ud part of an \upr goes
    // Properties the group set itself since \pard (paragraph) or \plain (characters),
    // one bit per Property: a style applied after them leaves them as they are.
    quint64 explicitProperties = 0;
    bool shapeText = false;      // the text of a shape or drawing object: placed at its anchor
    bool anchorInTable = false;  // that anchor is in a table cell
    bool shapeInstanceRead = false; // this \shp had its \shpinst: \shprslt repeats it
    bool note = false;           // inside \footnote
    bool nestedTableProps = false; // inside \nesttableprops: no row of the outer table
    // \loch \hich \dbch (a RunKind; each group starts without one) and \rtlch: the
    // associated properties (\ab \afs ...) of high-ANSI and right-to-left runs are for
    // scripts the document does not show them on.
    quint8 runKind = 0;
    bool rightToLeftRun = false;
};

} // namespace quelt::rtf
