#include "documentmodel.h"
#include "rtftestdata.h"

#include "pdftext.h"
#include "rtf/documentpdf.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "rtf/rtfkept.h"
#include "rtf/rtfstyles.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <functional>

using namespace quelt::rtf;
using namespace quelt::rtf::test;

// Writes documents built through QTextCursor, reads them back and compares models.
class TestRtfWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void baseFont_data();
    void baseFont();
    void keptThroughRoundTrip_data();
    void keptThroughRoundTrip();
    void styleSheetWrittenBack();
    void listNumberTextWrittenBack();
    void multiNumberMarkersWrittenBack();
    void headersFootersAndCommentsWrittenBack();
    void paperCopyPrintsHeadersAndFooters_data();
    void paperCopyPrintsHeadersAndFooters();
    void rewriteDocuments_data();
    void rewriteDocuments();
    void encoding();
    void listsWithoutListSupport();
    void pictureKeepsJpegData();
    void missingPictureIsLeftOut();
    void notesWrittenAsNotes();
    void editedNotes_data();
    void editedNotes();
};

namespace {

using Builder = std::function<void(QTextDocument &)>;

// The callback sets the properties, so a test row can give a character format with several
// properties in one expression.
QTextCharFormat format(const std::function<void(QTextCharFormat &)> &set)
{
    QTextCharFormat f;
    set(f);
    return f;
}

// Cells are filled in row-major order: entry i goes to row i / columns and column i % columns, so
// with 3 columns entry 4 lands at (1, 1). cells must hold at most rows * columns entries.
void insertTable(QTextCursor &c, int rows, int columns, const QStringList &cells)
{
    QTextTable *table = c.insertTable(rows, columns);
    for (int i = 0; i < cells.size(); ++i)
        table->cellAt(i / columns, i % columns).firstCursorPosition().insertText(cells[i]);
    // insertTable leaves the cursor in the first cell. Moving to End puts later text after the
    // table.
    c.movePosition(QTextCursor::End);
}

// The image is one flat colour, so a reader's copy can be checked by its size and the colour of
// any pixel.
QImage solid(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A numbered list with a lettered level under it and a tab stop, a bullet list after
// a plain paragraph, a list with a first-line indent, and a list in a table cell.
void buildLists(QTextDocument &d)
{
    // Besides the round trip, this document is used by listsWithoutListSupport, whose expected
    // plain text lists these items in order.
    QTextCursor c(&d);
    c.insertText(QStringLiteral("before"));
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    QTextList *outer = c.insertList(numbered);
    c.insertText(QStringLiteral("one\ttab"));
    QTextBlockFormat tabbed = c.blockFormat();
    // The tab stop is set on the first item's block after insertList, so it belongs to a list
    // paragraph.
    tabbed.setTabPositions({QTextOption::Tab(100, QTextOption::RightTab)});
    c.setBlockFormat(tabbed);
    QTextListFormat lettered;
    lettered.setStyle(QTextListFormat::ListLowerAlpha);
    lettered.setIndent(2);
    // insertList starts a new block as the first item of a lettered list indented one level
    // deeper, so "one a" and "one b" are nested under "one".
    c.insertList(lettered);
    c.insertText(QStringLiteral("one a"));
    c.insertBlock();
    c.insertText(QStringLiteral("one b"));
    c.insertBlock();
    // The new block leaves the lettered list and joins the numbered one, so "two" becomes its
    // second item (2.).
    outer->add(c.block());
    c.insertText(QStringLiteral("two"));
    // A fresh block format has no list, so "between" is a plain paragraph.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("between"));
    // Each style gets a separate one-item list. The number in the text is the enum value, which
    // shows as a negative number such as -1 or -7 in the plain-text expectation.
    for (auto style : {QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare,
                       QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman}) {
        c.insertBlock(QTextBlockFormat());
        c.createList(style);
        c.insertText(QStringLiteral("style %1").arg(int(style)));
    }
    c.insertBlock(QTextBlockFormat());
    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    indented.setTextIndent(12);
    // The margin and first-line indent are set before createList, so the list item starts with an
    // indent of its own.
    c.setBlockFormat(indented);
    c.createList(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("indented"));
    // The list inside the cell is separate from the lists in the body. c then moves past the
    // table, so "after" follows it.
    QTextCursor cell = c.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
    cell.createList(QTextListFormat::ListDisc);
    cell.insertText(QStringLiteral("in a cell"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("after"));
}

} // namespace

void TestRtfWriter::roundTrip_data()
{
    QTest::addColumn<Builder>("build");

    QTest::newRow("empty document") << Builder([](QTextDocument &) {});
    QTest::newRow("plain paragraphs") << Builder([](QTextDocument &d) { d.setPlainText(QStringLiteral("one\ntwo\n\nfour")); });
    QTest::newRow("trailing empty paragraph") << Builder([](QTextDocument &d) { d.setPlainText(QStringLiteral("one\n")); });
    QTest::newRow("only empty paragraphs") << Builder([](QTextDocument &d) { d.setPlainText(QStringLiteral("\n\n")); });
    QTest::newRow("characters that need escapes") << Builder([](QTextDocument &d) {
        d.setPlainText(QStringLiteral("{braces} back\\slash tab\there ;semicolon"));
    });
    QTest::newRow("line break and special spaces") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        // The line separator, no-break space, soft hyphen and non-breaking hyphen each need
        // special handling beyond plain text.
        c.insertText(QStringLiteral("a\u2028b\u00A0c\u00ADd\u2011e"));
    });
    QTest::newRow("code page 1252 and beyond") << Builder([](QTextDocument &d) {
        // The text mixes characters that code page 1252 has (é, €, —, ÿ) with ones it lacks:
        // Cyrillic, CJK, Hangul, and an emoji outside the BMP that QString stores as a surrogate
        // pair.
        d.setPlainText(QStringLiteral("caf\u00E9 \u20AC \u2014 \u0416\u0443\u043A \u65E5\u672C\u8A9E \uD55C \U0001F600 \u00FF"));
    });
    QTest::newRow("empty paragraphs keep the format of their line") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        c.insertText(QStringLiteral("a"));
        // The character format passed to insertBlock becomes the new, empty block's char format.
        // That format is all the empty paragraph keeps of its look.
        c.insertBlock(QTextBlockFormat(), format([](auto &f) { f.setFontPointSize(20); }));
        c.insertBlock(QTextBlockFormat(), format([](auto &f) {
            f.setFontWeight(QFont::Bold);
            f.setFontFamilies({QStringLiteral("Courier New")});
        }));
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        c.insertText(QStringLiteral("b"));
        QTextTable *t = c.insertTable(1, 2);
        // The second cell is left empty and only its block char format is set, so an empty cell
        // paragraph must carry its 30-point size.
        t->cellAt(0, 1).firstCursorPosition().setBlockCharFormat(format([](auto &f) { f.setFontPointSize(30); }));
    });
    QTest::newRow("character formats") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        c.insertText(QStringLiteral("plain "));
        c.insertText(QStringLiteral("bold "), format([](auto &f) { f.setFontWeight(QFont::Bold); }));
        c.insertText(QStringLiteral("italic "), format([](auto &f) { f.setFontItalic(true); }));
        c.insertText(QStringLiteral("under "), format([](auto &f) { f.setFontUnderline(true); }));
        c.insertText(QStringLiteral("wave "), format([](auto &f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); }));
        c.insertText(QStringLiteral("dots "), format([](auto &f) { f.setUnderlineStyle(QTextCharFormat::DotLine); }));
        c.insertText(QStringLiteral("dashes "), format([](auto &f) { f.setUnderlineStyle(QTextCharFormat::DashUnderline); }));
        c.insertText(QStringLiteral("strike "), format([](auto &f) { f.setFontStrikeOut(true); }));
        c.insertText(QStringLiteral("all "), format([](auto &f) {
            f.setFontWeight(QFont::Bold);
            f.setFontItalic(true);
            f.setFontUnderline(true);
            f.setFontStrikeOut(true);
        }));
        c.insertText(QStringLiteral("up"), format([](auto &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
        c.insertText(QStringLiteral("down"), format([](auto &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
        c.insertText(QStringLiteral("caps"), format([](auto &f) { f.setFontCapitalization(QFont::AllUppercase); }));
    });
    QTest::newRow("fonts, sizes and colours") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        c.insertText(QStringLiteral("mono "), format([](auto &f) { f.setFontFamilies({QStringLiteral("Courier New")}); }));
        c.insertText(QStringLiteral("serif big "), format([](auto &f) {
            f.setFontFamilies({QStringLiteral("Times New Roman")});
            f.setFontPointSize(28);
        }));
        // 10.5 points is a half-point size, to check that fractional sizes come back.
        c.insertText(QStringLiteral("half "), format([](auto &f) { f.setFontPointSize(10.5); }));
        c.insertText(QStringLiteral("red "), format([](auto &f) { f.setForeground(QColor(255, 0, 0)); }));
        c.insertText(QStringLiteral("on yellow "), format([](auto &f) { f.setBackground(QColor(255, 255, 0)); }));
        c.insertText(QStringLiteral("both"), format([](auto &f) {
            f.setForeground(QColor(0x12, 0x34, 0x56));
            f.setBackground(QColor(255, 0, 0));
        }));
    });
    QTest::newRow("paragraph formats") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        // Each call formats the current block and then opens a new one. The new block inherits
        // that format, which is why the last paragraph resets it on purpose.
        auto paragraph = [&c](const QString &text, const std::function<void(QTextBlockFormat &)> &set) {
            QTextBlockFormat f;
            set(f);
            c.setBlockFormat(f);
            c.insertText(text);
            c.insertBlock();
        };
        paragraph(QStringLiteral("center"), [](auto &f) { f.setAlignment(Qt::AlignHCenter); });
        paragraph(QStringLiteral("right"), [](auto &f) { f.setAlignment(Qt::AlignRight); });
        paragraph(QStringLiteral("justify"), [](auto &f) { f.setAlignment(Qt::AlignJustify); });
        paragraph(QStringLiteral("indents"), [](auto &f) {
            f.setLeftMargin(48);
            f.setRightMargin(24);
            f.setTextIndent(-12);
        });
        paragraph(QStringLiteral("spacing"), [](auto &f) {
            f.setTopMargin(10);
            f.setBottomMargin(6);
        });
        // All three line-height kinds are covered: proportional (200% is double), fixed, and
        // minimum.
        paragraph(QStringLiteral("double"), [](auto &f) { f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); });
        paragraph(QStringLiteral("exact"), [](auto &f) { f.setLineHeight(20, QTextBlockFormat::FixedHeight); });
        paragraph(QStringLiteral("at least"), [](auto &f) { f.setLineHeight(18, QTextBlockFormat::MinimumHeight); });
        c.setBlockFormat(QTextBlockFormat());
        c.insertText(QStringLiteral("left again"));
    });
    QTest::newRow("tab stops") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        auto paragraph = [&c](const QString &text, qreal left, qreal indent, const QList<QTextOption::Tab> &tabs) {
            QTextBlockFormat f;
            f.setLeftMargin(left);
            f.setTextIndent(indent);
            f.setTabPositions(tabs);
            c.setBlockFormat(f);
            c.insertText(text);
            c.insertBlock();
        };
        // One stop of each alignment kind; the delimiter tab aligns on the '.' of "1.5".
        paragraph(QStringLiteral("kinds\tleft\tright\tcentre\t1.5"), 0, 0,
                  {QTextOption::Tab(40, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab),
                   QTextOption::Tab(260, QTextOption::CenterTab), QTextOption::Tab(330, QTextOption::DelimiterTab, u'.')});
        paragraph(QStringLiteral("indented\tfrom the first line"), 30, 20, {QTextOption::Tab(77, QTextOption::LeftTab)});
        // A negative text indent gives a hanging indent, with the first stop at 24, inside the
        // 48-point left margin.
        paragraph(QStringLiteral("1.\thanging indent"), 48, -24, {QTextOption::Tab(24, QTextOption::LeftTab)});
        paragraph(QStringLiteral("a.\thanging, later stops\tx"), 48, -24,
                  {QTextOption::Tab(24, QTextOption::LeftTab), QTextOption::Tab(120, QTextOption::RightTab)});
        // The cell's paragraph gets its own tab stop while the body paragraph has none, so cell
        // and body formats must be kept apart.
        c.setBlockFormat(QTextBlockFormat());
        QTextCursor cell = c.insertTable(1, 2)->cellAt(0, 1).firstCursorPosition();
        QTextBlockFormat inCell;
        inCell.setTabPositions({QTextOption::Tab(50, QTextOption::CenterTab)});
        cell.setBlockFormat(inCell);
        cell.insertText(QStringLiteral("cell\ttab"));
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("after"));
    });
    QTest::newRow("lists") << Builder([](QTextDocument &d) { buildLists(d); });
    QTest::newRow("links") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        auto link = [](const QString &href, bool bold) {
            return format([&](auto &f) {
                f.setAnchor(true);
                f.setAnchorHref(href);
                f.setForeground(QColor(0, 0, 255));
                if (bold)
                    f.setFontWeight(QFont::Bold);
            });
        };
        c.insertText(QStringLiteral("see "));
        // The href has '?', '=' and '&', and the link text is a separate run from "see ".
        c.insertText(QStringLiteral("one"), link(QStringLiteral("http://example.com/a?b=c&d"), false));
        // The same href continues in a bold run, so one link spans two differently formatted runs.
        c.insertText(QStringLiteral(" bold"), link(QStringLiteral("http://example.com/a?b=c&d"), true));
        // This target has a space and double quotes, which the written link must carry through
        // unchanged.
        c.insertText(QStringLiteral("two"), link(QStringLiteral("file:///C:/dir/x \"q\".rtf"), false));
        c.insertText(QStringLiteral(" after"), format([](auto &f) { f.setFontItalic(true); }));
    });
    QTest::newRow("table between paragraphs") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setBottomMargin(8);
        c.setBlockFormat(right);
        c.insertText(QStringLiteral("before"));
        // The third cell is an empty string, so one cell of the first row has no text.
        insertTable(c, 2, 3, {QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
        c.setBlockFormat(right);
        c.insertText(QStringLiteral("after"));
    });
    QTest::newRow("table first and last") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        insertTable(c, 1, 2, {QStringLiteral("x"), QStringLiteral("y")});
    });
    QTest::newRow("two tables") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        insertTable(c, 1, 1, {QStringLiteral("x")});
        insertTable(c, 1, 2, {QStringLiteral("y"), QStringLiteral("z")});
    });
    QTest::newRow("formatted cells with paragraphs") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        QTextTable *t = c.insertTable(1, 2);
        QTextCursor cell = t->cellAt(0, 0).firstCursorPosition();
        cell.insertText(QStringLiteral("bold"), format([](auto &f) { f.setFontWeight(QFont::Bold); }));
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cell.insertBlock(centred);
        cell.insertText(QStringLiteral("second"));
        t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("other"));
    });
    QTest::newRow("merged cells") << Builder([](QTextDocument &d) {
        QTextCursor c(&d);
        QTextTable *t = c.insertTable(3, 3);
        t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("square"));
        t->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("down"));
        t->cellAt(2, 0).firstCursorPosition().insertText(QStringLiteral("across"));
        // mergeCells takes row, column, row span, column span. The three merges give a 2x2 block
        // at the top left, a 2x1 block down the right column, and a 1x3 block across the bottom
        // row, which together cover the 3x3 grid.
        t->mergeCells(0, 0, 2, 2);
        t->mergeCells(0, 2, 2, 1);
        t->mergeCells(2, 0, 1, 3);
    });
    QTest::newRow("pictures") << Builder([](QTextDocument &d) {
        // The images live only as document resources under made-up URLs, so the writer must get
        // them from the document, not from files.
        d.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:red")), solid(6, 4, Qt::red));
        d.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:blue")), solid(5, 5, Qt::blue));
        QTextCursor c(&d);
        c.insertText(QStringLiteral("a "));
        QTextImageFormat natural;
        natural.setName(QStringLiteral("mem:red"));
        c.insertImage(natural);
        QTextImageFormat scaled;
        scaled.setName(QStringLiteral("mem:blue"));
        // The 5x5 picture is shown at 40x20, so the display size differs from the pixel size and
        // the aspect ratio changes.
        scaled.setWidth(40);
        scaled.setHeight(20);
        c.insertImage(scaled);
        c.insertText(QStringLiteral(" b"));
        // The table is inserted with no cell text. The loop then finds it as the first table among
        // the root frame's children, so the picture can go into its cell.
        insertTable(c, 1, 1, {}); // the picture also goes into a cell
        QTextTable *t = nullptr;
        for (auto it = d.rootFrame()->begin(); !it.atEnd() && !t; ++it)
            t = qobject_cast<QTextTable *>(it.currentFrame());
        t->cellAt(0, 0).firstCursorPosition().insertImage(natural);
    });
}

