/*
 * Maps the name of an RTF control word to one fixed row that says how the reader treats it: the
 * row's kind, a code naming a Property, Destination or Action, and a default or fixed value. Four
 * small constexpr helpers fill a ControlWord for each kind, and every row lives in a single
 * compile-time array kept in byte order by name. findControlWord searches that array by bisection
 * and returns a pointer into it, so a row it hands out stays valid for the whole run. A
 * static_assert checks the order during the build, so a row added in the wrong place fails
 * compilation instead of making lookups quietly miss.
 */
#include "rtf/rtfcontrolwords.h"

#include <QTextCharFormat>

#include <algorithm>
#include <array>

namespace quelt::rtf {

namespace {

// Builds the row for a Toggle, Value or Flag word, keeping the Property in the one-byte code
// field. For a Value word, v is what applies when the word has no parameter: "fs" with 24 means a
// bare \fs gives 24. For Toggle and Flag words, v is the value the word sets. Rows that give no v
// get 0.
constexpr ControlWord prop(std::string_view n, WordKind k, Property p, int v = 0)
{
    return {n, k, quint8(p), v};
}
// Action rows carry no value: all the work is named by the Action kept in code, and the kind is
// always Action.
constexpr ControlWord act(std::string_view n, Action a)
{
    return {n, WordKind::Action, quint8(a), 0};
}
// Destination rows also carry no value. Many names map to the same Destination, as the many
// header, footer, comment and info groups that all map to Skip.
constexpr ControlWord dest(std::string_view n, Destination d)
{
    return {n, WordKind::Destination, quint8(d), 0};
}
// Symbol rows have no code and keep the UTF-16 character in value instead. For example, "emdash"
// gives 0x2014 and "tab" gives u'\t'.
constexpr ControlWord sym(std::string_view n, char16_t c)
{
    return {n, WordKind::Symbol, 0, c};
}

using K = WordKind;
using P = Property;
using A = Action;
using D = Destination;

constexpr int Single = QTextCharFormat::SingleUnderline;
constexpr int Dash = QTextCharFormat::DashUnderline;
constexpr int Dot = QTextCharFormat::DotLine;
constexpr int DashDot = QTextCharFormat::DashDotLine;
constexpr int DashDotDot = QTextCharFormat::DashDotDotLine;
constexpr int Wave = QTextCharFormat::WaveUnderline;

// Sorted by name (byte order); a static_assert below keeps it so.
constexpr auto Words = std::to_array<ControlWord>({
    dest("aftncn", D::Skip),
    prop("aftnnalc", K::Flag, P::EndnoteFormat, 4),
    prop("aftnnar", K::Flag, P::EndnoteFormat, 0),
    prop("aftnnauc", K::Flag, P::EndnoteFormat, 3),
    prop("aftnnrlc", K::Flag, P::EndnoteFormat, 2),
    prop("aftnnruc", K::Flag, P::EndnoteFormat, 1),
    dest("aftnsep", D::Skip),
    dest("aftnsepc", D::Skip),
    dest("annotation", D::Skip),
    prop("ansi", K::Flag, P::CharacterSet, 1252),
    prop("ansicpg", K::Value, P::AnsiCodePage, 1252),
    dest("atnauthor", D::Skip),
    dest("atndate", D::Skip),
    dest("atnicn", D::Skip),
    dest("atnid", D::Skip),
    dest("atnparent", D::Skip),
    dest("atnref", D::Skip),
    dest("atntime", D::Skip),
    dest("author", D::Skip),
    prop("b", K::Toggle, P::Bold, 1),
    prop("blue", K::Value, P::Blue, 0),
    act("brdrb", A::BorderSide),
    act("brdrdash", A::BorderStyle),
    act("brdrdb", A::BorderStyle),
    act("brdrdot", A::BorderStyle),
    act("brdrl", A::BorderSide),
    act("brdrnone", A::BorderNone),
    act("brdrr", A::BorderSide),
    act("brdrs", A::BorderStyle),
    act("brdrsh", A::BorderStyle),
    act("brdrt", A::BorderSide),
    act("brdrth", A::BorderStyle),
    sym("bullet", 0x2022),
    dest("buptim", D::Skip),
    prop("caps", K::Toggle, P::Caps, 1),
    prop("cb", K::Value, P::Background, 0),
    act("cell", A::Cell),
    act("cellx", A::CellBoundary),
    prop("cf", K::Value, P::Foreground, 0),
    prop("chcbpat", K::Value, P::Background, 0),
    act("chftn", A::NoteMark),
    act("clbrdrb", A::BorderSide),
    act("clbrdrl", A::BorderSide),
    act("clbrdrr", A::BorderSide),
    act("clbrdrt", A::BorderSide),
    prop("clmgf", K::Flag, P::CellMerge, MergeFirst),
    prop("clmrg", K::Flag, P::CellMerge, MergeWithPrevious),
    prop("clvmgf", K::Flag, P::CellMerge, MergeDownFirst),
    prop("clvmrg", K::Flag, P::CellMerge, MergeWithAbove),
    dest("colortbl", D::ColorTable),
    dest("comment", D::Skip),
    dest("company", D::Skip),
    prop("cpg", K::Value, P::FontCodePage, 0),
    dest("creatim", D::Skip),
    act("cs", A::Style),
    dest("defchp", D::DefaultChar),
    prop("deff", K::Value, P::DefaultFont, 0),
    dest("defpap", D::DefaultPara),
    prop("dibitmap", K::Flag, P::PictureType, int(PictureType::Dib)),
    dest("do", D::DrawingObject),
    dest("doccomm", D::Skip),
    dest("docvar", D::Skip),
    act("dptxbxtext", A::ShapeText),
    act("ds", A::Style),
    sym("emdash", 0x2014),
    prop("emfblip", K::Flag, P::PictureType, int(PictureType::Metafile)),
    sym("emspace", 0x2003),
    sym("endash", 0x2013),
    sym("enspace", 0x2002),
    prop("f", K::Value, P::Font, 0),
    prop("fcharset", K::Value, P::FontCharset, 0),
    prop("fi", K::Value, P::FirstIndent, 0),
    act("field", A::Field),
    dest("fldinst", D::FieldInstruction),
    act("fldrslt", A::FieldResult),
    dest("fonttbl", D::FontTable),
    dest("footer", D::Skip),
    dest("footerf", D::Skip),
    dest("footerl", D::Skip),
    dest("footerr", D::Skip),
    act("footnote", A::Note),
    prop("fs", K::Value, P::FontSize, 24),
    act("ftnalt", A::Endnote),
    dest("ftncn", D::Skip),
    prop("ftnnalc", K::Flag, P::FootnoteFormat, 4),
    prop("ftnnar", K::Flag, P::FootnoteFormat, 0),
    prop("ftnnauc", K::Flag, P::FootnoteFormat, 3),
    prop("ftnnrlc", K::Flag, P::FootnoteFormat, 2),
    prop("ftnnruc", K::Flag, P::FootnoteFormat, 1),
    dest("ftnsep", D::Skip),
    dest("ftnsepc", D::Skip),
    prop("green", K::Value, P::Green, 0),
    dest("header", D::Skip),
    dest("headerf", D::Skip),
    dest("headerl", D::Skip),
    dest("headerr", D::Skip),
    prop("highlight", K::Value, P::Background, 0),
    prop("i", K::Toggle, P::Italic, 1),
    prop("ilvl", K::Value, P::ListLevel, 0),
    dest("info", D::Skip),
    prop("intbl", K::Flag, P::InTable, 1),
    prop("itap", K::Value, P::NestLevel, 1),
    prop("jpegblip", K::Flag, P::PictureType, int(PictureType::Jpeg)),
    dest("keywords", D::Skip),
    sym("ldblquote", 0x201C),
    prop("levelnfc", K::Value, P::LevelNumberFormat, 0),
    prop("levelnfcn", K::Value, P::LevelNumberFormat, 0),
    prop("levelstartat", K::Value, P::LevelStart, 1),
    dest("leveltext", D::LevelText),
    prop("li", K::Value, P::LeftIndent, 0),
    prop("lin", K::Value, P::LeftIndent, 0),
    sym("line", 0x2028),
    dest("list", D::List),
    prop("listid", K::Value, P::ListId, 0),
    dest("listlevel", D::ListLevel),
    dest("listoverride", D::ListOverride),
    dest("listoverridetable", D::ListOverrideTable),
    dest("listtable", D::ListTable),
    act("listtext", A::ListText),
    sym("lquote", 0x2018),
    prop("ls", K::Value, P::ListNumber, 0),
    sym("ltrmark", 0x200E),
    prop("mac", K::Flag, P::CharacterSet, 10000),
    prop("macpict", K::Flag, P::PictureType, int(PictureType::Metafile)),
    act("nestcell", A::NestedCell),
    act("nestrow", A::NestedRow),
    dest("nesttableprops", D::Skip),
    dest("nonesttables", D::Skip),
    act("nonshppict", A::ShapePicture),
    prop("nosupersub", K::Flag, P::Position, int(VerticalPosition::Normal)),
    dest("objdata", D::Skip),
    dest("operator", D::Skip),
    act("page", A::Paragraph),
    act("par", A::Paragraph),
    act("pard", A::ParagraphReset),
    prop("pc", K::Flag, P::CharacterSet, 437),
    prop("pca", K::Flag, P::CharacterSet, 850),
    prop("pich", K::Value, P::PictureHeight, 0),
    prop("pichgoal", K::Value, P::PictureGoalHeight, 0),
    prop("picscalex", K::Value, P::PictureScaleX, 100),
    prop("picscaley", K::Value, P::PictureScaleY, 100),
    dest("pict", D::Picture),
    prop("picw", K::Value, P::PictureWidth, 0),
    prop("picwgoal", K::Value, P::PictureGoalWidth, 0),
    act("plain", A::PlainReset),
    prop("pmmetafile", K::Flag, P::PictureType, int(PictureType::Metafile)),
    dest("pn", D::Skip),
    prop("pngblip", K::Flag, P::PictureType, int(PictureType::Png)),
    act("pntext", A::ListText),
    dest("printim", D::Skip),
    dest("private", D::Skip),
    prop("qc", K::Flag, P::Alignment, int(ParagraphAlignment::Center)),
    prop("qd", K::Flag, P::Alignment, int(ParagraphAlignment::Justify)),
    prop("qj", K::Flag, P::Alignment, int(ParagraphAlignment::Justify)),
    prop("ql", K::Flag, P::Alignment, int(ParagraphAlignment::Left)),
    sym("qmspace", 0x2005),
    prop("qr", K::Flag, P::Alignment, int(ParagraphAlignment::Right)),
    prop("qt", K::Flag, P::Alignment, int(ParagraphAlignment::Justify)),
    sym("rdblquote", 0x201D),
    prop("red", K::Value, P::Red, 0),
    dest("revtbl", D::Skip),
    dest("revtim", D::Skip),
    prop("ri", K::Value, P::RightIndent, 0),
    prop("rin", K::Value, P::RightIndent, 0),
    act("row", A::Row),
    sym("rquote", 0x2019),
    sym("rtlmark", 0x200F),
    dest("rxe", D::Skip),
    act("s", A::Style),
    prop("sa", K::Value, P::SpaceAfter, 0),
    prop("sb", K::Value, P::SpaceBefore, 0),
    prop("scaps", K::Toggle, P::SmallCaps, 1),
    act("sect", A::Paragraph),
    dest("shp", D::Shape),
    dest("shpgrp", D::Shape),
    dest("shpinst", D::ShapeInstance),
    act("shppict", A::ShapePicture),
    act("shprslt", A::ShapeResult),
    act("shptxt", A::ShapeText),
    prop("sl", K::Value, P::LineSpacing, 0),
    prop("slmult", K::Toggle, P::LineMultiple, 1),
    dest("sn", D::ShapePropertyName),
    dest("sp", D::ShapeProperty),
    prop("strike", K::Toggle, P::Strike, 1),
    prop("striked", K::Toggle, P::Strike, 1),
    dest("stylesheet", D::StyleSheet),
    prop("sub", K::Flag, P::Position, int(VerticalPosition::Subscript)),
    dest("subject", D::Skip),
    prop("super", K::Flag, P::Position, int(VerticalPosition::Superscript)),
    dest("sv", D::ShapePropertyValue),
    sym("tab", u'\t'),
    dest("tc", D::Skip),
    dest("template", D::Skip),
    dest("title", D::Skip),
    prop("tqc", K::Flag, P::TabKind, int(TabKind::Center)),
    prop("tqdec", K::Flag, P::TabKind, int(TabKind::Decimal)),
    prop("tqr", K::Flag, P::TabKind, int(TabKind::Right)),
    act("trbrdrb", A::BorderSide),
    act("trbrdrh", A::BorderSide),
    act("trbrdrl", A::BorderSide),
    act("trbrdrr", A::BorderSide),
    act("trbrdrt", A::BorderSide),
    act("trbrdrv", A::BorderSide),
    prop("trgaph", K::Value, P::CellPadding, 0),
    act("trowd", A::RowReset),
    prop("tx", K::Value, P::TabPosition, 0),
    dest("txe", D::Skip),
    act("u", A::Unicode),
    prop("uc", K::Value, P::UnicodeSkip, 1),
    act("ud", A::UnicodeText),
    prop("ul", K::Toggle, P::Underline, Single),
    prop("uld", K::Toggle, P::Underline, Dot),
    prop("uldash", K::Toggle, P::Underline, Dash),
    prop("uldashd", K::Toggle, P::Underline, DashDot),
    prop("uldashdd", K::Toggle, P::Underline, DashDotDot),
    prop("uldb", K::Toggle, P::Underline, Single),
    prop("ulhwave", K::Toggle, P::Underline, Wave),
    prop("ulldash", K::Toggle, P::Underline, Dash),
    prop("ulnone", K::Flag, P::Underline, 0),
    prop("ulth", K::Toggle, P::Underline, Single),
    prop("ulthd", K::Toggle, P::Underline, Dot),
    prop("ulthdash", K::Toggle, P::Underline, Dash),
    prop("ulthdashd", K::Toggle, P::Underline, DashDot),
    prop("ulthdashdd", K::Toggle, P::Underline, DashDotDot),
    prop("ulthldash", K::Toggle, P::Underline, Dash),
    prop("ululdbwave", K::Toggle, P::Underline, Wave),
    prop("ulw", K::Toggle, P::Underline, Single),
    prop("ulwave", K::Toggle, P::Underline, Wave),
    dest("upr", D::UnicodeChoice),
    dest("userprops", D::Skip),
    prop("v", K::Toggle, P::Hidden, 1),
    prop("wbitmap", K::Flag, P::PictureType, int(PictureType::DeviceBitmap)),
    prop("wbmbitspixel", K::Value, P::BitmapBitsPerPixel, 1),
    prop("wbmwidthbytes", K::Value, P::BitmapWidthBytes, 0),
    prop("wmetafile", K::Flag, P::PictureType, int(PictureType::Metafile)),
    dest("xe", D::Skip),
    sym("zwbo", 0x200B),
    sym("zwj", 0x200D),
    sym("zwnbo", 0xFEFF),
    sym("zwnj", 0x200C),
});

// Orders rows as std::string_view does, character by character, with a shorter prefix first. So
// "aftnsep" sorts before "aftnsepc", and "ul" before "uld". The same ordering must be used by the
// lookup below, or the bisection would land in the wrong place.
constexpr bool byName(const ControlWord &a, const ControlWord &b)
{
    return a.name < b.name;
}
// std::is_sorted is constexpr here, so a row moved out of order stops the build. Without this
// check, the bisection in findControlWord would miss words at random.
static_assert(std::is_sorted(Words.begin(), Words.end(), byName), "control words must stay sorted");

} // namespace

// An exact, case-sensitive match on the whole name: "B" does not find "b", and "uldashx" does not
// find "uldash". A word with no row gives nullptr, and the caller has to handle that.
const ControlWord *findControlWord(QByteArrayView name)
{
    // A view over the caller's bytes with no copy: the returned row never points into them, so the
    // name only has to live for the call. An empty name compares below every row, so it lands on
    // "aftncn", fails the equality test and gives nullptr.
    const std::string_view key(name.data(), size_t(name.size()));
    // std::lower_bound calls its comparator as (row, key), so the lambda takes the row first,
    // which lets a string_view be compared with ControlWord rows directly. The result is the first
    // row whose name is not below the key. For "fs" that is the "fs" row itself. For "fx" it is
    // "green", since "fx" sorts after "ftnsepc".
    const auto it = std::lower_bound(Words.begin(), Words.end(), key,
                                     [](const ControlWord &w, std::string_view k) { return w.name < k; });
    // lower_bound only gives a position, never a match, so the name still has to be compared. A
    // key above every name returns end(), which must be tested before it is dereferenced.
    if (it == Words.end() || it->name != key)
        return nullptr;
    // Turns the iterator into a pointer to the row in the static array, which lives as long as the
    // program.
    return &*it;
}

} // namespace quelt::rtf
