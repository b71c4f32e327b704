/*
 * Tests RichTextBox's selection, attributes, search, fonts, colours, sizes and signals, all
 * through positions in its plain text. Attributes read as true, false or mixed, the last as
 * std::nullopt. Most tests fill the box with two short paragraphs so positions can be counted by
 * hand: "Hello world" takes 0 to 10, the paragraph break 11, and "second" 12 to 17.
 */
#include "core/failure.h"
#include "platform/colorvalue.h"
#include "platform/richtextbox.h"
#include "platform/twips.h"

#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using namespace quelt;

namespace {

// "Hello world" in one paragraph, "second" in another.
void fill(RichTextBox &box)
{
    box.setText(QStringLiteral("Hello world\nsecond"));
}

// The start must be set before the length, because setSelStart collapses the selection to a caret
// and would discard a length set first.
void select(RichTextBox &box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

} // namespace

class TestRichTextBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectionPositionsAreInThePlainText()
    {
        RichTextBox box;
        fill(box);
        QCOMPARE(box.Text(), QStringLiteral("Hello world\nsecond"));
        select(box, 6, 7);
        // Positions 6 to 12 are "world" (6 to 10), the break (11) and "s" (12).
        QCOMPARE(box.SelText(), QStringLiteral("world\ns")); // the paragraph break counts one
        select(box, 12, 1000);
        // From 12 only six characters remain, so the length is cut to 6.
        QCOMPARE(box.SelLength(), 6); // a length past the end selects to the end
        box.setSelStart(3);
        QCOMPARE(box.SelLength(), 0);
        // With an empty selection at 3, the new text is simply inserted there.
        box.setSelText(QStringLiteral("XY"));
        QCOMPARE(box.Text(), QStringLiteral("HelXYlo world\nsecond"));
        box.setText(QString());
        QCOMPARE(box.Text(), QString());
    }

