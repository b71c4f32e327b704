/*
 * Writes a QTextDocument out as RTF in two passes. collectTables first walks every block,
 * interning the fonts and colours of the styles and of each used character format, numbering
 * lists, and gathering note paragraphs by note. That lets writeHeader emit the font, colour,
 * style, list and note tables before any text. writeFrame then walks the root frame, handing
 * blocks to writeBlock and tables to writeTable. Each run is a brace group of its differences from
 * the base font, with prefixes cached per format index. Links, comments and notes are opened and
 * closed around those runs.
 */
#include "rtf/rtfwriter.h"

#include "rtf/rtfuniquelist.h"

#include "rtf/rtfcharformat.h"
#include "rtf/rtfcodepages.h"
#include "rtf/rtffields.h"
#include "rtf/rtflists.h"
#include "rtf/rtfnotes.h"
#include "rtf/rtfpicture.h"
#include "rtf/rtfkept.h"
#include "rtf/rtfstyles.h"
#include "rtf/rtftabs.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

namespace quelt::rtf {

namespace {

// Width of the text column assumed for tables without fixed column widths: 6.5 inches.
constexpr int DefaultTableWidthTwips = 9360;
// Upper bound on one column's width in writeTable, keeping the running \cellx sums small.
constexpr int MaxColumnTwips = 1 << 20;

int toTwips(double pixels)
{
    // Lengths from any source (pasted or read documents) stay far inside int.
    constexpr double Limit = 1 << 24;
    // Clamps before rounding so that a huge or infinite pixel length cannot overflow qRound's int;
    // any length beyond 2^24 twips is written as 16777216 or its negative.
    return qRound(qBound(-Limit, pixels * TwipsPerPixel, Limit));
}

void appendNumber(QByteArray &out, const char *word, qint64 value)
{
    out += word;
    out += QByteArray::number(value);
}

// The character properties that are compared with the base font's, resolved from one format.
struct CharProperties {
    QString family;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool doubleStrike = false;
    bool hidden = false;
    UnderlineKind underline = UnderlineKind::None;
    int effects = 0;
    int baseline = 0; // half points raised (> 0) or lowered
    QFont::Capitalization capitalization = QFont::MixedCase;
    QColor foreground;
    QColor background;
    QTextCharFormat::VerticalAlignment position = QTextCharFormat::AlignNormal;
};

int halfPointsOf(const QFont &font)
{
    // Sizes are in half points, at least 2: a 10.5 pt font gives 21, and a tiny one still gives 2
    // rather than 0.
    return qMax(2, int(qRound(pointSizeOf(font) * 2)));
}

CharProperties propertiesOf(const QTextCharFormat &format, const QFont &base)
{
    // Properties the format leaves unset come from the base font, so they compare equal to the
    // base's own.
    const QFont font = format.font().resolve(base);
    CharProperties p;
    p.family = font.family();
    p.halfPoints = halfPointsOf(font);
    p.bold = font.bold();
    p.italic = font.italic();
    p.strike = font.strikeOut();
    p.hidden = format.boolProperty(HiddenTextProperty);
    // An explicit underline style wins; otherwise the font's underline flag gives single or none.
    const QTextCharFormat::UnderlineStyle shown = format.hasProperty(QTextFormat::TextUnderlineStyle)
                                                      ? format.underlineStyle()
                                                      : font.underline() ? QTextCharFormat::SingleUnderline
                                                                         : QTextCharFormat::NoUnderline;
    // The kind read, while the text still shows it (hidden text shows a dotted line).
    const QVariant kind = format.property(UnderlineKindProperty);
    // The stored kind is clamped into the enum's range, so an out-of-range property cannot make an
    // invalid UnderlineKind.
    const auto readKind = UnderlineKind(qBound(0, kind.toInt(), UnderlineKinds - 1));
    // The kind read is kept only while the shown style still matches it, or the text is hidden;
    // once the shown style differs, the kind follows what is shown.
    if (kind.isValid() && (p.hidden || underlineStyleOf(readKind) == shown))
        p.underline = readKind;
    else
        p.underline = underlineKindOf(shown);
    // Double strike counts only together with strike-out.
    p.doubleStrike = p.strike && format.boolProperty(DoubleStrikeProperty);
    p.effects = format.intProperty(EffectsProperty);
    p.baseline = format.intProperty(BaselineShiftProperty);
    p.capitalization = font.capitalization();
    // A brush with no style means no colour, so the property stays invalid and no \cf or
    // \highlight is written.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        p.foreground = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        p.background = format.background().color();
    p.position = format.verticalAlignment();
    return p;
}

// One writing of one document: run() is the only entry, and every cache and interned table below
// belongs to that document.
class Writer
{
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc), m_base(doc.defaultFont()) {}

