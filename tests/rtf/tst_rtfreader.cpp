/*
 * Tests readRtf() by reading small RTF inputs into a QTextDocument and comparing
 * describeDocument() strings. Some tests check the document, the style sheet or the TextSink
 * plain-text output directly. Most *_data() slots fill a body and an expected column through
 * addRows(), and their test slots call compareModel(). compareModel() wraps a body that does not
 * start with {\rtf in rtfDocument()'s font and colour tables. Lengths in expected strings are
 * pixels, twips divided by 15, and font sizes are points, RTF half-points divided by 2.
 */
#include "documentmodel.h"
#include "rtftestdata.h"

#include "rtf/rtfreader.h"
#include "rtf/rtfstyles.h"
#include "rtf/rtftextsink.h"
#include "rtf/rtfwriter.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

using namespace quelt::rtf;
using namespace quelt::rtf::test;

// Reads small RTF documents and compares the document model that comes out.
class TestRtfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each *_data() slot fills a table, and QTest runs the slot of the same name once per row of
    // it. Slots without a data slot run once.
    void characterFormats_data();
    void characterFormats();
    void paragraphs_data();
    void paragraphs();
    void tabStops_data();
    void tabStops();
    void tabStopLimits();
    void lists_data();
    void lists();
    void listMarkers_data();
    void listMarkers();
    void listItemLimit();
    void styleSheet();
    void textOutput_data();
    void textOutput();
    void text_data();
    void text();
    void codePages_data();
    void codePages();
    void fieldsAndDestinations_data();
    void fieldsAndDestinations();
    void symbolFields_data();
    void symbolFields();
    void shapes_data();
    void shapes();
    void notes_data();
    void notes();
    void tables_data();
    void tables();
    void tableFormat();
    void pictures_data();
    void pictures();
    void picturesPastTheBudget_data();
    void picturesPastTheBudget();
    void defaultFont_data();
    void defaultFont();
    void documents_data();
    void documents();
    void notRtf();
    void undoStackUntouched();

private:
    // Declares the two columns that compareModel() reads, body and expected, then adds one named
    // row per pair. QTest accepts addColumn() only while a *_data() slot runs, so this is called
    // from those slots alone.
    void addRows(const QList<std::pair<const char *, std::pair<QByteArray, QString>>> &rows);
    void compareModel();
};

namespace {

// A refused read is described as "failed: " plus its error, so a wrong refusal shows up in the
// comparison instead of as an empty model.
QString modelOf(const QByteArray &rtf)
{
    QTextDocument doc;
    const ReadResult result = readRtf(rtf, &doc);
    if (!result.ok)
        return QStringLiteral("failed: ") + result.error;
    return describeDocument(doc);
}

} // namespace

void TestRtfReader::addRows(const QList<std::pair<const char *, std::pair<QByteArray, QString>>> &rows)
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    for (const auto &row : rows)
        QTest::newRow(row.first) << row.second.first << row.second.second;
}

// Shared by every slot whose rows come from addRows(). On a mismatch QCOMPARE prints both strings,
// so a wrong attribute or a split run shows in the output.
void TestRtfReader::compareModel()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    // A body that is already a whole document, such as the code-page rows that set their own
    // \ansicpg, is read as it stands.
    const QByteArray rtf = body.startsWith("{\\rtf") ? body : rtfDocument(body);
    QCOMPARE(modelOf(rtf), expected);
}

// Character formatting words against rtfDocument()'s tables (font 1 Courier New; colours 1 red, 2
// green, 3 blue). A colour index of 0 or past the table gives no colour. \highlight, \cb and
// \chcbpat all become the background. An unknown font number keeps the default family, and \plain
// resets every character property to the default.
void TestRtfReader::characterFormats_data()
{
    addRows({
        {"bold and italic toggles", {"a\\b b\\i c\\b0 d\\i0 e", R"(P "a" "b"{b} "c"{b,i} "d"{i} "e")"}},
        {"underline kinds",
         {"\\ul a\\ul0 b\\uld c\\uldash d\\uldashd e\\uldashdd f\\ulwave g\\uldb h\\ulnone i",
          R"(P "a"{u=1} "b" "c"{u=3} "d"{u=2} "e"{u=4} "f"{u=5} "g"{u=6} "h"{u=1,ul=6} "i")"}},
        {"underline kinds Qt draws as others are kept",
         {"\\ulw a\\ulth b\\ulthdash c\\ulthldash d\\ulhwave e\\ululdbwave f\\ulthd g\\ulldash h\\ul0 i",
          R"(P "a"{u=1,ul=16} "b"{u=1,ul=9} "c"{u=2,ul=11} "d"{u=2,ul=14} "e"{u=6,ul=7} "f"{u=6,ul=15} "g"{u=3,ul=10} "h"{u=2,ul=8} "i")"}},
        {"strike", {"\\strike a\\strike0 b\\striked1 c\\striked0 d", R"(P "a"{s} "b" "c"{s,s2} "d")"}},
        {"effects", {"\\shad a\\outl b\\shad0\\outl0\\embo c\\embo0\\impr d\\impr0 e",
                     R"(P "a"{fx=1} "b"{fx=3} "c"{fx=4} "d"{fx=8} "e")"}},
        {"raised and lowered", {"\\up6 a\\up0 b\\dn4 c\\plain d", R"(P "a"{shift=6} "b" "c"{shift=-4} "d")"}},
        {"super and subscript", {"\\super a\\nosupersub b\\sub c\\nosupersub d", R"(P "a"{sup} "b" "c"{sub} "d")"}},
        {"size and font", {"\\fs40 big\\f1\\fs21 mono\\f0\\fs24 plain", R"(P "big"{pt=20} "mono"{font=Courier New,pt=10.5} "plain")"}},
        {"unknown font number keeps the default", {"\\f9 x", R"(P "x")"}},
        {"colours", {"\\cf1 red\\cf0 auto\\highlight2 hl\\highlight0 \\cb3 cb\\cb0 \\chcbpat1 sh",
                     R"(P "red"{fg=#ff0000} "auto" "hl"{bg=#008000} "cb"{bg=#0000ff} "sh"{bg=#ff0000})"}},
        {"colour index past the table", {"\\cf99 x", R"(P "x")"}},
        {"plain resets", {"\\b\\i\\ul\\strike\\fs40\\cf1\\super x\\plain y", R"(P "x"{pt=20,b,i,u=1,s,fg=#ff0000,sup} "y")"}},
        {"groups restore", {"{\\b a{\\i b}c}d", R"(P "a"{b} "b"{b,i} "c"{b} "d")"}},
        {"hidden text is kept, dotted", {"a{\\v hidden}{\\v\\uldb both}b", R"(P "a" "hidden"{u=3,hidden} "both"{u=3,hidden,ul=6} "b")"}},
        {"capitals", {"\\caps a\\caps0\\scaps b", R"(P "a"{caps=1} "b"{caps=3})"}},
        {"East-Asian and low-ANSI runs take their associated properties",
         {"a{\\dbch\\ab\\afs40 b}{\\loch\\ai c}{\\ab\\afs30 d}\\dbch\\ab0 e",
          R"(P "a" "b"{pt=20,b} "c"{i} "d"{pt=15,b} "e")"}},
        {"high-ANSI and right-to-left runs keep them for their scripts",
         {"{\\hich\\ab\\afs40 a}{\\rtlch\\fcs1\\ab\\ai\\ltrch\\fcs0 b}\\hich{\\ab c}",
          R"(P "ab" "c"{b})"}},
    });
}

void TestRtfReader::characterFormats()
{
    compareModel();
}