    void attributesReadTrueFalseOrMixed()
    {
        RichTextBox box;
        fill(box);
        select(box, 0, 5);
        // Unformatted text reads false, not mixed, while the base font is not bold.
        QCOMPARE(box.SelBold(), std::optional<bool>(false));
        box.setSelBold(true);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        select(box, 0, 8); // "Hello wo": partly bold
        QCOMPARE(box.SelBold(), std::nullopt);
        box.setSelBold(std::nullopt); // writing mixed makes the whole selection bold
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        select(box, 0, 5);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        select(box, 6, 2);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));

        select(box, 6, 5);
        box.setSelItalic(true);
        box.setSelUnderline(true);
        box.setSelStrikeThru(true);
        QCOMPARE(box.SelItalic(), std::optional<bool>(true));
        QCOMPARE(box.SelUnderline(), std::optional<bool>(true));
        QCOMPARE(box.SelStrikeThru(), std::optional<bool>(true));
        // "o wo" (4 to 7) touches only the start of the styled "world", so each attribute reads
        // mixed.
        select(box, 4, 4);
        QCOMPARE(box.SelItalic(), std::nullopt);
        QCOMPARE(box.SelUnderline(), std::nullopt);
        QCOMPARE(box.SelStrikeThru(), std::nullopt);

        // At a caret the attributes are those of the text before it.
        box.setSelStart(3);
        // The character before position 3 is the second l of "Hello", made bold above.
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        box.setSelStart(9);
        // Before 9 is the r of "world", made italic above.
        QCOMPARE(box.SelItalic(), std::optional<bool>(true));
    }

    void boldBaseFontCountsForUnformattedText()
    {
        RichTextBox box;
        fill(box);
        // Font returns the base font as a value, so it is changed and written back through
        // setFont.
        RtfFont font = box.Font();
        font.Bold = true;
        box.setFont(font);
        select(box, 0, 5);
        QCOMPARE(box.SelBold(), std::optional<bool>(true));
        box.setSelBold(false);
        select(box, 0, 8);
        // 0 to 4 is now explicitly not bold, while 5 to 7 still take bold from the base font, so
        // the whole range reads mixed.
        QCOMPARE(box.SelBold(), std::nullopt);
    }

    void alignmentOverParagraphs()
    {
        RichTextBox box;
        fill(box);
        // 0 to 15 reaches "sec" in the second paragraph, so both paragraphs are read.
        select(box, 0, 15);
        QCOMPARE(box.SelAlignment(), std::optional<Alignment>(Alignment::Left));
        // A caret at 14 sits in the second paragraph, so only that paragraph is centred.
        box.setSelStart(14);
        box.setSelAlignment(Alignment::Center);
        QCOMPARE(box.SelAlignment(), std::optional<Alignment>(Alignment::Center));
        select(box, 0, 15); // both paragraphs: left and centre
        QCOMPARE(box.SelAlignment(), std::nullopt);
        box.setSelAlignment(Alignment::Right); // aligns every paragraph touched
        QCOMPARE(box.SelAlignment(), std::optional<Alignment>(Alignment::Right));
        box.setSelStart(0);
        QCOMPARE(box.SelAlignment(), std::optional<Alignment>(Alignment::Right));
    }

    void colourOfTheSelection()
    {
        RichTextBox box;
        fill(box);
        select(box, 0, 5);
        // Colours keep red in the low byte, so 0x0000FF is red, and 0x00FFFF in
        // baseFontAndBackColour is red plus green.
        box.setSelColor(0x0000FF); // red
        QCOMPARE(box.SelColor(), std::optional<quint32>(0x0000FFu));
        select(box, 0, 8);
        QCOMPARE(box.SelColor(), std::nullopt);
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // Each row gives the search text, a start position and the expected match position, or -1
        // for none. "o" from 5, for example, skips the o at 4 and finds the one in "world" at 7.
        QTest::newRow("first match") << "o" << 0 << 4;
        QTest::newRow("from a start") << "o" << 5 << 7;
        QTest::newRow("ignores case") << "WORLD" << 0 << 6;
        // 14 is the c of "second", which starts at 12.
        QTest::newRow("inside words") << "cond" << 0 << 14;
        QTest::newRow("past the last") << "Hello" << 1 << -1;
        QTest::newRow("missing") << "xyz" << 0 << -1;
        QTest::newRow("start beyond the end") << "o" << 500 << -1;
        QTest::newRow("empty text") << "" << 0 << -1;
    }

    void find()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, expected);
        RichTextBox box;
        fill(box);
        // Positions 1 and 2 are selected first, so a miss can be seen to leave the selection
        // unchanged.
        select(box, 1, 2);
        QCOMPARE(box.Find(text, start), expected);
        if (expected >= 0) {
            QCOMPARE(box.SelStart(), expected);
            QCOMPARE(box.SelLength(), text.size());
        } else {
            QCOMPARE(box.SelStart(), 1); // the selection is left alone
            QCOMPARE(box.SelLength(), 2);
        }
    }

    void findDefaultsToTheCaret()
    {
        RichTextBox box;
        fill(box);
        box.setSelStart(5);
        // With no start given, the search begins at the caret, 5, so the o at 4 is skipped.
        QCOMPARE(box.Find(QStringLiteral("o")), 7);
    }

    void baseFontAndBackColour()
    {
        RichTextBox box;
        const RtfFont font{QStringLiteral("DejaVu Sans"), 15.5, true, true, true, true};
        box.setFont(font);
        QCOMPARE(box.Font(), font);
        QCOMPARE(box.document()->defaultFont().pointSizeF(), 15.5);
        // An unknown face name and a negative size both throw Failure.
        QVERIFY_THROWS_EXCEPTION(Failure, box.setFont(RtfFont{QStringLiteral("No Such Face 123"), 12.0}));
        QVERIFY_THROWS_EXCEPTION(Failure, box.setFont(RtfFont{QStringLiteral("DejaVu Sans"), -1.0}));
        QCOMPARE(box.Font(), font); // refused values change nothing

        // A new box starts with kSysWindowBackground. 0x00FFFF has full red and green and no blue,
        // so the palette's base colour becomes QColor(255, 255, 0).
        QCOMPARE(box.BackColor(), kSysWindowBackground);
        box.setBackColor(0x00FFFF);
        QCOMPARE(box.BackColor(), 0x00FFFFu);
        QCOMPARE(box.palette().color(QPalette::Base), QColor(255, 255, 0));
    }

    void loadingKeepsTheBaseFont_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("shownFamily");
        QTest::addColumn<double>("shownSize");
        // A file with a default font of its own shows in it.
        QTest::newRow("rtf default font")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman DejaVu Serif;}}{\\*\\defchp\\fs44}Serif text\\par}")
            << "serif.rtf" << "DejaVu Serif" << 22.0;
        // Plain text has no font: it shows in the base font.
        QTest::newRow("plain text") << QByteArray("plain words\n") << "notes.txt" << "DejaVu Sans" << 13.5;
    }

    // In the rtf row, \fs44 is a size in half-points, hence 22 points; the plain row shows the
    // 13.5 points of the base font set below.
    void loadingKeepsTheBaseFont()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, fileName);
        QFETCH(QString, shownFamily);
        QFETCH(double, shownSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QVERIFY(writeFile(path, content));

        RichTextBox box;
        const RtfFont base{QStringLiteral("DejaVu Sans"), 13.5, false, true};
        box.setFont(base);
        // A document shown before in another font must not leak into the next one.
        QVERIFY(writeFile(dir.filePath("other.rtf"),
                          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\fs60 mono\\par}"));
        // other.rtf is loaded first in a 30-point mono font, so any font left over from it would
        // show in the next file.
        box.LoadFile(dir.filePath("other.rtf"));
        box.LoadFile(path);

        // Loading changes only what the document shows; Font still returns the base font.
        QCOMPARE(box.Font(), base);
        QCOMPARE(box.document()->defaultFont().family(), shownFamily);
        QCOMPARE(box.document()->defaultFont().pointSizeF(), shownSize);
        QCOMPARE(box.font().family(), shownFamily); // the widget shows the document as it is

        // Emptying the document (New Page) leaves the file's font behind.
        box.setText(QString());
        // Setting an empty text resets the document's default font to the base font.
        QCOMPARE(box.document()->defaultFont().family(), base.Name);
        QCOMPARE(box.document()->defaultFont().pointSizeF(), base.Size);
        // The file is reloaded so that setFont below acts on a document that has a default font of
        // its own.
        box.LoadFile(path);

        // Setting the base font afterwards shows the document in it.
        const RtfFont chosen{QStringLiteral("DejaVu Serif"), 9.0, true};
        box.setFont(chosen);
        QCOMPARE(box.Font(), chosen);
        // Even the rtf file's own 22 points give way to the chosen 9.
        QCOMPARE(box.document()->defaultFont().pointSizeF(), 9.0);
    }

    void sizeInTwipsRefusesNegatives()
    {
        RichTextBox box;
        // 3000 and 1500 are twips; the widget size becomes the pixel values that twipsToPixelsX
        // and twipsToPixelsY give.
        box.setWidth(3000);
        box.setHeight(1500);
        QCOMPARE(box.width(), twipsToPixelsX(3000));
        QCOMPARE(box.height(), twipsToPixelsY(1500));
        // Negative sizes throw and leave the earlier size in place.
        QVERIFY_THROWS_EXCEPTION(Failure, box.setWidth(-15));
        QVERIFY_THROWS_EXCEPTION(Failure, box.setHeight(-1));
        QCOMPARE(box.width(), twipsToPixelsX(3000));
    }

    void mouseDownReportsTheButton()
    {
        RichTextBox box;
        box.resize(200, 100);
        box.show();
        // The box is shown and waited on, so the presses reach a visible viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy spy(&box, &RichTextBox::MouseDown);
        QTest::mousePress(box.viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 10));
        QTest::mousePress(box.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[0][0].value<MouseButton>(), MouseButton::Right);
        // The second argument carries the shift state, which is 1 with Shift held.
        QCOMPARE(spy[0][1].toInt(), 1);
        QCOMPARE(spy[1][0].value<MouseButton>(), MouseButton::Left);
    }

    void selChangeFollowsTheCaret()
    {
        RichTextBox box;
        fill(box);
        QSignalSpy spy(&box, &RichTextBox::SelChange);
        box.setSelStart(4);
        // At least one signal is required, since moving the caret may emit it more than once.
        QVERIFY(spy.size() >= 1);
    }
};

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
