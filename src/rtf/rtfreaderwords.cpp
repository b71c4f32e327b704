/*
 * Turns control words into reader state and output, and closes the groups that build the
 * document's tables. setProperty writes one value into the current group's character or paragraph
 * state, or into a field being gathered for a font, colour, style, list, picture or row; each
 * state property it sets is also marked in the group's explicitProperties so that applyStyle fills
 * in only what the group did not give itself. doAction handles words that act at once (paragraph
 * and cell ends, resets, fields, notes, shapes), and enterDestination resets the gatherers for a
 * new group and sends to Skip any destination that is not inside the one it belongs to. Text goes
 * through appendBodyBytes or appendBodyText into one run with a single CharState and code page;
 * flushText decodes that run and hands it to m_sink, and endParagraph closes the paragraph. The
 * commit and finish methods run when their groups close and store the finished entry in m_tables
 * or m_styles.
 */
#include "rtf/rtfreaderimpl.h"

#include "rtf/rtffields.h"
#include "rtf/rtftabs.h"

#include <algorithm>
#include <utility>

namespace quelt::rtf {

namespace {

// All bits from 0 through last inclusive: shifting 2 instead of 1 takes in the last bit, e.g. last
// = 3 gives (2 << 3) - 1 = 15, bits 0 to 3; for last = 63 the unsigned shift wraps to 0 and minus
// one gives all 64 bits.
constexpr quint64 bitsUpTo(Property last)
{
    return (quint64(2) << unsigned(last)) - 1;
}

constexpr quint64 bitOf(Property property)
{
    return quint64(1) << unsigned(property);
}

} // namespace

// The explicit-property bits of character and of paragraph properties.
const quint64 CharacterProperties = bitsUpTo(Property::Position);
// Everything from the first property through LastStateProperty except the character bits, so the
// enumeration must list the character properties first, ending at Position, and the paragraph
// properties after them.
const quint64 ParagraphProperties = bitsUpTo(LastStateProperty) & ~CharacterProperties;
// Keeps every shift in bitOf and bitsUpTo within the 64 bits of the mask.
static_assert(unsigned(LastStateProperty) < 64, "explicit properties are bits of a quint64");

namespace {

// effects is a small bit set: on ORs the effect's bit in, off masks it out, leaving the other
// effects as they are.
void setEffect(CharState &chr, CharacterEffect effect, bool on)
{
    chr.effects = on ? quint8(chr.effects | effect) : quint8(chr.effects & ~effect);
}

} // namespace

// Applies one control word's numeric value; the same Property can go to different places depending
// on the current destination (font table, list override, style sheet), and values that feed
// lengths, sizes or indexes are clamped here so later code can rely on their ranges.
void Reader::setProperty(Property property, int value)
{
    GroupState &s = state();
    CharState &chr = s.chr;
    ParaState &para = s.para;
    // The associated forms become plain Bold, Italic or FontSize only for runs that are neither
    // right-to-left nor high-ANSI; for those runs they are dropped entirely.
    if (property == Property::AssociatedBold || property == Property::AssociatedItalic
        || property == Property::AssociatedFontSize) {
        // Low-ANSI and double-byte runs (East-Asian text) take them as their own;
        // high-ANSI and right-to-left runs keep them for their complex scripts.
        if (s.rightToLeftRun || s.runKind == quint8(RunKind::High))
            return;
        property = property == Property::AssociatedBold     ? Property::Bold
                   : property == Property::AssociatedItalic ? Property::Italic
                                                            : Property::FontSize;
    }
    // Only state properties get an explicit bit; picture, table and list-table values are not part
    // of a group's state, so styles never override or restore them.
    if (property <= LastStateProperty)
        s.explicitProperties |= bitOf(property);
    switch (property) {
    case Property::Bold: chr.bold = value != 0; break;
    case Property::Italic: chr.italic = value != 0; break;
    // Plain strike switches double strike off, while the double form sets or clears both, so
    // turning either one off leaves no strike.
    case Property::Strike:
        chr.strike = value != 0;
        chr.doubleStrike = false;
        break;
    case Property::DoubleStrike:
        chr.strike = value != 0;
        chr.doubleStrike = value != 0;
        break;
    case Property::Hidden: chr.hidden = value != 0; break;
    case Property::Shadow: setEffect(chr, EffectShadow, value != 0); break;
    case Property::Outline: setEffect(chr, EffectOutline, value != 0); break;
    case Property::Emboss: setEffect(chr, EffectEmboss, value != 0); break;
    case Property::Imprint: setEffect(chr, EffectImprint, value != 0); break;
    // Raise and lower share one baseline, lower stored negative: a value of 6 gives +6 or -6, and
    // a negative parameter is clamped to 0.
    case Property::Raise: chr.baseline = qBound(0, value, MaxHalfPoints); break;
    case Property::Lower: chr.baseline = -qBound(0, value, MaxHalfPoints); break;
    case Property::Caps: chr.caps = value != 0; break;
    case Property::SmallCaps: chr.smallCaps = value != 0; break;
    case Property::Underline: chr.underline = UnderlineKind(qBound(0, value, UnderlineKinds - 1)); break;
    case Property::FontSize: chr.halfPoints = qBound(MinHalfPoints, value, MaxHalfPoints); break;
    // Inside the font table the number names the entry being defined, which commitFont stores
    // under it; elsewhere it picks the run's font.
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
    // A nesting level of 0 also takes the paragraph out of the table, and any positive level puts
    // it in one.
    case Property::NestLevel:
        para.nestLevel = value;
        para.inTable = value > 0;
        break;
    case Property::TabPosition: addTabStop(para, value); break;
    case Property::TabKind: para.nextTabKind = TabKind(value); break;
    // In a list override the number is the override being defined; in text it selects the list the
    // paragraph belongs to.
    case Property::ListNumber:
        if (s.destination == Destination::ListOverride)
            m_overrideNumber = value;
        else
            para.list = value;
        break;
    case Property::ListLevel: para.listLevel = qBound(0, value, int(MaxListLevels) - 1); break;
    // The id names the override's base list or the list being defined; outside those two
    // destinations it is ignored.
    case Property::ListId:
        if (s.destination == Destination::ListOverride)
            m_overrideListId = value;
        else if (s.destination == Destination::List)
            m_listId = value;
        break;
    case Property::LevelNumberFormat: m_level.numberFormat = value; break;
    // Within an override level it changes the entry that enterDestination appended for this group;
    // otherwise the level being built. Both are clamped to 0..1048576.
    case Property::LevelStart:
        if (s.destination == Destination::ListOverrideLevel && !m_overrideLevels.isEmpty())
            m_overrideLevels.last().start = qBound(0, value, 1 << 20);
        else
            m_level.start = qBound(0, value, 1 << 20);
        break;
    case Property::ListOverrideFormat:
        if (s.destination == Destination::ListOverrideLevel && !m_overrideLevels.isEmpty())
            m_overrideLevels.last().format = true;
        break;
    case Property::ListOverrideStart:
        if (s.destination == Destination::ListOverrideLevel && !m_overrideLevels.isEmpty())
            m_overrideLevels.last().startAt = true;
        break;
    // Clamped to OldNumberingContinue, the largest level that finishOldNumbering distinguishes.
    case Property::OldNumberingLevel: m_pnLevel = qBound(0, value, OldNumberingContinue); break;
    case Property::OldNumberingFormat: m_pnFormat = value; break;
    case Property::OldNumberingStart: m_pnStart = qBound(0, value, 1 << 20); break;
    case Property::OldNumberingFont: m_pnFont = value; break;
    case Property::FootnoteFormat: m_footnoteFormat = value; break;
    case Property::StyleBasedOn: m_styleBasedOn = value; break;
    case Property::StyleNext: m_styleNext = value; break;
    case Property::EndnoteFormat: m_endnoteFormat = value; break;

    // At most 16 fallback characters are skipped after each Unicode character.
    case Property::UnicodeSkip: s.unicodeSkip = qBound(0, value, 16); break;

    case Property::CharacterSet:
    case Property::AnsiCodePage:
        // A zero or negative value leaves the document code page as it was.
        if (value > 0)
            m_tables.codePage = value;
        break;
    // Text gathered so far is sent first so it keeps the formats it was read with; then the sink
    // drops formats built on the old default font.
    case Property::DefaultFont:
        m_tables.defaultFont = value;
        flushText();
        m_sink->invalidateFormats();
        break;

    case Property::FontCharset: m_fontCharset = value; break;
    case Property::FontCodePage: m_fontCodePage = value; break;
    // m_colourGiven lets commitColour tell an entry with no components, which becomes a default
    // QColor, from one with explicit zeros.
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

    case Property::CellPadding:
        // Padding belongs to the outer row only: a flattened table or a nested table's properties
        // never change it.
        if (!flattening() && !s.nestedTableProps)
            m_row.cellPadding = boundedLength(value, 0);
        break;
    // Merge flags accumulate until the next cell boundary, which stores them with that cell and
    // clears them.
    case Property::CellMerge: m_cellMerge |= quint8(value); break;
    case Property::RunKind: s.runKind = quint8(value); break;
    case Property::RunRightToLeft: s.rightToLeftRun = value != 0; break;
    case Property::AssociatedBold:
    case Property::AssociatedItalic:
    case Property::AssociatedFontSize: break; // made their own above
    }
}

void Reader::doAction(Action action, const Token &token)
{
    GroupState &s = state();
    switch (action) {
    // A paragraph end inside a kept header, footer or comment only becomes a newline in its kept
    // text.
    case Action::Paragraph:
        if (s.destination == Destination::Body) {
            prepareBody();
            endParagraph(s.para, s.chr);
        } else if (s.destination == Destination::Kept) {
            appendKeptText(u"\n");
        }
        break;
    // Restoring defaults also clears the paragraph bits, so a style applied after this reset may
    // set those properties again.
    case Action::ParagraphReset:
        s.para = m_tables.defaultPara;
        s.explicitProperties &= ~ParagraphProperties;
        m_borderSidePending = false;
        break;
    // The hyperlink index survives the reset so that text in a field result stays linked after a
    // plain reset.
    case Action::PlainReset: {
        const int link = s.chr.link;
        s.chr = m_tables.defaultChar;
        s.chr.link = link;
        s.explicitProperties &= ~CharacterProperties;
        break;
    }
    case Action::Unicode: {
        int value = token.parameter;
        // Negative parameters are the signed form of a 16-bit value: -4064 becomes 61472. Values
        // still outside 0..0xFFFF add no character, yet the fallback skip below still applies.
        if (value < 0 && value >= -32768)
            value += 65536;
        if (token.hasParameter && value >= 0 && value <= 0xFFFF)
            character(char32_t(value));
        m_fallbackToSkip = s.unicodeSkip;
        break;
    }
    case Action::Cell:
        if (s.destination == Destination::Body) {
            // Cells of nested tables do not end outer cells; only when the nested properties are
            // set does the cell become a paragraph break.
            if (s.para.nestLevel > 1 || s.nestedTableProps) {
                // A nested table's \cell (old writers): its text stays in the outer cell.
                if (s.nestedTableProps) {
                    prepareBody();
                    endParagraph(s.para, s.chr);
                }
                break;
            }
            if (flattening()) {
                // A table in a text box or a note: its cells are paragraphs there.
                prepareBody();
                endParagraph(s.para, s.chr);
                break;
            }
            flushText();
            // The first cell of a row switches the sink into table placement if prepareBody has
            // not already done so.
            if (!m_inTable) {
                m_sink->place(Placement::Table, m_row);
                m_inTable = true;
            }
            // A held list number must reach the sink before the cell closes, or it would land in
            // the next cell.
            m_sink->resolveListText(s.para);
            m_listTextHeld = false;
            m_sink->endCell(s.para, s.chr);
            m_paragraphOpen = false;
        }
        break;
    case Action::Row:
        // Only rows whose definition the reader keeps (definesOuterRow) are closed in the sink.
        if (s.destination == Destination::Body && definesOuterRow()) {
            flushText();
            m_sink->endRow(m_row);
        }
        break;
    case Action::NestedTableProps:
        s.nestedTableProps = true;
        break;
    case Action::ShapeWord:
        // The 256-byte check comes before appending, so one word may take the buffer past it;
        // beginShapeText copies this buffer into m_tables.shapes.
        if (s.destination == Destination::ShapeInstance && m_shapeWords.size() < 256) {
            m_shapeWords += '\\' + token.name.toByteArray();
            if (token.hasParameter)
                m_shapeWords += QByteArray::number(token.parameter);
        }
        break;
    case Action::FrameWord:
        // Shown where the paragraph is; kept for the writer.
        if (s.destination == Destination::Body && s.para.frame.size() < 256) {
            s.para.frame += '\\' + token.name.toByteArray();
            if (token.hasParameter)
                s.para.frame += QByteArray::number(token.parameter);
        }
        break;
    case Action::HeaderPlaceWord:
        // The first section's words: where its headers and footers go on the page.
        if (s.destination == Destination::Body && m_tables.headerPlaceWords.size() < 128) {
            QByteArray word = '\\' + token.name.toByteArray();
            if (!m_tables.headerPlaceWords.contains(word)) {
                if (token.hasParameter)
                    word += QByteArray::number(boundedLength(token.parameter, 0));
                m_tables.headerPlaceWords += word;
            }
        }
        break;
    case Action::NestedCell:
    case Action::NestedRow:
        // Nested tables are read as paragraphs of the outer cell.
        if (s.destination == Destination::Body && action == Action::NestedCell) {
            prepareBody();
            endParagraph(s.para, s.chr);
        }
        break;
    case Action::RowReset:
        // A row reset always clears pending merges, but only an outer row's definition is
        // replaced.
        m_cellMerge = MergeNone;
        if (definesOuterRow())
            m_row = RowDefinition{};
        break;
    case Action::CellBoundary:
        // Right edges are clamped to 0..MaxTableWidth and stored with the merge flags gathered
        // since the last boundary, so cellRights and cellMerges keep the same length.
        if (definesOuterRow() && m_row.cellRights.size() < MaxColumns) {
            m_row.cellRights.append(qBound(0, token.parameter, MaxTableWidth));
            m_row.cellMerges.append(m_cellMerge);
        }
        m_cellMerge = MergeNone;
        break;
    case Action::Style:
        // Inside the style sheet the word names the entry being defined, for commitStyle; in text
        // a paragraph style applies to paragraph and characters, a character style only to
        // characters.
        if (s.destination == Destination::StyleSheet) {
            m_styleNumber = token.parameter;
            m_styleKind = token.name == "s"    ? StyleKind::Paragraph
                          : token.name == "cs" ? StyleKind::Character
                                               : StyleKind::Other;
        }
        else if (token.name == "s")
            applyStyle(token.parameter, StyleScope::ParagraphAndCharacters);
        else if (token.name == "cs")
            applyStyle(token.parameter, StyleScope::Characters);
        break;
    case Action::BorderSide:
        // Only cell and row border sides arm the flag; any other border side disarms it, so a
        // later border style does not mark the row as bordered.
        m_borderSidePending = token.name.startsWith("clbrdr") || token.name.startsWith("trbrdr");
        break;
    case Action::BorderStyle:
        if (m_borderSidePending && definesOuterRow())
            m_row.bordered = true;
        m_borderSidePending = false;
        break;
    case Action::BorderNone:
        m_borderSidePending = false;
        break;
    case Action::ShapePicture:
        // Once a picture from a choice has been shown, further alternatives are skipped; otherwise
        // the group is marked so finishPicture can record the choice as taken.
        if (m_choiceTaken)
            s.destination = Destination::Skip;
        else
            s.pictureChoice = true;
        break;
    case Action::Field:
        // Past MaxFields the group gets -1, which fieldResult treats as no field.
        if (m_fields.size() < MaxFields) {
            m_fields.emplace_back();
            s.field = int(m_fields.size() - 1);
        } else {
            s.field = -1;
        }
        break;
    case Action::FieldResult:
        // The instruction's bytes are completed first so that fieldResult sees the whole
        // instruction.
        flushFieldBytes();
        fieldResult();
        break;
    case Action::UnicodeText:
        // Continues in the destination that held the choice, as recorded by enterDestination; the
        // choice's other part stays in UnicodeChoice.
        if (s.destination == Destination::UnicodeChoice)
            s.destination = s.choiceOuter;
        break;
    case Action::ListText:
        // Only the first list-text word in a group opens list text in the sink; flushText then
        // holds it until body text resolves it.
        if (s.destination == Destination::Body && !s.listText) {
            prepareBody();
            flushText();
            m_sink->beginListText();
            m_listTextOpen = true;
            s.listText = true;
        }
        break;
    case Action::ShapeText:
        beginShapeText();
        break;
    case Action::ShapeResult:
        // What a reader without shapes shows: repeated text when the shape was read.
        if (s.destination == Destination::Shape)
            s.destination = s.shapeInstanceRead ? Destination::Skip : Destination::Body;
        break;
    case Action::Note:
        beginNote();
        break;
    case Action::NoteMark:
        if (s.destination == Destination::Body)
            noteMarkHere();
        break;
    case Action::Endnote:
        // The kind can change only before the anchor is resolved, because resolveNoteAnchor picks
        // the footnote or endnote counter from it.
        if (s.note && m_noteOpen && !m_noteResolved)
            m_noteKind = NoteKind::Endnote;
        break;
    }
}

// Works in two steps: first reset the gatherers for the entered destination, then check that it
// sits in the destination it belongs to; a mismatch turns it into Skip.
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
    case Destination::StyleSheet:
        // The depth at which the style sheet began, recorded so the reader can tell its entries'
        // groups from deeper ones.
        m_styleSheetDepth = m_stack.size();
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
        m_level = ListLevel{};
        m_levelText.clear();
        break;
    case Destination::ListOverride:
        m_overrideListId = 0;
        m_overrideNumber = 0;
        m_overrideLevels.clear();
        break;
    case Destination::ListOverrideLevel:
        // Each override level gets a fresh entry only directly inside an override and below
        // MaxListLevels; otherwise the group is skipped, so the last() entry that setProperty
        // writes is always this group's own.
        if (s.destination == Destination::ListOverride && m_overrideLevels.size() < MaxListLevels)
            m_overrideLevels.append(OverrideLevel{});
        else
            destination = Destination::Skip;
        break;
    case Destination::OldNumbering:
        m_pnLevel = 0;
        m_pnFormat = 0;
        m_pnStart = 1;
        m_pnFont = -1;
        m_pnBefore.clear();
        m_pnAfter.clear();
        break;
    case Destination::Shape:
        s.shapeInstanceRead = false;
        break;
    case Destination::ShapeProperty:
        m_shapePropertyName.clear();
        break;
    case Destination::ShapeInstance:
        m_shapeWords.clear();
        break;
    default:
        break;
    }
    // The parts of the list tables and of shapes count only in their places.
    Destination inside = Destination::Body;
    switch (destination) {
    case Destination::List: inside = Destination::ListTable; break;
    case Destination::ListLevel:
        // A level is valid in a list definition or, as an override's own level, inside an override
        // level.
        inside = s.destination == Destination::ListOverrideLevel ? Destination::ListOverrideLevel : Destination::List;
        break;
    case Destination::ListOverrideLevel: inside = Destination::ListOverride; break;
    case Destination::OldNumbering: inside = Destination::Body; break;
    case Destination::OldNumberingBefore:
    case Destination::OldNumberingAfter: inside = Destination::OldNumbering; break;
    case Destination::LevelText: inside = Destination::ListLevel; break;
    case Destination::ListOverride: inside = Destination::ListOverrideTable; break;
    case Destination::Shape:
        // A group shape holds its shapes in its own \shpinst.
        inside = s.destination == Destination::ShapeInstance ? Destination::ShapeInstance : Destination::Body;
        break;
    case Destination::ShapeInstance: inside = Destination::Shape; break;
    case Destination::ShapeProperty: inside = Destination::ShapeInstance; break;
    case Destination::ShapePropertyName:
    case Destination::ShapePropertyValue: inside = Destination::ShapeProperty; break;
    case Destination::DrawingObject: inside = Destination::Body; break;
    case Destination::Kept:
    case Destination::CommentRangeStart:
    case Destination::CommentRangeEnd: inside = Destination::Body; break;
    case Destination::Picture:
        // A shape's picture is the value of its property "pib".
        inside = s.destination == Destination::ShapePropertyValue && m_shapePropertyName != u"pib"
                     ? Destination::Picture
                     : s.destination;
        break;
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
    // Called before any new content, so a high surrogate still pending at that point has no
    // partner.
    if (!m_highSurrogate)
        return;
    m_highSurrogate = 0;
    if (state().destination == Destination::Body) {
        const char16_t replacement = 0xFFFD;
        appendBodyText(QStringView(&replacement, 1));
    }
}

