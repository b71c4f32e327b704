#pragma once

#include "rtf/rtfstate.h"

#include <QTextCharFormat>

namespace quelt::rtf {

// Character properties that Qt does not show, or shows only as something near: kept
// in the formats of the text they belong to, so that the writer gives them back.
enum CharacterProperty {
    HiddenTextProperty = QTextFormat::UserProperty + 0x4800, // bool: \v; shown with a dotted underline
    UnderlineKindProperty,  // int: the UnderlineKind, where Qt's style does not tell it
    DoubleStrikeProperty,   // bool: \striked1 (Qt draws one line)
    EffectsProperty,        // int: CharacterEffect bits (\shad \outl \embo \impr)
    BaselineShiftProperty,  // int: \upN (> 0) or \dnN (< 0), half points
};

// How Qt shows an underline kind: the nearest of its styles.
QTextCharFormat::UnderlineStyle underlineStyleOf(UnderlineKind kind);

// The kind a Qt style stands for when nothing else is known ("\ul" for a single line).
UnderlineKind underlineKindOf(QTextCharFormat::UnderlineStyle style);

// A font's size in points; a font sized in pixels counts 96 of them to the inch.
double pointSizeOf(const QFont &font);

// The control word of an underline kind ("\\ul", "\\uldb", ...); nullptr for none.
const char *underlineWord(UnderlineKind kind);

} // namespace quelt::rtf