// Paragraph words. Lengths are twips / 15: \li720 is 48 pixels, \ri360 24, \sb240 16, \sa120 8.
// Line spacing shows as type:height. \sl360\slmult1 is 360/240 = 150 per cent, type 1. A negative
// \sl with \slmult0 is an exact height, type 2, and 300/15 = 20. A positive one is a minimum, type
// 3. \sl240\slmult1 is single spacing and writes nothing.
void TestRtfReader::paragraphs_data()
{
    // Alignment lasts until \pard, and a word set just before \par still applies to the paragraph
    // that \par ends. A style's words apply at \s, but words given before \s in the same paragraph
    // win over them: \qr\s28 stays right while taking the style's sa=8 and pt=20. \qd and \qt read
    // as justified. The clamp rows expect lengths held within 2112 pixels (31680 twips) on either
    // side, an exact or minimum \sl at 2112, and font sizes between 1 and 1638 points.
    addRows({
        {"alignment lasts until pard", {"\\qc a\\par b\\par\\qr c\\par\\pard d\\par\\qj e",
                                        "P[center] \"a\"\nP[center] \"b\"\nP[right] \"c\"\nP \"d\"\nP[justify] \"e\""}},
        {"indents and spacing in twips", {"\\li720\\ri360\\fi-360\\sb240\\sa120 x",
                                          R"(P[li=48,ri=24,fi=-24,sb=16,sa=8] "x")"}},
        {"line spacing", {"\\sl360\\slmult1 a\\par\\pard\\sl-300\\slmult0 b\\par\\pard\\sl300\\slmult0 c\\par\\pard\\sl240\\slmult1 d",
                          "P[lh=1:150] \"a\"\nP[lh=2:20] \"b\"\nP[lh=3:20] \"c\"\nP \"d\""}},
        {"paragraph properties set at its end still count", {"a\\qc\\par b", "P[center] \"a\"\nP[center] \"b\""}},
        {"last paragraph mark opens no paragraph", {"a\\par", "P \"a\""}},
        {"empty paragraphs are kept", {"a\\par\\par\\par b\\par", "P \"a\"\nP\nP\nP \"b\""}},
        {"section and page breaks end paragraphs", {"a\\sect b\\page c", "P \"a\"\nP \"b\"\nP \"c\""}},
        {"backslash before a line end", {"a\\\nb", "P \"a\"\nP \"b\""}},
        {"style sheet", {"{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\qc\\b\\fs32 heading 1;}{\\*\\cs2\\i Emphasis;}}"
                         "\\pard\\s1 Title\\par\\pard\\plain\\s0 body {\\cs2 em}",
                         "P[center] \"Title\"{pt=16,b}\nP \"body \" \"em\"{i}"}},
        {"list text is shown", {"{\\pntext\\f0 1.\\tab}one\\par{\\listtext 2.\\tab}two",
                                "P \"1.\\tone\"\nP \"2.\\ttwo\""}},
        {"explicit alignment before the style wins", {"{\\stylesheet{\\s28\\ql\\sa120\\fs40 Left;}}\\pard\\qr\\s28 x",
                                                      "P[right,sa=8] \"x\"{pt=20}"}},
        {"explicit run properties before a style win", {"{\\stylesheet{\\s1\\fs40\\b0 H;}{\\*\\cs5\\i\\cf1 E;}}\\pard\\b\\s1 a {\\i0\\cs5 b}",
                                                        "P \"a \"{pt=20,b} \"b\"{pt=20,b,fg=#ff0000}"}},
        {"pard ends what the paragraph set", {"{\\stylesheet{\\s28\\qc C;}}\\qr a\\par\\pard\\s28 b\\par\\pard\\qj\\plain\\s28 c",
                                              "P[right] \"a\"\nP[center] \"b\"\nP[justify] \"c\""}},
        {"distributed is justified", {"\\qd a\\par\\pard\\qt b", "P[justify] \"a\"\nP[justify] \"b\""}},
        {"lengths past a page are read as a page",
         {"\\li100000000\\ri-100000000\\fi-2147483648\\sb100000000\\sa-5 a\\par\\pard\\sl-2147483648 b\\par\\pard\\sl2147483647 c",
          "P[li=2112,ri=-2112,fi=-2112,sb=2112] \"a\"\nP[lh=2:2112] \"b\"\nP[lh=3:2112] \"c\""}},
        {"font sizes within what a font can have", {"\\fs100000 a\\fs0 b", "P \"a\"{pt=1638} \"b\"{pt=1}"}},
        {"old list numbering definitions are not text", {"{\\*\\pnseclvl1\\pnucrm{\\pntxta .}}{\\pn\\pnlvlblt{\\pntxtb B}}x", "P[li=-40,fi=24,list=1:-1:1] \"x\""}},
    });
}

void TestRtfReader::paragraphs()
{
    compareModel();
}

// Stops are in pixels (twips / 15) from where the first line starts.
void TestRtfReader::tabStops_data()
{
    // Positions are twips / 15, less where the first line starts. \li720\fi360 starts that line at
    // 1080 twips, 72 pixels, so \tx2160 (144) shows as 72. In the sorting row the line starts at
    // 96. \tx720 (48) lies behind it and is dropped, 2160 and 2880 show as 48 and 96, and the
    // second stop at 2880 is dropped along with its right kind. A hanging indent whose first line
    // holds a tab gets a stop at the left indent: \fi-360\li720 starts at 24 and adds 48 - 24 =
    // 24.
    addRows({
        {"kinds", {"\\tx720\\tqr\\tx2880\\tqc\\tx3600\\tqdec\\tx4320 a\\tab b",
                   R"(P[tabs=48 192r 240c 288d.] "a\tb")"}},
        {"a kind is for the next stop only; leaders are ignored", {"\\tqr\\tldot\\tx1440\\tx2160 a",
                                                                  R"(P[tabs=96r 144] "a")"}},
        {"stops last until pard", {"\\tx720 a\\par b\\par\\pard c", "P[tabs=48] \"a\"\nP[tabs=48] \"b\"\nP \"c\""}},
        {"stops of a group are dropped with it", {"{\\tx720 a\\par}b", "P[tabs=48] \"a\"\nP \"b\""}},
        {"measured from the first line's start", {"\\li720\\fi360\\tx2160 a", R"(P[li=48,fi=24,tabs=72] "a")"}},
        {"sorted, once each, none behind the line start",
         {"\\li1440\\tx720\\tx2880\\tx2160\\tqr\\tx2880 a", R"(P[li=96,tabs=48 96] "a")"}},
        {"hanging indent list item: the tab goes to the left indent",
         {"\\fi-360\\li720 {\\listtext \\bullet\\tab}Item\\par", "P[li=48,fi=-24,tabs=24] \"\u2022\\tItem\""}},
        {"hanging indent without a tab needs no stop", {"\\fi-360\\li720 Item", R"(P[li=48,fi=-24] "Item")"}},
        {"hanging indent with a stop at the indent keeps one",
         {"\\fi-360\\li720\\tx720 1.\\tab x", R"(P[li=48,fi=-24,tabs=24] "1.\tx")"}},
        {"hanging indent with a stop before the indent",
         {"\\fi-720\\li1440\\tx1080 a\\tab b\\tab c", R"(P[li=96,fi=-48,tabs=24 48] "a\tb\tc")"}},
        {"style sheet stops", {"{\\stylesheet{\\s1\\tqc\\tx1440 T;}}\\pard\\s1 x", R"(P[tabs=96c] "x")"}},
        {"in a table cell", {"x\\par\\trowd\\cellx3000\\pard\\intbl\\fi-360\\li720\\tx1440 a\\tab b\\cell\\row\\pard y",
                             "P \"x\"\nT 1x1 [ P[li=48,fi=-24,tabs=24 72] \"a\\tb\" ]\nP \"y\""}},
    });
}

void TestRtfReader::tabStops()
{
    compareModel();
}

// A paragraph keeps at most 64 stops; positions beyond any page are dropped.
void TestRtfReader::tabStopLimits()
{
    // Three positions far beyond any page, then 200 stops 15 twips apart, which is 1 to 200
    // pixels.
    QByteArray body = "\\tx-2147483648\\tx2147483647\\tx999999999";
    for (int i = 1; i <= 200; ++i)
        body += "\\tx" + QByteArray::number(i * 15);
    QTextDocument doc;
    QVERIFY(readRtf(rtfDocument(body + " a"), &doc).ok);
    const QList<QTextOption::Tab> tabs = doc.begin().blockFormat().tabPositions();
    // Only the stops at 1 to 64 pixels remain; the huge ones and those at 65 to 200 are dropped.
    QCOMPARE(tabs.size(), 64);
    QCOMPARE(tabs.first().position, 1.0);
    QCOMPARE(tabs.last().position, 64.0);
}

