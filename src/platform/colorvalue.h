#pragma once

#include <QColor>
#include <QtGlobal>

namespace quelt {

// Colours as 32-bit values: an RGB value with red in the low byte, or a system
// colour with the top bit set and the colour's index in the low byte.
inline constexpr quint32 kSystemColorFlag = 0x80000000u;
inline constexpr quint32 kSysWindowBackground = 0x80000005u; // the system's window colour
inline constexpr quint32 kSysButtonFace = 0x8000000Fu;

// The colour a value stands for; a system colour is the palette's.
QColor colorFromValue(quint32 value);
// The RGB value of a colour (never a system colour).
quint32 valueFromColor(const QColor &color);

} // namespace quelt
