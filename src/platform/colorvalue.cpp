#include "platform/colorvalue.h"

#include <QApplication>
#include <QPalette>

namespace quelt {

namespace {

// The system colour indexes a desktop colour value can name, mapped onto the palette.
QColor systemColor(quint32 index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0x01: return palette.color(QPalette::Window);          // desktop
    case 0x02: case 0x0A: return palette.color(QPalette::Highlight); // active caption / border
    case 0x05: return palette.color(QPalette::Base);            // window background
    case 0x06: return palette.color(QPalette::Shadow);          // window frame
    case 0x08: return palette.color(QPalette::Text);            // window text
    case 0x0C: return palette.color(QPalette::Dark);            // application workspace
    case 0x0D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x0F: return palette.color(QPalette::Button);          // button face
    case 0x10: return palette.color(QPalette::Mid);             // button shadow
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x14: return palette.color(QPalette::Light);           // button highlight
    case 0x15: return palette.color(QPalette::Dark);            // 3D dark shadow
    case 0x17: return palette.color(QPalette::ToolTipText);
    case 0x18: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor colorFromValue(quint32 value)
{
    if (value & kSystemColorFlag)
        return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 valueFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

} // namespace quelt