void TestRtfWriter::roundTrip()
{
    QFETCH(Builder, build);
    QTextDocument original;
    // A default font is set before building, so every case also checks that the base font comes
    // back through describeDefaultFont.
    original.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    build(original);

    const QByteArray rtf = writeRtf(original);
    QVERIFY(looksLikeRtf(rtf));
    // Each written byte must be below 0x80. Anything beyond ASCII has to be escaped.
    for (char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "RTF is 7-bit text");

    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    // The default font, the formatted model and the plain text are checked separately, so a loss
    // in any one of them shows as its own failure.
    QCOMPARE(describeDefaultFont(copy), describeDefaultFont(original));
    QCOMPARE(describeDocument(copy), describeDocument(original));
    QCOMPARE(copy.toPlainText(), original.toPlainText());
}

void TestRtfWriter::baseFont_data()
{
    QTest::addColumn<QFont>("base");
    // The four bases cover a plain font, a small one, a half-point size, and one with every style
    // flag set. With that last one, the runs in baseFont that turn a flag off differ from the
    // base.
    QFont plain(QStringLiteral("Verdana"), 12);
    QTest::newRow("Verdana 12") << plain;
    QFont small(QStringLiteral("Courier New"), 9);
    QTest::newRow("Courier New 9") << small;
    QFont half(QStringLiteral("Arial"));
    half.setPointSizeF(10.5);
    QTest::newRow("Arial 10.5") << half;
    QFont all(QStringLiteral("Times New Roman"), 14);
    all.setBold(true);
    all.setItalic(true);
    all.setUnderline(true);
    all.setStrikeOut(true);
    QTest::newRow("bold italic underlined struck") << all;
}