namespace {

// List 10 numbers (1. a. i.), list 20 has bullets (disc, circle "o", a symbol font's
// square), list 30 letters and roman numbers, and a level without a marker.
const QByteArray ListTables =
    "{\\*\\listtable"
    "{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelnfcn0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
    "{\\listlevel\\levelnfc2{\\leveltext\\'02\\'02.;}{\\levelnumbers\\'01;}\\fi-360\\li2160}{\\listname ;}\\listid10}"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}{\\listlevel\\levelnfc23{\\leveltext\\'01o;}}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3929 ?;}}\\listid20}"
    "{\\list{\\listlevel\\levelnfc3}{\\listlevel\\levelnfc1}{\\listlevel\\levelnfc255}\\listid30}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}{\\listoverride\\listid20\\ls2}"
    "{\\listoverride\\listid30\\ls3}{\\listoverride\\listid99\\ls4}}\n";

} // namespace

// List items: Qt indents each level by 40 pixels and draws the marker; the item's
// text starts at its \li (48 pixels for 720 twips) as before.
void TestRtfReader::lists_data()
{
    // Item indents show as \li in pixels less 40 per level, because Qt indents each level itself.
    // Level 1 at \li720 is 48 - 40 = 8, level 2 at \li1440 is 96 - 80 = 16, level 3 at \li2160 is
    // 144 - 120 = 24, and level 2 at \li720 is 48 - 80 = -32. The marker takes \fi-360's hanging
    // part, so \fi-360 shows nothing and \fi-720 shows fi=-24. Styles are QTextListFormat values:
    // -1 disc, -2 circle, -3 square, -4 decimal, -5 lower letters, -6 upper letters, -8 upper
    // roman.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // Where an item gets its marker from a list level, its \listtext or \pntext is dropped. With
    // no such list, no such level, or a level without a marker, the list text stays as text, and
    // the paragraph keeps its \li, its \fi and a tab stop at its indent. Old \pn numbering makes a
    // list too, carried over \par until \pard, but it gives way to \ls.
    const QList<std::pair<const char *, std::pair<QByteArray, QString>>> rows = {
        {"numbered levels, list text dropped",
         {"\\pard\\ls1\\ilvl0\\li720\\fi-360 {\\listtext 1.\\tab}One\\par\\pard\\ls1\\ilvl1\\li1440\\fi-360 {\\listtext a.\\tab}Sub\\par"
          "\\pard\\ls1\\ilvl0\\li720\\fi-360{\\listtext\\pard\\plain 2.\\tab}Two\\par\\pard After",
          "P[li=8,list=1:-4:1] \"One\"\nP[li=16,list=2:-5:2] \"Sub\"\nP[li=8,list=1:-4:1] \"Two\"\nP \"After\""}},
        {"bullet shapes", {"\\pard\\ls2\\li720\\fi-360 a\\par\\pard\\ls2\\ilvl1\\li1440\\fi-360 b\\par\\pard\\ls2\\ilvl2\\li2160\\fi-360 c",
                           "P[li=8,list=1:-1:1] \"a\"\nP[li=16,list=2:-2:2] \"b\"\nP[li=24,list=3:-3:3] \"c\""}},
        {"letters and roman numbers", {"\\pard\\ls3\\li720\\fi-360 a\\par\\pard\\ls3\\ilvl1\\li720\\fi-360 b",
                                       "P[li=8,list=1:-6:1] \"a\"\nP[li=-32,list=2:-8:2] \"b\""}},
        {"first-line indent beyond the marker's", {"\\pard\\ls1\\li720\\fi-720 {\\listtext 1.\\tab}a", "P[li=8,fi=-24,list=1:-4:1] \"a\""}},
        {"list text before the paragraph's properties", {"x\\par{\\listtext 1.\\tab}\\pard\\ls1\\li720\\fi-360 One",
                                                         "P \"x\"\nP[li=8,list=1:-4:1] \"One\""}},
        {"pntext of a list item is dropped too", {"\\pard\\ls2\\li720\\fi-360{\\pntext \\bullet\\tab}a", "P[li=8,list=1:-1:1] \"a\""}},
        {"level without a marker keeps its text", {"\\pard\\ls3\\ilvl2\\li720\\fi-360{\\listtext -\\tab}a",
                                                   "P[li=48,fi=-24,tabs=24] \"-\\ta\""}},
        {"unknown list keeps its text", {"\\pard\\ls9\\li720\\fi-360{\\listtext 1.\\tab}a\\par\\pard\\ls4{\\listtext 2.\\tab}b",
                                         "P[li=48,fi=-24,tabs=24] \"1.\\ta\"\nP \"2.\\tb\""}},
        {"level past the list's levels keeps its text", {"\\pard\\ls1\\ilvl50\\li720\\fi-360{\\listtext 1.\\tab}a",
                                                         "P[li=48,fi=-24,tabs=24] \"1.\\ta\""}},
        {"list item in a table cell", {"x\\par\\trowd\\cellx3000\\pard\\intbl\\ls2\\li720\\fi-360{\\listtext \\bullet\\tab}c\\cell\\row\\pard y",
                                       "P \"x\"\nT 1x1 [ P[li=8,list=1:-1:1] \"c\" ]\nP \"y\""}},
        {"private-use bullets of symbol fonts in list text",
         {"\\pard\\ls9{\\listtext\\u-3913 ?\\tab}a\\par\\pard\\ls9{\\listtext\\u-3929 ?\\tab}b",
          QStringLiteral("P \"\u2022\\ta\"\nP \"\u25AA\\tb\"")}},
        {"uc1 list text keeps the tab after its unicode character",
         {"\\uc1\\pard\\ls9{\\listtext\\tab \\u8226 \\tab}a", QStringLiteral("P \"\\t\u2022\\ta\"")}},
        {"old-style numbering carried on", {"\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta )}}First\\par Second\\par\\pard After",
                                            "P[li=-40,fi=24,list=1:-4:1] \"First\"\nP[li=-40,fi=24,list=1:-4:1] \"Second\"\nP \"After\""}},
        {"old-style bullets in a symbol font",
         {"\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}\\li720\\fi-360 a\\par{\\pntext\\f1\\'b7\\tab}b",
          "P[li=8,list=1:-1:1] \"a\"\nP[li=8,list=1:-1:1] \"b\""}},
        {"old-style numbering gives way to a list table entry",
         {"\\pard{\\*\\pn\\pnlvlblt{\\pntxtb x}}\\ls1\\li720\\fi-360 a", "P[li=8,list=1:-4:1] \"a\""}},
        {"list override with a level of its own",
         {"{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverrideformat"
          "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}}\\ls6}}\\pard\\ls6\\li720\\fi-360 a\\par\\pard\\ls6\\ilvl1\\li1440\\fi-360 b",
          "P[li=8,list=1:-1:1] \"a\"\nP[li=16,list=2:-5:2] \"b\""}},
        {"tab stops of a list item from its text's start", {"\\pard\\ls1\\li720\\fi-360\\tx720\\tqr\\tx4320 {\\listtext 1.\\tab}a\\tab b",
                                                            "P[li=8,tabs=240r,list=1:-4:1] \"a\\tb\""}},
    };
    // Every row is a whole document. Font 1 is a Symbol font with charset 2, and ListTables comes
    // before the body so \ls1 to \ls4 are defined; \ls4 points at \listid99, which no list has.
    for (const auto &row : rows)
        QTest::newRow(row.first) << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\n" + ListTables + row.second.first + "}")
                                 << row.second.second;
}

void TestRtfReader::lists()
{
    compareModel();
}

// Markers as the document shows them: levels whose text holds the numbers of higher
// levels ("1.2.1"), each level numbered from 1 again after an item of a higher one.
void TestRtfReader::listMarkers_data()
{
    // items holds one \ilvl digit per paragraph, and markers is what QTextList::itemText() gives
    // for each. In the first row, 011201 gives 1. for level 0, then 1.1. and 1.2. for the two
    // level-1 items, then 1.2.1 for level 2. The next level-0 item gives 2., which restarts level
    // 1, so the last item is 2.1.
    QTest::addColumn<QByteArray>("levels");
    QTest::addColumn<QByteArray>("items"); // the \ilvl of each item, one digit each
    QTest::addColumn<QStringList>("markers");
    const QByteArray decimal = "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
                               "{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}}"
                               "{\\listlevel\\levelnfc0{\\leveltext\\'05\\'00.\\'01.\\'02;}{\\levelnumbers\\'01\\'03\\'05;}}";
    QTest::newRow("numbers of the higher levels") << decimal << QByteArray("011201")
                                                  << QStringList{"1.", "1.1.", "1.2.", "1.2.1", "2.", "2.1."};
    QTest::newRow("letters and roman numbers under numbers")
        << QByteArray("{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00);}}{\\listlevel\\levelnfc4{\\leveltext\\'03\\'00\\'01);}}"
                      "{\\listlevel\\levelnfc2{\\leveltext\\'05\\'00\\'01-\\'02.;}}")
        << QByteArray("0112012") << QStringList{"1)", "1a)", "1b)", "1b-i.", "2)", "2a)", "2a-i."};
    // Each level's text here holds only its own number. So 01101 gives 1., 1., 2., then 2. for the
    // second level-0 item, and the last level-1 item starts again at 1.
    QTest::newRow("a level of its own number starts again") // only "1.", "1.": no higher numbers shown
        << QByteArray("{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}}")
        << QByteArray("01101") << QStringList{"1.", "1.", "2.", "2.", "1."};
}

void TestRtfReader::listMarkers()
{
    QFETCH(QByteArray, levels);
    QFETCH(QByteArray, items);
    QFETCH(QStringList, markers);
    // One list of the row's levels under id 5, which every item paragraph uses through \ls1.
    QByteArray body = "{\\*\\listtable{\\list" + levels + "\\listid5}}{\\*\\listoverridetable{\\listoverride\\listid5\\ls1}}";
    for (const char level : items)
        body += "\\pard\\ls1\\ilvl" + QByteArray(1, level) + " item\\par ";
    QTextDocument doc;
    QVERIFY(readRtf(rtfDocument(body), &doc).ok);
    QStringList shown;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        shown << (block.textList() ? block.textList()->itemText(block) : QStringLiteral("none"));
    QCOMPARE(shown, markers);
}

// Past 512 items of one list level, items stay paragraphs that show their list text.
void TestRtfReader::listItemLimit()
{
    QByteArray body;
    // 600 items on level 0 of list 1, each with list text naming its own number.
    for (int i = 1; i <= 600; ++i)
        body += "\\pard\\ls1\\li720\\fi-360{\\listtext " + QByteArray::number(i) + ".\\tab}x\\par ";
    QTextDocument doc;
    QVERIFY(readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + ListTables + body + "}", &doc).ok);
    const QTextList *list = doc.begin().textList();
    QVERIFY(list);
    // The list stops at 512 items. The 512th, block 511, shows only x because its list text was
    // dropped. The 600th is a plain paragraph that keeps 600.\tx and its \li720 as 48 pixels.
    QCOMPARE(list->count(), 512);
    const QTextBlock last = doc.lastBlock();
    QCOMPARE(last.textList(), nullptr);
    QCOMPARE(last.text(), QStringLiteral("600.\tx"));
    QCOMPARE(last.blockFormat().leftMargin(), 48.0);
    QCOMPARE(doc.findBlockByNumber(511).text(), QStringLiteral("x"));
}

