// RTF against a real peer, LibreOffice in headless mode: what we write opens there with
// the same text and formatting, and what it writes opens here the same way.
//
// One table of paragraphs and runs says what the document holds. The test builds it as
// a QTextDocument for our writer, and tests/data/interop/formatting.html says the same
// in HTML for LibreOffice to turn into RTF. Documents coming back are checked against
// the table: paragraph and cell texts, and for every run its bold, italic, underline,
// strike, colour, size, face and its paragraph's alignment.

#include "office.h"
#include "testfiles.h"
#include "rtf/rtfcharformat.h"
#include "rtf/rtfkept.h"
#include "rtf/rtfnotes.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfstyles.h"
#include "rtf/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {

// ---- What the document holds ---------------------------------------------------------

const QString kSans = QStringLiteral("DejaVu Sans");
// The second face in the table; runs that name it get an explicit family in buildDocument, while
// every other run stays on the default kSans.
const QString kSerif = QStringLiteral("DejaVu Serif");
// buildDocument and the HTML-reading tests make this the default font's size, so a run that sets
// no size reads back as 12 through sizeOf. Runs at this size set no size of their own.
constexpr qreal kBaseSize = 12;

// One stretch of text and the formatting it must come back with. The defaults describe plain black
// kSans text at the base size, so each table entry names only what differs through designated
// initialisers.
struct Run {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Zero stands both for black and for "no colour set": buildDocument sets no foreground for it,
    // and colourOf reports 0 for a format without a brush, so both cases compare equal.
    QRgb colour = 0x000000;
    qreal size = kBaseSize;
    QString family = kSans; // empty: not checked (the peer picks its own Asian font)
};

// The horizontal alignments the check tells apart; toQt turns them into Qt flags for building, and
// alignmentOf maps a block's flags back for comparing.
enum class Align { Left, Centre, Right, Justify };

// All runs of a paragraph share its alignment; differences checks the block holding each run
// against it.
struct Paragraph {
    Align align;
    QList<Run> runs;
};

// Built once as a function-local static; the order is the order of the paragraphs in the document,
// and expectedLines derives the text lines from it.
const QList<Paragraph> &paragraphsBeforeTable()
{
    // The fourth paragraph mixes accented Latin, the euro sign, curly quotes, Greek and CJK text,
    // so that characters outside ASCII pass through the codec. Its CJK run leaves the face
    // unchecked.
    static const QList<Paragraph> paragraphs = {
        {Align::Left,
         {{.text = QStringLiteral("Plain start ")},
          {.text = QStringLiteral("bold words"), .bold = true},
          {.text = QStringLiteral(" ")},
          {.text = QStringLiteral("italic words"), .italic = true},
          {.text = QStringLiteral(" ")},
          {.text = QStringLiteral("underlined words"), .underline = true},
          {.text = QStringLiteral(" ")},
          {.text = QStringLiteral("struck words"), .strike = true}}},
        {Align::Centre,
         {{.text = QStringLiteral("red centred"), .colour = 0xC00000}, {.text = QStringLiteral(" and plain")}}},
        {Align::Right, {{.text = QStringLiteral("big right"), .size = 20}}},
        {Align::Left,
         {{.text = QStringLiteral("serif face"), .family = kSerif},
          {.text = QStringLiteral(" ")},
          {.text = QStringLiteral("bold italic"), .bold = true, .italic = true},
          {.text = QStringLiteral(" café € “q” Ελληνικά ")},
          {.text = QStringLiteral("日本語"), .family = QString()}}},
        {Align::Centre,
         {{.text = QStringLiteral("all at once"),
           .bold = true,
           .underline = true,
           .colour = 0x0000C0,
           .size = 14,
           .family = kSerif}}},
    };
    // Returned by reference, so every caller sees the same table and no copy is made per call.
    return paragraphs;
}

// Rows of cells for the one table after the paragraphs. buildDocument sizes the table from the
// number of rows and the length of the first row, so every row must have that many cells.
const QList<QStringList> &tableCells()
{
    static const QList<QStringList> cells = {{QStringLiteral("Item"), QStringLiteral("Cost")},
                                             {QStringLiteral("Tea"), QStringLiteral("2 €")}};
    return cells;
}

// Text after the table, showing that readers go back to body text once the table ends.
const QString kLastParagraph = QStringLiteral("End");

// The lines the document's text should come back as: a paragraph per line, a table
// row per line with its cells joined by " | ".
QStringList expectedLines()
{
    // The paragraph lines come first, then one line per table row, then the last paragraph, the
    // order in which appendLines walks a document.
    QStringList lines;
    for (const Paragraph &paragraph : paragraphsBeforeTable()) {
        QString text;
        for (const Run &run : paragraph.runs)
            text += run.text;
        // Runs are joined and then simplified, as normalised does for documents. For example, "red
        // centred" and " and plain" give "red centred and plain"; separator runs of one space
        // collapse into single spaces between words.
        lines << text.simplified();
    }
    for (const QStringList &row : tableCells())
        lines << row.join(QStringLiteral(" | "));
    lines << kLastParagraph;
    return lines;
}