// The base font comes back as the default font, and text that differs from it in
// either direction keeps its difference.
void TestRtfWriter::baseFont()
{
    QFETCH(QFont, base);
    QTextDocument original;
    original.setDefaultFont(base);
    QTextCursor c(&original);
    c.insertText(QStringLiteral("base "));
    // Against a bold base, the explicit normal weight must survive as not bold. Against a plain
    // base, it matches the base.
    c.insertText(QStringLiteral("not bold "), format([](auto &f) { f.setFontWeight(QFont::Normal); }));
    c.insertText(QStringLiteral("bold "), format([](auto &f) { f.setFontWeight(QFont::Bold); }));
    c.insertText(QStringLiteral("upright "), format([](auto &f) { f.setFontItalic(false); }));
    c.insertText(QStringLiteral("no line "), format([](auto &f) { f.setFontUnderline(false); }));
    c.insertText(QStringLiteral("not struck "), format([](auto &f) { f.setFontStrikeOut(false); }));
    c.insertText(QStringLiteral("big"), format([](auto &f) { f.setFontPointSize(20); }));

    QTextDocument copy;
    QVERIFY(readRtf(writeRtf(original), &copy).ok);
    QCOMPARE(describeDefaultFont(copy), describeDefaultFont(original));
    QCOMPARE(describeDocument(copy), describeDocument(original));
}