// Readies the sink for content: switches the main output between body and table placement to match
// the paragraph, resolves held list text, and ends an exhausted picture choice.
void Reader::prepareBody()
{
    prepareSurrogate();
    const GroupState &s = state();
    // A list text group often starts with \pard: its text stays where the group started.
    if (!s.listText) {
        // The text of a shape stays where the shape is anchored; a note's tables are flat.
        const bool inTable = s.note ? false : s.shapeText ? s.anchorInTable : s.para.inTable;
        const Placement placement = inTable ? Placement::Table : Placement::Body;
        // Only the main output tracks table placement; notes go to m_notes, whose tables are flat.
        if (m_sink == &m_out && (placement == Placement::Table) != m_inTable) {
            flushText();
            m_sink->place(placement, m_row);
            m_inTable = placement == Placement::Table;
            m_paragraphOpen = false; // a table starts or ends a paragraph
        }
        if (m_listTextHeld) {
            flushText();
            m_sink->resolveListText(s.para);
            m_listTextHeld = false;
        }
    }
    // Content outside a picture choice clears m_choiceTaken, so the next choice may show its
    // picture again.
    if (!s.pictureChoice)
        m_choiceTaken = false;
}

// Raw bytes are gathered undecoded; a run is decoded in one pass, so any change of character state
// or code page must flush the run first.
void Reader::appendBodyBytes(QByteArrayView bytes)
{
    const GroupState &s = state();
    prepareBody();
    const int page = codePage();
    if (!(s.chr == m_runChr) || page != m_runCodePage)
        flushText();
    m_runChr = s.chr;
    m_runCodePage = page;
    m_runBytes.append(bytes);
}

