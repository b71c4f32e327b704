#include "rtf/rtfdocumentbuilder.h"

#include "rtf/rtfcharformat.h"
#include "rtf/rtfnotes.h"
#include "rtf/rtfpicture.h"
#include "rtf/rtfkept.h"
#include "rtf/rtfstyles.h"
#include "rtf/rtftabs.h"

#include <QImage>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace quelt::rtf {

namespace {

double toPixels(int twips)
{
    return twips / TwipsPerPixel;
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument *doc) : m_doc(doc), m_cursor(doc) {}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::appendText(const QString &text, const CharState &chr)
{
    if (text.isEmpty())
        return;
    m_paragraphJustEnded = false;
    if (m_listTextOpen)
        m_heldListText.emplace_back(text, chr);
    else if (m_table)
        m_table->addText(text, chr);
    else
        m_cursor.insertText(text, charFormat(chr));
}

void DocumentBuilder::appendNoteMark(const QString &mark, const CharState &chr, int note)
{
    CharState marked = chr;
    marked.note = note;
    m_noteMarks.insert(note, mark);
    appendText(mark, marked);
}

void DocumentBuilder::appendImage(const ShownPicture &picture, const CharState &chr)
{
    if (m_table)
        m_table->addImage(picture, chr);
    else
        insertImage(picture, chr);
    m_paragraphJustEnded = false;
}

void DocumentBuilder::insertImage(const ShownPicture &picture, const CharState &chr)
{
    QTextImageFormat format;
    format.merge(charFormat(chr));
    const QSizeF shownSize = picture.shownSize;
    if (picture.image.isNull()) {
        // A held picture: all show the one placeholder, each keeps its own bytes.
        const QString name = QStringLiteral("rtf-picture-held");
        if (!m_placeholderAdded)
            m_doc->addResource(QTextDocument::ImageResource, QUrl(name), heldPicturePlaceholder());
        m_placeholderAdded = true;
        format.setName(name);
        format.setWidth(shownSize.width());
        format.setHeight(shownSize.height());
        format.setProperty(HeldPictureWords, picture.heldWords);
        format.setProperty(HeldPictureData, picture.heldData);
        m_cursor.insertImage(format);
        return;
    }
    const QString name = QStringLiteral("rtf-picture-%1").arg(++m_imageCount);
    m_doc->addResource(QTextDocument::ImageResource, QUrl(name), picture.image);
    format.setName(name);
    const QSize shown(qRound(shownSize.width()), qRound(shownSize.height()));
    if (shown != picture.image.size()) {
        format.setWidth(shownSize.width());
        format.setHeight(shownSize.height());
    }
    m_cursor.insertImage(format);
}

void DocumentBuilder::applyBlockFormat(const ParaState &para)
{
    if (m_blockParaKnown && para == m_blockPara)
        return;
    m_cursor.setBlockFormat(blockFormat(para));
    m_blockPara = para;
    m_blockParaKnown = true;
}

// With a hanging indent, the first tab of the first line goes to the left indent:
// the cursor's paragraph gets a stop there when it has a tab.
ParaState DocumentBuilder::shownPara(const ParaState &para) const
{
    ParaState shown = para;
    if (!isListItem(para))
        shown.list = 0; // no list, or a full one: the paragraph shows its list text
    const bool listed = shown.list != 0;
    if (para.firstIndent + (listed ? ListHanging : 0) < 0 && m_cursor.block().text().contains(u'\t'))
        shown.hangingTab = true;
    return shown;
}

// The paragraph mark's properties: the paragraph's format, and for an empty
// paragraph the format of its line (its height comes from that).
void DocumentBuilder::closeBlock(const ParaState &para, const CharState &chr)
{
    const ParaState shown = shownPara(para);
    applyBlockFormat(shown);
    addToList(shown);
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(charFormat(chr));
    if (m_note >= 0) {
        QTextBlockFormat note;
        note.setProperty(NoteTextProperty, m_note);
        if (m_noteKind == NoteKind::Endnote)
            note.setProperty(NoteEndnoteProperty, true);
        m_cursor.mergeBlockFormat(note);
        m_blockParaKnown = false;
    }
}

void DocumentBuilder::place(Placement placement, const RowDefinition &row)
{
    if (placement == Placement::Table && !m_table) {
        m_table = std::make_unique<TableRecording>(row);
        m_tableAfterParagraph = m_paragraphJustEnded;
    } else if (placement == Placement::Body && m_table) {
        closeTable();
    }
}

void DocumentBuilder::endParagraph(const ParaState &para, const CharState &chr)
{
    if (m_table) {
        m_table->endParagraph(para, chr);
        return;
    }
    closeBlock(para, chr);
    attachComments();
    m_endedPara = m_blockPara; // as shown: with the stop of a hanging indent
    m_cursor.insertBlock(blockFormat(para), charFormat(chr));
    m_blockPara = para;
    m_paragraphJustEnded = true;
}

void DocumentBuilder::endCell(const ParaState &para, const CharState &chr)
{
    if (m_table)
        m_table->endCell(para, chr);
}

void DocumentBuilder::endRow(const RowDefinition &row)
{
    if (m_table)
        m_table->endRow(row);
}

QTextTableFormat DocumentBuilder::tableFormat(const TableRecording &table) const
{
    const RowDefinition &row = table.definition();
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBorder(row.bordered ? 1 : 0);
    format.setCellPadding(toPixels(row.cellPadding));
    if (!row.cellRights.isEmpty()) {
        QList<QTextLength> widths;
        int left = 0;
        for (int right : row.cellRights) {
            widths.append(QTextLength(QTextLength::FixedLength, toPixels(qMax(0, right - left))));
            left = right;
        }
        widths.resize(qMin<qsizetype>(widths.size(), table.columns()));
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

// Makes the recorded table and fills its cells in order. Cells follow each other in
// the document row by row, one position apart, so the cursor walks from one to the
// next without asking the table for its cell grid.
void DocumentBuilder::closeTable()
{
    const std::unique_ptr<TableRecording> recording = std::move(m_table);

    // Qt keeps a paragraph before every table: the one that the last paragraph mark
    // opened is not wanted, the table follows the ended paragraph directly.
    if (m_tableAfterParagraph && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()) {
        m_cursor.deletePreviousChar();
        m_blockPara = m_endedPara;
    }
    m_paragraphJustEnded = false;

    const int columns = recording->columns();
    QTextTable *table = m_cursor.insertTable(recording->rows(), columns, tableFormat(*recording));
    m_blockPara = ParaState{};
    int skip = 0;       // cell starts to pass before the next content
    int column = 0;     // cells ended in the current row
    auto reach = [this, &skip]() {
        if (skip > 0)
            m_cursor.setPosition(m_cursor.position() + skip);
        skip = 0;
    };
    for (const TableRecording::Item &item : recording->items()) {
        switch (item.kind) {
        case TableRecording::Kind::Text:
            reach();
            m_cursor.insertText(recording->text().mid(item.start, item.length),
                                charFormat(recording->charState(item.state)));
            break;
        case TableRecording::Kind::Image: {
            reach();
            insertImage(recording->picture(item.start), recording->charState(item.state));
            break;
        }
        case TableRecording::Kind::Paragraph: {
            reach();
            const ParaState &para = recording->paraState(item.state);
            const CharState &chr = recording->charState(item.charState);
            closeBlock(para, chr);
            m_cursor.insertBlock(blockFormat(para), charFormat(chr));
            m_blockPara = para;
            break;
        }
        case TableRecording::Kind::CellEnd:
            reach();
            closeBlock(recording->paraState(item.state), recording->charState(item.charState));
            m_blockPara = ParaState{}; // a new cell's paragraph has no format
            skip = 1;
            ++column;
            break;
        case TableRecording::Kind::RowEnd:
            skip += qMax(0, columns - column);
            column = 0;
            break;
        }
    }
    for (const TableRecording::Merge &m : recording->merges()) {
        if (m.row + m.rows <= table->rows() && m.column + m.columns <= table->columns())
            table->mergeCells(m.row, m.column, m.rows, m.columns);
    }
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_blockParaKnown = false; // whatever Qt gave the paragraph after a table
}

void DocumentBuilder::invalidateFormats()
{
    m_charFormats.clear();
    m_blockFormats.clear();
}

// The notes start after a paragraph with a short rule below it.
void DocumentBuilder::beginNotes()
{
    if (m_table)
        closeTable();
    if (m_cursor.block().length() > 1)
        m_cursor.insertBlock();
    QTextBlockFormat separator;
    separator.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 30));
    separator.setProperty(NoteSeparatorProperty, true);
    m_cursor.setBlockFormat(separator);
    m_cursor.insertBlock(QTextBlockFormat());
    m_blockPara = ParaState{};
    m_blockParaKnown = false;
    m_paragraphJustEnded = true;
}

void DocumentBuilder::beginNote(int note, NoteKind kind)
{
    m_note = note;
    m_noteKind = kind;
}

void DocumentBuilder::endNote()
{
    m_note = -1;
}

// The document's default font is the RTF default font (\deffN) at the size and with
// the attributes of \defchp: the editor shows it as its base font.
void DocumentBuilder::applyDefaultFont()
{
    QFont font = m_doc->defaultFont();
    const QString family = tables().fontName(-1);
    if (!family.isEmpty())
        font.setFamilies({family});
    const CharState &chr = tables().defaultChar;
    font.setPointSizeF(chr.halfPoints / 2.0);
    font.setBold(chr.bold);
    font.setItalic(chr.italic);
    font.setUnderline(chr.underline != UnderlineKind::None);
    font.setStrikeOut(chr.strike);
    m_doc->setDefaultFont(font);
}

// The style sheet goes into the document with what each style gives as formats.
void DocumentBuilder::keepStyleSheet()
{
    QList<DocumentStyle> styles;
    styles.reserve(tables().styles.size());
    for (const StyleEntry &entry : tables().styles) {
        DocumentStyle style;
        style.number = entry.number;
        style.character = entry.character;
        style.name = entry.name;
        style.basedOn = entry.basedOn;
        style.next = entry.next;
        style.charFormat = charFormat(entry.chr);
        ParaState para = entry.para;
        para.style = 0;
        style.blockFormat = blockFormat(para);
        styles.append(style);
    }
    setStyleSheet(m_doc, styles);
}

void DocumentBuilder::attachComments()
{
    if (m_comments.isEmpty())
        return;
    QTextBlockFormat comments;
    comments.setProperty(CommentsProperty, m_cursor.block().blockFormat().property(CommentsProperty).toList() + m_comments);
    m_cursor.mergeBlockFormat(comments);
    m_comments.clear();
    m_blockParaKnown = false;
}

// A comment is anchored after the character before its \chatn, and covers the range
// its id marks; one in a table cell, or at the start of a paragraph, is kept with
// its paragraph. Its range and anchor show its text as a tool tip.
void DocumentBuilder::appendComment(int index)
{
    const int at = m_cursor.position();
    if (m_table || m_cursor.positionInBlock() == 0 || index < 0 || index >= tables().comments.size()) {
        m_comments.append(index);
        return;
    }
    const KeptPart &comment = tables().comments[index];
    const QString tip = (comment.author.isEmpty() ? comment.initials : comment.author) + QStringLiteral(": ") + comment.text;
    const auto range = comment.ref.isEmpty() ? m_commentRanges.cend() : m_commentRanges.constFind(comment.ref);
    if (range != m_commentRanges.cend() && range->first >= 0 && range->first < range->second && range->second <= at)
        addToCharacterList(range->first, range->second, CommentRangeProperty, index, tip);
    addToCharacterList(at - 1, at, CommentAnchorProperty, index, tip);
}

void DocumentBuilder::commentRange(bool start, const QString &id)
{
    if (m_table || id.isEmpty() || (m_commentRanges.size() >= (1 << 16) && !m_commentRanges.contains(id)))
        return;
    auto &range = m_commentRanges[id];
    if (start)
        range = {m_cursor.position(), -1};
    else
        range.second = m_cursor.position();
}

void DocumentBuilder::addToCharacterList(int from, int to, int property, int index, const QString &toolTip)
{
    QTextCursor cursor(m_doc);
    for (int at = from; at < to;) {
        const QTextBlock block = m_doc->findBlock(at);
        int end = qMin(to, block.position() + block.length() - 1); // not the paragraph's mark
        QTextCharFormat format;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().contains(at)) {
                end = qMin(end, it.fragment().position() + it.fragment().length());
                format.setProperty(property, it.fragment().charFormat().property(property).toList() << index);
                break;
            }
        }
        if (end <= at) {
            at = block.position() + block.length(); // the next paragraph
            continue;
        }
        format.setToolTip(toolTip);
        cursor.setPosition(at);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        at = end;
    }
}