// What the reader keeps that Qt does not show is written back as it was read.
void TestRtfWriter::keptThroughRoundTrip_data()
{
    // Each listed word must appear as written in the output RTF before the read-back is compared.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArrayList>("words");
    QTest::newRow("hidden text") << QByteArray("a{\\v hidden}b{\\v\\uldb both}") << QByteArrayList{"\\v ", "\\uldb\\v "};
    QTest::newRow("underline kinds")
        << QByteArray("{\\ulw a}{\\uldb b}{\\ulth c}{\\ulthdash d}{\\ulthdashd e}{\\ulthdashdd f}{\\ulthd g}{\\ulldash h}"
                      "{\\ulthldash i}{\\ulhwave j}{\\ululdbwave k}{\\ulwave l}{\\uld m}")
        << QByteArrayList{"\\ulw ", "\\uldb ", "\\ulth ", "\\ulthdash ", "\\ulthdashd ", "\\ulthdashdd ", "\\ulthd ",
                          "\\ulldash ", "\\ulthldash ", "\\ulhwave ", "\\ululdbwave ", "\\ulwave ", "\\uld "};
    QTest::newRow("effects and double strike")
        << QByteArray("{\\shad a}{\\outl b}{\\embo c}{\\impr d}{\\striked1 e}{\\strike f}{\\up6 g}{\\dn4 h}")
        << QByteArrayList{"\\shad ", "\\outl ", "\\embo ", "\\impr ", "\\striked1 ", "\\strike ", "\\up6 ", "\\dn4 "};
    // After the round trip, the second shape gains a shapeType 202 property it did not have. Each
    // text-box paragraph is written with \par, a line end and a new \pard.
    QTest::newRow("text box position")
        << QByteArray("a\\par{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright2000\\shpbottom800\\shpwr2{\\sp{\\sn shapeType}{\\sv 202}}"
                      "{\\shptxt \\pard box one\\par two\\par}}}{\\shp{\\*\\shpinst\\shpleft0{\\shptxt \\pard next}}}b")
        << QByteArrayList{"{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright2000\\shpbottom800\\shpwr2{\\sp{\\sn shapeType}{\\sv 202}}"
                          "{\\shptxt \\pard box one\\par\n\\pard two\\par\n}}}\n{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 202}}"
                          "{\\shptxt \\pard next\\par\n}}}\n\\pard b"};
    // The frame-position words must come back in the same order, before the paragraph text.
    QTest::newRow("frame position")
        << QByteArray("\\pard\\pvpara\\phmrg\\posx1440\\posy0\\absw2000\\dxfrtext180\\qc framed\\par\\pard body")
        << QByteArrayList{"\\pard\\pvpara\\phmrg\\posx1440\\posy0\\absw2000\\dxfrtext180\\qc framed\\par\n\\pard body"};
}