// Already-decoded text joins the run; with the same format, pending bytes are decoded into the run
// first so order is kept: bytes "ab" then text "c" give "abc".
void Reader::appendBodyText(QStringView text, const CharState &chr)
{
    prepareBody();
    if (!(chr == m_runChr)) {
        flushText();
    } else if (!m_runBytes.isEmpty()) {
        m_decoder.append(m_runCodePage, m_runBytes, m_runText);
        m_runBytes.clear();
    }
    m_runChr = chr;
    m_runText.append(text);
}

// Decodes any pending bytes with the run's code page and sends the run; an empty run sends nothing
// and leaves the paragraph state as it was.
void Reader::flushText()
{
    if (!m_runBytes.isEmpty()) {
        m_decoder.append(m_runCodePage, m_runBytes, m_runText);
        m_runBytes.clear();
    }
    if (m_runText.isEmpty())
        return;
    beforeContent();
    m_sink->appendText(m_runText, m_runChr);
    m_runText.clear();
    m_paragraphOpen = true;
    // Text in an open list-text group is held, so prepareBody or a cell end resolves it against
    // the paragraph that follows.
    if (m_listTextOpen)
        m_listTextHeld = true;
}

void Reader::endParagraph(const ParaState &para, const CharState &chr)
{
    // Recorded for finishOldNumbering, which continues an old-style list only if the previous
    // paragraph was in it.
    m_lastParagraphList = para.list;
    flushText();
    beforeContent();
    // m_shapeTextOf is the 1-based index into m_tables.shapes set by beginShapeText, so paragraphs
    // of a shape's text carry that shape.
    if (m_shapeTextOf > 0) {
        ParaState inShape = para;
        inShape.shape = m_shapeTextOf;
        m_sink->endParagraph(inShape, chr);
    } else {
        m_sink->endParagraph(para, chr);
    }
    m_paragraphOpen = false;
}

