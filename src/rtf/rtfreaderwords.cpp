#include "rtf/rtfreaderimpl.h"

#include "rtf/rtffields.h"
#include "rtf/rtftabs.h"

namespace quelt::rtf {

// The document's default font is the RTF default font (\deffN) at the size and with
// the attributes of \defchp: the editor shows it as its base font.
void Reader::applyDefaultFont()
{
    QFont font = m_doc->defaultFont();
    const QString family = m_tables.fontName(-1);
    if (!family.isEmpty())
        font.setFamilies({family});
    const CharState &chr = m_tables.defaultChar;
    font.setPointSizeF(chr.halfPoints / 2.0);
    font.setBold(chr.bold);
    font.setItalic(chr.italic);
    font.setUnderline(chr.underline != 0);
    font.setStrikeOut(chr.strike);
    m_doc->setDefaultFont(font);
}

void Reader::setProperty(Property property, int value)
{
    GroupState &s = state();
    CharState &chr = s.chr;
    ParaState &para = s.para;
    switch (property) {
    case Property::Bold: chr.bold = value != 0; break;
    case Property::Italic: chr.italic = value != 0; break;
    case Property::Strike: chr.strike = value != 0; break;
    case Property::Hidden: chr.hidden = value != 0; break;
    case Property::Caps: chr.caps = value != 0; break;
    case Property::SmallCaps: chr.smallCaps = value != 0; break;
    case Property::Underline: chr.underline = quint8(qBound(0, value, 6)); break;
    case Property::FontSize: chr.halfPoints = qBound(MinHalfPoints, value, MaxHalfPoints); break;
    case Property::Font:
        if (s.destination == Destination::FontTable)
            m_fontNumber = value;
        else
            chr.font = value;
        break;
    case Property::Foreground: chr.foreground = value; break;
    case Property::Background: chr.background = value; break;
    case Property::Position: chr.position = VerticalPosition(value); break;

    case Property::Alignment: para.alignment = ParagraphAlignment(value); break;
    case Property::LeftIndent: para.leftIndent = boundedLength(value); break;
    case Property::RightIndent: para.rightIndent = boundedLength(value); break;
    case Property::FirstIndent: para.firstIndent = boundedLength(value); break;
    case Property::SpaceBefore: para.spaceBefore = boundedLength(value, 0); break;
    case Property::SpaceAfter: para.spaceAfter = boundedLength(value, 0); break;
    case Property::LineSpacing: para.lineSpacing = boundedLength(value); break;
    case Property::LineMultiple: para.lineMultiple = value != 0; break;
    case Property::InTable: para.inTable = value != 0; break;
    case Property::NestLevel:
        para.nestLevel = value;
        para.inTable = value > 0;
        break;
    case Property::TabPosition: addTabStop(para, value); break;
    case Property::TabKind: para.nextTabKind = TabKind(value); break;
    case Property::ListNumber:
        if (s.destination == Destination::ListOverride)
            m_overrideNumber = value;
        else
            para.list = value;
        break;
    case Property::ListLevel: para.listLevel = qBound(0, value, int(MaxListLevels) - 1); break;
    case Property::ListId:
        if (s.destination == Destination::ListOverride)
            m_overrideListId = value;
        else if (s.destination == Destination::List)
            m_listId = value;
        break;
    case Property::LevelNumberFormat: m_levelNumberFormat = value; break;

    case Property::UnicodeSkip: s.unicodeSkip = qBound(0, value, 16); break;

    case Property::CharacterSet:
    case Property::AnsiCodePage:
        if (value > 0)
            m_tables.codePage = value;
        break;
    case Property::DefaultFont:
        m_tables.defaultFont = value;
        m_builder.invalidateFormats();
        break;

    case Property::FontCharset: m_fontCharset = value; break;
    case Property::FontCodePage: m_fontCodePage = value; break;
    case Property::Red: m_red = value; m_colourGiven = true; break;
    case Property::Green: m_green = value; m_colourGiven = true; break;
    case Property::Blue: m_blue = value; m_colourGiven = true; break;

    case Property::PictureType: m_picture.type = PictureType(value); break;
    case Property::PictureWidth: m_picture.width = value; break;
    case Property::PictureHeight: m_picture.height = value; break;
    case Property::PictureGoalWidth: m_picture.goalWidth = boundedLength(value, 0); break;
    case Property::PictureGoalHeight: m_picture.goalHeight = boundedLength(value, 0); break;
    case Property::PictureScaleX: m_picture.scaleX = qBound(0, value, MaxPictureScale); break;
    case Property::PictureScaleY: m_picture.scaleY = qBound(0, value, MaxPictureScale); break;
    case Property::BitmapBitsPerPixel: m_picture.bitsPerPixel = value; break;
    case Property::BitmapWidthBytes: m_picture.widthBytes = value; break;

    case Property::CellPadding: m_builder.row().cellPadding = boundedLength(value, 0); break;
    case Property::CellMerge: m_cellMerge |= quint8(value); break;
    }
}

void Reader::doAction(Action action, const Token &token)
{
    GroupState &s = state();
    switch (action) {
    case Action::Paragraph:
        if (s.destination == Destination::Body) {
            prepareBody();
            m_builder.endParagraph(s.para, s.chr);
        }
        break;
    case Action::ParagraphReset:
        s.para = m_tables.defaultPara;
        m_borderSidePending = false;
        break;
    case Action::PlainReset: {
        const int link = s.chr.link;
        s.chr = m_tables.defaultChar;
        s.chr.link = link;
        break;
    }
    case Action::Unicode: {
        int value = token.parameter;
        if (value < 0 && value >= -32768)
            value += 65536;
        if (token.hasParameter && value >= 0 && value <= 0xFFFF)
            character(char32_t(value));
        m_fallbackToSkip = s.unicodeSkip;
        break;
    }
    case Action::Cell:
        if (s.destination == Destination::Body) {
            if (s.para.nestLevel > 1)
                break; // a nested table's \cell (old writers): kept in the outer cell
            m_builder.place(Placement::Table);
            m_builder.resolveListText(s.para);
            m_builder.endCell(s.para, s.chr);
        }
        break;
    case Action::Row:
        if (s.destination == Destination::Body && s.para.nestLevel <= 1)
            m_builder.endRow();
        break;
    case Action::NestedCell:
    case Action::NestedRow:
        // Nested tables are read as paragraphs of the outer cell.
        if (s.destination == Destination::Body && action == Action::NestedCell) {
            prepareBody();
            m_builder.endParagraph(s.para, s.chr);
        }
        break;
    case Action::RowReset:
        m_cellMerge = MergeNone;
        if (s.para.nestLevel <= 1)
            m_builder.row() = RowDefinition{};
        break;
    case Action::CellBoundary:
        if (s.para.nestLevel <= 1 && m_builder.row().cellRights.size() < MaxColumns) {
            m_builder.row().cellRights.append(qBound(0, token.parameter, MaxTableWidth));
            m_builder.row().cellMerges.append(m_cellMerge);
        }
        m_cellMerge = MergeNone;
        break;
    case Action::Style:
        if (s.destination == Destination::StyleSheet)
            m_styleNumber = token.parameter;
        else if (token.name == "s")
            applyStyle(token.parameter, StyleScope::ParagraphAndCharacters);
        else if (token.name == "cs")
            applyStyle(token.parameter, StyleScope::Characters);
        break;
    case Action::BorderSide:
        m_borderSidePending = token.name.startsWith("clbrdr") || token.name.startsWith("trbrdr");
        break;
    case Action::BorderStyle:
        if (m_borderSidePending)
            m_builder.row().bordered = true;
        m_borderSidePending = false;
        break;
    case Action::BorderNone:
        m_borderSidePending = false;
        break;
    case Action::ShapePicture:
        if (m_choiceTaken)
            s.destination = Destination::Skip;
        else
            s.pictureChoice = true;
        break;
    case Action::Field:
        if (m_fieldInstructions.size() < MaxFields) {
            m_fieldInstructions.emplace_back();
            s.field = int(m_fieldInstructions.size() - 1);
        } else {
            s.field = -1;
        }
        break;
    case Action::FieldResult:
        flushFieldBytes();
        if (s.field >= 0) {
            const QString target = hyperlinkTarget(m_fieldInstructions[size_t(s.field)]);
            if (!target.isEmpty()) {
                m_tables.links.append(target);
                s.chr.link = int(m_tables.links.size() - 1);
            }
        }
        if (s.destination == Destination::FieldInstruction)
            s.destination = Destination::Body;
        break;
    case Action::UnicodeText:
        if (s.destination == Destination::UnicodeChoice)
            s.destination = s.choiceOuter;
        break;
    case Action::ListText:
        if (s.destination == Destination::Body && !s.listText) {
            prepareBody();
            m_builder.beginListText();
            s.listText = true;
        }
        break;
    }
}

void Reader::enterDestination(Destination destination)
{
    GroupState &s = state();
    switch (destination) {
    case Destination::FontTable:
        m_fontNumber = 0;
        m_fontCharset = -1;
        m_fontCodePage = 0;
        m_fontNameBytes.clear();
        m_fontName.clear();
        break;
    case Destination::ColorTable:
        m_tables.colours.clear();
        m_red = m_green = m_blue = 0;
        m_colourGiven = false;
        break;
    case Destination::DefaultChar:
        s.chr = CharState{};
        break;
    case Destination::DefaultPara:
        s.para = ParaState{};
        break;
    case Destination::Picture:
        m_picture = PictureData{};
        break;
    case Destination::UnicodeChoice:
        s.choiceOuter = s.destination;
        break;
    case Destination::List:
        m_list = ListDefinition{};
        m_listId = 0;
        break;
    case Destination::ListLevel:
        m_levelNumberFormat = 0;
        m_levelText.clear();
        break;
    case Destination::ListOverride:
        m_overrideListId = 0;
        m_overrideNumber = 0;
        break;
    default:
        break;
    }
    // The parts of the list tables count only in their places.
    Destination inside = Destination::Body;
    switch (destination) {
    case Destination::List: inside = Destination::ListTable; break;
    case Destination::ListLevel: inside = Destination::List; break;
    case Destination::LevelText: inside = Destination::ListLevel; break;
    case Destination::ListOverride: inside = Destination::ListOverrideTable; break;
    default: inside = s.destination; break;
    }
    if (s.destination != inside)
        destination = Destination::Skip;
    // A destination inside an ignored one stays ignored.
    if (s.destination != Destination::Skip)
        s.destination = destination;
}

// A high surrogate that no low one follows is not text: show a replacement.
void Reader::prepareSurrogate()
{
    if (!m_highSurrogate)
        return;
    m_highSurrogate = 0;
    if (state().destination == Destination::Body) {
        const char16_t replacement = 0xFFFD;
        m_builder.appendText(QStringView(&replacement, 1), state().chr);
    }
}

void Reader::prepareBody()
{
    prepareSurrogate();
    const GroupState &s = state();
    // A list text group often starts with \pard: its text stays where the group started.
    if (!s.listText) {
        m_builder.place(s.para.inTable ? Placement::Table : Placement::Body);
        m_builder.resolveListText(s.para);
    }
    if (!s.pictureChoice)
        m_choiceTaken = false;
}

int Reader::fontEntryCodePage() const
{
    if (m_fontCodePage > 0)
        return m_fontCodePage;
    const int fromCharset = codePageForCharset(m_fontCharset);
    return fromCharset ? fromCharset : m_tables.codePage;
}

void Reader::commitFont()
{
    m_decoder.append(fontEntryCodePage(), m_fontNameBytes, m_fontName);
    FontEntry entry;
    entry.name = m_fontName.trimmed();
    entry.codePage = m_fontCodePage > 0 ? m_fontCodePage : codePageForCharset(m_fontCharset);
    if (m_tables.fonts.size() < MaxFonts || m_tables.fonts.contains(m_fontNumber))
        m_tables.fonts.insert(m_fontNumber, entry);
    m_fontNameBytes.clear();
    m_fontName.clear();
    m_fontCharset = -1;
    m_fontCodePage = 0;
}

void Reader::commitColour()
{
    if (m_tables.colours.size() < MaxColours) {
        m_tables.colours.append(m_colourGiven ? QColor(qBound(0, m_red, 255), qBound(0, m_green, 255),
                                                       qBound(0, m_blue, 255))
                                              : QColor());
    }
    m_red = m_green = m_blue = 0;
    m_colourGiven = false;
}

void Reader::applyStyle(int number, StyleScope scope)
{
    const auto it = m_styles.constFind(number);
    if (it == m_styles.cend())
        return;
    GroupState &s = state();
    const int link = s.chr.link;
    s.chr = it->chr;
    s.chr.link = link;
    if (scope == StyleScope::Characters)
        return;
    const bool inTable = s.para.inTable;
    const int nestLevel = s.para.nestLevel;
    s.para = it->para;
    s.para.inTable = inTable;
    s.para.nestLevel = nestLevel;
}

// The end of a \listlevel, \list or \listoverride group: the entry is complete.
void Reader::finishListGroup(Destination closed)
{
    switch (closed) {
    case Destination::ListLevel:
        if (m_list.levels.size() < MaxListLevels)
            m_list.levels.append(listStyle(m_levelNumberFormat, m_levelText));
        m_levelText.clear();
        break;
    case Destination::List:
        if (m_tables.lists.size() < MaxLists || m_tables.lists.contains(m_listId))
            m_tables.lists.insert(m_listId, m_list);
        m_list = ListDefinition{};
        m_builder.invalidateFormats();
        break;
    case Destination::ListOverride:
        if (m_tables.listOverrides.size() < MaxLists || m_tables.listOverrides.contains(m_overrideNumber))
            m_tables.listOverrides.insert(m_overrideNumber, m_overrideListId);
        m_builder.invalidateFormats();
        break;
    default:
        break;
    }
}

void Reader::finishPicture()
{
    if (state().destination != Destination::Body)
        return;
    const DecodedPicture picture = decodePicture(m_picture, m_limits, m_pictureBytesLeft);
    m_picture = PictureData{};
    if (picture.outcome != PictureOutcome::Decoded && picture.outcome != PictureOutcome::Held)
        return;
    m_pictureBytesLeft -= picture.shown.image.sizeInBytes();
    prepareBody();
    m_builder.appendImage(picture.shown, state().chr);
    if (state().pictureChoice)
        m_choiceTaken = true;
}

} // namespace quelt::rtf