    QByteArray run();

private:
    void collectTables();
    void noteFormat(int index);
    void writeHeader();
    // The base font as character properties: the defaults that \plain returns to.
    void appendBaseCharacter();
    void writeFrame(const QTextFrame *frame);
    void writeTable(const QTextTable *table);
    void writeCellContent(const QTextTableCell &cell);
    void writeBlock(const QTextBlock &block, bool inTable, const char *end);
    bool writeNoteMark(const QTextCharFormat &format, const QString &text, bool inNote);
    void appendNoteNumbering();
    void writeNote(int note);
    void openRun(int formatIndex);
    void closeRun();
    void writeText(QStringView text);
    void writePicture(const QTextImageFormat &format);
    void appendHexData(const QByteArray &data);
    void openLink(const QString &href);
    void closeLink();
    const QByteArray &formatPrefix(int formatIndex);
    QByteArray charWords(const QTextCharFormat &format);
    void appendParagraphWords(QByteArray &out, const QTextBlockFormat &f, double left, int firstAdjust,
                              bool explicitDefaults);
    void writeStyleSheet();
    void writeComments(const QTextBlock &block);
    void writeComment(int index);
    void writeCommentRanges(const QTextCharFormat &format);
    void writeAnchoredComments(const QTextCharFormat &format);
    void endCommentRange(int index);
    int fontIndex(const QString &family);
    int colourIndex(const QColor &colour);

    const QTextDocument &m_doc;
    const QFont m_base;
    // Indexed by the format index that blocks and fragments carry.
    const QList<QTextFormat> m_formats = m_doc.allFormats();
    QByteArray m_out;

    UniqueList<QString> m_fonts;
    UniqueList<QRgb> m_colours; // written from index 1: index 0 is "automatic"
    QHash<const QTextList *, int> m_listNumbers; // \lsN of each list, from 1
    QList<ListShape> m_listStyles;               // by \lsN - 1
    QList<int> m_listItems;                      // items written so far, by \lsN - 1
    std::vector<std::optional<QByteArray>> m_prefixes; // by format index
    std::vector<bool> m_used;                          // by format index
    const QList<DocumentStyle> m_styles = styleSheet(m_doc);
    const QList<KeptPart> m_comments = keptComments(m_doc);
    QSet<int> m_commentsWritten; // each comment goes out once, however its anchor was copied
    QList<int> m_openCommentRanges;

    // Points at a cached prefix in m_prefixes; null while no run group is open.
    const QByteArray *m_runPrefix = nullptr; // properties of the run group being written
    QString m_openLink;

    // Notes: their paragraphs (gathered after the body on reading) by note, those
    // with a mark in the text, and those written out at their mark.
    QHash<int, std::vector<QTextBlock>> m_noteBlocks;
    QSet<int> m_anchoredNotes;
    QSet<int> m_writtenNotes;
};

// The note a paragraph belongs to, or -1 for body text.
int noteOfBlock(const QTextBlock &block)
{
    const QVariant v = block.blockFormat().property(NoteTextProperty);
    return v.isValid() ? v.toInt() : -1;
}

QByteArray Writer::run()
{
    // Sized before collectTables, which indexes m_used by format index.
    m_prefixes.resize(size_t(m_formats.size()));
    m_used.resize(size_t(m_formats.size()));
    collectTables();
    // Room for about two bytes per character plus the header, to avoid repeated growth.
    m_out.reserve(qsizetype(m_doc.characterCount()) * 2 + 1024);
    writeHeader();
    writeFrame(m_doc.rootFrame());
    // Ranges still open at the document's end are closed, so every \atrfstart has its \atrfend.
    while (!m_openCommentRanges.isEmpty())
        endCommentRange(m_openCommentRanges.first());
    m_out += "}\n";
    return m_out;
}

void Writer::noteFormat(int index)
{
    // Each format is looked at once; out-of-range indexes are ignored.
    if (index < 0 || index >= int(m_used.size()) || m_used[size_t(index)])
        return;
    m_used[size_t(index)] = true;
    const QTextCharFormat format = m_formats[index].toCharFormat();
    const CharProperties p = propertiesOf(format, m_base);
    // Only interns the font and colours so that the header tables list them; the words themselves
    // are built later in formatPrefix.
    fontIndex(p.family);
    if (p.foreground.isValid())
        colourIndex(p.foreground);
    if (p.background.isValid())
        colourIndex(p.background);
}

void Writer::collectTables()
{
    fontIndex(m_base.family()); // \f0: the base font
    for (const DocumentStyle &style : m_styles) {
        const CharProperties p = propertiesOf(style.charFormat, m_base);
        fontIndex(p.family);
        if (p.foreground.isValid())
            colourIndex(p.foreground);
        if (p.background.isValid())
            colourIndex(p.background);
    }
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        // Lists are numbered in the order of their first item, from 1; the list's shape and item
        // count are kept at index \lsN - 1.
        if (const QTextList *list = block.textList(); list && !m_listNumbers.contains(list)) {
            m_listStyles.append(listShapeOf(list->format()));
            m_listItems.append(0);
            m_listNumbers.insert(list, int(m_listStyles.size()));
        }
        // An empty block has no fragments, yet its mark's format is written, so the mark's font
        // and colours must be in the tables.
        if (block.length() == 1)
            noteFormat(block.charFormatIndex());
        const int note = noteOfBlock(block);
        if (note >= 0)
            m_noteBlocks[note].push_back(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            noteFormat(it.fragment().charFormatIndex());
            const QVariant mark = it.fragment().charFormat().property(NoteMarkProperty);
            // Only marks in body text anchor a note; a mark inside a note's own paragraphs does
            // not.
            if (note < 0 && mark.isValid())
                m_anchoredNotes.insert(mark.toInt());
        }
    }
}