void TestRtfWriter::keptThroughRoundTrip()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArrayList, words);
    QTextDocument original;
    QVERIFY(readRtf(rtfDocument(body), &original).ok);
    const QByteArray rtf = writeRtf(original);
    for (const QByteArray &word : words)
        QVERIFY2(rtf.contains(word), word.constData());
    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(describeDocument(copy), describeDocument(original));
}

// The style sheet goes back as it came, and paragraphs and runs name their styles
// while keeping their own look.
void TestRtfWriter::styleSheetWrittenBack()
{
    QTextDocument original;
    // The sheet has a normal style, a heading with \s1 based on 0, and an additive character style
    // \cs15. The body uses \s1 twice, the second time with its own overrides.
    QVERIFY(readRtf(rtfDocument("{\\stylesheet{\\ql\\fs24 Normal;}{\\s1\\qc\\sb240\\b\\fs32\\sbasedon0\\snext0 heading 1;}"
                                "{\\*\\cs15\\additive\\i\\cf1 Emphasis;}}\n"
                                "\\pard\\s1 Title\\par\\pard\\s1\\ql\\b0 Left\\par\\pard Some {\\cs15\\i stressed} words\\par"),
                    &original).ok);
    const QByteArray rtf = writeRtf(original);
    // The normal style is written with an explicit \s0.
    QVERIFY2(rtf.contains("{\\stylesheet\n{\\s0"), rtf.constData());
    QVERIFY2(rtf.contains("\\sbasedon0\\snext0 heading 1;}"), rtf.constData());
    QVERIFY2(rtf.contains("{\\*\\cs15\\additive"), rtf.constData());
    // A paragraph names its style and then resets with \plain, so its own formatting is written in
    // full after the style number.
    QVERIFY2(rtf.contains("\\pard\\s1\\plain"), rtf.constData());
    QVERIFY2(rtf.contains("{\\cs15"), rtf.constData());

    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(describeDocument(copy), describeDocument(original));
    QStringList before;
    QStringList after;
    for (const DocumentStyle &s : styleSheet(original))
        before << QString::number(s.number) + s.name;
    for (const DocumentStyle &s : styleSheet(copy))
        after << QString::number(s.number) + s.name;
    QCOMPARE(after, before);
    // The second paragraph ("Left") overrides the style's alignment and boldness, yet still
    // records style number 1.
    QCOMPARE(copy.begin().next().blockFormat().intProperty(ParagraphStyleProperty), 1);
}

// A list numbered "(1)" or "a)" is written back so, for readers with and without lists.
void TestRtfWriter::listNumberTextWrittenBack()
{
    QTextDocument original;
    // levelnfc4 lists with lowercase letters. The leveltext is 3 characters: "(", the level-0
    // number placeholder \'00, and ")", so items show as (a), (b).
    QVERIFY(readRtf(rtfDocument("{\\*\\listtable{\\list{\\listlevel\\levelnfc4{\\leveltext\\'03(\\'00);}}\\listid7}}"
                                "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\pard\\ls1 a\\par\\pard\\ls1 b\\par"),
                    &original).ok);
    const QTextList *list = original.begin().textList();
    QVERIFY(list);
    // The second item's marker is "(b)".
    QCOMPARE(list->itemText(original.begin().next()), QStringLiteral("(b)"));
    const QByteArray rtf = writeRtf(original);
    // \levelnumbers \'02 gives the 1-based place of the number in the leveltext, here right after
    // "(".
    QVERIFY2(rtf.contains("{\\leveltext\\'03(\\'00);}{\\levelnumbers\\'02;}"), rtf.constData());
    // The marker is also written as plain \listtext, so a reader without lists shows "(b)" before
    // the item.
    QVERIFY2(rtf.contains("{\\listtext\\pard\\plain (b)\\tab}"), rtf.constData());
    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QVERIFY(copy.begin().textList());
    QCOMPARE(copy.begin().textList()->itemText(copy.begin()), QStringLiteral("(a)"));
}

// "1.2." markers come back from our file as they were shown, in a reader with lists
// and in one without (\listtext).
void TestRtfWriter::multiNumberMarkersWrittenBack()
{
    // Level 0 shows "N." and level 1 shows "N.M.", where its leveltext has the level-0 and level-1
    // placeholders.
    QByteArray body = "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
                      "{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00.\\'01.;}}\\listid5}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}";
    // The levels 0,1,1,0,1 give 1., 1.1., 1.2., 2., 2.1. The second top-level item restarts the
    // sublevel at 1.
    for (const char level : QByteArray("01101"))
        body += "\\pard\\ls1\\ilvl" + QByteArray(1, level) + " item\\par ";
    const auto markers = [](const QTextDocument &doc) {
        QStringList shown;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            shown << (block.textList() ? block.textList()->itemText(block) : QString());
        return shown;
    };
    QTextDocument original;
    QVERIFY(readRtf(rtfDocument(body), &original).ok);
    const QStringList expected{"1.", "1.1.", "1.2.", "2.", "2.1."};
    QCOMPARE(markers(original), expected);
    const QByteArray rtf = writeRtf(original);
    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(markers(copy), expected);
    for (const QString &marker : expected)
        QVERIFY2(rtf.contains("{\\listtext\\pard\\plain " + marker.toLatin1() + "\\tab}"), rtf.constData());
}