// Centre maps to AlignHCenter, the flag alignmentOf tests for Centre.
Qt::Alignment toQt(Align align)
{
    switch (align) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Justify: return Qt::AlignJustify;
    }
    // Reached only for a value outside the four enumerators; it gives the function a return on
    // every path.
    return Qt::AlignLeft;
}

// Fills an empty document with the table's paragraphs, the table and the last paragraph, formatted
// as an editor would, for our writer to save.
void buildDocument(QTextDocument *doc)
{
    // Set before any text, so that runs without their own size or face take this font, which
    // sizeOf and familyOf fall back to when reading back.
    doc->setDefaultFont(QFont(kSans, int(kBaseSize)));
    QTextCursor cursor(doc);
    bool first = true;
    for (const Paragraph &paragraph : paragraphsBeforeTable()) {
        QTextBlockFormat block;
        block.setAlignment(toQt(paragraph.align));
        // A new document already holds one empty block: the first paragraph takes its format
        // instead of adding a block, which would leave an empty line before it.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        // Later paragraphs get a new block with an empty character format, so the new block does
        // not inherit the previous run's formatting.
        first = false;
        for (const Run &run : paragraph.runs) {
            // Only what differs from the base font is set, as an editor does.
            QTextCharFormat format;
            if (run.bold)
                format.setFontWeight(QFont::Bold);
            if (run.italic)
                format.setFontItalic(true);
            if (run.underline)
                format.setFontUnderline(true);
            if (run.strike)
                format.setFontStrikeOut(true);
            // Black is skipped, matching colourOf's 0 for a format with no brush.
            if (run.colour != 0)
                format.setForeground(QColor::fromRgb(run.colour));
            if (run.size != kBaseSize)
                format.setFontPointSize(run.size);
            // kSans is the default already, and an empty family means the run stays on the default
            // face.
            if (!run.family.isEmpty() && run.family != kSans)
                format.setFontFamilies({run.family});
            cursor.insertText(run.text, format);
        }
    }
    // Inserted after the last run, so the table follows the fifth paragraph; with the shown cells
    // it is 2 rows by 2 columns.
    QTextTable *table = cursor.insertTable(int(tableCells().size()), int(tableCells().first().size()));
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->columns(); ++column)
            table->cellAt(row, column).firstCursorPosition().insertText(tableCells()[row][column]);
    // Leaves the table, which leaves the cursor in the cell it opened, for the block that follows
    // it, so kLastParagraph is not written into a cell.
    cursor.movePosition(QTextCursor::End);
    // An empty format keeps "End" plain whatever format the block beneath the cursor carries.
    cursor.insertText(kLastParagraph, QTextCharFormat());
}

// ---- What a document came back as ---------------------------------------------------

QString normalised(QString text)
{
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.simplified();
}

// Walks a frame in document order, adding one line per block and one line per table row; nested
// frames that are not tables are walked in place.
void appendLines(QTextFrame *frame, QStringList *lines)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // A non-null child frame means the iterator stands on a frame rather than a block.
        if (QTextFrame *child = it.currentFrame()) {
            auto *table = qobject_cast<QTextTable *>(child);
            if (!table) {
                appendLines(child, lines);
                continue;
            }
            for (int row = 0; row < table->rows(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // Selecting from the cell's first to its last position takes all of its text,
                    // even when the cell holds more than one block.
                    QTextCursor cursor = cell.firstCursorPosition();
                    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                    cells << normalised(cursor.selectedText());
                }
                // Cells join as in expectedLines, so a row comes out as "Tea | 2 €".
                lines->append(cells.join(QStringLiteral(" | ")));
            }
        } else {
            lines->append(normalised(it.currentBlock().text()));
        }
    }
}

// Qt's HTML reader puts an empty paragraph after every table: documents read through
// it are compared without empty paragraphs. Documents our reader made are compared as
// they are, but for the empty paragraph after the last paragraph mark.
enum class EmptyParagraphs { Keep, Ignore };

// Lines of the whole document. Ignore drops every empty line; both modes drop empty lines at the
// end, so [..., "End", ""] becomes [..., "End"].
QStringList documentLines(const QTextDocument &doc, EmptyParagraphs empty)
{
    QStringList lines;
    appendLines(doc.rootFrame(), &lines);
    if (empty == EmptyParagraphs::Ignore)
        lines.removeAll(QString());
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

Align alignmentOf(const QTextBlock &block)
{
    // Only the horizontal bits are kept, so vertical flags do not change the result.
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested first; AlignTrailing counts as right, and anything else, including no
    // alignment at all, is taken as Left.
    if (align & Qt::AlignHCenter)
        return Align::Centre;
    if (align & Qt::AlignJustify)
        return Align::Justify;
    if (align & (Qt::AlignRight | Qt::AlignTrailing))
        return Align::Right;
    return Align::Left;
}

// Only the first family in the format's own list counts; when the list is missing or its first
// entry is empty, the document's default face stands in.
QString familyOf(const QTextCharFormat &format, const QTextDocument &doc)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    return families.isEmpty() || families.first().isEmpty() ? doc.defaultFont().family() : families.first();
}