int Writer::fontIndex(const QString &family)
{
    return m_fonts.intern(family);
}

int Writer::colourIndex(const QColor &colour)
{
    // rgb() drops alpha, so colours differing only in transparency share one entry; the first
    // colour interned returns 1.
    return m_colours.intern(colour.rgb()) + 1; // index 0 is "automatic"
}

void Writer::writeHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        appendNumber(m_out, "{\\f", i);
        // Every font is declared with charset 0; names go through writeText, so braces and
        // backslashes in them are escaped.
        m_out += "\\fnil\\fcharset0 ";
        writeText(m_fonts.at(i));
        m_out += ";}";
    }
    m_out += "}\n";
    if (!m_colours.isEmpty()) {
        // The empty entry before the first ';' is colour 0, automatic, which is why colourIndex
        // adds one.
        m_out += "{\\colortbl;";
        for (const QRgb c : m_colours) {
            appendNumber(m_out, "\\red", qRed(c));
            appendNumber(m_out, "\\green", qGreen(c));
            appendNumber(m_out, "\\blue", qBlue(c));
            m_out += ';';
        }
        m_out += "}\n";
    }
    writeStyleSheet();
    appendListTables(m_out, m_listStyles);
    appendNoteNumbering();
    // The base font's size and attributes are the document defaults that \plain
    // returns to; every run also states them, for readers that ignore \defchp.
    m_out += "{\\*\\defchp";
    appendBaseCharacter();
    m_out += "}\n\\pard\\plain";
    appendBaseCharacter();
    m_out += '\n';
    // Headers and footers as they were read, and where they go on the page.
    if (const QByteArray words = keptHeaderPlaceWords(m_doc); !words.isEmpty())
        m_out += words + '\n';
    for (const KeptPart &part : keptHeaders(m_doc)) {
        // Each kept header or footer group is written back under its own control word.
        m_out += "{\\" + part.word + ' ' + portableGroupContent(part.rtf) + "}\n";
    }
}

// The comments anchored in a paragraph rather than after a character: at its end.
void Writer::writeComments(const QTextBlock &block)
{
    for (const QVariant &index : block.blockFormat().property(CommentsProperty).toList())
        writeComment(index.toInt());
}

// A comment with its author, once.
void Writer::writeComment(int i)
{
    // Out-of-range indexes and comments already written are ignored, so a copied anchor does not
    // repeat the comment.
    if (i < 0 || i >= m_comments.size() || m_commentsWritten.contains(i))
        return;
    m_commentsWritten.insert(i);
    // The comment's range is ended before the comment itself is written.
    endCommentRange(i);
    const KeptPart &comment = m_comments[i];
    m_out += "{\\*\\atnid ";
    writeText(comment.initials);
    m_out += "}{\\*\\atnauthor ";
    writeText(comment.author);
    m_out += "}\\chatn{\\*\\annotation " + portableGroupContent(comment.rtf) + '}';
}

// Before a run: the comment ranges it starts and those that ended before it.
void Writer::writeCommentRanges(const QTextCharFormat &format)
{
    const QVariantList inRun = format.property(CommentRangeProperty).toList();
    // Walks backwards because endCommentRange removes entries from the list being walked.
    for (qsizetype i = m_openCommentRanges.size() - 1; i >= 0; --i) {
        if (!inRun.contains(QVariant(m_openCommentRanges[i])))
            endCommentRange(m_openCommentRanges[i]);
    }
    for (const QVariant &value : inRun) {
        const int index = value.toInt();
        // A range needs a ref to be matched by \atrfend; comments already written or ranges
        // already open are not started again.
        if (index < 0 || index >= m_comments.size() || m_comments[index].ref.isEmpty()
            || m_commentsWritten.contains(index) || m_openCommentRanges.contains(index))
            continue;
        m_openCommentRanges.append(index);
        m_out += "{\\*\\atrfstart ";
        writeText(m_comments[index].ref);
        m_out += '}';
    }
}

void Writer::endCommentRange(int index)
{
    // Closing an index that is not open writes nothing, so callers need not check first.
    if (!m_openCommentRanges.removeOne(index))
        return;
    m_out += "{\\*\\atrfend ";
    writeText(m_comments[index].ref);
    m_out += '}';
}