// Paragraph and character styles are kept with their names, and the text that uses
// them says so; section and table styles are not kept.
void TestRtfReader::styleSheet()
{
    QTextDocument doc;
    // The sheet holds a paragraph style without \s (number 0), a paragraph style based on it, two
    // character styles, a table style, and a style whose name has a \keycode group in front of it.
    QVERIFY(readRtf(rtfDocument("{\\stylesheet{\\ql\\fs24 Normal;}{\\s1\\qc\\sb240\\b\\fs32\\sbasedon0\\snext0 heading 1;}"
                                "{\\*\\cs10\\additive Default Paragraph Font;}{\\*\\cs15\\additive\\i\\cf1\\sbasedon10 Emph\\'e4sis;}"
                                "{\\*\\ts11\\tsrowd Normal Table;}{\\s2\\li720 {\\*\\keycode x}Quote;}}\n"
                                "\\pard\\s1 Title\\par\\pard\\s2\\li360 Some {\\cs15\\i stressed} words\\par\\pard plain"),
                    &doc).ok);
    // styleSheet() lists the kept styles in sheet order as s or cs, number, name and \sbasedon,
    // which is -1 when absent. The table style \ts11 is left out, the \keycode group is not part
    // of Quote's name, and \'e4 reads as ä in code page 1252.
    const QList<DocumentStyle> styles = quelt::rtf::styleSheet(doc);
    QStringList names;
    for (const DocumentStyle &s : styles)
        names << QStringLiteral("%1%2:%3:%4").arg(s.character ? QStringLiteral("cs") : QStringLiteral("s")).arg(s.number).arg(s.name).arg(s.basedOn);
    QCOMPARE(names, QStringList({QStringLiteral("s0:Normal:-1"), QStringLiteral("s1:heading 1:0"),
                                 QStringLiteral("cs10:Default Paragraph Font:-1"), QStringLiteral("cs15:Emph\u00E4sis:10"),
                                 QStringLiteral("s2:Quote:-1")}));
    QCOMPARE(styles[1].blockFormat.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(styles[1].charFormat.fontWeight(), int(QFont::Bold));
    QCOMPARE(styles[3].charFormat.foreground().color(), QColor(Qt::red));

    // The second paragraph takes \li360, 24 pixels, given after \s2, in place of the style's
    // \li720.
    QCOMPARE(describeDocument(doc), QStringLiteral("P[center,sb=16] \"Title\"{pt=16,b}\nP[li=24] \"Some \" \"stressed\"{i,fg=#ff0000} \" words\"\nP \"plain\""));
    QTextBlock block = doc.begin();
    // Each styled paragraph records its style number. The third has no \s and carries no
    // ParagraphStyleProperty at all.
    QCOMPARE(block.blockFormat().intProperty(ParagraphStyleProperty), 1);
    block = block.next();
    QCOMPARE(block.blockFormat().intProperty(ParagraphStyleProperty), 2);
    QList<int> charStyles;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        charStyles << (it.fragment().charFormat().hasProperty(CharacterStyleProperty) ? it.fragment().charFormat().intProperty(CharacterStyleProperty) : -1);
    // Only the run inside the \cs15 group carries CharacterStyleProperty; -1 marks the runs
    // without it.
    QCOMPARE(charStyles, QList<int>({-1, 15, -1}));
    QVERIFY(!block.next().blockFormat().hasProperty(ParagraphStyleProperty));
}

// Plain text as the converter writes it: list markers come from the list level, not
// from the list text written for readers without lists.
void TestRtfReader::textOutput_data()
{
    // Rows are read into a TextSink, which writes UTF-8 with one line per paragraph and list items
    // as marker, tab, text. Markers come from the list level even when \listtext says otherwise:
    // two \ls1 items with 7. give 1. and 2. Old \pn numbering counts from \pnstart in its own
    // format, so \pnlcrm from 3 gives (iii) and (iv). A \pn after a plain paragraph starts again
    // at 1, while one repeated on each paragraph keeps counting.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // Hidden text is left out, and nothing after the document's closing brace is read. Headers,
    // footers and annotations follow the body after a line of = signs, each annotation led by its
    // \atnid in brackets.
    const QList<std::pair<const char *, std::pair<QByteArray, QString>>> rows = {
        {"bullet level over numbered list text", {"\\pard\\ls2{\\listtext 1.\\tab}a\\par", QStringLiteral("\u2022\ta\n")}},
        {"numbers counted, not copied", {"\\pard\\ls1{\\listtext 7.\\tab}a\\par\\pard\\ls1{\\listtext 7.\\tab}b\\par", "1.\ta\n2.\tb\n"}},
        {"symbol font square from the level", {"\\pard\\ls2\\ilvl2{\\listtext\\u-3929 ?\\tab}a\\par", QStringLiteral("\u25AA\ta\n")}},
        {"unknown list keeps its text", {"\\pard\\ls9{\\listtext\\u-3913 ?\\tab}a\\par", QStringLiteral("\u2022\ta\n")}},
        {"old-style numbering", {"\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta )}}First\\par Second\\par", "1)\tFirst\n2)\tSecond\n"}},
        {"old-style numbering from its start, before and after text",
         {"\\pard{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart3{\\pntxtb (}{\\pntxta )}}a\\par b\\par", "(iii)\ta\n(iv)\tb\n"}},
        {"old-style bullet", {"\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}a\\par{\\pntext\\f1\\'b7\\tab}b\\par",
                              QStringLiteral("\u2022\ta\n\u2022\tb\n")}},
        {"old-style numbering starts again after other paragraphs",
         {"\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par\\pard b\\par\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}c\\par",
          "1.\ta\nb\n1.\tc\n"}},
        {"old-style numbering repeated on every paragraph",
         {"\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}b\\par", "1.\ta\n2.\tb\n"}},
        {"list override starting at five",
         {"{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls5}}"
          "\\pard\\ls5 a\\par\\pard\\ls5 b\\par", "5.\ta\n6.\tb\n"}},
        {"list override with a format of its own",
         {"{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverrideformat"
          "{\\listlevel\\levelnfc4\\levelstartat2{\\leveltext\\'02\\'00);}}}\\ls6}}\\pard\\ls6 a\\par\\pard\\ls6\\ilvl1 b\\par",
          "b)\ta\na.\tb\n"}},
        {"nothing after the document's group", {"\\pard a\\par}Trailer{\\b more}", "a\n"}},
        {"hidden text left out", {"a{\\v hidden}b\\par", "ab\n"}},
        {"headers, footers and comments after the body under their own rule",
         {"{\\header \\pard Head\\par}{\\footerl \\pard Foot {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}Body"
          "{\\*\\atnid JD}{\\*\\atnauthor Jo Doe}\\chatn{\\*\\annotation{\\*\\atnref 1}\\pard A remark}\\par",
          "Body\n==========\nHead\nFoot 1\n[JD] A remark\n"}},
    };
    // Wrapped as in lists_data(): the Symbol font as font 1 and ListTables before the body.
    for (const auto &row : rows)
        QTest::newRow(row.first) << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\n" + ListTables + row.second.first + "}")
                                 << row.second.second;
}

void TestRtfReader::textOutput()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QByteArray bytes;
    QBuffer out(&bytes);
    QVERIFY(out.open(QIODevice::WriteOnly));
    TextSink sink(&out);
    // Both the read and the sink must report ok before the written bytes are compared.
    QVERIFY(readRtf(body, sink).ok);
    QVERIFY(sink.ok());
    QCOMPARE(QString::fromUtf8(bytes), expected);
}

void TestRtfReader::text_data()
{
    addRows({
        {"special characters",
         {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\-\\_\\{\\}\\\\",
          QStringLiteral("P \"\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u00AD\u2011{}\\\"")}},
        {"tab and line break", {"a\\tab b\\line c", R"(P "a\tb\nc")"}},
        {"line ends in the source are not text", {"ab\r\ncd\nef", R"(P "abcdef")"}},
        {"unicode with fallback", {"\\u8364?x", QStringLiteral("P \"\u20ACx\"")}},
        {"negative unicode numbers", {"\\u-4064?", QStringLiteral("P \"\uF020\"")}},
        {"fallback of two", {"\\uc2\\u8364??x", QStringLiteral("P \"\u20ACx\"")}},
        {"no fallback", {"\\uc0\\u8364 x", QStringLiteral("P \"\u20ACx\"")}},
        {"hex fallback", {"\\u8364\\'80x", QStringLiteral("P \"\u20ACx\"")}},
        {"fallback stops at a group's end", {"{\\uc3\\u8364?}ab", QStringLiteral("P \"\u20ACab\"")}},
        {"uc is scoped by groups", {"{\\uc2\\u8364??}\\u8364?x", QStringLiteral("P \"\u20AC\u20ACx\"")}},
        {"surrogate pair", {"\\u-10179?\\u-8704?", QStringLiteral("P \"\U0001F600\"")}},
        {"lone surrogate is replaced", {"\\u-10179?x", QStringLiteral("P \"\uFFFDx\"")}},
        {"out of range unicode is dropped", {"\\u70000?x\\u-40000?y", R"(P "xy")"}},
        {"control characters are not text", {QByteArray("a\x01\x02" "b\\'07c", 9), R"(P "abc")"}},
        {"nothing after the document's group", {"{\\rtf1\\ansi Body\\par}Trailer", R"(P "Body")"}},
        {"nothing after the document's group, not even groups", {"{\\rtf1\\ansi Body}{\\rtf1 Again}\\par x", R"(P "Body")"}},
        {"unicode choice reads the unicode part", {"{\\upr{ansi}{\\*\\ud{uni\\u8364?}}}", QStringLiteral("P \"uni\u20AC\"")}},
    });
}

void TestRtfReader::text()
{
    compareModel();
}