qreal sizeOf(const QTextCharFormat &format, const QTextDocument &doc)
{
    // Only an explicit point size counts; otherwise the default font's size is used, so an unsized
    // run in a document whose default is 12 reports 12.
    return format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : doc.defaultFont().pointSizeF();
}

QRgb colourOf(const QTextCharFormat &format)
{
    const QBrush brush = format.foreground();
    // A format without a brush reads as black; otherwise the alpha byte is masked off, so
    // 0xFFC00000 compares equal to 0xC00000.
    return brush.style() == Qt::NoBrush ? 0x000000 : (brush.color().rgb() & 0xFFFFFF);
}

// The run's text in quotes, heading each reported problem.
QString describe(const Run &run)
{
    return QStringLiteral("\"%1\"").arg(run.text);
}

// Every difference between the document and the table, one line each.
QStringList differences(const QTextDocument &doc, EmptyParagraphs empty)
{
    // Collects every problem rather than stopping at the first, so one failing test shows
    // everything that went wrong at once.
    QStringList problems;
    const QStringList lines = documentLines(doc, empty);
    // Text first: the whole line list against expectedLines, reported once with both lists
    // indented, one line each.
    if (lines != expectedLines())
        problems << QStringLiteral("text: got\n  %1\nwanted\n  %2")
                        .arg(lines.join(QStringLiteral("\n  ")), expectedLines().join(QStringLiteral("\n  ")));

    for (const Paragraph &paragraph : paragraphsBeforeTable()) {
        for (const Run &run : paragraph.runs) {
            // Runs of nothing but white space, such as the single-space separators, have no
            // formatting checked.
            if (run.text.trimmed().isEmpty())
                continue;
            // The first case-sensitive match from the start is taken, so each checked run's
            // trimmed text must first occur where the table puts it, or another place's formatting
            // is checked.
            const QTextCursor found = doc.find(run.text.trimmed(), 0, QTextDocument::FindCaseSensitively);
            if (found.isNull()) {
                problems << describe(run) + QStringLiteral(" not found");
                continue;
            }
            const int start = found.selectionStart();
            const int end = found.selectionEnd();
            // The alignment comes from the block holding the match's start.
            const QTextBlock block = doc.findBlock(start);
            if (alignmentOf(block) != paragraph.align)
                problems << describe(run) + QStringLiteral(": alignment %1, wanted %2")
                                                .arg(int(alignmentOf(block)))
                                                .arg(int(paragraph.align));
            // Every fragment of that block that overlaps the match is checked; a run split into
            // several fragments must carry its formatting in each of them.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Half-open overlap test: with a match over 10..20, a fragment at 18 of length 5
                // is checked, and one starting at 20 is not.
                if (fragment.position() >= end || fragment.position() + fragment.length() <= start)
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QString where = describe(run) + QStringLiteral(" (fragment \"%1\"): ").arg(fragment.text());
                const auto check = [&](bool same, const QString &what, const QString &got, const QString &wanted) {
                    if (!same)
                        problems << where + QStringLiteral("%1 %2, wanted %3").arg(what, got, wanted);
                };
                const auto yesNo = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
                // A weight at or above DemiBold counts as bold, so a peer writing a lighter bold
                // weight than Bold still passes.
                const bool bold = format.fontWeight() >= QFont::DemiBold;
                check(bold == run.bold, QStringLiteral("bold"), yesNo(bold), yesNo(run.bold));
                check(format.fontItalic() == run.italic, QStringLiteral("italic"), yesNo(format.fontItalic()),
                      yesNo(run.italic));
                check(format.fontUnderline() == run.underline, QStringLiteral("underline"),
                      yesNo(format.fontUnderline()), yesNo(run.underline));
                check(format.fontStrikeOut() == run.strike, QStringLiteral("strike"), yesNo(format.fontStrikeOut()),
                      yesNo(run.strike));
                const QRgb colour = colourOf(format);
                check(colour == run.colour, QStringLiteral("colour"), QString::number(colour, 16),
                      QString::number(run.colour, 16));
                const qreal size = sizeOf(format, doc);
                // Sizes within 0.51 points match, so a half-point rounding passes: 20 against 20.5
                // passes, 20 against 21 fails.
                check(qAbs(size - run.size) < 0.51, QStringLiteral("size"), QString::number(size),
                      QString::number(run.size));
                // A run with an empty family skips the face check; faces compare without regard to
                // case.
                if (!run.family.isEmpty()) {
                    const QString family = familyOf(format, doc);
                    check(family.compare(run.family, Qt::CaseInsensitive) == 0, QStringLiteral("face"), family,
                          run.family);
                }
            }
        }
    }
    return problems;
}

} // namespace

