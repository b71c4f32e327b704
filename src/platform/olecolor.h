#pragma once

#include <QColor>
#include <QtGlobal>

namespace quelt {

// Colours as 32-bit values: an RGB value with red in the low byte, or a system
// colour with the top bit set and the colour's index in the low byte.
inline constexpr quint32 kSystemColorFlag = 0x80000000u;
inline constexpr quint32 kSysWindowBackground = 0x80000005u; // the system's window colour
inline constexpr quint32 kSysButtonFace = 0x8000000Fu;

QColor oleToQColor(quint32 value);
quint32 qColorToOle(const QColor &color);

} // namespace quelt