// \'hh bytes decode through the font's code page when its \cpg or \fcharset gives one, with \cpg
// winning. Otherwise they decode through the document's page, set by \ansicpg or by \ansi, \mac,
// \pc or \pca. As the row names say, \fcharset238 reads as page 1250 and 161 as 1253.
void TestRtfReader::codePages_data()
{
    // Double-byte pages join a lead byte with the byte after it, whether that byte is escaped,
    // literal or a backslash, and even across the start of a group in the same font. A Western
    // font beside double-byte fonts still decodes single bytes, so \'93 is a left double quote.
    // Symbol fonts map letters and private-use codes to Unicode, and a font named Symbol does so
    // without its charset. Font names decode in their font's own page.
    addRows({
        {"ansicpg 1251", {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", QStringLiteral("P \"\u041F\u0440\u0438\"")}},
        {"ansi is 1252", {"{\\rtf1\\ansi \\'80\\'e9\\'9c}", QStringLiteral("P \"\u20AC\u00E9\u0153\"")}},
        {"mac", {"{\\rtf1\\mac \\'8e\\'a5}", QStringLiteral("P \"\u00E9\u2022\"")}},
        {"pc", {"{\\rtf1\\pc \\'82\\'b3}", QStringLiteral("P \"\u00E9\u2502\"")}},
        {"pca", {"{\\rtf1\\pca \\'82\\'d5}", QStringLiteral("P \"\u00E9\u0131\"")}},
        {"font charset 238 is 1250",
         {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset238 B;}}\\f1 \\'b9\\'e6}", QStringLiteral("P \"\u0105\u0107\"{font=B}")}},
        {"font charset 161 is 1253",
         {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset161 B;}}\\f1 \\'e1}", QStringLiteral("P \"\u03B1\"{font=B}")}},
        {"font code page overrides the charset",
         {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset0\\cpg1251 B;}}\\f1 \\'e0}", QStringLiteral("P \"\u0430\"{font=B}")}},
        {"shift-jis", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 J;}}\\f1 \\'82\\'a0\\'93\\'fa}", QStringLiteral("P \"\u3042\u65E5\"{font=J}")}},
        {"shift-jis trail byte that is a backslash", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 J;}}\\f1 \\'95\\'5c}", QStringLiteral("P \"\u8868\"{font=J}")}},
        {"shift-jis trail byte as literal text", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 J;}}\\f1 \\'83A}", QStringLiteral("P \"\u30A2\"{font=J}")}},
        {"gbk", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset134 S;}}\\f1 \\'d6\\'d0}", QStringLiteral("P \"\u4E2D\"{font=S}")}},
        {"korean", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset129 K;}}\\f1 \\'c7\\'d1}", QStringLiteral("P \"\uD55C\"{font=K}")}},
        {"big5", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset136 T;}}\\f1 \\'a4\\'a4}", QStringLiteral("P \"\u4E2D\"{font=T}")}},
        {"double-byte document code page", {"{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}", QStringLiteral("P \"\u4E2D\u6587\"")}},
        {"double-byte hyperlink target",
         {"{\\rtf1\\ansi\\ansicpg932 {\\field{\\*\\fldinst HYPERLINK \"http://x/\\'82\\'a0\"}{\\fldrslt a}}}",
          QStringLiteral("P \"a\"{href=http://x/\u3042}")}},
        {"font name in the font's code page",
         {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 \\'82\\'6c\\'82\\'72 X;}}\\f1 x}", QStringLiteral("P \"x\"{font=\uFF2D\uFF33 X}")}},
        {"symbol font bullet", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7}\\tab x}", QStringLiteral("P \"\u2022\"{font=Symbol} \"\\tx\"")}},
        {"Western font beside double-byte fonts",
         {"{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fnil\\fcharset128 Mincho;}}\\f0 \\'93This\\'94 \\f1 \\'82\\'a0}",
          QStringLiteral("P \"\u201CThis\u201D \" \"\u3042\"{font=Mincho}")}},
        {"double-byte document page with only ANSI fonts",
         {"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset0 SimSun;}}\\f0 \\'d6\\'d0}", QStringLiteral("P \"\u4E2D\"")}},
        {"lead byte as text, trail byte escaped",
         {QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 J;}}\\f1 \x82\\'a0\\'82\xa0}"), QStringLiteral("P \"\u3042\u3042\"{font=J}")}},
        {"lead byte before a group of the same font",
         {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 J;}}\\f1 \\'82{\\'a0}}", QStringLiteral("P \"\u3042\"{font=J}")}},
        {"Mac Japanese document", {"{\\rtf1\\mac\\ansicpg10001 \\'83\\'65\\'83\\'58\\'83\\'67}", QStringLiteral("P \"\u30C6\u30B9\u30C8\"")}},
        {"Mac Japanese font", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset78 J;}}\\f1 \\'83\\'65\\'83\\'58\\'83\\'67}",
                               QStringLiteral("P \"\u30C6\u30B9\u30C8\"{font=J}")}},
        {"Mac Cyrillic font", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset89 C;}}\\f1 \\'80\\'e0}", QStringLiteral("P \"\u0410\u0430\"{font=C}")}},
        {"Mac Greek font", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset85 G;}}\\f1 \\'e1}", QStringLiteral("P \"\u03B1\"{font=G}")}},
        {"Mac Central European font", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset88 E;}}\\f1 \\'87}", QStringLiteral("P \"\u00E1\"{font=E}")}},
        {"Mac Korean font", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset79 K;}}\\f1 \\'c7\\'d1}", QStringLiteral("P \"\uD55C\"{font=K}")}},
        {"KOI8-R document", {"{\\rtf1\\ansi\\ansicpg20866 \\'c1}", QStringLiteral("P \"\u0430\"")}},
        {"DOS Greek document", {"{\\rtf1\\ansi\\ansicpg737 \\'8e}", QStringLiteral("P \"\u039F\"")}},
        {"Symbol font shows Greek", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset2 Symbol;}}{\\f1 abg}}", QStringLiteral("P \"\u03B1\u03B2\u03B3\"{font=Symbol}")}},
        {"font named Symbol without its charset", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fnil Symbol;}}{\\f1 \\'b3p}}", QStringLiteral("P \"\u2265\u03C0\"{font=Symbol}")}},
        {"Symbol font private-use codes", {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset2 Symbol;}}{\\f1\\u-3999 ?\\u-3913 ?}}", QStringLiteral("P \"\u03B1\u2022\"{font=Symbol}")}},
        {"font entries without groups", {"{\\rtf1\\ansi{\\fonttbl\\f0 A;\\f1\\fcharset204 B;}\\f1 \\'e0}", QStringLiteral("P \"\u0430\"{font=B}")}},
    });
}

void TestRtfReader::codePages()
{
    compareModel();
}