// After a run: the comments anchored after its last character.
void Writer::writeAnchoredComments(const QTextCharFormat &format)
{
    for (const QVariant &index : format.property(CommentAnchorProperty).toList())
        writeComment(index.toInt());
}

// The styles as read: their properties, what they are based on, and their names.
void Writer::writeStyleSheet()
{
    if (m_styles.isEmpty())
        return;
    m_out += "{\\stylesheet";
    for (const DocumentStyle &style : m_styles) {
        m_out += '\n';
        if (style.character) {
            appendNumber(m_out, "{\\*\\cs", style.number);
            m_out += "\\additive";
        } else {
            appendNumber(m_out, "{\\s", style.number);
            // A paragraph style's own left margin is its indent, with no list adjustment and with
            // zero lengths left out.
            appendParagraphWords(m_out, style.blockFormat, style.blockFormat.leftMargin(), 0, false);
        }
        QByteArray words = charWords(style.charFormat);
        if (!words.isEmpty()) {
            words.chop(1); // the blank that ends a run's words
            m_out += words;
        }
        if (style.basedOn >= 0)
            appendNumber(m_out, "\\sbasedon", style.basedOn);
        // \snext is written only for paragraph styles.
        if (style.next >= 0 && !style.character)
            appendNumber(m_out, "\\snext", style.next);
        m_out += ' ';
        writeText(style.name);
        m_out += ";}";
    }
    m_out += "}\n";
}

void Writer::appendBaseCharacter()
{
    appendNumber(m_out, "\\f0\\fs", halfPointsOf(m_base));
    if (m_base.bold())
        m_out += "\\b";
    if (m_base.italic())
        m_out += "\\i";
    if (m_base.underline())
        m_out += "\\ul";
    if (m_base.strikeOut())
        m_out += "\\strike";
}

void Writer::writeFrame(const QTextFrame *frame)
{
    // An open text box group is closed when a frame, another box or the frame's end comes, so a
    // box's group never encloses a table or nested frame.
    int textBox = 0; // the text box being written, from 1
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (textBox) {
                // Closes the three groups opened for the box: \shptxt, \*\shpinst and \shp.
                m_out += "}}}\n";
                textBox = 0;
            }
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else
                writeFrame(child);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // Notes are written at their marks; the rule above them goes with them.
        if (m_anchoredNotes.contains(noteOfBlock(block))
            || (!m_anchoredNotes.isEmpty() && block.blockFormat().hasProperty(NoteSeparatorProperty)))
            continue;
        // The paragraphs of a text box go back into a text box where it was.
        const int box = block.blockFormat().intProperty(TextBoxProperty);
        if (box != textBox) {
            if (textBox)
                m_out += "}}}\n";
            if (box) {
                // Reopens the box with the position words kept from reading.
                m_out += "{\\shp{\\*\\shpinst" + block.blockFormat().property(TextBoxWordsProperty).toByteArray()
                         + "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt ";
            }
            textBox = box;
        }
        writeBlock(block, false, "\\par\n");
    }
    if (textBox)
        m_out += "}}}\n";
}

void Writer::writeTable(const QTextTable *table)
{
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    QList<qint64> rights;
    qint64 right = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength w = c < widths.size() ? widths[c] : QTextLength();
        // Columns without a width share the default width equally: with 4 columns, each gets 2340
        // twips.
        double twips = DefaultTableWidthTwips / double(columns);
        if (w.type() == QTextLength::FixedLength)
            twips = w.rawValue() * TwipsPerPixel;
        else if (w.type() == QTextLength::PercentageLength)
            twips = DefaultTableWidthTwips * w.rawValue() / 100.0;
        // Each width is clamped to 1..MaxColumnTwips before it is added, so every right edge is
        // strictly greater than the one before.
        right += qRound(qBound(1.0, twips, double(MaxColumnTwips)));
        rights.append(right);
    }
    for (int r = 0; r < table->rows(); ++r) {
        m_out += "\\trowd";
        appendNumber(m_out, "\\trgaph", toTwips(format.cellPadding()));
        for (int c = 0; c < columns; ++c) {
            // Bordered tables get single 10-twip borders on all four sides of every cell.
            if (format.border() > 0)
                m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            const QTextTableCell cell = table->cellAt(r, c);
            // At a span's top-left cell the merges start. A later column in the same row continues
            // a horizontal merge. A later row continues a vertical one, and past the span's first
            // column also a horizontal one.
            if (cell.row() == r && cell.column() == c) {
                if (cell.rowSpan() > 1)
                    m_out += "\\clvmgf";
                if (cell.columnSpan() > 1)
                    m_out += "\\clmgf";
            } else if (cell.row() == r) {
                m_out += "\\clmrg";
            } else {
                m_out += "\\clvmrg";
                m_out += cell.column() == c ? (cell.columnSpan() > 1 ? "\\clmgf" : "") : "\\clmrg";
            }
            appendNumber(m_out, "\\cellx", rights[c]);
        }
        m_out += '\n';
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Only a span's top-left cell holds content; covered positions get an empty \cell, so
            // every row keeps its cell count.
            if (cell.row() == r && cell.column() == c)
                writeCellContent(cell);
            else
                m_out += "\\pard\\intbl\\cell\n";
        }
        m_out += "\\row\n";
    }
}