// Headers, footers and comments are not shown, but kept: written back where an RTF
// reader finds them, without the words that named the first file's fonts or colours.
void TestRtfWriter::headersFootersAndCommentsWrittenBack()
{
    QTextDocument original;
    // The header uses a font and a colour index, and the footer holds a PAGE field. Comment P sits
    // at the start of the paragraph with no range. JD has an author and a range around "dy goes"
    // via atrfstart/atrfend 7. X has no range.
    QVERIFY(readRtf(rtfDocument("\\titlepg\\headery500{\\header \\pard\\qc\\f1\\cf2 Head\\par}{\\footerf \\pard Foot {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
                                "{\\*\\atnid P}\\chatn{\\*\\annotation First} Bo{\\*\\atrfstart 7}dy {\\b goes}{\\*\\atrfend 7}{\\*\\atnid JD}"
                                "{\\*\\atnauthor Jo Doe}\\chatn{\\*\\annotation{\\*\\atnref 7}\\pard A remark} on{\\*\\atnid X}\\chatn"
                                "{\\*\\annotation Later}\\par Second\\par"),
                    &original).ok);
    // The model shows only the body paragraphs. Headers, footers and comments leave no text of
    // their own.
    QCOMPARE(describeDocument(original), QStringLiteral("P \" Body \" \"goes\"{b} \" on\"\nP \"Second\""));
    const QByteArray rtf = writeRtf(original);
    // The header's \f1 and \cf2 are gone from the written header, since the model drops the words
    // that named the source file's fonts and colours.
    QVERIFY2(rtf.contains("\\titlepg\\headery500\n{\\header \\pard \\qc Head\\par }"), rtf.constData());
    QVERIFY2(rtf.contains("{\\footerf \\pard Foot {\\field {\\*\\fldinst PAGE}{\\fldrslt 1}}\\par }"), rtf.constData());
    // Each comment where it was, once: the range around the text it covers; the first,
    // at the start of its paragraph, at the paragraph's end.
    QVERIFY2(rtf.contains(" Bo{\\*\\atrfstart 7}dy {\\b goes{\\*\\atrfend 7}{\\*\\atnid JD}{\\*\\atnauthor Jo Doe}\\chatn"
                          "{\\*\\annotation {\\*\\atnref 7}\\pard A remark}} on{\\*\\atnid X}{\\*\\atnauthor }\\chatn"
                          "{\\*\\annotation Later}{\\*\\atnid P}{\\*\\atnauthor }\\chatn{\\*\\annotation First}\\par"),
             rtf.constData());
    // Each of the three comments is written exactly once.
    QCOMPARE(rtf.count("\\chatn"), 3);

    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(describeDocument(copy), describeDocument(original));
    QStringList parts;
    for (const KeptPart &p : keptHeaders(copy))
        parts << QString::fromLatin1(p.word) + u'=' + p.text;
    for (const KeptPart &p : keptComments(copy))
        parts << QString::fromLatin1(p.word) + u'=' + p.initials + u'/' + p.author + u'/' + p.text;
    QCOMPARE(parts, QStringList({QStringLiteral("header=Head"), QStringLiteral("footerf=Foot 1"),
                                 QStringLiteral("annotation=JD/Jo Doe/A remark"), QStringLiteral("annotation=X//Later"),
                                 QStringLiteral("annotation=P//First")}));
    // Where each is: the range's characters, the anchors, and the tool tip they show.
    QStringList where;
    const QTextBlock first = copy.begin();
    // length() counts the closing paragraph separator, so the loop stops one short. The cursor
    // sits at i + 1 because a cursor's charFormat is that of the character before it, so entry i
    // describes character i.
    for (int i = 0; i < first.length() - 1; ++i) {
        QTextCursor at(&copy);
        at.setPosition(first.position() + i + 1);
        const QTextCharFormat format = at.charFormat();
        where << QStringLiteral("%1:%2/%3").arg(first.text()[i])
                     .arg(format.property(CommentRangeProperty).toList().value(0, -1).toInt())
                     .arg(format.property(CommentAnchorProperty).toList().value(0, -1).toInt());
    }
    // Characters "dy goes" carry comment 0's range. Its anchor sits on the 's', where the range
    // ends. Comment 1 (X) is anchored on the 'n' of "on".
    QCOMPARE(where.join(u' '), QStringLiteral(" :-1/-1 B:-1/-1 o:-1/-1 d:0/-1 y:0/-1  :0/-1 g:0/-1 o:0/-1 e:0/-1 s:0/0 "
                                              " :-1/-1 o:-1/-1 n:-1/1"));
    QTextCursor remark(&copy);
    remark.setPosition(first.position() + 4);
    // Position 4 reads the format of the 'd' inside the range, whose tool tip joins the author and
    // the comment text.
    QCOMPARE(remark.charFormat().toolTip(), QStringLiteral("Jo Doe: A remark"));
    // The comment that was at the paragraph's start is now anchored at its end.
    QTextCursor end(&copy);
    end.setPosition(first.position() + first.length() - 1);
    // The last character carries anchors 1 and 2. Comment 2 is P, which moved from the paragraph's
    // start.
    QCOMPARE(end.charFormat().property(CommentAnchorProperty).toList(), QVariantList({QVariant(1), QVariant(2)}));
    // In the first read document, comment 0 is listed on the first block.
    QCOMPARE(original.begin().blockFormat().property(CommentsProperty).toList(), QVariantList{QVariant(0)});
    // Writing the copy again still gives three comments, so repeated round trips do not duplicate
    // them.
    QCOMPARE(writeRtf(copy).count("\\chatn"), 3);
    QCOMPARE(keptHeaderPlaceWords(copy), QByteArray("\\titlepg\\headery500"));
}