// A HYPERLINK field shows its \fldrslt text with the target as href. \l adds #part, \o is ignored,
// and each doubled backslash in the instruction reads as one. \plain inside the result clears
// formatting but keeps the link. Other fields show their result, and a field without one shows
// nothing.
void TestRtfReader::fieldsAndDestinations_data()
{
    // Groups starting with \* are skipped whatever their word, as are the listed known
    // destinations. An unknown word without the star is ignored, but its text is kept. \bin skips
    // its count of bytes, so a } among those 4 bytes does not close the group. Destinations
    // written as {*\word are skipped too, while a * followed by text stays text. Nested table
    // properties are not read a second time.
    addRows({
        {"hyperlink", {"{\\field{\\*\\fldinst{HYPERLINK \"http://example.com/\"}}{\\fldrslt{\\ul\\cf3 site}}} x",
                       R"(P "site"{u=1,fg=#0000ff,href=http://example.com/} " x")"}},
        {"hyperlink with a bookmark", {"{\\field{\\*\\fldinst HYPERLINK \"doc.rtf\" \\\\l \"part\" \\\\o \"tip\"}{\\fldrslt a}}",
                                       R"(P "a"{href=doc.rtf#part})"}},
        {"hyperlink with escaped backslashes", {"{\\field{\\*\\fldinst HYPERLINK \"C:\\\\\\\\dir\\\\\\\\f.rtf\"}{\\fldrslt a}}",
                                                R"(P "a"{href=C:\dir\f.rtf})"}},
        {"plain resets formatting but keeps the link", {"{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt\\b a\\plain b}}c",
                                                        R"(P "a"{b,href=x} "b"{href=x} "c")"}},
        {"other fields show their result", {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} of {\\field{\\*\\fldinst NUMPAGES}}", R"(P "3 of ")"}},
        {"ignorable destinations", {"a{\\*\\generator X;}{\\*\\unknown{\\b U}}{\\*\\bkmkstart m}b", R"(P "ab")"}},
        {"known skipped destinations",
         {"{\\info{\\title T}{\\author A}}{\\header H}{\\footer F}{\\annotation C}a{\\xe E}{\\tc T}b", R"(P "ab")"}},
        {"unknown words are ignored, their text is kept", {"{\\foo x}\\bar1 y", R"(P "xy")"}},
        {"binary data in a skipped group", {"a{\\*\\blob\\bin4 }}{{}b", R"(P "ab")"}},
        {"object shows its result", {"{\\object\\objemb{\\*\\objclass Paint}{\\objdata 0102}{\\result x}}", R"(P "x")"}},
        {"destinations written without their star",
         {"a{*\\themedata 504b0304}{*\\xmlnstbl {\\xmlns1 http://x}}{*\\pnseclvl1\\pnucrm{\\pntxta .}}b", R"(P "ab")"}},
        {"ignorable destinations without a star",
         {"a{\\colorschememapping 3c3f}{\\datastore 0105}{\\latentstyles\\lsdstimax376{\\lsdlockedexcept Normal;heading 1;}}"
          "{\\wgrffmtfilter 2450}{\\xmlnstbl{\\xmlns1 http://x}}{\\themedata 50}{\\rsidtbl \\rsid1}{\\generator Writer}"
          "{\\bkmkstart m}{\\bkmkend m}{\\pnseclvl1{\\pntxta .}}{\\falt Alt}{\\panose 0101}{\\listpicture x}{\\mmathPr\\mbrkBin0 z}b",
          R"(P "ab")"}},
        {"a star that is text stays text", {"{*}a {*b}", R"(P "*a *b")"}},
        {"nested tables are not repeated", {"{\\*\\nesttableprops\\trowd\\cellx1\\nestrow}{\\nonesttables old}x", R"(P "x")"}},
    });
}

void TestRtfReader::fieldsAndDestinations()
{
    compareModel();
}

void TestRtfReader::symbolFields_data()
{
    addRows({
        {"Symbol font letter as its Unicode letter",
         {"a{\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\" \\\\s 14}{\\fldrslt{\\f2\\fs28 a}}}b",
          QStringLiteral("P \"a\" \"\u03B1\"{pt=14} \"b\"")}},
        {"symbol font picture in its font",
         {"{\\field{\\*\\fldinst{SYMBOL 252 \\\\f \"Wingdings\" \\\\s 5}}{\\fldrslt\\f3\\fs10 \\'fc}}",
          QStringLiteral("P \"\uF0FC\"{font=Wingdings,pt=5}")}},
        {"hexadecimal code without a result", {"{\\field{\\*\\fldinst SYMBOL 0xA9}}x", QStringLiteral("P \"\u00A9x\"")}},
        {"Unicode code", {"{\\field{\\*\\fldinst SYMBOL 8364 \\\\u}{\\fldrslt ?}}", QStringLiteral("P \"\u20AC\"")}},
        {"font from the font table", {"{\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Courier New\"}}", R"(P "A"{font=Courier New})"}},
        {"damaged instruction shows the result", {"{\\field{\\*\\fldinst SYMBOL x1}{\\fldrslt r}}", R"(P "r")"}},
    });
}

void TestRtfReader::symbolFields()
{
    compareModel();
}

// Shapes and drawing objects. A shape's \shptxt becomes paragraphs in the document flow, and its
// \shprslt fallback is not read as well. A shape without an instance shows its result. Shape
// properties are not text, and of the picture properties only pib is shown.
void TestRtfReader::shapes_data()
{
    // A 4 x 3 red PNG as hex text, the form \pict data takes.
    const QByteArray png = hex(imageFile(4, 3, Qt::red, "png"));
    // Shape text anchored inside a paragraph splits it, and the parts before and after keep its
    // right alignment. A table inside a text box is flattened to one paragraph per cell, a group
    // shape shows each member's text in order, and a positioned frame reads as ordinary
    // paragraphs.
    addRows({
        {"text box with its fallback",
         {"a\\par{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom800\\shpwr2{\\sp{\\sn shapeType}{\\sv 202}}"
          "{\\sp{\\sn fFilled}{\\sv 0}}{\\shptxt \\pard\\plain\\qc\\b box text\\par}}{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx"
          "{\\dptxbxtext\\pard box text\\par}}}}b",
          "P \"a\"\nP[center] \"box text\"{b}\nP \"b\""}},
        {"shape properties are no text", {"x{\\shp{\\shpinst{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}}}y", R"(P "xy")"}},
        {"anchored inside a paragraph",
         {"\\qr before {\\shp{\\*\\shpinst{\\shptxt inside}}} after", "P[right] \"before \"\nP[right] \"inside\"\nP[right] \" after\""}},
        {"old drawing object", {"a{\\*\\do\\dobxcolumn\\dobypara\\dptxbx{\\dptxbxtext\\pard old box\\par}\\dpx0\\dpy0\\dpxsize2000}b",
                                "P \"a\"\nP \"old box\"\nP \"b\""}},
        {"result shown without an instance", {"{\\shp{\\shprslt fallback}}", R"(P "fallback")"}},
        {"positioned frame", {"\\pard\\pvpara\\phmrg\\posx1440\\posy0\\absw2000\\dxfrtext180 framed\\par\\pard body",
                              "P \"framed\"\nP \"body\""}},
        {"picture of a shape",
         {"{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png
              + "}}}}{\\shprslt{\\*\\do\\dobxcolumn{\\pict\\wmetafile8 01}}}}",
          "P <img 4x3 #ff0000 @4x3>"}},
        {"other picture properties are not shown",
         {"a{\\shp{\\*\\shpinst{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip " + png + "}}}}}b", R"(P "ab")"}},
        {"text box in a table cell",
         {"\\trowd\\cellx3000\\pard\\intbl a{\\shp{\\*\\shpinst{\\shptxt\\pard box\\par}}}\\cell\\row\\pard z",
          "P\nT 1x1 [ P \"a\" / P \"box\" / P ]\nP \"z\""}},
        {"table in a text box is flattened",
         {"{\\shp{\\*\\shpinst{\\shptxt\\trowd\\cellx1000\\cellx2000\\intbl c1\\cell c2\\cell\\row}}}after",
          "P \"c1\"\nP \"c2\"\nP \"after\""}},
        {"group shape", {"{\\shpgrp{\\*\\shpinst{\\shp{\\*\\shpinst{\\shptxt one}}}{\\shp{\\*\\shpinst{\\shptxt two}}}}}",
                         "P \"one\"\nP \"two\""}},
    });
}

void TestRtfReader::shapes()
{
    compareModel();
}

// Each note becomes paragraphs after the body, behind a P[notes] separator. The \chftn marks in
// the text and in the note show the note's number, and both carry mark=N, the note's index counted
// from 0 over all notes in order. \ftnalt makes an endnote, numbered apart from footnotes, here in
// lower-case roman (i) under \aftnnrlc. A note without marks gets one, a note inside a note is
// read as part of it, and a \chftn with no note after it stays text.
void TestRtfReader::notes_data()
{
    addRows({
        {"footnote as a word processor writes it",
         {"Text{\\cs15\\super\\chftn}{\\footnote\\pard\\plain\\s16{\\cs15\\super\\chftn} Note text.}\\par More\\par",
          "P \"Text\" \"1\"{sup,mark=0}\nP \"More\"\nP[notes]\nP[footnote=0] \"1\"{sup,mark=0} \" Note text.\""}},
        {"endnotes numbered apart, in the document's numbering",
         {"\\aftnnrlc a{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} end}b{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} foot}",
          "P \"a\" \"i\"{sup,mark=0} \"b\" \"1\"{sup,mark=1}\nP[notes]\nP[endnote=0] \"i\"{sup,mark=0} \" end\"\nP[footnote=1] \"1\"{sup,mark=1} \" foot\""}},
        {"note without marks gets one",
         {"a{\\footnote b\\par c}d", "P \"a\" \"1\"{sup,mark=0} \"d\"\nP[notes]\nP[footnote=0] \"1\"{sup,mark=0} \" b\"\nP[footnote=0] \"c\""}},
        {"note in a table cell",
         {"\\trowd\\cellx1000\\pard\\intbl x{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} n}\\cell\\row\\pard y",
          "P\nT 1x1 [ P \"x\" \"1\"{sup,mark=0} ]\nP \"y\"\nP[notes]\nP[footnote=0] \"1\"{sup,mark=0} \" n\""}},
        {"note in a note is part of it",
         {"a{\\super\\chftn}{\\footnote{\\super\\chftn} outer{\\footnote inner} end}", "P \"a\" \"1\"{sup,mark=0}\nP[notes]\nP[footnote=0] \"1\"{sup,mark=0} \" outerinner end\""}},
        {"mark without a note is text", {"a{\\super\\chftn} b", R"(P "a" "1"{sup} " b")"}},
        {"separators are not text", {"{\\*\\ftnsep\\chftnsep}{\\*\\ftnsepc\\chftnsepc}a", R"(P "a")"}},
    });
}

void TestRtfReader::notes()
{
    compareModel();
}

// Cells end at \cell, rows at \row, and a table ends at the first paragraph not in a table.
// QTextDocument keeps a paragraph before and after every table, so a table at the start or end
// brings an empty P. Columns grow to the widest row, and shorter rows get empty cells. A row's
// \trowd may come after its cells. \clmgf/\clmrg merge across and \clvmgf/\clvmrg merge down:
// three rows merged down show (3x1) and then ~ twice.
void TestRtfReader::tables_data()
{
    // Nested tables (\itap2, \nestcell, \nestrow) are not kept as tables. Their cells' text
    // becomes paragraphs in the outer cell, whether the nested cells come before \nesttableprops
    // or inside it.
    addRows({
        {"two by two", {"\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl c\\cell\\b d\\cell\\row\\pard\\plain after",
                        "P\nT 2x2 [ P \"a\" | P \"b\" || P \"c\" | P \"d\"{b} ]\nP \"after\""}},
        {"text before and after", {"before\\par\\trowd\\cellx1000\\intbl x\\cell\\row\\pard after\\par",
                                   "P \"before\"\nT 1x1 [ P \"x\" ]\nP \"after\""}},
        {"paragraphs in a cell", {"\\trowd\\cellx1000\\intbl\\qc a\\par b\\cell\\row",
                                  "P\nT 1x1 [ P[center] \"a\" / P[center] \"b\" ]\nP[center]"}},
        {"later row with more cells", {"\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl b\\cell c\\cell d\\cell\\row",
                                       "P\nT 2x3 [ P \"a\" | P | P || P \"b\" | P \"c\" | P \"d\" ]\nP"}},
        {"row defined after its cells", {"\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\row",
                                         "P\nT 1x2 [ P \"a\" | P \"b\" ]\nP"}},
        {"empty cells", {"\\trowd\\cellx1\\cellx2\\cellx3\\intbl\\cell x\\cell\\cell\\row", "P\nT 1x3 [ P | P \"x\" | P ]\nP"}},
        {"paragraph after a table keeps its format",
         {"\\qr\\sa120 a\\par\\trowd\\cellx1\\intbl x\\cell\\row\\pard\\qr\\sa120 b\\par",
          "P[right,sa=8] \"a\"\nT 1x1 [ P[right,sa=8] \"x\" ]\nP[right,sa=8] \"b\""}},
        {"two tables apart", {"\\trowd\\cellx1\\intbl a\\cell\\row\\pard\\par\\trowd\\cellx1\\intbl b\\cell\\row\\pard z",
                              "P\nT 1x1 [ P \"a\" ]\nP\nT 1x1 [ P \"b\" ]\nP \"z\""}},
        {"nested table keeps its text in the outer cell",
         {"\\trowd\\cellx4000\\intbl out\\par\\itap2 in1\\nestcell in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\itap1 \\cell\\row",
          "P\nT 1x1 [ P \"out\" / P \"in1\" / P \"in2\" / P ]\nP"}},
        {"nested table written inside its properties",
         {"\\trowd\\cellx4000\\intbl out\\par{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell\\nestrow}"
          "\\pard\\intbl\\itap1 \\cell\\row",
          "P\nT 1x1 [ P \"out\" / P \"in1\" / P \"in2\" / P ]\nP"}},
        {"cells merged across", {"\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl ab\\cell\\cell c\\cell\\row",
                                 "P\nT 1x3 [ (1x2) P \"ab\" | ~ | P \"c\" ]\nP"}},
        {"cells merged down",
         {"\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell d\\cell\\row"
          "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell f\\cell\\row",
          "P\nT 3x2 [ (3x1) P \"a\" | P \"b\" || ~ | P \"d\" || ~ | P \"f\" ]\nP"}},
        {"cells merged both ways",
         {"\\trowd\\clvmgf\\clmgf\\cellx1\\clvmgf\\clmrg\\cellx2\\cellx3\\intbl a\\cell\\cell b\\cell\\row"
          "\\trowd\\clvmrg\\clmgf\\cellx1\\clvmrg\\clmrg\\cellx2\\cellx3\\intbl\\cell\\cell c\\cell\\row",
          "P\nT 2x3 [ (2x2) P \"a\" | ~ | P \"b\" || ~ | ~ | P \"c\" ]\nP"}},
        {"many rows", {QByteArray("\\trowd\\cellx1000\\cellx2000 ").append(QByteArray("\\intbl a\\cell b\\cell\\row ").repeated(3)),
                       "P\nT 3x2 [ P \"a\" | P \"b\" || P \"a\" | P \"b\" || P \"a\" | P \"b\" ]\nP"}},
    });
}

void TestRtfReader::tables()
{
    compareModel();
}

// \trgaph108 is a gap in twips, so the cell padding is 108/15 = 7.2 pixels. \cellx gives each
// cell's right edge, so edges at 1500 and 4500 twips make columns 100 and 3000/15 = 200 pixels
// wide. A cell with a border gives the table a border of 1.
void TestRtfReader::tableFormat()
{
    QTextDocument doc;
    readRtf(rtfDocument("\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1500\\clbrdrt\\brdrnone\\cellx4500\\intbl a\\cell b\\cell\\row"), &doc);
    QTextTable *table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    QVERIFY(table);
    const QTextTableFormat format = table->format();
    QCOMPARE(format.border(), 1.0);
    QCOMPARE(format.cellPadding(), 108 / 15.0);
    const QList<QTextLength> widths = format.columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths[0], QTextLength(QTextLength::FixedLength, 100));
    QCOMPARE(widths[1], QTextLength(QTextLength::FixedLength, 200));

    // The second read replaces what doc held, so the search finds only the new table, which has no
    // borders and a border of 0.
    readRtf(rtfDocument("\\trowd\\cellx1500\\intbl a\\cell\\row"), &doc);
    table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    QVERIFY(table);
    QCOMPARE(table->format().border(), 0.0);
}