void Writer::writeCellContent(const QTextTableCell &cell)
{
    // Every paragraph of the cell ends with \par but the last, which ends with \cell.
    // A table inside a cell is written as its cells' paragraphs.
    std::vector<QTextBlock> blocks;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            // A nested table's paragraphs are gathered in document order up to the frame's end and
            // written as plain cell paragraphs.
            for (QTextBlock b = child->firstCursorPosition().block();
                 b.isValid() && b.position() < child->lastPosition(); b = b.next())
                blocks.push_back(b);
        } else {
            blocks.push_back(it.currentBlock());
        }
    }
    if (blocks.empty()) {
        // An empty cell still needs one \cell, so that the row's cell count matches its \cellx
        // list.
        m_out += "\\pard\\intbl\\cell\n";
        return;
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        writeBlock(blocks[i], true, i + 1 < blocks.size() ? "\\par\n" : "\\cell\n");
}

void Writer::writeBlock(const QTextBlock &block, bool inTable, const char *end)
{
    const QTextBlockFormat f = block.blockFormat();
    m_out += "\\pard";
    if (inTable)
        m_out += "\\intbl";
    // A positioned frame's paragraph: its position as it was read.
    m_out += f.property(FrameWordsProperty).toByteArray();
    // A list item: its text starts where Qt puts it, after the level's indent; its
    // marker hangs before it.
    const QTextList *list = block.textList();
    // Zero means no list item; collectTables numbers lists from 1.
    const int listNumber = list ? m_listNumbers.value(list) : 0;
    // Qt's list indent counts from 1 while \ilvl counts from 0: indent 2 gives \ilvl1, clamped
    // below MaxListLevels.
    const int level = list ? qBound(0, list->format().indent() - 1, int(MaxListLevels) - 1) : 0;
    // Adds one indent width per level, where Qt puts a list item's text: e.g. level 1 with an
    // indentWidth of 40 adds 80 pixels.
    const double left = f.leftMargin() + (list ? (level + 1) * m_doc.indentWidth() : 0.0);
    // A paragraph of a style states every property, so that none comes from the style
    // but the name; its characters start from the base font again.
    const QVariant style = f.property(ParagraphStyleProperty);
    if (style.isValid()) {
        appendNumber(m_out, "\\s", style.toInt());
        m_out += "\\plain";
        appendBaseCharacter();
    }
    if (listNumber) {
        appendNumber(m_out, "\\ls", listNumber);
        appendNumber(m_out, "\\ilvl", level);
    }
    // List items move their first line back by ListHanging twips, so the marker hangs before the
    // text.
    appendParagraphWords(m_out, f, left, listNumber ? ListHanging : 0, style.isValid());
    m_out += ' ';
    if (listNumber) {
        // Items are counted per list as they are written, and the count numbers the \listtext
        // marker: the third item written of a list gets 3.
        const int item = ++m_listItems[listNumber - 1];
        m_out += "{\\listtext\\pard\\plain ";
        writeText(listMarkerText(m_listStyles[listNumber - 1], item));
        m_out += "\\tab}";
    }

    // Length 1 means only the block separator: no fragments to walk.
    if (block.length() == 1) {
        // An empty paragraph keeps the format of its mark: the height of the line.
        writeComments(block);
        openRun(block.charFormatIndex());
        m_out += end;
        closeRun();
        return;
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        // A change of link closes the run first, because a run group must sit inside the field
        // result it belongs to.
        if (href != m_openLink) {
            closeRun();
            closeLink();
            if (!href.isEmpty())
                openLink(href);
        }
        writeCommentRanges(format);
        openRun(fragment.charFormatIndex());
        QString text = fragment.text();
        if (format.hasProperty(NoteMarkProperty) && writeNoteMark(format, text, noteOfBlock(block) >= 0)) {
            // The mark's characters are already written; only the text after them remains.
            text = text.mid(format.stringProperty(NoteMarkTextProperty).size());
            if (text.isEmpty())
                continue;
            // writeNoteMark closes the run in body text to write the note there, so it is reopened
            // for the rest.
            openRun(fragment.charFormatIndex());
        }
        if (format.isImageFormat()) {
            // Each object replacement character of an image fragment stands for one picture.
            for (QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    writePicture(format.toImageFormat());
            }
        } else {
            writeText(text);
        }
        writeAnchoredComments(format);
    }
    // Run and link groups close before the paragraph's comments and its end word, so the paragraph
    // mark sits outside them.
    closeRun();
    closeLink();
    writeComments(block);
    m_out += end;
}