// The font's explicit code page wins, then the one mapped from its charset, then the document code
// page.
int Reader::fontEntryCodePage() const
{
    if (m_fontCodePage > 0)
        return m_fontCodePage;
    const int fromCharset = codePageForCharset(m_fontCharset);
    return fromCharset ? fromCharset : m_tables.codePage;
}

// Runs at the end of a font table entry: its name is decoded with the entry's own code page and
// stored under m_fontNumber, then the gatherers return to their initial values for the next entry.
void Reader::commitFont()
{
    m_decoder.append(fontEntryCodePage(), m_fontNameBytes, m_fontName);
    FontEntry entry;
    entry.name = m_fontName.trimmed();
    // Unlike the decoding above, the stored code page does not fall back to the document's.
    entry.codePage = m_fontCodePage > 0 ? m_fontCodePage : codePageForCharset(m_fontCharset);
    if (entry.name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        entry.codePage = SymbolFontCodePage; // with or without its charset
    entry.charset = m_fontCharset;
    if (isDoubleByteCodePage(entry.codePage))
        m_tables.doubleByteFonts = true;
    // New numbers stop at MaxFonts, but an existing number can still be redefined.
    if (m_tables.fonts.size() < MaxFonts || m_tables.fonts.contains(m_fontNumber))
        m_tables.fonts.insert(m_fontNumber, entry);
    m_fontNameBytes.clear();
    m_fontName.clear();
    m_fontCharset = -1;
    m_fontCodePage = 0;
}

// Headers, footers and comments: their group is kept as written, with its text.
void Reader::beginKept(QByteArrayView word)
{
    m_keptWord = word.toByteArray();
    // The kept group starts at the reader's current position, so the stored bytes begin after the
    // word that opened it.
    m_keptStart = m_tokens.position();
    m_keptText.clear();
}

void Reader::appendKeptText(QStringView text)
{
    // Text beyond MaxKeptText is cut: with room for 3 more characters, a 10-character piece adds
    // only its first 3.
    if (m_keptText.size() < MaxKeptText)
        m_keptText += text.first(qMin(text.size(), MaxKeptText - m_keptText.size()));
}

void Reader::endKept()
{
    // The group ends at the brace just read.
    const qsizetype end = qMax(m_keptStart, m_tokens.position() - 1);
    KeptPart part{m_keptWord, m_data.sliced(m_keptStart, end - m_keptStart).toByteArray(), m_keptText.trimmed(), {}, {}, {}};
    m_keptText.clear();
    // A group larger than MaxKeptBytes is dropped entirely, text included.
    if (part.rtf.size() > MaxKeptBytes)
        return;
    // Initials and author are held until the next annotation, which takes them and clears them so
    // they never pass to a later comment.
    if (m_keptWord == "atnid") {
        m_commentInitials = part.text;
    } else if (m_keptWord == "atnauthor") {
        m_commentAuthor = part.text;
    } else if (m_keptWord == "annotation") {
        if (m_tables.comments.size() >= MaxNotes)
            return;
        part.initials = std::exchange(m_commentInitials, QString());
        part.author = std::exchange(m_commentAuthor, QString());
        // Its {\*\atnref id}: the id its range was marked with.
        if (const qsizetype ref = part.rtf.indexOf("\\atnref"); ref >= 0) {
            // Takes up to 64 characters after the 7-character word, ending at the next '}':
            // "\atnref 12}" gives " 12", trimmed to "12".
            const qsizetype end = part.rtf.indexOf('}', ref);
            part.ref = QString::fromLatin1(part.rtf.mid(ref + 7, end < 0 ? 64 : qMin<qsizetype>(end - ref - 7, 64)))
                           .trimmed();
        }
        m_tables.comments.append(part);
        // Text before the comment is sent first so the comment mark lands after it in the output.
        flushText();
        m_sink->appendComment(int(m_tables.comments.size() - 1));
    } else if (m_tables.headers.size() < MaxNotes) {
        m_tables.headers.append(part);
    }
}

void Reader::appendStyleNameBytes(QByteArrayView bytes)
{
    // The limit counts both pending bytes and already-decoded characters, and one call adds at
    // most MaxStyleName bytes.
    if (m_styleName.size() + m_styleNameBytes.size() < MaxStyleName)
        m_styleNameBytes.append(bytes.first(qMin<qsizetype>(bytes.size(), MaxStyleName)));
}

// The end of a style sheet entry: what its \sN or \csN stands for, and its name.
void Reader::commitStyle(const GroupState &entry)
{
    // Every entry, named or not and of any kind, is kept in m_styles for applyStyle; only named
    // paragraph and character styles go on to m_tables.styles.
    m_styles.insert(m_styleNumber, Style{entry.chr, entry.para, entry.explicitProperties});
    m_decoder.append(codePage(), m_styleNameBytes, m_styleName);
    m_styleNameBytes.clear();
    QString name = std::exchange(m_styleName, QString());
    // The name ends at its ';': "Heading 1;" becomes "Heading 1".
    if (const qsizetype end = name.indexOf(u';'); end >= 0)
        name.truncate(end);
    name = name.trimmed();
    if (m_styleKind == StyleKind::Other || name.isEmpty())
        return;
    StyleEntry style{m_styleNumber, m_styleKind == StyleKind::Character, name, m_styleBasedOn, m_styleNext,
                     entry.chr, entry.para};
    // The style list is cleared in the copy written out, while the m_styles copy keeps it for
    // applyStyle.
    style.para.list = 0;
    auto &styles = m_tables.styles;
    // A paragraph style and a character style may share a number; only an entry of the same number
    // and kind is replaced.
    const auto same = std::find_if(styles.begin(), styles.end(), [&style](const StyleEntry &s) {
        return s.number == style.number && s.character == style.character;
    });
    if (same != styles.end())
        *same = style;
    else if (styles.size() < MaxStyles)
        styles.append(style);
}

void Reader::commitColour()
{
    // Past MaxColours entries are dropped, but the components still reset for the next one.
    if (m_tables.colours.size() < MaxColours) {
        m_tables.colours.append(m_colourGiven ? QColor(qBound(0, m_red, 255), qBound(0, m_green, 255),
                                                       qBound(0, m_blue, 255))
                                              : QColor());
    }
    m_red = m_green = m_blue = 0;
    m_colourGiven = false;
}

namespace {

// Copies into `to` the properties of `from` that `mask` names (bits by Property).
void keepProperties(const GroupState &from, GroupState &to, quint64 mask)
{
    // Bit n of the mask is Property n; shifting the mask right one bit per step ends the loop
    // after its highest set bit.
    for (unsigned bit = 0; mask != 0; ++bit, mask >>= 1) {
        if (!(mask & 1))
            continue;
        switch (Property(bit)) {
        case Property::Bold: to.chr.bold = from.chr.bold; break;
        case Property::Italic: to.chr.italic = from.chr.italic; break;
        case Property::Strike:
        // Properties that share a field copy the whole field, so either bit brings both strike
        // flags or all effects.
        case Property::DoubleStrike:
            to.chr.strike = from.chr.strike;
            to.chr.doubleStrike = from.chr.doubleStrike;
            break;
        case Property::Shadow:
        case Property::Outline:
        case Property::Emboss:
        case Property::Imprint: to.chr.effects = from.chr.effects; break;
        case Property::Raise:
        case Property::Lower: to.chr.baseline = from.chr.baseline; break;
        case Property::Hidden: to.chr.hidden = from.chr.hidden; break;
        case Property::Caps: to.chr.caps = from.chr.caps; break;
        case Property::SmallCaps: to.chr.smallCaps = from.chr.smallCaps; break;
        case Property::Underline: to.chr.underline = from.chr.underline; break;
        case Property::FontSize: to.chr.halfPoints = from.chr.halfPoints; break;
        case Property::Font: to.chr.font = from.chr.font; break;
        case Property::Foreground: to.chr.foreground = from.chr.foreground; break;
        case Property::Background: to.chr.background = from.chr.background; break;
        case Property::Position: to.chr.position = from.chr.position; break;
        case Property::Alignment: to.para.alignment = from.para.alignment; break;
        case Property::LeftIndent: to.para.leftIndent = from.para.leftIndent; break;
        case Property::RightIndent: to.para.rightIndent = from.para.rightIndent; break;
        case Property::FirstIndent: to.para.firstIndent = from.para.firstIndent; break;
        case Property::SpaceBefore: to.para.spaceBefore = from.para.spaceBefore; break;
        case Property::SpaceAfter: to.para.spaceAfter = from.para.spaceAfter; break;
        case Property::LineSpacing: to.para.lineSpacing = from.para.lineSpacing; break;
        case Property::LineMultiple: to.para.lineMultiple = from.para.lineMultiple; break;
        case Property::TabPosition: to.para.tabs = from.para.tabs; break;
        case Property::ListNumber: to.para.list = from.para.list; break;
        case Property::ListLevel: to.para.listLevel = from.para.listLevel; break;
        default: break; // kept by the style's caller, or no property of a state
        }
    }
}

} // namespace

// A style gives the properties that the paragraph or run has not given itself,
// whether they came before \sN or come after it. A paragraph style stands for all its
// properties; a character style only for those its entry names.
void Reader::applyStyle(int number, StyleScope scope)
{
    // An unknown style number changes nothing.
    const auto it = m_styles.constFind(number);
    if (it == m_styles.cend())
        return;
    GroupState &s = state();
    // Character scope copies only the properties the style's entry named and the group has not set
    // itself.
    if (scope == StyleScope::Characters) {
        GroupState style;
        style.chr = it->chr;
        keepProperties(style, s, it->explicitProperties & CharacterProperties & ~s.explicitProperties);
        s.chr.style = number;
        return;
    }
    // Paragraph scope takes the whole style, then restores the hyperlink, table state and every
    // property the group had set explicitly, from the state before the style.
    const GroupState before = s;
    s.chr = it->chr;
    s.chr.link = before.chr.link;
    s.para = it->para;
    s.para.inTable = before.para.inTable;
    s.para.nestLevel = before.para.nestLevel;
    s.para.style = number;
    keepProperties(before, s, s.explicitProperties);
}

// The end of a \listlevel, \list, \listoverride or \lfolevel group: the entry is complete.
void Reader::finishListGroup(Destination closed)
{
    switch (closed) {
    case Destination::ListLevel: {
        // listStyle gets the raw text before the length character is removed.
        m_level.style = listStyle(m_level.numberFormat, m_levelText);
        // The first character is the text's length; a ';' ends it.
        m_level.text = m_levelText.mid(1);
        if (const qsizetype end = m_level.text.indexOf(u';'); end >= 0)
            m_level.text.truncate(end);
        m_levelText.clear();
        // A level read within an override level fills that override's last entry instead of the
        // list being built.
        if (state().destination == Destination::ListOverrideLevel) {
            if (!m_overrideLevels.isEmpty()) {
                m_overrideLevels.last().level = m_level;
                m_overrideLevels.last().levelGiven = true;
            }
        } else if (m_list.levels.size() < MaxListLevels) {
            m_list.levels.append(m_level);
        }
        break;
    }
    case Destination::List:
        // Insertion replaces a list with the same id even at MaxLists; new ids stop there.
        if (m_tables.lists.size() < MaxLists || m_tables.lists.contains(m_listId))
            m_tables.lists.insert(m_listId, m_list);
        m_list = ListDefinition{};
        // Formats the sink built from the old list tables are dropped after the pending run has
        // gone out.
        flushText();
        m_sink->invalidateFormats();
        break;
    case Destination::ListOverride:
        finishListOverride();
        flushText();
        m_sink->invalidateFormats();
        break;
    default:
        break;
    }
}

// An override is its list, unless its \lfolevel entries give levels of their own or
// other starts: then it is a list of its own, made here.
void Reader::finishListOverride()
{
    // A full override table still lets an existing number be redefined.
    if (m_tables.listOverrides.size() >= MaxLists && !m_tables.listOverrides.contains(m_overrideNumber))
        return;
    int listId = m_overrideListId;
    const auto base = m_tables.lists.constFind(listId);
    // An override changes its base only by a new start, or by a format flag together with a level
    // of its own.
    const bool changes = std::any_of(m_overrideLevels.cbegin(), m_overrideLevels.cend(),
                                     [](const OverrideLevel &l) { return l.startAt || (l.format && l.levelGiven); });
    if (changes && base != m_tables.lists.cend() && m_tables.lists.size() < MaxLists) {
        ListDefinition list = *base;
        for (qsizetype i = 0; i < m_overrideLevels.size(); ++i) {
            const OverrideLevel &o = m_overrideLevels[i];
            // Levels the base list does not have are added with default values before the override
            // fills them.
            if (list.levels.size() <= i)
                list.levels.resize(i + 1);
            if (o.format && o.levelGiven)
                list.levels[i] = o.level;
            if (o.startAt)
                list.levels[i].start = o.start;
        }
        // The new list's key comes from decrementing m_lastListKey, the counter finishOldNumbering
        // also uses for its lists.
        listId = --m_lastListKey;
        m_tables.lists.insert(listId, list);
    }
    m_tables.listOverrides.insert(m_overrideNumber, listId);
}

void Reader::appendOldNumberingText(QStringView text)
{
    // Before-text and after-text share the MaxLevelText limit each; text beyond it is cut.
    QString &to = state().destination == Destination::OldNumberingBefore ? m_pnBefore : m_pnAfter;
    to += text.first(qMin(text.size(), qMax<qsizetype>(0, MaxLevelText - to.size())));
}

// The end of a \pn group: the paragraph it is in becomes an item of a list made for
// it. Paragraphs that follow with the same numbering continue that list; a list table
// entry (\lsN) given in the paragraph goes before it.
void Reader::finishOldNumbering()
{
    // Nothing happens for level 0, for the continue level, outside the body, or when the paragraph
    // gave its own list number.
    GroupState &s = state();
    if (m_pnLevel == 0 || m_pnLevel == OldNumberingContinue || s.destination != Destination::Body
        || (s.explicitProperties & bitOf(Property::ListNumber)))
        return;
    // Outline levels map to their index: level 3 gives index 2; every other kind uses index 0.
    const bool outline = m_pnLevel < OldNumberingBody;
    const int levelIndex = outline ? m_pnLevel - 1 : 0;
    ListLevel level;
    if (m_pnLevel == OldNumberingBullet) {
        // A bullet shows only its before-text, with no number placeholder.
        level.numberFormat = 23;
        level.text = m_pnBefore;
    } else {
        level.numberFormat = m_pnFormat;
        // Between before and after text goes a placeholder whose code is the level index, where
        // the number is shown.
        level.text = m_pnBefore + QChar(char16_t(levelIndex)) + m_pnAfter;
    }
    level.style = listStyle(level.numberFormat, level.text);
    level.start = m_pnStart;

    auto current = m_tables.lists.find(m_oldList);
    // The previous list continues only if it still exists, is of the same outline kind, the last
    // or current paragraph was in it, and, for a non-outline list, its first level equals the new
    // one.
    const bool continues = m_oldList != 0 && current != m_tables.lists.end() && m_oldListOutline == outline
                           && (m_lastParagraphList == m_oldList || s.para.list == m_oldList)
                           && (outline || current->levels.value(0) == level);
    if (!continues) {
        if (m_tables.lists.size() >= MaxLists)
            return;
        m_oldList = --m_lastListKey;
        m_oldListOutline = outline;
        current = m_tables.lists.insert(m_oldList, ListDefinition{});
        // The list's own key is added as its override too, so the paragraph's list number resolves
        // to it like a list table entry.
        m_tables.listOverrides.insert(m_oldList, m_oldList);
    }
    if (current->levels.size() <= levelIndex)
        current->levels.resize(levelIndex + 1);
    // Formats are invalidated only when the level actually changed, so repeated identical
    // numbering leaves them in place.
    if (!(current->levels[levelIndex] == level)) {
        current->levels[levelIndex] = level;
        flushText();
        m_sink->invalidateFormats();
    }
    s.para.list = m_oldList;
    s.para.listLevel = levelIndex;
}

void Reader::finishPicture()
{
    const Destination outer = state().destination;
    // Pictures show only in body text or as a shape's picture property, and only when the reader
    // wants pictures.
    if ((outer != Destination::Body && outer != Destination::ShapePropertyValue) || !m_wantsPictures)
        return;
    // The gathered data is decoded against the remaining byte budget and then cleared; anything
    // other than a decoded or held outcome leaves no output.
    const DecodedPicture picture = decodePicture(m_picture, m_limits, m_pictureBytesLeft);
    m_picture = PictureData{};
    if (picture.outcome != PictureOutcome::Decoded && picture.outcome != PictureOutcome::Held)
        return;
    // The shown image's size is charged to the budget that decodePicture checks for later
    // pictures.
    m_pictureBytesLeft -= picture.shown.image.sizeInBytes();
    prepareBody();
    flushText();
    beforeContent();
    m_sink->appendImage(picture.shown, state().chr);
    m_paragraphOpen = true;
    // Marks the choice as taken so that ShapePicture skips the remaining alternatives.
    if (state().pictureChoice)
        m_choiceTaken = true;
}

} // namespace quelt::rtf
