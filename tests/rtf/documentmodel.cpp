/*
 * Turns a QTextDocument into one line of text per paragraph or table, so tests can compare what a
 * document shows as plain strings. frame() walks a frame in order, sending tables to table() and
 * paragraphs to block(). Table cells go through cellContent(), which recurses into frame() for
 * frames nested in a cell. One ListNumbers map is shared by the whole walk, so a list keeps the
 * number it got at its first item, inside tables too. Character attributes are written only where
 * they differ from the document's default font.
 */
#include "documentmodel.h"

#include "rtf/rtfcharformat.h"
#include "rtf/rtfnotes.h"
#include "rtf/rtfpicture.h"

#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace quelt::rtf::test {

namespace {

QString colourName(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Lists the attributes of f that differ from base as short tokens such as b, !i, u=3 or
// fg=#ff0000, in a fixed order, and wraps them in braces. An empty string means nothing differs.
// The expected strings in the tests follow this order.
QString attributes(const QTextCharFormat &f, const QFont &base)
{
    // resolve() fills whatever f's font leaves unset from base, so unset properties compare equal
    // and are not written.
    const QFont font = f.font().resolve(base);
    QStringList a;
    if (font.family() != base.family())
        a << QStringLiteral("font=") + font.family();
    if (!qFuzzyCompare(font.pointSizeF(), base.pointSizeF()))
        a << QStringLiteral("pt=") + QString::number(font.pointSizeF());
    if (font.bold() != base.bold())
        a << (font.bold() ? QStringLiteral("b") : QStringLiteral("!b"));
    if (font.italic() != base.italic())
        a << (font.italic() ? QStringLiteral("i") : QStringLiteral("!i"));
    // The underline is compared as a QTextCharFormat::UnderlineStyle number (1 single, 2 dash, 3
    // dotted, 6 wave). The number comes from f when f sets it and from base otherwise, so a format
    // that sets no underline over an underlined base shows u=0.
    const int underline = f.hasProperty(QTextFormat::TextUnderlineStyle)
                              ? int(f.underlineStyle())
                              : (base.underline() ? int(QTextCharFormat::SingleUnderline) : 0);
    const int baseUnderline = base.underline() ? int(QTextCharFormat::SingleUnderline) : 0;
    if (underline != baseUnderline)
        a << QStringLiteral("u=%1").arg(underline);
    if (font.strikeOut() != base.strikeOut())
        a << (font.strikeOut() ? QStringLiteral("s") : QStringLiteral("!s"));
    // What Qt does not show, kept for writing: hidden, the underline's kind, effects.
    if (f.boolProperty(quelt::rtf::HiddenTextProperty))
        a << QStringLiteral("hidden");
    // intProperty() gives 0 for an absent property, so an underline kind of 0 is never written.
    // Effects and baseline shift test hasProperty() instead, so a stored 0 still shows.
    if (f.intProperty(quelt::rtf::UnderlineKindProperty))
        a << QStringLiteral("ul=%1").arg(f.intProperty(quelt::rtf::UnderlineKindProperty));
    if (f.boolProperty(quelt::rtf::DoubleStrikeProperty))
        a << QStringLiteral("s2");
    if (f.hasProperty(quelt::rtf::EffectsProperty))
        a << QStringLiteral("fx=%1").arg(f.intProperty(quelt::rtf::EffectsProperty));
    if (f.hasProperty(quelt::rtf::BaselineShiftProperty))
        a << QStringLiteral("shift=%1").arg(f.intProperty(quelt::rtf::BaselineShiftProperty));
    // The numbers are QFont::Capitalization values: caps=1 is all upper case, caps=3 is small
    // capitals.
    if (font.capitalization() != QFont::MixedCase)
        a << QStringLiteral("caps=%1").arg(int(font.capitalization()));
    // A colour counts only when the format holds a brush that draws. A NoBrush brush is treated
    // the same as none.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        a << QStringLiteral("fg=") + colourName(f.foreground().color());
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        a << QStringLiteral("bg=") + colourName(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a << QStringLiteral("sup");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a << QStringLiteral("sub");
    // A link is shown by its target only; an anchor without a target writes nothing.
    if (f.isAnchor() && !f.anchorHref().isEmpty())
        a << QStringLiteral("href=") + f.anchorHref();
    if (f.hasProperty(quelt::rtf::NoteMarkProperty))
        a << QStringLiteral("mark=%1").arg(f.intProperty(quelt::rtf::NoteMarkProperty));
    return a.isEmpty() ? QString() : u'{' + a.join(u',') + u'}';
}

// Quotes text for the describe strings. A tab becomes \t, QChar::LineSeparator (how a forced line
// break inside a paragraph is held) becomes \n, and a double quote becomes \". Backslashes pass
// through unchanged.
QString escaped(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == QChar::LineSeparator)
            out += QStringLiteral("\\n");
        else if (c == u'"')
            out += QStringLiteral("\\\"");
        else
            out += c;
    }
    return out;
}

// Describes one picture character. A format holding HeldPictureData is described without decoding:
// its HeldPictureWords text, the byte count of the kept data and its shown size. Otherwise the
// picture is looked up as a document resource under the format's name. It is accepted as a QImage,
// a QPixmap or encoded bytes, and described by pixel size, the colour of its top-left pixel and
// its shown size.
QString image(const QTextDocument &doc, const QTextImageFormat &f)
{
    if (f.hasProperty(HeldPictureData)) {
        // A picture held undecoded: what it is, how much data it keeps, where it shows.
        return QStringLiteral("<held %1 %2 bytes @%3x%4>")
            .arg(QString::fromLatin1(f.property(HeldPictureWords).toByteArray()))
            .arg(f.property(HeldPictureData).toByteArray().size())
            .arg(qRound(f.width()))
            .arg(qRound(f.height()));
    }
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage img;
    if (v.userType() == QMetaType::QImage)
        img = v.value<QImage>();
    else if (v.userType() == QMetaType::QPixmap)
        img = v.value<QPixmap>().toImage();
    else if (v.userType() == QMetaType::QByteArray)
        img.loadFromData(v.toByteArray());
    // Another type under that name, or bytes that do not decode, leaves img null.
    if (img.isNull())
        return QStringLiteral("<img missing>");
    const QRgb corner = img.pixel(0, 0);
    // As Qt shows it: a missing side keeps the picture's aspect ratio.
    QSizeF shown(f.width(), f.height());
    // A side of zero or less takes its length from the other side and the image's proportions: a
    // 4x3 image shown 8 wide and 0 high gets 8*3/4 = 6. With both sides missing the image's own
    // size is used. img is not null here, so neither divisor is zero.
    if (shown.width() <= 0 && shown.height() <= 0)
        shown = img.size();
    else if (shown.width() <= 0)
        shown.setWidth(shown.height() * img.width() / img.height());
    else if (shown.height() <= 0)
        shown.setHeight(shown.width() * img.height() / img.width());
    return QStringLiteral("<img %1x%2 %3 @%4x%5>")
        .arg(img.width())
        .arg(img.height())
        .arg(QColor(corner).name())
        .arg(qRound(shown.width()))
        .arg(qRound(shown.height()));
}

// Lists are numbered in the order their first items come.
using ListNumbers = QHash<const QTextList *, int>;

// Describes one paragraph as P, then its paragraph attributes in brackets, then its text runs.
// Alignment is tested centre first, then justify, then right, so left alignment writes nothing.
QString block(const QTextDocument &doc, const QTextBlock &b, ListNumbers &lists)
{
    const QTextBlockFormat bf = b.blockFormat();
    QStringList battrs;
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        battrs << QStringLiteral("center");
    else if (align & Qt::AlignJustify)
        battrs << QStringLiteral("justify");
    else if (align & Qt::AlignRight)
        battrs << QStringLiteral("right");
    // A length is written only when it rounds to at least a tenth: 0.04 is left out. QString::arg
    // prints a double to six significant digits, so 160 twips / 15 is written as 10.6667.
    auto length = [&battrs](const char *name, double v) {
        if (qRound(v * 10) != 0)
            battrs << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v);
    };
    length("li", bf.leftMargin());
    length("ri", bf.rightMargin());
    length("fi", bf.textIndent());
    length("sb", bf.topMargin());
    length("sa", bf.bottomMargin());
    // Written as type:height using QTextBlockFormat's LineHeightTypes: 1 proportional (a
    // percentage), 2 fixed, 3 minimum.
    if (bf.lineHeightType() != QTextBlockFormat::SingleHeight)
        battrs << QStringLiteral("lh=%1:%2").arg(bf.lineHeightType()).arg(bf.lineHeight());
    QStringList tabs;
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        // Tab types 0 to 3 are left, right, centre and delimiter. A delimiter tab also writes its
        // delimiter character, as in 288d.
        static const char *const kinds[] = {"", "r", "c", "d"};
        QString t = QString::number(tab.position) + QLatin1String(kinds[qBound(0, int(tab.type), 3)]);
        if (tab.type == QTextOption::DelimiterTab)
            t += tab.delimiter;
        tabs << t;
    }
    if (!tabs.isEmpty())
        battrs << QStringLiteral("tabs=") + tabs.join(u' ');
    if (bf.hasProperty(quelt::rtf::NoteSeparatorProperty))
        battrs << QStringLiteral("notes");
    if (bf.hasProperty(quelt::rtf::NoteTextProperty))
        battrs << (bf.boolProperty(quelt::rtf::NoteEndnoteProperty) ? QStringLiteral("endnote=%1")
                                                                     : QStringLiteral("footnote=%1"))
                      .arg(bf.intProperty(quelt::rtf::NoteTextProperty));
    if (const QTextList *list = b.textList()) {
        // The first item of a list met anywhere in the walk gives that list the next number,
        // size()+1; later items reuse it. The token is number, QTextListFormat style and indent,
        // and the style is negative (-1 disc, -4 decimal, -5 lower-case letters).
        const int number = lists.contains(list) ? lists.value(list) : *lists.insert(list, int(lists.size()) + 1);
        battrs << QStringLiteral("list=%1:%2:%3").arg(number).arg(int(list->format().style())).arg(list->format().indent());
    }

    QString out = QStringLiteral("P");
    if (!battrs.isEmpty())
        out += u'[' + battrs.join(u',') + u']';

    const QFont base = doc.defaultFont();
    // A length of 1 is the paragraph separator alone, an empty paragraph. Its character format
    // still sets its height, so it is written even with no text.
    if (b.length() == 1)
        out += attributes(b.charFormat(), base); // an empty line is as high as its format says
    QString runText;
    QString runAttrs;
    // Writes the text gathered so far with its attributes and starts a new run. An empty run
    // writes nothing.
    auto flush = [&]() {
        if (!runText.isEmpty())
            out += QStringLiteral(" \"%1\"%2").arg(escaped(runText), runAttrs);
        runText.clear();
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat cf = frag.charFormat();
        if (cf.isImageFormat()) {
            flush();
            // Adjacent picture characters with the same format can share one fragment, so each
            // character is written as a picture of its own.
            for (int i = 0; i < frag.length(); ++i)
                out += u' ' + image(doc, cf.toImageFormat());
            continue;
        }
        const QString a = attributes(cf, base);
        // Consecutive fragments with equal attributes join one run, so the way Qt splits fragments
        // does not change the description.
        if (a != runAttrs)
            flush();
        runAttrs = a;
        runText += frag.text();
    }
    flush();
    return out;
}