// \picwgoal and \pichgoal are twips, so 120 x 90 shows as 8 x 6 pixels. \picscalex and \picscaley
// are percentages of that: 300 x 150 twips at 50 and 200 per cent shows as 10 x 20. Scale alone
// applies to the pixel size, so 4 x 3 at 200 shows as 8 x 6. A picture larger than a page is made
// smaller, to the 2112 x 1056 the row expects.
void TestRtfReader::pictures_data()
{
    const QByteArray png = hex(imageFile(4, 3, Qt::red, "png"));
    const QByteArray jpeg = hex(imageFile(8, 8, Qt::white, "jpeg"));
    const QByteArray bmp = imageFile(2, 2, Qt::blue, "bmp");
    // A BMP file without its 14-byte file header is the device-independent bitmap that \dibitmap
    // carries.
    const QByteArray dib = hex(bmp.mid(14));
    // A device-dependent bitmap: 2 x 2 pixels at 24 bits, rows padded to 8 bytes.
    const QByteArray ddb = "0000ff" "0000ff" "0000" "0000ff" "0000ff" "0000";

    // Metafiles are not shown. A \shppict picture is used over its \nonshppict fallback unless it
    // is a metafile, in which case the fallback shows. Damaged data leaves the picture out, and a
    // \pict with no type word is recognised from its data.
    addRows({
        {"png in hex", {"{\\pict\\pngblip\\picw4\\pich3 " + png + "}", "P <img 4x3 #ff0000 @4x3>"}},
        {"shown size from goal", {"{\\pict\\pngblip\\picwgoal120\\pichgoal90 " + png + "}", "P <img 4x3 #ff0000 @8x6>"}},
        {"shown size from goal and scale",
         {"{\\pict\\pngblip\\picwgoal300\\pichgoal150\\picscalex50\\picscaley200 " + png + "}", "P <img 4x3 #ff0000 @10x20>"}},
        {"scale alone", {"{\\pict\\pngblip\\picscalex200\\picscaley200 " + png + "}", "P <img 4x3 #ff0000 @8x6>"}},
        {"picture larger than a page made smaller as a whole",
         {"{\\pict\\pngblip\\picwgoal2147483647\\pichgoal15840\\picscalex100000\\picscaley1000 " + png + "}",
          "P <img 4x3 #ff0000 @2112x1056>"}},
        {"png in binary", {"{\\pict\\pngblip\\bin" + QByteArray::number(png.size() / 2) + " " + QByteArray::fromHex(png) + "}x",
                           "P <img 4x3 #ff0000 @4x3> \"x\""}},
        {"jpeg", {"{\\pict\\jpegblip " + jpeg + "}", "P <img 8x8 #ffffff @8x8>"}},
        {"device-independent bitmap", {"{\\pict\\dibitmap0 " + dib + "}", "P <img 2x2 #0000ff @2x2>"}},
        {"device-dependent bitmap",
         {"{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes8 " + ddb + "}", "P <img 2x2 #ff0000 @2x2>"}},
        {"metafile alone shows nothing", {"a{\\pict\\wmetafile8 0100090000}b", R"(P "ab")"}},
        {"shape picture wins over its fallback",
         {"{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\dibitmap " + dib + "}}", "P <img 4x3 #ff0000 @4x3>"}},
        {"fallback used when the shape picture is a metafile",
         {"{\\*\\shppict{\\pict\\emfblip 0100}}{\\nonshppict{\\pict\\dibitmap " + dib + "}}", "P <img 2x2 #0000ff @2x2>"}},
        {"two shapes in a row",
         {"{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 01}} {\\*\\shppict{\\pict\\dibitmap " + dib
              + "}}{\\nonshppict{\\pict\\wmetafile8 01}}",
          "P <img 4x3 #ff0000 @4x3> \" \" <img 2x2 #0000ff @2x2>"}},
        {"picture property groups are skipped",
         {"{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip{\\*\\blipuid 00ff}" + png + "}", "P <img 4x3 #ff0000 @4x3>"}},
        {"picture in a cell", {"\\trowd\\cellx1000\\intbl{\\pict\\pngblip " + png + "}\\cell\\row", "P\nT 1x1 [ P <img 4x3 #ff0000 @4x3> ]\nP"}},
        {"picture with damaged data is left out", {"a{\\pict\\pngblip 89504e470d0a1a0a00}b", R"(P "ab")"}},
        {"untyped picture is recognised by its data", {"{\\pict " + png + "}", "P <img 4x3 #ff0000 @4x3>"}},
    });
}

void TestRtfReader::pictures()
{
    compareModel();
}

// A 64 x 64 PNG shown at 1500 twips, 100 pixels, decodes to 64 * 64 * 4 = 16384 bytes. With a
// 40000-byte budget two pictures fit (32768 bytes) and the third would pass the budget, so it is
// held. With 4000 pixels allowed per picture, 4096 pixels is too many, and all three are held. A
// held picture shows its picture words and the byte count of the PNG data it keeps.
void TestRtfReader::picturesPastTheBudget_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<qint64>("pixels");
    QTest::addColumn<QString>("model");

    // Three pictures of 64 x 64 pixels, 16 KiB decoded each, in a budget of 40 000
    // bytes: the third is held.
    const QString shown = QStringLiteral("<img 64x64 #00ff00 @100x100>");
    const QString held = QStringLiteral("<held \\pngblip\\picw64\\pich64 %1 bytes @100x100>")
                             .arg(imageFile(64, 64, Qt::green, "png").size());
    QTest::newRow("past the document's budget") << qint64(40000) << qint64(1 << 20)
                                                << QStringList{QStringLiteral("P"), shown, shown, held}.join(u' ');
    QTest::newRow("past the size of one picture") << qint64(1 << 30) << qint64(4000)
                                                  << QStringList{QStringLiteral("P"), held, held, held}.join(u' ');
}