class TestInteropLibreOffice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void fixtureSaysWhatTheTableSays();
    void ourRtfOpensInLibreOffice();
    void libreOfficeRtfOpensHere();
    void ourRtfSurvivesLibreOfficeRoundTrip();
    void listsAndTabStopsSurviveLibreOfficeRoundTrip();
    void constructsReadAsLibreOfficeReadsThem_data();
    void constructsReadAsLibreOfficeReadsThem();
    void ourFootnoteIsLibreOfficesFootnote();
    void styledDocumentWithHeadersAndCommentsReachesLibreOffice();

private:
    // Paths inside this test run's temporary folder, removed with it.
    QString work(const QString &name) const { return m_work.filePath(name); }
    QString writeOurs();

    // One Office for every test in the run, so they share its private profile.
    Office m_office;
    QTemporaryDir m_work;
};

// Skips the test when LibreOffice is missing, or fails it where the CI variable is set.
#define REQUIRE_OFFICE() QUELT_REQUIRE_OFFICE(m_office)

void TestInteropLibreOffice::initTestCase()
{
    // Every test writes into m_work, so an invalid folder stops the run here.
    QVERIFY(m_work.isValid());
}

void TestInteropLibreOffice::fixtureSaysWhatTheTableSays()
{
    // The HTML fixture and the table must agree, or the LibreOffice tests below would
    // blame the codec for a fault of the fixture. Qt's own HTML reader judges it.
    QTextDocument doc;
    // The same default face and size as buildDocument, so runs the HTML leaves unstyled read as
    // kSans at 12.
    doc.setDefaultFont(QFont(kSans, int(kBaseSize)));
    doc.setHtml(QString::fromUtf8(readFile(QStringLiteral(QUELT_TEST_DATA "/interop/formatting.html"))));
    const QStringList problems = differences(doc, EmptyParagraphs::Ignore);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // And the check is able to fail: one changed run is reported.
    QTextCursor cursor = doc.find(QStringLiteral("italic words"));
    // Turning the italic run bold changes only formatting: the text lines still match, and the one
    // fragment yields exactly one bold mismatch.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    QCOMPARE(differences(doc, EmptyParagraphs::Ignore).size(), 1);
}

QString TestInteropLibreOffice::writeOurs()
{
    QTextDocument doc;
    buildDocument(&doc);
    const QString path = work(QStringLiteral("ours.rtf"));
    return writeFile(path, quelt::rtf::writeRtf(doc)) ? path : QString();
}