void frame(const QTextDocument &doc, const QTextFrame *f, QStringList &lines, ListNumbers &lists);

// Joins the paragraphs and nested frames of a cell with " / ". A nested frame contributes each of
// its lines as one part.
QString cellContent(const QTextDocument &doc, const QTextTableCell &cell, ListNumbers &lists)
{
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) {
            QStringList inner;
            frame(doc, it.currentFrame(), inner, lists);
            parts << inner;
        } else {
            parts << block(doc, it.currentBlock(), lists);
        }
    }
    return parts.join(QStringLiteral(" / "));
}

// Writes a whole table as one line: T rowsxcolumns, cells separated by " | " and rows by " || ". A
// position covered by a merged cell writes ~. A spanning cell writes (rowsxcolumns) before its
// content, so a cell merged across two columns gives (1x2) and then ~ in the next column.
void table(const QTextDocument &doc, const QTextTable *t, QStringList &lines, ListNumbers &lists)
{
    QStringList rows;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt() returns the merged cell for every position it covers, and only the top-left
            // position has the cell's own row and column.
            if (cell.row() != r || cell.column() != c) {
                cells << QStringLiteral("~"); // covered by a merged cell
                continue;
            }
            QString span;
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                span = QStringLiteral("(%1x%2) ").arg(cell.rowSpan()).arg(cell.columnSpan());
            cells << span + cellContent(doc, cell, lists);
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    lines << QStringLiteral("T %1x%2 [ %3 ]").arg(t->rows()).arg(t->columns()).arg(rows.join(QStringLiteral(" || ")));
}