// A picture too large to decode shows as a placeholder of its size and keeps its bytes:
// saved and read again with room enough, it is the picture it was.
void TestRtfReader::picturesPastTheBudget()
{
    QFETCH(qint64, budget);
    QFETCH(qint64, pixels);
    QFETCH(QString, model);
    const QByteArray picture = "{\\pict\\pngblip\\picw64\\pich64\\picwgoal1500\\pichgoal1500 "
        + hex(imageFile(64, 64, Qt::green, "png")) + "}";
    ReadLimits limits;
    limits.maxDocumentPictureBytes = budget;
    limits.maxPicturePixels = pixels;
    QTextDocument doc;
    // Three copies of the same picture in one paragraph, read with the row's limits.
    QVERIFY(readRtf(rtfDocument(picture.repeated(3)), &doc, limits).ok);
    QCOMPARE(describeDocument(doc), model);

    QTextDocument back;
    // Written back and read with the default limits, the held pictures' kept bytes come out as
    // pictures again, and all three decode.
    QVERIFY(readRtf(writeRtf(doc), &back).ok);
    QCOMPARE(describeDocument(back), QStringLiteral("P <img 64x64 #00ff00 @100x100> <img 64x64 #00ff00 @100x100> "
                                                    "<img 64x64 #00ff00 @100x100>"));
}

// \deff picks the default family from the font table, and without \defchp the size is 12 points.
// \defchp sets the default's size and attributes, \fs20 giving 10 points. Text then shows only
// what differs from that default, so \b0 appears as !b, and \plain returns to the default, not to
// plain Arial.
void TestRtfReader::defaultFont_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("model");

    QTest::newRow("deff chooses the family, 12pt without defchp")
        << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}x\\f0 y}")
        << "Courier New 12pt" << R"(P "x" "y"{font=Arial})";
    QTest::newRow("defchp gives size and attributes")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\defchp\\fs20\\b\\i}x\\b0 y\\plain z}")
        << "Arial 10pt b i" << R"(P "x" "y"{!b} "z")";
    QTest::newRow("defchp font") << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f5 Courier New;}}{\\*\\defchp\\f5\\fs22}x}")
                                 << "Courier New 11pt" << R"(P "x")";
}

void TestRtfReader::defaultFont()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, font);
    QFETCH(QString, model);
    QTextDocument doc;
    QVERIFY(readRtf(rtf, &doc).ok);
    QCOMPARE(describeDefaultFont(doc), font);
    QCOMPARE(describeDocument(doc), model);
}

// Documents in the shapes that common word processors write, with the noise they
// carry (revision ids, theme data, associated fonts, style sheets, list tables).
void TestRtfReader::documents_data()
{
    // Files read from the test data folder. sa=10.6667 is 160 twips / 15, 9.33333 is 140 and
    // 13.3333 is 200, printed to six significant digits. lh=1:108 is 108 per cent line spacing.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("model");

    QTest::newRow("theme fonts") << "theme-fonts.rtf" << "Calibri 11pt"
                          << "P[sb=16,sa=10.6667,lh=1:108] \"Quarterly report\"{pt=16,fg=#0563c1}\n"
                             "P[center,sa=10.6667,lh=1:108] \"Bold\"{b} \", \" \"italic\"{i} \", \" \"underlined\"{u=1} \" and \" \"red\"{fg=#ff0000} \" text, caf\u00E9 \u20AC 10.\"\n"
                             "P[sa=10.6667,lh=1:108] \"Example page\"{u=1,fg=#0563c1,href=https://example.org/page}\n"
                             "P[li=8,sa=10.6667,lh=1:108,list=1:-1:1] \"First item\"\n"
                             "P[li=8,sa=10.6667,lh=1:108,list=1:-1:1] \"Second item\"\n"
                             "P[sa=10.6667,lh=1:108] <img 2x2 #ff0000 @20x20> \" Figure\"\n"
                             "T 1x2 [ P[sa=10.6667,lh=1:108] \"Name\" | P[sa=10.6667,lh=1:108] \"Value\"{b} ]\n"
                             "P[sa=10.6667,lh=1:108] \"The end.\"";
    QTest::newRow("associated fonts") << "associated-fonts.rtf" << "Liberation Sans 12pt"
                                 << "P[sb=16,sa=8] \"Title line\"{pt=14}\n"
                                    "P[sa=9.33333,lh=1:115] \"Plain, \" \"bold\"{b} \", \" \"italic\"{i} \", \" \"struck\"{s} \", \" \"red\"{fg=#ff0000} \" and \" \"marked\"{bg=#ffff00} \" text in \" \"Liberation Mono\"{font=Liberation Mono} \".\"\n"
                                    "P[right,sa=9.33333,lh=1:115] \"Right: \" \"up\"{pt=10,sup} \" \" \"down\"{pt=10,sub} \" \" \"a link\"{u=1,fg=#000080,href=https://example.org/a}\n"
                                    "P[center,sa=9.33333,lh=1:115] \"\u4E2D\u6587\"{font=Noto Sans CJK SC}\n"
                                    "T 2x2 [ P \"one\" | P \"two\" || P \"three\" | P \"four\" ]\n"
                                    "P[sa=9.33333,lh=1:115]";
    QTest::newRow("list table levels") << "listtable-levels.rtf" << "Liberation Sans 12pt"
                                       << "P \"Steps:\"\n"
                                          "P[li=8,list=1:-4:1] \"Open the lid\"\n"
                                          "P[li=-8,list=2:-5:2] \"carefully\"\n"
                                          "P[li=8,list=1:-4:1] \"Pour the tea\"\n"
                                          "P[li=8,list=3:-1:1] \"Milk\"\n"
                                          "P[li=-8,list=4:-2:2] \"or lemon\"\n"
                                          "P \"Done.\"";
    QTest::newRow("pn lists") << "pn-lists.rtf" << "Calibri 12pt"
                             << "P[sa=13.3333,lh=1:115] \"Shopping\"{pt=11,b} \" list\"{pt=11}\n"
                                "P[li=8,sa=13.3333,lh=1:115,list=1:-1:1] \"milk\"{pt=11}\n"
                                "P[li=8,sa=13.3333,lh=1:115,list=1:-1:1] \"eggs\"{pt=11,fg=#ff0000}\n"
                                "P[center,sa=13.3333,lh=1:115] \"\u041F\u0440\u0438\u0432\u0435\u0442\"{font=Arial,pt=11}\n"
                                "P[center,sa=13.3333,lh=1:115]{pt=11}\n"
                                "P[center,sa=13.3333,lh=1:115] \"Done\"{pt=11,i,u=1,fg=#004dbb}";
    // A stop every 567 twips (one centimetre, rounded down as that writer does).
    QString centimetreTabs = QStringLiteral("tabs=");
    // Each stop is twips / 15, so 566 gives 37.7333. Stops are joined by spaces, with none after
    // the last one, 6803.
    for (int twips : {566, 1133, 1700, 2267, 2834, 3401, 3968, 4535, 5102, 5669, 6236, 6803})
        centimetreTabs += QString::number(twips / 15.0) + (twips < 6803 ? QStringLiteral(" ") : QString());
    QTest::newRow("expanded colour table") << "expanded-colortbl.rtf" << "Helvetica 12pt"
                              << "P[" + centimetreTabs + "] \"Hello \" \"world\"{font=Helvetica-Bold,b} \", \" \"red\"{fg=#fb0207} \" and \" \"underlined\"{u=1} \".\"\n"
                                 "P[" + centimetreTabs + "] \"Second line \u2013 with a dash.\"\n"
                                 "P[center,tabs=37.7333] \"Centred \u20AC price\"";
    QTest::newRow("bare font table") << "bare-font-table.rtf" << "Helvetica 12pt"
                            << "P[sa=12] \"Heading\"{pt=18,b}\n"
                               "P[sa=12] \"Some \" \"emphasis\"{i} \", \" \"strong\"{b} \" and \" \"code\"{font=Courier} \". A \" \"link\"{u=1,href=https://example.org/notes} \".\"\n"
                               "P[li=24,fi=-24,tabs=24] \"\u2022\\tone\"\n"
                               "P[li=24,fi=-24,sa=12,tabs=24] \"\u2022\\ttwo\"";
}

void TestRtfReader::documents()
{
    QFETCH(QString, file);
    QFETCH(QString, font);
    QFETCH(QString, model);
    QFile in(QStringLiteral(QUELT_TEST_DATA "/rtf/documents/") + file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument doc;
    QVERIFY(readRtf(in.readAll(), &doc).ok);
    QCOMPARE(describeDefaultFont(doc), font);
    QCOMPARE(describeDocument(doc), model);
}

void TestRtfReader::notRtf()
{
    // The document holds text first, so the check after the refused read shows that a refusal
    // clears it.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    // looksLikeRtf() accepts white space before {\rtf but not text before it.
    QVERIFY(!looksLikeRtf("hello"));
    QVERIFY(looksLikeRtf(" \r\n{\\rtf1 x}"));
    const ReadResult result = readRtf("hello {\\rtf1}", &doc);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(doc.isEmpty());
}

void TestRtfReader::undoStackUntouched()
{
    QTextDocument doc;
    // Undo stays enabled across the read.
    QVERIFY(doc.isUndoRedoEnabled());
    QVERIFY(readRtf(rtfDocument("a\\par b"), &doc).ok);
    QVERIFY(doc.isUndoRedoEnabled());
    QVERIFY(!doc.isUndoAvailable()); // loading is not an edit the user can undo
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