void Writer::appendParagraphWords(QByteArray &out, const QTextBlockFormat &f, double left, int firstAdjust,
                                  bool explicitDefaults)
{
    // Centre and justify are tested first, and right only without left, so mixed flags resolve in
    // that order.
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    else if (a & (Qt::AlignRight | Qt::AlignTrailing) && !(a & Qt::AlignLeft))
        out += "\\qr";
    else if (explicitDefaults)
        out += "\\ql";
    auto length = [&out, explicitDefaults](const char *word, int twips) {
        // Zero lengths are left out unless a style paragraph must state every property.
        if (twips || explicitDefaults)
            appendNumber(out, word, twips);
    };
    length("\\li", toTwips(left));
    length("\\ri", toTwips(f.rightMargin()));
    // A list item's \fi is its text indent less the hanging: with no text indent, \fi is
    // -ListHanging.
    length("\\fi", toTwips(f.textIndent()) - firstAdjust);
    length("\\sb", toTwips(f.topMargin()));
    length("\\sa", toTwips(f.bottomMargin()));
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportional height goes out in 240ths of a line with \slmult1: 150 gives \sl360. 100%
        // is single spacing, written only when defaults must be stated.
        if (qRound(f.lineHeight()) != 100) {
            appendNumber(out, "\\sl", qRound(f.lineHeight() * 240 / 100));
            out += "\\slmult1";
        } else if (explicitDefaults) {
            out += "\\sl0\\slmult0";
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        appendNumber(out, "\\sl", toTwips(f.lineHeight()));
        out += "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means exactly that height, where the positive one above means at least
        // that height.
        appendNumber(out, "\\sl", -toTwips(f.lineHeight()));
        out += "\\slmult0";
        break;
    default:
        if (explicitDefaults)
            out += "\\sl0\\slmult0";
        break;
    }
    // Stops are measured from where the first line starts: the left indent plus the text indent.
    appendTabStops(out, f, left + f.textIndent());
}

