/*
 * Tests the editor's toolbar strip: its buttons and pictures, how the four attribute buttons and
 * the alignment buttons change the selection's format and show it, that greyed buttons do nothing,
 * and that command buttons reach their commands. Most tests start a FrameFixture and work on its
 * primary editor's Rtf box and Toolbar1 through the select, click and pressed helpers. Dialogs and
 * prompts are scripted ahead of each click through f.dialogs and f.prompts, and their shown lists
 * are checked afterwards. The last test builds a bare Toolbar with ToolbarCommands and no fixture,
 * so a failing target can be tried on its own.
 */
#include "editorinput.h"
#include "framefixture.h"

#include "editor/toolbarcommands.h"
#include "core/failure.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QToolButton>

using namespace quelt;

namespace {

// "plain BOLD plain" with the middle word bold.
void fillMixed(RichTextBox *rtf)
{
    rtf->setText(QStringLiteral("plain BOLD plain"));
    // Start 6 with length 4 covers "BOLD", positions 6 to 9; the tests below select around that
    // range.
    rtf->setSelStart(6);
    rtf->setSelLength(4);
    rtf->setSelBold(true);
}

} // namespace

class TestToolbar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stripHasItsButtonsInOrder()
    {
        FrameFixture f;
        f.start();
        const Toolbar *bar = f.primary()->Toolbar1;
        // key|tooltip|picture, "-" for a separator, "(off)" for a greyed button.
        QStringList got;
        // Buttons are numbered from 1 to count().
        for (int i = 1; i <= bar->count(); ++i) {
            const ToolbarButton &b = bar->Buttons(i);
            if (b.Style() == ButtonStyle::Separator) {
                got << QStringLiteral("-");
                continue;
            }
            QVERIFY2(!b.action()->icon().isNull(), qPrintable(b.Key()));
            // A button with text shows that same text as its icon text.
            QVERIFY(b.action()->text().isEmpty() || b.action()->iconText() == b.action()->text());
            // Key, tooltip and picture key joined by "|", plus " (off)" when the button is
            // disabled.
            got << b.Key() + '|' + b.ToolTipText() + '|' + b.Image() + (b.Enabled() ? "" : " (off)");
        }
        QCOMPARE(got, (QStringList{
                          "New|New|New", "Open|Open|Open", "Save|Save|Save", "-", "Print|Print|Print",
                          "Mail|Send|Mail", "-", "Cut|Cut|Cut", "Copy|Copy|Copy", "Paste|Paste|Paste",
                          "Delete|Delete|Delete (off)", "-", "Find|Find|Find", "-", "Bold|Bold|Bold",
                          "Italic|Italic|Italic", "Underline|Underline|Underline",
                          "Strike Through|Strike Through|Strike Through", "-", "Align Left|Align Left|Align Left",
                          "Center|Center|Center", "Align Right|Align Right|Align Right", "Justify|Justify|Justify (off)"}));
        // Every button, separators included, starts with Value 0 on a fresh editor.
        for (int i = 1; i <= bar->count(); ++i)
            QCOMPARE(bar->Buttons(i).Value(), 0);
        QVERIFY_THROWS_EXCEPTION(Failure, bar->Buttons(QStringLiteral("bold"))); // keys keep their case
    }

    // Every picture draws something at 16 x 16 and at twice that for high-density
    // screens, with a see-through background.
    void picturesDrawAtEverySize()
    {
        const ImageList &images = imlToolbarIcons();
        QCOMPARE(images.keys(), (QStringList{"New", "Open", "Save", "Print", "Cut", "Copy", "Paste", "Delete", "Find",
                                             "Bold", "Italic", "Underline", "Strike Through", "Align Left", "Center",
                                             "Align Right", "Justify", "Mail"}));
        for (const QString &key : images.keys()) {
            for (const int size : {16, 32}) {
                // Drawn at 16 and 32 pixels; a pixel counts as ink when its alpha is above 128.
                const QImage image = images.ListImages(key).pixmap(size, size).toImage();
                QCOMPARE(image.size(), QSize(size, size));
                int ink = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        ink += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
                // More than a twentieth of the pixels: over 12 at 16 x 16 and over 51 at 32 x 32.
                QVERIFY2(ink > size * size / 20, qPrintable(key));
                // Fewer than all pixels, so some of the background stays see-through.
                QVERIFY2(ink < size * size, qPrintable(key));
            }
        }
        QVERIFY_THROWS_EXCEPTION(Failure, images.ListImages(QStringLiteral("Nothing")));
    }

    void attributeButtonsToggleAndShowTheResult_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<std::optional<bool>>("after");
        QTest::addColumn<int>("shown");
        // With "BOLD" at 6 to 9: 3 and 6 covers "in BOL", partly bold, so it becomes bold. A caret
        // at 8 lies in bold and turns bold off; a caret at 2 turns it on.
        QTest::newRow("wholly bold loses bold") << 6 << 4 << std::optional<bool>(false) << 0;
        QTest::newRow("wholly plain becomes bold") << 0 << 5 << std::optional<bool>(true) << 1;
        QTest::newRow("partly bold becomes bold") << 3 << 6 << std::optional<bool>(true) << 1;
        QTest::newRow("caret in bold") << 8 << 0 << std::optional<bool>(false) << 0;
        QTest::newRow("caret in plain") << 2 << 0 << std::optional<bool>(true) << 1;
    }

    void attributeButtonsToggleAndShowTheResult()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(std::optional<bool>, after);
        QFETCH(int, shown);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        fillMixed(e->Rtf);
        select(e->Rtf, start, length);
        click(e, "Bold");
        QCOMPARE(e->Rtf->SelBold(), after);
        QCOMPARE(pressed(e, "Bold"), shown);
        QCOMPARE(e->Toolbar1->Buttons(QStringLiteral("Bold")).action()->isChecked(), shown == 1);
        // With a selection, formatting must leave the characters as they were.
        if (length > 0)
            QCOMPARE(e->Rtf->Text(), QStringLiteral("plain BOLD plain"));
    }

    void eachAttributeButtonTogglesItsOwnAttribute_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("attribute"); // 0 bold, 1 italic, 2 underline, 3 strike
        QTest::newRow("Bold") << "Bold" << 0;
        QTest::newRow("Italic") << "Italic" << 1;
        QTest::newRow("Underline") << "Underline" << 2;
        QTest::newRow("Strike Through") << "Strike Through" << 3;
    }

    void eachAttributeButtonTogglesItsOwnAttribute()
    {
        QFETCH(QString, key);
        QFETCH(int, attribute);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("words"));
        select(e->Rtf, 0, 5);
        // Reads all four attributes so the check shows that the button changed only its own
        // attribute.
        const auto states = [e] {
            return QList<std::optional<bool>>{e->Rtf->SelBold(), e->Rtf->SelItalic(), e->Rtf->SelUnderline(),
                                               e->Rtf->SelStrikeThru()};
        };
        e->Toolbar1->Buttons(key).action()->trigger();
        // Only the toggled attribute is on; the other three stay plainly off.
        QList<std::optional<bool>> expected{false, false, false, false};
        expected[attribute] = true;
        QCOMPARE(states(), expected);
        QCOMPARE(e->Toolbar1->Buttons(key).Value(), 1);
        // The selection change shows it on the same button.
        select(e->Rtf, 1, 2);
        QCOMPARE(e->Toolbar1->Buttons(key).Value(), 1);
        e->Rtf->setSelStart(5);
        // The new text replaces the formatted run, and the button goes back to 0.
        e->Rtf->setText(QStringLiteral("plain"));
        QCOMPARE(e->Toolbar1->Buttons(key).Value(), 0);
    }

    void selectionChangeShowsTheFormatAtTheCaret()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        fillMixed(e->Rtf);
        // Caret at 8 is inside "BOLD", so Bold shows pressed; caret at 2 is in plain text.
        e->Rtf->setSelStart(8);
        QCOMPARE(pressed(e, "Bold"), 1);
        e->Rtf->setSelStart(2);
        QCOMPARE(pressed(e, "Bold"), 0);
        select(e->Rtf, 3, 6); // partly bold counts as not bold
        QCOMPARE(pressed(e, "Bold"), 0);
        select(e->Rtf, 6, 4);
        QCOMPARE(pressed(e, "Bold"), 1);
        // A fresh paragraph shows Align Left pressed and Center not.
        QCOMPARE(pressed(e, "Align Left"), 1);
        QCOMPARE(pressed(e, "Center"), 0);
    }

    void alignmentButtonsFollowOnlyAtTheNextSelectionChange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("alignment");
        QTest::newRow("Center") << "Center" << int(Alignment::Center);
        QTest::newRow("Align Right") << "Align Right" << int(Alignment::Right);
        QTest::newRow("Align Left") << "Align Left" << int(Alignment::Left);
    }

    void alignmentButtonsFollowOnlyAtTheNextSelectionChange()
    {
        QFETCH(QString, key);
        QFETCH(int, alignment);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("one\ntwo"));
        // Position 5 lies in "two", the second paragraph. Moving to 4 and back to 5 stays in that
        // paragraph and makes the buttons show its alignment before the click.
        e->Rtf->setSelStart(5);
        e->Rtf->setSelAlignment(Alignment::Right); // start away from every button's value
        e->Rtf->setSelStart(4);
        e->Rtf->setSelStart(5);
        const QList<int> before{pressed(e, "Align Left"), pressed(e, "Center"), pressed(e, "Align Right")};
        e->Toolbar1->Buttons(key).action()->trigger();
        QCOMPARE(e->Rtf->SelAlignment(), std::optional<Alignment>(Alignment(alignment)));
        // Triggering changes the paragraph but leaves every alignment button as it was.
        QCOMPARE((QList<int>{pressed(e, "Align Left"), pressed(e, "Center"), pressed(e, "Align Right")}), before);
        // A selection change within the same paragraph makes the chosen button show pressed.
        e->Rtf->setSelStart(6);
        QCOMPARE(e->Toolbar1->Buttons(key).Value(), 1);
        // The first paragraph kept its alignment; a selection over both is mixed.
        select(e->Rtf, 0, 6);
        // Align Left still shows pressed only when both paragraphs are left-aligned; any other
        // choice leaves every alignment button up.
        QCOMPARE((QList<int>{pressed(e, "Align Left"), pressed(e, "Center"), pressed(e, "Align Right")}),
                 (QList<int>{alignment == int(Alignment::Left) ? 1 : 0, 0, 0}));
    }

    void greyedButtonsAndTheirKeysDoNothing()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        fillMixed(e->Rtf);
        select(e->Rtf, 0, 5);
        const QString before = e->Rtf->toHtml();
        for (const char *key : {"Delete", "Justify"}) {
            QToolButton *button = qobject_cast<QToolButton *>(
                e->Toolbar1->widgetForAction(e->Toolbar1->Buttons(QString::fromLatin1(key)).action()));
            QVERIFY(button && !button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            // The dispatch itself has nothing for Delete and Justify either.
            e->Toolbar1_ButtonClick(e->Toolbar1->Buttons(QString::fromLatin1(key)));
        }
        // Nothing changed the text or its format, and no prompt or dialog appeared.
        QCOMPARE(e->Rtf->toHtml(), before);
        QVERIFY(f.prompts.shown.isEmpty());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void commandButtonsRunTheirCommands()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("cut this"));
        select(e->Rtf, 0, 4);
        // A real click on the strip reaches the dispatch.
        QToolButton *cut = qobject_cast<QToolButton *>(
            e->Toolbar1->widgetForAction(e->Toolbar1->Buttons(QStringLiteral("Cut")).action()));
        // Clicking the tool button itself, not the action, cuts "cut " and leaves "this".
        QTest::mouseClick(cut, Qt::LeftButton);
        QCOMPARE(e->Rtf->Text(), QStringLiteral("this"));
        QCOMPARE(pressed(e, "Cut"), 0); // a click never presses a button by itself
        // Pastes "cut " at the caret, position 0, restoring the text.
        click(e, "Paste");
        QCOMPARE(e->Rtf->Text(), QStringLiteral("cut this"));
        // Positions 4 to 7 are "this".
        select(e->Rtf, 4, 4);
        click(e, "Copy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("this"));

        // Save runs Save As with its dialog, every time; Open and New their commands.
        f.dialogs.cancel(ScriptedDialogHost::Save);
        f.dialogs.cancel(ScriptedDialogHost::Save);
        click(e, "Save");
        click(e, "Save");
        f.dialogs.cancel(ScriptedDialogHost::Open);
        click(e, "Open");
        // Three dialogs, in the order of the clicks.
        QCOMPARE(f.dialogs.shown.size(), 3);
        QCOMPARE(f.dialogs.shown[0].dialog.DialogTitle, QStringLiteral("Save As"));
        QCOMPARE(f.dialogs.shown[1].dialog.DialogTitle, QStringLiteral("Save As"));
        QCOMPARE(f.dialogs.shown[2].dialog.DialogTitle, QStringLiteral("Open"));
        // Print shows the printer dialog; Mail is live too (its sequence is the mail
        // suite's, with a mail client of its own).
        f.dialogs.cancel(ScriptedDialogHost::Printer);
        click(e, "Print");
        QCOMPARE(f.dialogs.shown.size(), 4);
        QCOMPARE(f.dialogs.shown[3].dialog.DialogTitle, QStringLiteral("Print"));
        QVERIFY(e->Toolbar1->Buttons(QStringLiteral("Mail")).action()->isEnabled());
        // New shows a prompt here; the No answer lets it go on and empty the text.
        f.prompts.answer(MsgResult::No);
        click(e, "New");
        QCOMPARE(e->Rtf->Text(), QString());
        e->Rtf->setText(QStringLiteral("find it"));
        // Find takes "it" as its input and selects it at position 5 of "find it".
        f.prompts.answerInput(QStringLiteral("it"));
        click(e, "Find");
        QCOMPARE(e->Rtf->SelStart(), 5);
    }

    // A command that fails without a box of its own: the failure stops at the
    // toolbar's click handler, which goes on as if nothing had happened.
    void aFailingCommandGoesNoFurtherThanTheToolbar()
    {
        Toolbar toolbar;
        RichTextBox rtf;
        int calls = 0;
        ToolbarTargets targets;
        targets.open = [&] {
            ++calls;
            fail(err::FileNotFound);
        };
        // build adds the buttons to the bare toolbar, so Buttons can find "Open".
        ToolbarCommands::build(toolbar);
        ToolbarCommands commands(toolbar, rtf, targets);
        QVERIFY_THROWS_NO_EXCEPTION(commands.ButtonClick(toolbar.Buttons(QStringLiteral("Open"))));
        // The target ran exactly once, so ButtonClick returned normally after the throw instead of
        // skipping the call.
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