void TestInteropLibreOffice::ourRtfOpensInLibreOffice()
{
    REQUIRE_OFFICE();
    const QString ours = writeOurs();
    QVERIFY(!ours.isEmpty());
    const QString outDir = work(QStringLiteral("ours-as-html"));
    QVERIFY(QDir().mkpath(outDir));

    QString error;
    // LibreOffice reads our RTF and saves its reading as HTML; no input filter is named, so it
    // picks the reader itself.
    const QString html = m_office.convert(ours, kToHtml, outDir, QString(), &error);
    QVERIFY2(!html.isEmpty(), qPrintable(error));

    QTextDocument doc;
    // The same default as in the fixture test, for runs the HTML leaves unstyled.
    doc.setDefaultFont(QFont(kSans, int(kBaseSize)));
    // LibreOffice writes struck text as <strike>, which Qt's HTML reader does not know;
    // <s> means the same to both.
    QString text = QString::fromUtf8(readFile(html));
    text.replace(QStringLiteral("<strike>"), QStringLiteral("<s>"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("</strike>"), QStringLiteral("</s>"), Qt::CaseInsensitive);
    // The check comes after the replacements, which cannot empty a file that had text.
    QVERIFY(!text.isEmpty());
    doc.setHtml(text);
    // Read through Qt's HTML reader, so empty paragraphs are ignored.
    const QStringList problems = differences(doc, EmptyParagraphs::Ignore);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestInteropLibreOffice::libreOfficeRtfOpensHere()
{
    REQUIRE_OFFICE();
    // A copy, so that the peer never writes next to the repository's fixture.
    const QString input = work(QStringLiteral("theirs.html"));
    QVERIFY(QFile::copy(QStringLiteral(QUELT_TEST_DATA "/interop/formatting.html"), input));
    const QString outDir = work(QStringLiteral("theirs-as-rtf"));
    QVERIFY(QDir().mkpath(outDir));

    QString error;
    // The input filter makes LibreOffice read the file as HTML for its word processor before
    // writing RTF.
    const QString rtf = m_office.convert(input, kToRtf, outDir, kFromHtml, &error);
    QVERIFY2(!rtf.isEmpty(), qPrintable(error));

    QTextDocument doc;
    // Read by our reader straight from LibreOffice's bytes; a failed read reports the reader's
    // error.
    const quelt::rtf::ReadResult read = quelt::rtf::readRtf(readFile(rtf), &doc);
    QVERIFY2(read.ok, qPrintable(read.error));
    // Keep, because our reader built this document.
    const QStringList problems = differences(doc, EmptyParagraphs::Keep);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestInteropLibreOffice::ourRtfSurvivesLibreOfficeRoundTrip()
{
    REQUIRE_OFFICE();
    // Ours opened there and saved again as RTF, then opened here: both directions on the
    // peer's own reading of our file.
    const QString ours = writeOurs();
    QVERIFY(!ours.isEmpty());
    const QString outDir = work(QStringLiteral("ours-as-rtf"));
    QVERIFY(QDir().mkpath(outDir));

    QString error;
    // Out as RTF again, so our reader reads the peer's own writing of our file.
    const QString rtf = m_office.convert(ours, kToRtf, outDir, QString(), &error);
    QVERIFY2(!rtf.isEmpty(), qPrintable(error));
    QVERIFY(readFile(rtf) != readFile(ours)); // really the peer's writing, not our file

    QTextDocument doc;
    const quelt::rtf::ReadResult read = quelt::rtf::readRtf(readFile(rtf), &doc);
    QVERIFY2(read.ok, qPrintable(read.error));
    const QStringList problems = differences(doc, EmptyParagraphs::Keep);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

// Lists and tab stops, ours opened there and saved again as RTF, then opened here:
// the items are items of lists of the same styles, their markers are not text, and
// the tab stops are where they were.
void TestInteropLibreOffice::listsAndTabStopsSurviveLibreOfficeRoundTrip()
{
    REQUIRE_OFFICE();
    QTextDocument doc;
    doc.setDefaultFont(QFont(kSans, int(kBaseSize)));
    QTextCursor cursor(&doc);
    // A plain first paragraph, outside any list; the checks below start at the block after it.
    cursor.insertText(QStringLiteral("Intro"));
    struct Item {
        QString text;
        QTextListFormat::Style style;
        int indent;
    };
    // Two decimal items with a lower-alpha item between them at a deeper indent, then a disc item,
    // so that a list broken by a nested one must be rejoined.
    const QList<Item> items = {
        {QStringLiteral("first"), QTextListFormat::ListDecimal, 1},
        {QStringLiteral("sub"), QTextListFormat::ListLowerAlpha, 2},
        {QStringLiteral("second"), QTextListFormat::ListDecimal, 1},
        {QStringLiteral("dot"), QTextListFormat::ListDisc, 1},
    };
    // One list per style: a style met again adds its block to the existing list, so "first" and
    // "second" share one decimal list.
    QHash<QTextListFormat::Style, QTextList *> lists;
    for (const Item &item : items) {
        cursor.insertBlock(QTextBlockFormat());
        if (QTextList *list = lists.value(item.style)) {
            list->add(cursor.block());
        } else {
            QTextListFormat format;
            format.setStyle(item.style);
            format.setIndent(item.indent);
            lists.insert(item.style, cursor.createList(format));
        }
        cursor.insertText(item.text);
    }
    QTextBlockFormat tabbed;
    // One left and one right tab stop, whose positions and kinds must come back.
    tabbed.setTabPositions({QTextOption::Tab(60, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab)});
    cursor.insertBlock(tabbed);
    // The tabs are text; documentLines simplifies them into single spaces, giving "name kind
    // value".
    cursor.insertText(QStringLiteral("name\tkind\tvalue"));

    const QString ours = work(QStringLiteral("lists.rtf"));
    QVERIFY(writeFile(ours, quelt::rtf::writeRtf(doc)));
    const QString outDir = work(QStringLiteral("lists-as-rtf"));
    QVERIFY(QDir().mkpath(outDir));
    QString error;
    const QString rtf = m_office.convert(ours, kToRtf, outDir, QString(), &error);
    QVERIFY2(!rtf.isEmpty(), qPrintable(error));
    QVERIFY(readFile(rtf) != readFile(ours));

    QTextDocument back;
    QVERIFY(quelt::rtf::readRtf(readFile(rtf), &back).ok);
    // The markers must not come back as text: each item's line holds its words alone.
    const QStringList lines = documentLines(back, EmptyParagraphs::Keep);
    QCOMPARE(lines, QStringList({QStringLiteral("Intro"), QStringLiteral("first"), QStringLiteral("sub"),
                                 QStringLiteral("second"), QStringLiteral("dot"), QStringLiteral("name kind value")}));
    // Starts at "first", just after "Intro", and walks the items in the order they were made.
    QTextBlock block = back.begin().next();
    for (const Item &item : items) {
        QCOMPARE(block.text(), item.text);
        QVERIFY2(block.textList(), qPrintable(item.text));
        QCOMPARE(block.textList()->format().style(), item.style);
        QCOMPARE(block.textList()->format().indent(), item.indent);
        block = block.next();
    }
    // The block after the items is the tabbed one and belongs to no list.
    QCOMPARE(block.textList(), nullptr);
    // The blocks after "Intro" run first, sub, second, so this compares the lists of "first" and
    // "second": one list object, not two.
    QCOMPARE(back.begin().next().textList(), back.begin().next().next().next().textList());
    const QList<QTextOption::Tab> tabs = block.blockFormat().tabPositions();
    QCOMPARE(tabs.size(), 2);
    // Rounded, so that fractions from converting units in the files still match.
    QCOMPARE(qRound(tabs[0].position), 60);
    QCOMPARE(tabs[0].type, QTextOption::LeftTab);
    QCOMPARE(qRound(tabs[1].position), 300);
    QCOMPARE(tabs[1].type, QTextOption::RightTab);
}

// Constructs as other writers write them, read here and by LibreOffice (its reading
// saved as HTML, read by Qt): the texts that matter are in both readings, the words
// that must not be text are in neither, and a paragraph's alignment is the same.
void TestInteropLibreOffice::constructsReadAsLibreOfficeReadsThem_data()
{
    // Raw RTF as other writers write it, the texts both readings must hold, and the texts neither
    // may hold.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("rightAligned"); // a paragraph both must read as right-aligned

    // Shared opening with its font table but no closing brace; each row adds its body and closes
    // the group.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n";
    // A direct right alignment on a paragraph whose style is left-aligned must read as
    // right-aligned in both readings.
    QTest::newRow("alignment through a style")
        << head + "{\\stylesheet{\\s0\\ql Normal;}{\\s28\\ql\\sbasedon0 Body;}}\n\\pard\\qr\\s28 Styled right\\par\\pard\\s28 Left\\par}"
        << QStringList{QStringLiteral("Styled right")} << QStringList() << QStringLiteral("Styled right");
    // The shape's property names and values must not leak into the text, while the box's words and
    // the words around it must be there.
    QTest::newRow("text box")
        << head + "Before\\par{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright3000\\shpbottom1000\\shpfhdr0\\shpbxcolumn"
                  "\\shpbypara\\shpwr2\\shpz0{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}"
                  "{\\shptxt\\pard Boxed words\\par}}}After\\par}"
        // LibreOffice's HTML puts the box inside the anchor's first word: "A Boxed words fter".
        << QStringList{QStringLiteral("Before"), QStringLiteral("Boxed words"), QStringLiteral("fter")}
        << QStringList{QStringLiteral("fFilled"), QStringLiteral("fLine"), QStringLiteral("shapeType")} << QString();
    // An ANSI code page 932 document with one font of charset 0 and one of charset 128: the same
    // kind of escaped bytes must be read through each font's own charset.
    QTest::newRow("quote in a Western font beside a double-byte font")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                      "{\\f1\\fnil\\fcharset128 MS Mincho;}}\n\\f0 \\'93This\\'94 is \\f1 \\'93\\'fa\\'96\\'7b\\f0  text\\par}")
        << QStringList{QStringLiteral("\u201CThis\u201D is"), QStringLiteral("\u65E5\u672C")} << QStringList() << QString();
    // A SYMBOL field whose result is one character; the words around it must survive in both
    // readings.
    QTest::newRow("SYMBOL field")
        << head + "Angle {\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\" \\\\s 12}{\\fldrslt\\f0 a}} here\\par}"
        << QStringList{QStringLiteral("Angle"), QStringLiteral("here")} << QStringList() << QString();
}

void TestInteropLibreOffice::constructsReadAsLibreOfficeReadsThem()
{
    REQUIRE_OFFICE();
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, rightAligned);

    const QString input = work(QStringLiteral("construct.rtf"));
    // The same input file serves every row and is overwritten each time.
    QVERIFY(writeFile(input, rtf));
    // Each row converts into its own folder, named after its data tag with spaces turned into
    // dashes.
    const QString outDir = work(QStringLiteral("construct-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(outDir));
    QString error;
    const QString html = m_office.convert(input, kToHtml, outDir, QString(), &error);
    QVERIFY2(!html.isEmpty(), qPrintable(error));

    QTextDocument theirs;
    // LibreOffice's reading goes through Qt's HTML reader; ours is read from the row's bytes, not
    // from a file.
    theirs.setHtml(QString::fromUtf8(readFile(html)));
    QTextDocument ours;
    QVERIFY(quelt::rtf::readRtf(rtf, &ours).ok);
    // Both plain texts are normalised, so spacing and no-break spaces do not decide the outcome.
    const QString theirText = normalised(theirs.toPlainText());
    const QString ourText = normalised(ours.toPlainText());
    for (const QString &text : present) {
        QVERIFY2(theirText.contains(text), qPrintable(QStringLiteral("LibreOffice lacks \"%1\": %2").arg(text, theirText)));
        QVERIFY2(ourText.contains(text), qPrintable(QStringLiteral("we lack \"%1\": %2").arg(text, ourText)));
    }
    for (const QString &text : absent) {
        QVERIFY2(!theirText.contains(text), qPrintable(theirText));
        QVERIFY2(!ourText.contains(text), qPrintable(ourText));
    }
    // Rows with an empty name skip the alignment check.
    if (!rightAligned.isEmpty()) {
        const QTextCursor their = theirs.find(rightAligned);
        const QTextCursor our = ours.find(rightAligned);
        QVERIFY(!their.isNull() && !our.isNull());
        QCOMPARE(alignmentOf(their.block()), Align::Right);
        QCOMPARE(alignmentOf(our.block()), Align::Right);
    }
    // The symbol: the Symbol font's alpha, as Unicode here; LibreOffice shows the field
    // as its code in the Symbol font (an "a" that font draws as alpha).
    if (QByteArray(QTest::currentDataTag()) == "SYMBOL field") {
        QVERIFY2(ourText.contains(QStringLiteral("Angle \u03B1 here")), qPrintable(ourText));
        // LibreOffice's reading is accepted as a real alpha, the Symbol font's private-use code
        // for it, or the plain letter.
        QVERIFY2(theirText.contains(QStringLiteral("Angle \u03B1")) || theirText.contains(QStringLiteral("Angle \uF061"))
                     || theirText.contains(QStringLiteral("Angle a")),
                 qPrintable(theirText));
    }
}

// A footnote written by us is a footnote to LibreOffice: in its HTML the note and its
// anchor, and in the RTF it writes again, a note that reads back here as a note.
void TestInteropLibreOffice::ourFootnoteIsLibreOfficesFootnote()
{
    REQUIRE_OFFICE();
    QTextDocument doc;
    // The footnote document is made by our reader from RTF, and our writer's output of it is what
    // LibreOffice gets.
    QVERIFY(quelt::rtf::readRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}Body text{\\super\\chftn}"
                                "{\\footnote\\pard\\plain{\\super\\chftn} The note.} goes on.\\par}",
                                &doc)
                .ok);
    const QString ours = work(QStringLiteral("footnote.rtf"));
    QVERIFY(writeFile(ours, quelt::rtf::writeRtf(doc)));

    const QString htmlDir = work(QStringLiteral("footnote-html"));
    QVERIFY(QDir().mkpath(htmlDir));
    QString error;
    const QString html = m_office.convert(ours, kToHtml, htmlDir, QString(), &error);
    QVERIFY2(!html.isEmpty(), qPrintable(error));
    const QString htmlText = QString::fromUtf8(readFile(html));
    // Anchor and note ids in LibreOffice's HTML show that it read a footnote and not inline text.
    QVERIFY2(htmlText.contains(QStringLiteral("sdfootnote1anc")), qPrintable(htmlText));
    QVERIFY2(htmlText.contains(QStringLiteral("id=\"sdfootnote1\"")), qPrintable(htmlText));

    const QString rtfDir = work(QStringLiteral("footnote-rtf"));
    QVERIFY(QDir().mkpath(rtfDir));
    const QString rtf = m_office.convert(ours, kToRtf, rtfDir, QString(), &error);
    QVERIFY2(!rtf.isEmpty(), qPrintable(error));
    QTextDocument back;
    QVERIFY(quelt::rtf::readRtf(readFile(rtf), &back).ok);
    const QTextCursor mark = back.find(QStringLiteral("Body text"));
    QVERIFY(!mark.isNull());
    // Set when any fragment carries the note-mark property, and when a block marked as note text
    // holds the note's words.
    bool anchored = false;
    bool noted = false;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            anchored = anchored || it.fragment().charFormat().hasProperty(quelt::rtf::NoteMarkProperty);
        if (b.blockFormat().hasProperty(quelt::rtf::NoteTextProperty) && b.text().contains(QStringLiteral("The note.")))
            noted = true;
    }
    QVERIFY2(anchored && noted, qPrintable(back.toPlainText()));
    // The mark reads as its number right after the body text, and the note's own text comes after
    // the body's.
    QVERIFY(normalised(back.toPlainText()).startsWith(QStringLiteral("Body text1 goes on.")));
}

// A document with styles, hidden text, underline kinds, effects, a header, a footer and
// a comment, read and written by us: LibreOffice shows the same style names,
// attributes and parts, and what it writes again reads back here with them.
void TestInteropLibreOffice::styledDocumentWithHeadersAndCommentsReachesLibreOffice()
{
    REQUIRE_OFFICE();
    QTextDocument doc;
    // One source holding a paragraph style based on Normal, a character style, a header, a footer,
    // a comment over one word, hidden text, four underline kinds, shadow and double
    // strike-through.
    QVERIFY(quelt::rtf::readRtf(
                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
                "{\\stylesheet{\\ql\\fs24 Normal;}{\\s1\\qc\\sb240\\b\\fs32\\sbasedon0\\snext0 Quelt Title;}"
                "{\\*\\cs15\\additive\\i\\cf1 Quelt Stress;}}\n"
                "{\\header \\pard Quelt head\\par}{\\footer \\pard Quelt foot\\par}"
                "\\pard\\s1 Title {\\*\\atrfstart 4}line{\\*\\atrfend 4}{\\*\\atnid QR}{\\*\\atnauthor Quelt Reviewer}\\chatn"
                "{\\*\\annotation{\\*\\atnref 4}\\pard Quelt remark}\\par"
                "\\pard\\plain Plain {\\cs15\\i\\cf1 stressed} text, {\\v hidden words} then "
                "{\\uldb double} {\\ulwave wavy} {\\ulth thick} {\\ulthdash thickdash} {\\shad shadow} {\\striked1 struck}.\\par}",
                &doc)
                .ok);
    const QString ours = work(QStringLiteral("styled.rtf"));
    QVERIFY(writeFile(ours, quelt::rtf::writeRtf(doc)));

    const QString xmlDir = work(QStringLiteral("styled-fodt"));
    QVERIFY(QDir().mkpath(xmlDir));
    QString error;
    // Flat XML puts the whole document in one text file, so style names and attributes can be
    // searched for as strings.
    const QString fodt = m_office.convert(ours, QStringLiteral("fodt:OpenDocument Text Flat XML"), xmlDir, QString(), &error);
    QVERIFY2(!fodt.isEmpty(), qPrintable(error));
    const QString xml = QString::fromUtf8(readFile(fodt));
    // Each entry is text that LibreOffice's flat XML must hold for a feature of the source: style
    // display names, the parent style, hidden text, underline type, style and width, shadow,
    // double strike, the comment's author and text, header and footer.
    for (const char *expected : {"style:display-name=\"Quelt Title\"", "style:display-name=\"Quelt Stress\"",
                                 "style:parent-style-name=\"Quelt_20_Title\"", "text:display=\"none\"",
                                 "style:text-underline-type=\"double\"", "style:text-underline-style=\"wave\"",
                                 "style:text-underline-width=\"bold\"", "fo:text-shadow=", "style:text-line-through-type=\"double\"",
                                 "<dc:creator>Quelt Reviewer</dc:creator>", "Quelt remark", "Quelt head", "Quelt foot"})
        QVERIFY2(xml.contains(QLatin1String(expected)), expected);
    // The comment covers the word it was written on.
    QVERIFY2(QRegularExpression(QStringLiteral("Quelt remark\\s*</text:p>\\s*</office:annotation>(<[^>]*>)*line(<[^>]*>)*"
                                               "<office:annotation-end"))
                 .match(xml).hasMatch(),
             qPrintable(xml.mid(xml.indexOf(QLatin1String("<office:annotation")), 600)));

    const QString rtfDir = work(QStringLiteral("styled-rtf"));
    QVERIFY(QDir().mkpath(rtfDir));
    // Our file out as RTF by LibreOffice, read back here to see what survives its writing.
    const QString rtf = m_office.convert(ours, kToRtf, rtfDir, QString(), &error);
    QVERIFY2(!rtf.isEmpty(), qPrintable(error));
    QTextDocument back;
    QVERIFY(quelt::rtf::readRtf(readFile(rtf), &back).ok);
    QStringList names;
    // Both style names must be in the sheet our reader builds from LibreOffice's RTF.
    for (const quelt::rtf::DocumentStyle &style : quelt::rtf::styleSheet(back))
        names << style.name;
    QVERIFY2(names.contains(QStringLiteral("Quelt Title")) && names.contains(QStringLiteral("Quelt Stress")),
             qPrintable(names.join(u',')));
    // The title paragraph, the document's first block, must keep a paragraph style.
    QVERIFY(back.begin().blockFormat().hasProperty(quelt::rtf::ParagraphStyleProperty));
    QStringList kept;
    // Headers and footers give their text; comments are joined as author:text, e.g. "Quelt
    // Reviewer:Quelt remark".
    for (const quelt::rtf::KeptPart &part : quelt::rtf::keptHeaders(back))
        kept << part.text;
    for (const quelt::rtf::KeptPart &part : quelt::rtf::keptComments(back))
        kept << part.author + u':' + part.text;
    QVERIFY2(kept.contains(QStringLiteral("Quelt head")) && kept.contains(QStringLiteral("Quelt foot"))
                 && kept.contains(QStringLiteral("Quelt Reviewer:Quelt remark")),
             qPrintable(kept.join(u',')));
    QString hidden;
    QString commented;
    QList<int> kinds;
    // One pass over every fragment gathers hidden text, underline kinds and text under a comment
    // range.
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.boolProperty(quelt::rtf::HiddenTextProperty))
                hidden += it.fragment().text();
            if (f.hasProperty(quelt::rtf::UnderlineKindProperty))
                kinds << f.intProperty(quelt::rtf::UnderlineKindProperty);
            if (f.hasProperty(quelt::rtf::CommentRangeProperty))
                commented += it.fragment().text();
        }
    }
    QCOMPARE(hidden, QStringLiteral("hidden words"));
    QCOMPARE(commented, QStringLiteral("line")); // LibreOffice's file marks the same range
    // Only the double and thick kinds are required among the underline kinds read back.
    QVERIFY2(kinds.contains(int(quelt::rtf::UnderlineKind::Double)) && kinds.contains(int(quelt::rtf::UnderlineKind::Thick)),
             qPrintable(back.toPlainText()));
}

QTEST_MAIN(TestInteropLibreOffice)
#include "tst_interop_libreoffice.moc"