// A note's mark: an automatic number (\chftn) or the mark as it is, then, in the
// body, the note itself. False when the text does not start with the mark.
bool Writer::writeNoteMark(const QTextCharFormat &format, const QString &text, bool inNote)
{
    const QString mark = format.stringProperty(NoteMarkTextProperty);
    const int note = format.intProperty(NoteMarkProperty);
    if (mark.isEmpty() || !text.startsWith(mark))
        return false;
    if (!inNote && (!m_noteBlocks.contains(note) || m_writtenNotes.contains(note)))
        return false; // the note's text is gone, or the mark was copied: only text
    // A mark of letters and digits only is taken as automatic numbering and written as \chftn; any
    // other mark is written as text.
    const bool automatic = std::all_of(mark.cbegin(), mark.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    if (automatic) {
        // Inside a run group, \chftn needs a blank to end the word; outside one, its own group
        // ends it.
        m_out += m_runPrefix ? "\\chftn" : "{\\chftn}";
        if (m_runPrefix)
            m_out += ' ';
    } else {
        writeText(mark);
    }
    if (!inNote) {
        closeRun();
        // In body text the note follows its mark, outside the run group.
        writeNote(note);
    }
    return true;
}

// How footnotes and endnotes are numbered, as the marks of their first notes show.
void Writer::appendNoteNumbering()
{
    bool footnoteSeen = false;
    bool endnoteSeen = false;
    // Notes are visited in number order, so the first footnote and the first endnote decide the
    // numbering word.
    QList<int> notes = m_noteBlocks.keys();
    std::sort(notes.begin(), notes.end());
    for (const int note : notes) {
        const std::vector<QTextBlock> &blocks = m_noteBlocks[note];
        if (!m_anchoredNotes.contains(note) || blocks.empty())
            continue;
        const bool endnote = blocks.front().blockFormat().boolProperty(NoteEndnoteProperty);
        bool &seen = endnote ? endnoteSeen : footnoteSeen;
        if (seen)
            continue;
        QString mark;
        for (auto f = blocks.front().begin(); !f.atEnd() && mark.isEmpty(); ++f)
            mark = f.fragment().charFormat().stringProperty(NoteMarkTextProperty);
        const char *style = nullptr;
        // Only roman and alphabetic first marks write a numbering word; any other first mark
        // writes none.
        if (mark == u"i")
            style = "nrlc";
        else if (mark == u"I")
            style = "nruc";
        else if (mark == u"a")
            style = "nalc";
        else if (mark == u"A")
            style = "nauc";
        if (style) {
            m_out += endnote ? "\\aftn" : "\\ftn";
            m_out += style;
        }
        seen = true;
    }
    if (footnoteSeen || endnoteSeen)
        m_out += '\n';
}

void Writer::writeNote(int note)
{
    // Marked as written first, so a later copy of the mark writes only text.
    m_writtenNotes.insert(note);
    const std::vector<QTextBlock> &blocks = m_noteBlocks[note];
    m_out += "{\\footnote";
    if (!blocks.empty() && blocks.front().blockFormat().boolProperty(NoteEndnoteProperty))
        m_out += "\\ftnalt";
    // A note starts from the base font, not from the note style of whoever reads it.
    m_out += "\\pard\\plain";
    appendBaseCharacter();
    m_out += '\n';
    for (size_t i = 0; i < blocks.size(); ++i)
        writeBlock(blocks[i], false, i + 1 < blocks.size() ? "\\par\n" : "");
    m_out += "}";
}

void Writer::openLink(const QString &href)
{
    m_out += "{\\field{\\*\\fldinst ";
    writeText(hyperlinkInstruction(href));
    m_out += "}{\\fldrslt ";
    // Remembering the target lets writeBlock keep one field open across fragments with the same
    // link.
    m_openLink = href;
}

void Writer::closeLink()
{
    if (m_openLink.isEmpty())
        return;
    m_out += "}}";
    m_openLink.clear();
}

// Each run is a group of its differences from the base font, so that the state
// outside the runs is always the base font; runs of equal properties share a group.
void Writer::openRun(int formatIndex)
{
    const QByteArray &prefix = formatPrefix(formatIndex);
    // Consecutive runs with equal prefixes share one group; the comparison is by content, so
    // different formats with equal words share too.
    if (m_runPrefix && *m_runPrefix == prefix)
        return;
    closeRun();
    // A format equal to the base font needs no group; its text is written bare.
    if (prefix.isEmpty())
        return;
    m_out += '{';
    m_out += prefix;
    m_runPrefix = &prefix;
}

void Writer::closeRun()
{
    if (!m_runPrefix)
        return;
    m_out += '}';
    m_runPrefix = nullptr;
}

const QByteArray &Writer::formatPrefix(int formatIndex)
{
    static const QByteArray none;
    // Indexes outside the document's formats get the empty prefix, the base font.
    if (formatIndex < 0 || formatIndex >= int(m_prefixes.size()))
        return none;
    std::optional<QByteArray> &slot = m_prefixes[size_t(formatIndex)];
    if (slot)
        return *slot;

    const QTextCharFormat format = m_formats[formatIndex].toCharFormat();
    QByteArray out;
    if (const QVariant style = format.property(CharacterStyleProperty); style.isValid())
        appendNumber(out, "\\cs", style.toInt());
    out += charWords(format);
    // A prefix of only \csN gets a blank too, so the text that follows cannot extend the number.
    if (!out.isEmpty() && !out.endsWith(' '))
        out += ' ';
    slot = out;
    return *slot;
}

// The words of the character properties that differ from the base font, ending with
// a blank, or nothing.
QByteArray Writer::charWords(const QTextCharFormat &format)
{
    const CharProperties p = propertiesOf(format, m_base);
    // The base's properties come from an empty format resolved against the base font, so only what
    // the format changes is written.
    const CharProperties base = propertiesOf(QTextCharFormat(), m_base);
    QByteArray out;
    if (p.family != base.family)
        appendNumber(out, "\\f", fontIndex(p.family));
    if (p.halfPoints != base.halfPoints)
        appendNumber(out, "\\fs", p.halfPoints);
    auto toggle = [&out](bool on, bool baseOn, const char *word) {
        if (on == baseOn)
            return;
        out += word;
        // Turning off a property the base font has writes the word with 0, e.g. \b0.
        if (!on)
            out += '0';
    };
    toggle(p.bold, base.bold, "\\b");
    toggle(p.italic, base.italic, "\\i");
    // Double strike replaces single strike rather than adding to it.
    if (p.doubleStrike)
        out += "\\striked1";
    else
        toggle(p.strike, base.strike, "\\strike");
    if (p.underline != base.underline) {
        if (const char *word = underlineWord(p.underline))
            out += word;
        else
            out += "\\ulnone";
    }
    if (p.hidden)
        out += "\\v";
    static const std::pair<CharacterEffect, const char *> effectWords[] = {
        {EffectShadow, "\\shad"}, {EffectOutline, "\\outl"}, {EffectEmboss, "\\embo"}, {EffectImprint, "\\impr"}};
    for (const auto &[effect, word] : effectWords) {
        if (p.effects & effect)
            out += word;
    }
    if (p.baseline > 0)
        appendNumber(out, "\\up", p.baseline);
    else if (p.baseline < 0)
        appendNumber(out, "\\dn", -p.baseline);
    if (p.capitalization == QFont::AllUppercase)
        out += "\\caps";
    else if (p.capitalization == QFont::SmallCaps)
        out += "\\scaps";
    if (p.foreground.isValid())
        appendNumber(out, "\\cf", colourIndex(p.foreground));
    if (p.background.isValid())
        appendNumber(out, "\\highlight", colourIndex(p.background));
    if (p.position == QTextCharFormat::AlignSuperScript)
        out += "\\super";
    else if (p.position == QTextCharFormat::AlignSubScript)
        out += "\\sub";
    if (!out.isEmpty())
        out += ' ';
    return out;
}

void Writer::writeText(QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Printable ASCII is written as it is, with the three RTF specials escaped.
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                m_out += '\\';
            m_out += char(c);
            continue;
        }
        switch (c) {
        case u'\t':
            m_out += "\\tab ";
            continue;
        case 0x2028:
        case u'\n':
            m_out += "\\line ";
            continue;
        case 0x00A0:
            m_out += "\\~";
            continue;
        case 0x00AD:
            m_out += "\\-";
            continue;
        case 0x2011:
            m_out += "\\_";
            continue;
        case QChar::ObjectReplacementCharacter:
            continue; // a picture without a picture format: nothing to show
        default:
            break;
        }
        // Other control characters are dropped.
        if (c < 0x20)
            continue;
        // Characters in Windows-1252 become \' escapes of their byte.
        const int byte = windows1252Byte(c);
        if (byte >= 0) {
            m_out += "\\'";
            m_out += hex[byte >> 4];
            m_out += hex[byte & 15];
            continue;
        }
        // \uN takes a signed 16-bit number; '?' is the one-byte fallback of \uc1.
        appendNumber(m_out, "\\u", qint16(c));
        m_out += '?';
    }
}