void DocumentBuilder::finish(const ParaState &para)
{
    applyDefaultFont();
    if (!tables().styles.isEmpty())
        keepStyleSheet();
    setKeptParts(m_doc, tables().headers, tables().comments, tables().headerPlaceWords);
    if (m_table)
        closeTable();
    // The last paragraph mark ends the last paragraph; it opens no empty one after it.
    if (m_paragraphJustEnded && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()
        && m_cursor.atEnd()) {
        m_cursor.deletePreviousChar();
        addToList(m_endedPara); // the merged paragraph has the format of the removed one
    } else {
        const ParaState shown = shownPara(para);
        applyBlockFormat(shown);
        addToList(shown);
    }
    attachComments();
}

const QTextCharFormat &DocumentBuilder::charFormat(const CharState &chr)
{
    auto it = m_charFormats.find(chr);
    if (it != m_charFormats.end())
        return *it;

    const CharState &base = tables().defaultChar;
    QTextCharFormat f;
    const QString family = tables().fontName(chr.font);
    if (!family.isEmpty() && family != tables().fontName(-1))
        f.setFontFamilies({family});
    if (chr.halfPoints != base.halfPoints)
        f.setFontPointSize(chr.halfPoints / 2.0);
    if (chr.bold != base.bold)
        f.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    if (chr.italic != base.italic)
        f.setFontItalic(chr.italic);
    if (chr.strike != base.strike)
        f.setFontStrikeOut(chr.strike);
    if (chr.hidden) {
        // Hidden text is shown, dotted as word processors show it when asked to, and
        // written back hidden with its own underline.
        f.setProperty(HiddenTextProperty, true);
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        f.setProperty(UnderlineKindProperty, int(chr.underline));
    } else {
        if (chr.underline != base.underline)
            f.setUnderlineStyle(underlineStyleOf(chr.underline));
        if (underlineKindOf(underlineStyleOf(chr.underline)) != chr.underline)
            f.setProperty(UnderlineKindProperty, int(chr.underline));
    }
    if (chr.doubleStrike)
        f.setProperty(DoubleStrikeProperty, true);
    if (chr.effects) {
        f.setProperty(EffectsProperty, int(chr.effects));
        if (chr.effects & EffectOutline)
            f.setTextOutline(QPen(Qt::darkGray, 0));
    }
    if (chr.baseline) {
        f.setProperty(BaselineShiftProperty, chr.baseline);
        f.setBaselineOffset(chr.baseline * 100.0 / chr.halfPoints);
    }
    if (chr.caps != base.caps || chr.smallCaps != base.smallCaps) {
        f.setFontCapitalization(chr.smallCaps ? QFont::SmallCaps
                                : chr.caps    ? QFont::AllUppercase
                                              : QFont::MixedCase);
    }
    if (chr.foreground > 0 && chr.foreground < tables().colours.size() && tables().colours[chr.foreground].isValid())
        f.setForeground(tables().colours[chr.foreground]);
    if (chr.background > 0 && chr.background < tables().colours.size() && tables().colours[chr.background].isValid())
        f.setBackground(tables().colours[chr.background]);
    if (chr.position == VerticalPosition::Superscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.position == VerticalPosition::Subscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chr.link >= 0 && chr.link < tables().links.size()) {
        f.setAnchor(true);
        f.setAnchorHref(tables().links[chr.link]);
    }
    if (chr.style >= 0)
        f.setProperty(CharacterStyleProperty, chr.style);
    if (chr.note >= 0) {
        f.setProperty(NoteMarkProperty, chr.note);
        f.setProperty(NoteMarkTextProperty, m_noteMarks.value(chr.note));
    }
    return *m_charFormats.insert(chr, f);
}