// Visits the frame's children in document order. A table gets a line of its own; any other frame
// has its contents written as though they were in the parent.
void frame(const QTextDocument &doc, const QTextFrame *f, QStringList &lines, ListNumbers &lists)
{
    for (auto it = f->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *t = qobject_cast<const QTextTable *>(child))
                table(doc, t, lines, lists);
            else
                frame(doc, child, lines, lists);
        } else {
            lines << block(doc, it.currentBlock(), lists);
        }
    }
}

} // namespace

// Starts the walk with an empty list map, so list numbers start at 1 for each document.
QString describeDocument(const QTextDocument &doc)
{
    QStringList lines;
    ListNumbers lists;
    frame(doc, doc.rootFrame(), lines, lists);
    return lines.join(u'\n');
}

// Family and point size, then b, i, u and s for each attribute that is on, in that order.
QString describeDefaultFont(const QTextDocument &doc)
{
    const QFont f = doc.defaultFont();
    QString out = QStringLiteral("%1 %2pt").arg(f.family()).arg(f.pointSizeF());
    if (f.bold())
        out += QStringLiteral(" b");
    if (f.italic())
        out += QStringLiteral(" i");
    if (f.underline())
        out += QStringLiteral(" u");
    if (f.strikeOut())
        out += QStringLiteral(" s");
    return out;
}

} // namespace quelt::rtf::test