void Writer::writePicture(const QTextImageFormat &format)
{
    if (format.hasProperty(HeldPictureData)) {
        // Held when read, too large to show: written back as it was read.
        m_out += "{\\pict";
        m_out += format.property(HeldPictureWords).toByteArray();
        appendNumber(m_out, "\\picwgoal", toTwips(format.width()));
        appendNumber(m_out, "\\pichgoal", toTwips(format.height()));
        m_out += '\n';
        // appendHexData also writes the group's closing brace.
        appendHexData(format.property(HeldPictureData).toByteArray());
        return;
    }
    const QUrl name(format.name());
    const QVariant original = m_doc.resource(OriginalPictureResource, originalPictureUrl(format.name()));
    // The original encoded picture is preferred over the shown image resource; with neither,
    // nothing is written.
    const std::optional<EncodedPicture> picture =
        encodePicture(original.isValid() ? original : m_doc.resource(QTextDocument::ImageResource, name));
    if (!picture)
        return;
    QSizeF shown(format.width(), format.height());
    const QSizeF natural = picture->natural;
    // A missing dimension is filled from the natural aspect ratio: natural 400x300 shown 200 wide
    // gives 150 high; with neither given, the natural size is used.
    if (shown.width() <= 0 && shown.height() <= 0)
        shown = natural;
    else if (shown.width() <= 0)
        shown.setWidth(natural.height() > 0 ? natural.width() * shown.height() / natural.height() : natural.width());
    else if (shown.height() <= 0)
        shown.setHeight(natural.width() > 0 ? natural.height() * shown.width() / natural.width() : natural.height());

    // A turned photo is written as its stored pixels with the rotation that shows them
    // upright, the way word processors write a rotated picture, so that a reader that
    // does not read the photo's own orientation shows it upright too.
    const bool sideways = picture->turn == 90 || picture->turn == 270;
    // For a quarter turn, \picw and \pich give the stored pixels, transposed from the natural
    // upright size, and the goal box is transposed to match.
    const QSize pixels = sideways ? picture->natural.transposed() : picture->natural;
    const QSizeF box = sideways ? shown.transposed() : shown;
    if (picture->turn != 0) {
        m_out += "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn rotation}{\\sv ";
        m_out += QByteArray::number(qint64(picture->turn) * 65536);
        m_out += "}}}";
    } else {
        m_out += "{\\pict";
    }
    m_out += picture->typeWord;
    appendNumber(m_out, "\\picw", pixels.width());
    appendNumber(m_out, "\\pich", pixels.height());
    appendNumber(m_out, "\\picwgoal", toTwips(box.width()));
    appendNumber(m_out, "\\pichgoal", toTwips(box.height()));
    m_out += '\n';
    appendHexData(picture->data);
    // Closes the \shppict group; appendHexData already closed \pict.
    if (picture->turn != 0)
        m_out += '}';
}

// A picture's data as hexadecimal text, 128 digits a line, and the end of its group.
void Writer::appendHexData(const QByteArray &data)
{
    static const char hex[] = "0123456789abcdef";
    const qsizetype start = m_out.size();
    // Reserves two digits per byte plus one line break per 64 bytes, plus one; the resize below
    // trims to what was written.
    m_out.resize(start + data.size() * 2 + data.size() / 64 + 1);
    char *dst = m_out.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar b = uchar(data[i]);
        *dst++ = hex[b >> 4];
        *dst++ = hex[b & 15];
        // A line break after every 64 bytes, i.e. 128 digits.
        if ((i & 63) == 63)
            *dst++ = '\n';
    }
    m_out.resize(dst - m_out.data());
    m_out += "}";
}

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    // Each call makes a fresh Writer, so no state carries over between documents.
    return Writer(doc).run();
}

} // namespace quelt::rtf
