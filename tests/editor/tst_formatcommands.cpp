/*
 * Drives the editor window's font, back-colour and alignment commands through a FrameFixture,
 * whose scripted dialog host answers or cancels each common dialog and records the dialog's
 * settings as it was shown. chooseFont queues one accepted Font dialog. Each test then triggers a
 * menu item or its Click slot and checks the control's base font, selection colour, back colour
 * and paragraph alignment. A window's font and colour dialogs share one colour, while each window
 * keeps its own dialog state.
 */
#include "framefixture.h"

#include "platform/colorvalue.h"

#include <QTextBlock>

using namespace quelt;

namespace {

constexpr quint32 kRed = 0x0000FF;   // red in the low byte
constexpr quint32 kGreen = 0x00FF00;

// The font dialog's answer: a face, size, styles and a colour.
void chooseFont(ScriptedDialogHost &dialogs, const QString &face, float size, quint32 colour)
{
    // The lambda captures by value, so the arguments stay valid when the host runs it after this
    // function returns; every call turns bold and underline on and italic and strikethrough off.
    dialogs.accept(ScriptedDialogHost::Font, [=](CommonDialog &cd) {
        cd.FontName = face;
        cd.FontSize = size;
        cd.FontBold = true;
        cd.FontItalic = false;
        cd.FontUnderline = true;
        cd.FontStrikethru = false;
        cd.Color = colour;
    });
}

} // namespace

class TestFormatCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontGoesToTheBaseFontAndItsColourToTheSelection()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("colour me not"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(6);
        chooseFont(f.dialogs, QStringLiteral("DejaVu Serif"), 18, kRed);
        e->menus.mnuRFont->trigger();

        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogHost::Font);
        QCOMPARE(f.dialogs.shown[0].dialog.Flags, 259);
        // It opened on the window's restored base font, not loaded afresh.
        QCOMPARE(f.dialogs.shown[0].dialog.FontName, QStringLiteral("Verdana"));
        // Name, size and styles go to the whole control's base font, while the colour is applied
        // only to the six selected characters.
        QCOMPARE(e->Rtf->Font(), (RtfFont{QStringLiteral("DejaVu Serif"), 18.0, true, false, true, false}));
        QCOMPARE(e->Rtf->SelColor(), std::optional<quint32>(kRed));
        e->Rtf->setSelStart(8);
        e->Rtf->setSelLength(3);
        // "not" at 8 lies outside the six selected characters and keeps its colour.
        QVERIFY(e->Rtf->SelColor() != std::optional<quint32>(kRed));
        QVERIFY(f.prompts.shown.isEmpty());

        // Both dialogs share one colour: the colour dialog opens on red.
        f.dialogs.accept(ScriptedDialogHost::Color, [](CommonDialog &cd) { cd.Color = kGreen; });
        e->mnuRBC_Click();
        QCOMPARE(f.dialogs.shown[1].kind, ScriptedDialogHost::Color);
        QCOMPARE(f.dialogs.shown[1].dialog.Flags, 1);
        // The colour dialog opens on red, the colour the font dialog set last.
        QCOMPARE(f.dialogs.shown[1].dialog.Color, kRed);
        QCOMPARE(e->Rtf->BackColor(), kGreen);
        // The back colour also reaches the Base role of the viewport's palette, the role that
        // paints the background.
        QCOMPARE(e->Rtf->viewport()->palette().color(QPalette::Base), colorFromValue(kGreen));
    }

    void aRefusedValueKeepsWhatCameBefore()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("text"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(4);
        chooseFont(f.dialogs, QStringLiteral("DejaVu Sans"), -3, kRed); // a size the control refuses
        e->mnuRFont_Click();
        // The colour still reaches the selection and the name still reaches the base font, because
        // both are applied before the size.
        QCOMPARE(e->Rtf->SelColor(), std::optional<quint32>(kRed));
        QCOMPARE(e->Rtf->Font().Name, QStringLiteral("DejaVu Sans"));
        // 12 is the size the font had before the command; bold is applied after the refused size,
        // so it stays off.
        QCOMPARE(e->Rtf->Font().Size, 12.0); // the rest was skipped
        QCOMPARE(e->Rtf->Font().Bold, false);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void cancellingEitherDialogChangesNothing_data()
    {
        QTest::addColumn<bool>("font");
        QTest::newRow("font") << true;
        QTest::newRow("back colour") << false;
    }

    void cancellingEitherDialogChangesNothing()
    {
        QFETCH(bool, font);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("unchanged"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(4);
        // Snapshots of the formatted text, the base font and the back colour, compared again after
        // the cancel.
        const QString html = e->Rtf->toHtml();
        const RtfFont base = e->Rtf->Font();
        const quint32 back = e->Rtf->BackColor();
        // One cancel is queued, for whichever dialog the row's menu item opens.
        f.dialogs.cancel((font ? ScriptedDialogHost::Font : ScriptedDialogHost::Color));
        (font ? e->menus.mnuRFont : e->menus.mnuRBC)->trigger();
        QCOMPARE(e->Rtf->toHtml(), html);
        QCOMPARE(e->Rtf->Font(), base);
        QCOMPARE(e->Rtf->BackColor(), back);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void eachWindowsDialogKeepsItsOwnFont()
    {
        FrameFixture f;
        f.start();
        frmEditor *first = f.primary();
        chooseFont(f.dialogs, QStringLiteral("DejaVu Serif"), 20, kRed);
        first->mnuRFont_Click();
        first->menus.mnuNewEditor->trigger();
        frmEditor *second = f.editors().last();
        f.dialogs.cancel(ScriptedDialogHost::Font);
        second->mnuRFont_Click();
        // The second window's dialog opens on the default face and colour 0, not on the first
        // window's choice.
        QCOMPARE(f.dialogs.shown[1].dialog.FontName, QStringLiteral("Verdana"));
        QCOMPARE(f.dialogs.shown[1].dialog.Color, 0u);
        f.dialogs.cancel(ScriptedDialogHost::Font);
        first->mnuRFont_Click();
        // shown[2] is the first window's dialog opened again, and it still shows that window's
        // chosen face.
        QCOMPARE(f.dialogs.shown[2].dialog.FontName, QStringLiteral("DejaVu Serif"));
    }

    // The Edit items and their pop-up twins align the paragraphs the selection touches.
    void alignmentFromBothMenus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("alignment");
        QTest::newRow("mnuAL") << "mnuAL" << int(Alignment::Left);
        QTest::newRow("mnuAC") << "mnuAC" << int(Alignment::Center);
        QTest::newRow("mnuAR") << "mnuAR" << int(Alignment::Right);
        QTest::newRow("mnuRAL") << "mnuRAL" << int(Alignment::Left);
        QTest::newRow("mnuRAC") << "mnuRAC" << int(Alignment::Center);
        QTest::newRow("mnuRAR") << "mnuRAR" << int(Alignment::Right);
    }

    void alignmentFromBothMenus()
    {
        QFETCH(QString, item);
        QFETCH(int, alignment);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("one\ntwo\nthree"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(14);
        e->Rtf->setSelAlignment(Alignment::Right);
        // The two calls leave every paragraph aligned differently from the row's target: Center
        // when the target is Right and Right otherwise, so only the item's own change can produce
        // a match.
        e->Rtf->setSelAlignment(alignment == int(Alignment::Right) ? Alignment::Center : Alignment::Right);
        // Position 5 lies in block 1, "two", which starts at 4.
        e->Rtf->setSelStart(5); // the caret in "two", nothing selected
        // The item is looked up by object name, so each row reaches either an Edit item or its
        // pop-up twin.
        e->findChild<QAction *>(item)->trigger();
        const auto alignmentOf = [e](int block) {
            // Moving the caret to a block's start makes SelAlignment read that paragraph alone.
            e->Rtf->setSelStart(e->Rtf->document()->findBlockByNumber(block).position());
            return e->Rtf->SelAlignment();
        };
        QCOMPARE(alignmentOf(1), std::optional<Alignment>(Alignment(alignment)));
        // Blocks 0 and 2 must keep their old alignment, since a bare caret touches only its own
        // paragraph.
        QVERIFY(alignmentOf(0) != std::optional<Alignment>(Alignment(alignment)));
        QVERIFY(alignmentOf(2) != std::optional<Alignment>(Alignment(alignment)));
    }
};

QTEST_MAIN(TestFormatCommands)
#include "tst_formatcommands.moc"
