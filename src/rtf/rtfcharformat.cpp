/*
 * Maps underline kinds between RTF control words and Qt's underline styles, and gives a font's
 * size in points. Underlines is indexed by UnderlineKind, so its order must follow that enum.
 * Several words share one Qt style, which is why the reverse mapping can pick only one kind per
 * style.
 */
#include "rtf/rtfcharformat.h"

#include <array>

namespace quelt::rtf {

namespace {

struct UnderlineShape {
    const char *word;
    QTextCharFormat::UnderlineStyle style;
};

// By UnderlineKind.
constexpr std::array<UnderlineShape, UnderlineKinds> Underlines = {{
    {nullptr, QTextCharFormat::NoUnderline},
    {"\\ul", QTextCharFormat::SingleUnderline},
    {"\\uld", QTextCharFormat::DotLine},
    {"\\uldash", QTextCharFormat::DashUnderline},
    {"\\uldashd", QTextCharFormat::DashDotLine},
    {"\\uldashdd", QTextCharFormat::DashDotDotLine},
    {"\\uldb", QTextCharFormat::SingleUnderline},
    {"\\ulhwave", QTextCharFormat::WaveUnderline},
    {"\\ulldash", QTextCharFormat::DashUnderline},
    {"\\ulth", QTextCharFormat::SingleUnderline},
    {"\\ulthd", QTextCharFormat::DotLine},
    {"\\ulthdash", QTextCharFormat::DashUnderline},
    {"\\ulthdashd", QTextCharFormat::DashDotLine},
    {"\\ulthdashdd", QTextCharFormat::DashDotDotLine},
    {"\\ulthldash", QTextCharFormat::DashUnderline},
    {"\\ululdbwave", QTextCharFormat::WaveUnderline},
    {"\\ulw", QTextCharFormat::SingleUnderline},
    {"\\ulwave", QTextCharFormat::WaveUnderline},
}};

} // namespace

QTextCharFormat::UnderlineStyle underlineStyleOf(UnderlineKind kind)
{
    // The kind is cast to an index with no range check, so it must be one of the UnderlineKinds
    // values.
    return Underlines[size_t(kind)].style;
}

UnderlineKind underlineKindOf(QTextCharFormat::UnderlineStyle style)
{
    switch (style) {
    case QTextCharFormat::NoUnderline: return UnderlineKind::None;
    case QTextCharFormat::DashUnderline: return UnderlineKind::Dash;
    case QTextCharFormat::DotLine: return UnderlineKind::Dotted;
    case QTextCharFormat::DashDotLine: return UnderlineKind::DashDot;
    case QTextCharFormat::DashDotDotLine: return UnderlineKind::DashDotDot;
    case QTextCharFormat::WaveUnderline: return UnderlineKind::Wave;
    default: return UnderlineKind::Single;
    }
}

const char *underlineWord(UnderlineKind kind)
{
    return Underlines[size_t(kind)].word;
}

double pointSizeOf(const QFont &font)
{
    // A 16-pixel font gives 16 * 72 / 96 = 12 points.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

} // namespace quelt::rtf
