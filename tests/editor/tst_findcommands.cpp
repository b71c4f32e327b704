/*
 * Drives the editor window's Find and Find Next commands through a FrameFixture, whose scripted
 * prompts answer each input box and message box in queued order and record what was shown. Each
 * test queues its answers first, then triggers a menu action, a Click slot or a shortcut. It then
 * checks the recorded boxes, the window's stored search text and the resulting selection. The
 * cases cover case-blind and overlapping matches, misses, empty entries, per-window search text,
 * positions inside rich documents, multi-line selections and the key bindings.
 */
#include "framefixture.h"
#include "testfiles.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

using namespace quelt;

namespace {

// Title expected on both the "No more" and the "Cannot Find" message boxes.
const QString kTitle = QStringLiteral("TextEditor");

// Expected message when Find Next passes the last match: for a search of aa it reads No more "aa"
// to find, with the search text quoted as typed.
QString noMore(const QString &text)
{
    return QStringLiteral("No more \"") + text + QStringLiteral("\" to find");
}

// Selection as "start+length".
QString selection(const RichTextBox *rtf)
{
    // A caret at 4 with three characters selected gives "4+3", and a bare caret at 0 gives "0+0",
    // so one string compares both values at once.
    return QStringLiteral("%1+%2").arg(rtf->SelStart()).arg(rtf->SelLength());
}

} // namespace

class TestFindCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findAsksAndSelectsTheFirstOccurrence_data()
    {
        QTest::addColumn<int>("caret");
        // Every row expects the same match at 4, because Find searches from the start of the
        // document and not from the caret; 9 lies past that match and 15 is the end of the
        // 15-character text.
        QTest::newRow("caret at the start") << 0;
        QTest::newRow("caret past the first occurrence") << 9;
        QTest::newRow("caret at the end") << 15;
    }

    void findAsksAndSelectsTheFirstOccurrence()
    {
        QFETCH(int, caret);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // The "Two" at 4 is the first match for "two" because matching ignores case; the lowercase
        // "two" at 8 comes later.
        e->Rtf->setText(QStringLiteral("one Two two TWO"));
        e->Rtf->setSelStart(caret);
        f.prompts.answerInput(QStringLiteral("two"));
        e->menus.mnuFind->trigger();

        QCOMPARE(f.prompts.shown.size(), 1);
        const ScriptedPrompts::Shown &box = f.prompts.shown[0];
        QCOMPARE(box.kind, ScriptedPrompts::Shown::Input);
        QCOMPARE(box.text, QStringLiteral("Type Text to Find"));
        QCOMPARE(box.title, QStringLiteral("Find"));
        QCOMPARE(box.defaultText, QString()); // nothing was selected
        QCOMPARE(selection(e->Rtf), QStringLiteral("4+3"));
        QCOMPARE(e->searchText(), QStringLiteral("two"));
        // Focus is back on the text control once the box has closed.
        QCOMPARE(QApplication::focusWidget(), e->Rtf);

        // The box offers the selection: right after a Find, the match.
        f.prompts.answerInput(QStringLiteral("one"));
        // mnuRFind asks again and offers the current selection, "Two" at 4+3, as the default; the
        // answer "one" then selects 0+3.
        e->menus.mnuRFind->trigger();
        QCOMPARE(f.prompts.shown.last().defaultText, QStringLiteral("Two"));
        QCOMPARE(selection(e->Rtf), QStringLiteral("0+3"));
    }

    // Find, then Find Next until two "No more" messages: the selections visited.
    void findNextVisitsEveryLaterOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("visited");
        // Overlapping matches are each visited: Find Next resumes one past the previous match's
        // start, so "aaaa" yields 0, 1 and 2 rather than only 0 and 2.
        QTest::newRow("overlapping") << "aaaa" << "aa" << QStringList{"0+2", "1+2", "2+2"};
        QTest::newRow("any case") << "text Text TEXT" << "text" << QStringList{"0+4", "5+4", "10+4"};
        QTest::newRow("inside words") << "context, pretext" << "TEXT" << QStringList{"3+4", "12+4"};
        // The search ends in σ, while the text's first word ends in ς; both words still match, so
        // the comparison folds the final sigma too. The second match starts at 12: seven letters
        // plus " and ".
        QTest::newRow("Greek sigmas") << "Σίσυφος and ΣΊΣΥΦΟΣ" << "σίσυφοσ" << QStringList{"0+7", "12+7"};
        QTest::newRow("Cyrillic") << "привет ПРИВЕТ Привет" << "ПРИвет" << QStringList{"0+6", "7+6", "14+6"};
        // Each paragraph break takes one position, so the matches sit at 0, 3 and 6.
        QTest::newRow("across paragraphs") << "ab\nab\nab" << "AB" << QStringList{"0+2", "3+2", "6+2"};
    }

    void findNextVisitsEveryLaterOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QStringList, visited);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(text);
        f.prompts.answerInput(search);
        e->mnuFind_Click();
        // got starts with Find's own selection, so the loop runs one Find Next fewer than the
        // number of expected stops.
        QStringList got{selection(e->Rtf)};
        for (int i = 1; i < visited.size(); ++i) {
            e->menus.mnuFindNext->trigger();
            got << selection(e->Rtf);
        }
        QCOMPARE(got, visited);
        QCOMPARE(f.prompts.shown.size(), 1); // only the input box so far

        // Past the last one: the message, twice, and the selection stays.
        f.prompts.answer(MsgResult::Ok);
        f.prompts.answer(MsgResult::Ok);
        e->menus.mnuFindNext->trigger();
        e->menus.mnuRFindNext->trigger();
        // Three boxes: the original input box plus the two messages.
        QCOMPARE(f.prompts.shown.size(), 3);
        for (int i = 1; i <= 2; ++i) {
            QCOMPARE(f.prompts.shown[i].text, noMore(search));
            QCOMPARE(f.prompts.shown[i].title, kTitle);
            QCOMPARE(f.prompts.shown[i].style, MsgStyle::ExclamationOk);
        }
        QCOMPARE(selection(e->Rtf), visited.last());
    }

    void aMissReportsAndLeavesTheCaretAtTheStart()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("some words here"));
        // Selecting "words" makes it the input box's default, which is checked below.
        e->Rtf->setSelStart(5);
        e->Rtf->setSelLength(5);
        f.prompts.answerInput(QStringLiteral("absent"));
        f.prompts.answer(MsgResult::Ok);
        e->mnuFind_Click();
        QCOMPARE(f.prompts.shown.size(), 2);
        QCOMPARE(f.prompts.shown[0].defaultText, QStringLiteral("words"));
        QCOMPARE(f.prompts.shown[1].text, QStringLiteral("Cannot Find absent"));
        QCOMPARE(f.prompts.shown[1].title, kTitle);
        QCOMPARE(f.prompts.shown[1].style, MsgStyle::InformationOk);
        // After a miss the caret moves to 0 with nothing selected, rather than staying on the old
        // selection.
        QCOMPARE(selection(e->Rtf), QStringLiteral("0+0"));
        QCOMPARE(QApplication::focusWidget(), e->Rtf);
    }

    void anEmptyEntrySearchesForNothingAndAsksAgain()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("abc"));
        f.prompts.answerInput(QStringLiteral("b"));
        e->mnuFind_Click();
        QCOMPARE(e->searchText(), QStringLiteral("b"));

        // Cancelled (the box answers ""): the text is emptied, the caret goes to the
        // start and the empty search misses.
        f.prompts.answerInput(QString());
        f.prompts.answer(MsgResult::Ok);
        e->mnuFind_Click();
        QCOMPARE(e->searchText(), QString());
        // The message ends in a space because the search text, here empty, is appended to "Cannot
        // Find ".
        QCOMPARE(f.prompts.shown.last().text, QStringLiteral("Cannot Find "));
        QCOMPARE(selection(e->Rtf), QStringLiteral("0+0"));

        // With no search text, Find Next is Find, input box included.
        f.prompts.answerInput(QStringLiteral("c"));
        // With empty search text Find Next shows the input box the way Find does; "c" is the third
        // character, so the result is 2+1.
        e->mnuFindNext_Click();
        QCOMPARE(f.prompts.shown.last().kind, ScriptedPrompts::Shown::Input);
        QCOMPARE(selection(e->Rtf), QStringLiteral("2+1"));
    }

    void findNextStartsOnePastTheCaret()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("cat cat cat"));
        f.prompts.answerInput(QStringLiteral("cat"));
        e->mnuFind_Click();
        // Find left the "cat" at 0 selected; setting the caret to 4 also clears that selection.
        e->Rtf->setSelStart(4); // directly before the second one, nothing selected
        // The search begins at 5, one past the caret, so the "cat" at 4 is skipped and the one at
        // 8 is selected.
        e->mnuFindNext_Click();
        QCOMPARE(selection(e->Rtf), QStringLiteral("8+3"));
    }

    void eachWindowSearchesForItsOwnText()
    {
        FrameFixture f;
        f.start();
        frmEditor *first = f.primary();
        first->Rtf->setText(QStringLiteral("alpha beta"));
        f.prompts.answerInput(QStringLiteral("beta"));
        first->mnuFind_Click();

        first->menus.mnuNewEditor->trigger();
        frmEditor *second = f.editors().last();
        QVERIFY(second != first);
        second->Rtf->setText(QStringLiteral("gamma beta"));
        // A new window starts with no search text, even though the first window has one.
        QCOMPARE(second->searchText(), QString());
        f.prompts.answerInput(QStringLiteral("gamma"));
        second->mnuFindNext_Click(); // asks: this window has no search text yet
        // Two input boxes in all: the first window's Find and the second window's Find Next.
        QCOMPARE(f.prompts.shown.size(), 2);
        QCOMPARE(second->searchText(), QStringLiteral("gamma"));
        // The second window's answer leaves the first window's stored text untouched.
        QCOMPARE(first->searchText(), QStringLiteral("beta"));
    }

    // Matches and positions agree with the text control's own search over formatting
    // runs, lists, tables and pictures, where positions count frame boundaries too.
    void positionsAgreeWithTheDocumentsOwnSearch()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setHtml(QStringLiteral(
            "<p>ab<b>CD</b><i>ef</i> abcdef</p><ul><li>list abcDEF</li><li>x</li></ul>"
            "<table><tr><td>cell ABCDEF</td><td>abcdef</td></tr></table><p>end <img src=\"x\"> abcdef</p>"));
        // A first search makes the search's folded copy of the text; the edits after
        // it must reach that copy, which follows each change instead of being made
        // again.
        f.prompts.answerInput(QStringLiteral("abc"));
        e->mnuFind_Click();
        QCOMPARE(e->Rtf->SelStart(), 0);
        QTextCursor cursor(e->Rtf->document());
        // After these edits the leading "abCDef" becomes "CzzDef": "zz" goes in after "abC", then
        // the first two characters are removed, so that occurrence no longer matches.
        cursor.setPosition(3);
        cursor.insertText(QStringLiteral("zz"));
        cursor.movePosition(QTextCursor::End);
        // Appending " ABCdef" to the last paragraph adds one more match at the very end.
        cursor.insertText(QStringLiteral(" ABCdef"));
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();

        QList<int> expected;
        // QTextDocument::find ignores case by default. Resuming one past each match start also
        // collects overlapping matches, which gives the reference positions.
        for (QTextCursor c = e->Rtf->document()->find(QStringLiteral("cdef")); !c.isNull();
             c = e->Rtf->document()->find(QStringLiteral("cdef"), c.selectionStart() + 1))
            expected << c.selectionStart();
        // The expected matches are the first paragraph, the list item, both table cells, the
        // closing paragraph and the appended text: six in all.
        QVERIFY(expected.size() >= 6);

        QList<int> got;
        f.prompts.answerInput(QStringLiteral("cDeF"));
        e->mnuFind_Click();
        got << e->Rtf->SelStart();
        for (int i = 1; i < expected.size(); ++i) {
            e->mnuFindNext_Click();
            got << e->Rtf->SelStart();
            // The selected text must be a case variant of "cdef", not just a span that starts at
            // the right position.
            QCOMPARE(e->Rtf->SelText().toLower(), QStringLiteral("cdef"));
        }
        QCOMPARE(got, expected);
    }

    // A selection over paragraphs (or a line break, or a table's cells) is the box's
    // default, and that default finds the selected text: a line break matches each.
    void aMultiLineSelectionFindsItself_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("shown");

        QTest::newRow("two paragraphs") << QByteArray("{\\rtf1\\ansi alpha\\par beta gamma\\par delta\\par}")
                                        << "beta" << "del" << "beta gamma\ndel";
        QTest::newRow("a line break") << QByteArray("{\\rtf1\\ansi one\\line two three\\par}") << "ne"
                                      << "tw" << "ne\ntw";
        QTest::newRow("cells of a table")
            << QByteArray("{\\rtf1\\ansi x\\par\\trowd\\cellx1000\\cellx2000\\intbl Ann\\cell Bob\\cell\\row\\pard y\\par}")
            << "nn" << "Bo" << "Ann\n"; // a selection over two cells takes in the first whole
    }

    void aMultiLineSelectionFindsItself()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, shown);

        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // The document is loaded from an RTF file, so its paragraphs, line breaks and table cells
        // come from the RTF reader and not from setText.
        const QString path = QDir(f.folder).filePath(QStringLiteral("find.rtf"));
        QVERIFY(writeFile(path, rtf));
        e->Rtf->LoadFile(path);
        // The start of the from marker and the end of the to marker bound the selection; the
        // QVERIFY rejects a marker that is missing or out of order.
        const int start = e->Rtf->document()->find(from).selectionStart();
        const int end = e->Rtf->document()->find(to).selectionEnd();
        QVERIFY(start >= 0 && end > start);
        QTextCursor c(e->Rtf->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        e->Rtf->setTextCursor(c);
        // Recorded before Find, so the check below shows that the search selects exactly the same
        // span again.
        const QString selected = selection(e->Rtf);

        f.prompts.answerInput(shown); // the user confirms what the box offers
        e->menus.mnuFind->trigger();
        QCOMPARE(f.prompts.shown.size(), 1); // no "Cannot Find"
        QCOMPARE(f.prompts.shown[0].defaultText, shown);
        QCOMPARE(selection(e->Rtf), selected);

        // typed in another case, it finds the same
        f.prompts.answerInput(shown.toUpper());
        // Clearing the selection first means the matching selection checked below comes from the
        // second search itself.
        e->Rtf->setSelStart(0);
        e->menus.mnuFind->trigger();
        QCOMPARE(f.prompts.shown.size(), 2);
        QCOMPARE(selection(e->Rtf), selected);
    }

    void shortcutsReachFindAndFindNext()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // Ctrl+F is bound to Find and F3 to Find Next.
        QCOMPARE(e->menus.mnuFind->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(e->menus.mnuFindNext->shortcut(), QKeySequence(Qt::Key_F3));
        e->Rtf->setText(QStringLiteral("find me, find me"));
        e->Rtf->SetFocus();
        // QTRY_COMPARE polls, because focus may only arrive after the event loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), e->Rtf);
        f.prompts.answerInput(QStringLiteral("find"));
        QTest::keyClick(e->Rtf, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(selection(e->Rtf), QStringLiteral("0+4"));
        QTest::keyClick(e->Rtf, Qt::Key_F3);
        // Find Next resumes past the first match at 0 and finds the second "find" at 9.
        QCOMPARE(selection(e->Rtf), QStringLiteral("9+4"));
    }
};

QTEST_MAIN(TestFindCommands)
#include "tst_findcommands.moc"