const QTextBlockFormat &DocumentBuilder::blockFormat(const ParaState &para)
{
    auto it = m_blockFormats.find(para);
    if (it != m_blockFormats.end())
        return *it;

    QTextBlockFormat f;
    if (para.style != 0)
        f.setProperty(ParagraphStyleProperty, para.style);
    if (!para.frame.isEmpty())
        f.setProperty(FrameWordsProperty, para.frame);
    if (para.shape > 0 && para.shape <= tables().shapes.size()) {
        f.setProperty(TextBoxProperty, para.shape);
        f.setProperty(TextBoxWordsProperty, tables().shapes[para.shape - 1]);
    }
    switch (para.alignment) {
    case ParagraphAlignment::Left:
        break;
    case ParagraphAlignment::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case ParagraphAlignment::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case ParagraphAlignment::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    // A list item's text starts at its left indent, after the marker that hangs
    // before it; Qt indents a list by its level and puts the marker before the text.
    int leftIndent = para.leftIndent;
    int firstIndent = para.firstIndent;
    const QTextListFormat::Style listStyle = tables().listStyleOf(para);
    if (listStyle != QTextListFormat::ListStyleUndefined) {
        leftIndent -= qRound((para.listLevel + 1) * m_doc->indentWidth() * TwipsPerPixel);
        firstIndent += ListHanging;
    }
    if (leftIndent)
        f.setLeftMargin(toPixels(leftIndent));
    if (para.rightIndent)
        f.setRightMargin(toPixels(para.rightIndent));
    if (firstIndent)
        f.setTextIndent(toPixels(firstIndent));
    if (para.spaceBefore)
        f.setTopMargin(toPixels(para.spaceBefore));
    if (para.spaceAfter)
        f.setBottomMargin(toPixels(para.spaceAfter));
    if (para.lineSpacing != 0) {
        if (para.lineMultiple && para.lineSpacing > 0) {
            const int percent = qRound(para.lineSpacing * 100.0 / 240.0);
            if (percent != 100)
                f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        } else if (para.lineSpacing > 0) {
            f.setLineHeight(toPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        } else {
            f.setLineHeight(toPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
        }
    }
    const QList<QTextOption::Tab> tabs = tabPositions(para, double(para.leftIndent) + firstIndent);
    if (!tabs.isEmpty())
        f.setTabPositions(tabs);
    return *m_blockFormats.insert(para, f);
}

} // namespace quelt::rtf