// The window's document goes to paper through its copy: the copy keeps the headers
// and footers to print, an empty document too.
void TestRtfWriter::paperCopyPrintsHeadersAndFooters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("printed");
    QTest::newRow("text") << QByteArray("Body\\par") << QStringLiteral("Head 1|Body|Foot");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Head 1|Foot");
}

void TestRtfWriter::paperCopyPrintsHeadersAndFooters()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, printed);
    QTextDocument doc;
    // \chpgn is the page number, so the header prints as "Head 1" on the single page.
    QVERIFY(readRtf(rtfDocument("{\\header \\pard Head \\chpgn\\par}{\\footer \\pard Foot\\par}" + body), &doc).ok);
    // The PDF is written from pageCopy's document, not from doc. The expected text shows that the
    // copy carries the header and footer.
    const std::unique_ptr<QTextDocument> copy = pageCopy(doc);
    QTemporaryFile pdf;
    QVERIFY(pdf.open());
    PdfPage page;
    page.layout = localePageLayout();
    QVERIFY(writePdfPages(*copy, pdf, page).ok());
    pdf.close();
    // Pages are split on line ends and form feeds, and spaces are collapsed. Empty lines are then
    // removed, so only the printed words are joined with '|'.
    QStringList lines = pdfText(pdf.fileName()).split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    for (QString &line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    QCOMPARE(lines.join(u'|'), printed);
}

void TestRtfWriter::rewriteDocuments_data()
{
    QTest::addColumn<QString>("path");
    // Each .rtf file in the test data folder becomes one row named after the file. The QVERIFY
    // makes an empty folder a failure instead of a pass with no rows.
    const QDir dir(QStringLiteral(QUELT_TEST_DATA "/rtf/documents"));
    const QStringList files = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

// Documents of other word processors, once read, are written and read back the same.
void TestRtfWriter::rewriteDocuments()
{
    QFETCH(QString, path);
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument original;
    QVERIFY(readRtf(in.readAll(), &original).ok);
    QTextDocument copy;
    QVERIFY(readRtf(writeRtf(original), &copy).ok);
    QCOMPARE(describeDefaultFont(copy), describeDefaultFont(original));
    QCOMPARE(describeDocument(copy), describeDocument(original));
}

// Characters of code page 1252 are written as its bytes; the rest as \uN with a '?'
// for readers that do not know \u.
// A reader that ignores lists shows each item's marker from its \\listtext.
void TestRtfWriter::listsWithoutListSupport()
{
    QTextDocument doc;
    buildLists(doc);
    // The written RTF is checked to hold a list table, so the replacement below acts on list words
    // that exist.
    QByteArray rtf = writeRtf(doc);
    QVERIFY(rtf.contains("\\listtable"));
    rtf.replace("\\ls", "\\unknownls"); // no paragraph names its list any more
    QTextDocument plain;
    QVERIFY(readRtf(rtf, &plain).ok);
    // Each item's text starts with the marker and a tab taken from \listtext. The bullets for
    // disc, circle and square come back as •, ◦ and ▪.
    QCOMPARE(plain.toPlainText(),
             QStringLiteral("before\n1.\tone\ttab\na.\tone a\nb.\tone b\n2.\ttwo\nbetween\n"
                            "\u2022\tstyle -1\n\u25E6\tstyle -2\n\u25AA\tstyle -3\nA.\tstyle -6\ni.\tstyle -7\n"
                            "I.\tstyle -8\n1.\tindented\n\u2022\tin a cell\nafter"));
    // Only the table holding the cell's list remains as a child frame of the root frame.
    QCOMPARE(plain.rootFrame()->childFrames().size(), 1);
}

void TestRtfWriter::encoding()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("\u00E9\u20AC\u0416\U0001F600"));
    const QByteArray rtf = writeRtf(doc);
    // The header declares ANSI code page 1252 and default font 0.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(rtf.contains("\\uc1"));
    QVERIFY(rtf.contains("\\'e9\\'80\\u1046?\\u-10179?\\u-8704?"));
}

void TestRtfWriter::pictureKeepsJpegData()
{
    const QByteArray jpeg = imageFile(16, 16, QColor(200, 100, 50), "jpeg");
    QTextDocument original;
    original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("photo.jpg")), jpeg);
    QTextCursor c(&original);
    QTextImageFormat image;
    image.setName(QStringLiteral("photo.jpg"));
    // Only the width is given. The expected model reads @32x32, so the height follows the 16x16
    // picture's square shape.
    image.setWidth(32);
    c.insertImage(image);

    const QByteArray rtf = writeRtf(original);
    QVERIFY(rtf.contains("\\jpegblip"));
    // The first 64 hex digits of the original file appear in the output, so the JPEG bytes are
    // embedded as they were, with no re-encoding.
    QVERIFY(rtf.contains(jpeg.toHex().left(64)));
    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(describeDocument(copy), describeDocument(original));
    // The expected colour is read back from the decoded JPEG, because lossy compression may shift
    // it from the colour asked for.
    QCOMPARE(describeDocument(copy), QStringLiteral("P <img 16x16 %1 @32x32>").arg(QImage::fromData(jpeg).pixelColor(0, 0).name()));
}

void TestRtfWriter::missingPictureIsLeftOut()
{
    QTextDocument original;
    QTextCursor c(&original);
    c.insertText(QStringLiteral("a"));
    QTextImageFormat image;
    // No resource or file exists under this name, so the written document has no picture, and "a"
    // and "b" read back as one run.
    image.setName(QStringLiteral("/no/such/picture.png"));
    c.insertImage(image);
    c.insertText(QStringLiteral("b"));
    QTextDocument copy;
    QVERIFY(readRtf(writeRtf(original), &copy).ok);
    QCOMPARE(describeDocument(copy), QStringLiteral("P \"ab\""));
}

namespace {

// The body has a footnote after "Body" and an \ftnalt endnote after "and". \aftnnrlc numbers
// endnotes as lowercase Roman numerals, which is why the plain texts in editedNotes read "1" and
// "i".
const QByteArray NotesDocument = rtfDocument(
    "\\aftnnrlc Body{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Foot {\\b bold}\\par second}"
    " and{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} End.}\\par After\\par");

} // namespace

// Notes read from a file are written back as \footnote groups at their marks, not as
// paragraphs after the body, and read back as the same notes.
void TestRtfWriter::notesWrittenAsNotes()
{
    QTextDocument original;
    QVERIFY(readRtf(NotesDocument, &original).ok);
    const QString model = describeDocument(original);
    // The read model lists the notes as a block tagged P[notes].
    QVERIFY2(model.contains(QStringLiteral("P[notes]")), qPrintable(model));

    const QByteArray rtf = writeRtf(original);
    // Each note starts from the base font, so that other programs show it in it.
    QVERIFY2(rtf.contains("\\chftn }{\\footnote\\pard\\plain\\f0\\fs"), rtf.constData());
    QVERIFY(rtf.contains("\\aftnnrlc")); // endnotes numbered i, ii, iii as they were
    QVERIFY(rtf.contains("{\\footnote\\ftnalt"));
    // Both notes are written as \footnote groups, and no other ones are added.
    QCOMPARE(rtf.count("{\\footnote"), 2);
    // "Foot" comes before "After", so the note text sits at its mark inside the body and not in
    // paragraphs after it.
    QVERIFY(rtf.indexOf("Foot") < rtf.indexOf("After")); // in the body, not after it

    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(describeDocument(copy), model);
}

// What the user did to a note in the editor: the note's text deleted (its mark stays
// as text), text typed after a mark (it stays text), a mark deleted (the note's text
// stays as paragraphs).
void TestRtfWriter::editedNotes_data()
{
    QTest::addColumn<QString>("remove"); // text to delete
    QTest::addColumn<QString>("insertAfter"); // text after which "typed" is inserted
    QTest::addColumn<int>("notes");      // \footnote groups written
    QTest::addColumn<QString>("plainText");

    // The note paragraphs follow the body after an empty line, each starting with its mark: "1"
    // and "i".
    QTest::newRow("unchanged") << QString() << QString() << 2
                               << QStringLiteral("Body1 andi\nAfter\n\n1 Foot bold\nsecond\ni End.");
    QTest::newRow("text typed after a mark") << QString() << QStringLiteral("Body1") << 2
                                             << QStringLiteral("Body1typed andi\nAfter\n\n1 Foot bold\nsecond\ni End.");
    // The leading line end removes the endnote's paragraph together with the break before it, so
    // only the footnote is written back.
    QTest::newRow("note text deleted") << QStringLiteral("\ni End.") << QString() << 1
                                       << QStringLiteral("Body1 andi\nAfter\n\n1 Foot bold\nsecond");
    // With the footnote mark gone, its text reads back as plain paragraphs, and only the endnote
    // is written as a note.
    QTest::newRow("mark deleted") << QStringLiteral("Body1") << QString() << 1
                                  << QStringLiteral(" andi\nAfter\n1 Foot bold\nsecond\n\ni End.");
}

void TestRtfWriter::editedNotes()
{
    QFETCH(QString, remove);
    QFETCH(QString, insertAfter);
    QFETCH(int, notes);
    QFETCH(QString, plainText);
    QTextDocument doc;
    QVERIFY(readRtf(NotesDocument, &doc).ok);
    if (!remove.isEmpty()) {
        // A leading line end: the paragraph goes with the break before it.
        QTextCursor found = doc.find(remove.startsWith(u'\n') ? remove.mid(1) : remove);
        QVERIFY(!found.isNull());
        if (remove.startsWith(u'\n')) {
            const int end = found.selectionEnd();
            // The selection is widened one position back to take in the break before the found
            // text. It keeps its original end.
            found.setPosition(found.selectionStart() - 1);
            found.setPosition(end, QTextCursor::KeepAnchor);
        }
        found.removeSelectedText();
    }
    if (!insertAfter.isEmpty()) {
        QTextCursor found = doc.find(insertAfter);
        QVERIFY(!found.isNull());
        QTextCursor at(&doc);
        at.setPosition(found.selectionEnd());
        at.insertText(QStringLiteral("typed")); // takes the mark's format, as typing does
    }
    const QByteArray rtf = writeRtf(doc);
    // The count of \footnote groups shows which notes the writer still saw as notes after the
    // edit.
    QCOMPARE(rtf.count("{\\footnote"), notes);
    QTextDocument copy;
    QVERIFY(readRtf(rtf, &copy).ok);
    QCOMPARE(copy.toPlainText().replace(QChar::ParagraphSeparator, u'\n'), plainText);
}

// Unlike the tokenizer test, a Qt application object is started before the tests run.
QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
