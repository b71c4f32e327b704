/*
 * Tests the clipboard commands of the primary editor, running each test once from the Edit menu
 * and once from the pop-up menu through the shared "popup" column. Each test starts a fresh
 * FrameFixture, sets text and a selection, triggers the QAction found by its object name, then
 * checks the system clipboard and the editor's text. The menu commands copy plain text and paste
 * characters without their format, while the control's own Ctrl+C and Ctrl+V keep Qt's formatted
 * behaviour.
 */
#include "editorinput.h"
#include "framefixture.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

using namespace quelt;

namespace {

QClipboard *clipboard() { return QGuiApplication::clipboard(); }

// The same command from the Edit menu or from the pop-up menu.
struct Items {
    // Object names of the QActions, which run looks up with findChild, so a renamed action fails
    // the check in run.
    const char *copy, *cut, *paste, *selectAll, *clear;
};
const Items kEdit{"mnuCopy", "mnuCut", "mnuPaste", "mnuSelect", "mnuClear"};
const Items kPopup{"mnuRCopy", "mnuRCut", "mnuRPaste", "mnuRSelectAll", "mnuRClear"};

// Fails the test when the action is missing or disabled; QVERIFY2 returns only from this helper,
// so the calling test goes on and its later checks may fail as well.
void run(frmEditor *e, const char *item)
{
    QAction *action = e->findChild<QAction *>(QString::fromLatin1(item));
    QVERIFY2(action && action->isEnabled(), item);
    action->trigger();
}

} // namespace

class TestClipboardCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each _data function below reuses these two rows, so every command test covers both menus
    // with the same body.
    void menus_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::newRow("Edit menu") << false;
        QTest::newRow("pop-up menu") << true;
    }

    void copyCutAndPastePlainText_data() { menus_data(); }
    void copyCutAndPastePlainText()
    {
        QFETCH(bool, popup);
        const Items &m = popup ? kPopup : kEdit;
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("bold and plain"));
        // select takes a start and a length: 0, 4 is "bold" in "bold and plain".
        select(e->Rtf, 0, 4);
        e->Rtf->setSelBold(true);

        run(e, m.copy);
        QCOMPARE(clipboard()->text(), QStringLiteral("bold"));
        QVERIFY(!clipboard()->mimeData()->hasHtml()); // no formatting goes with it
        // In "bold and plain", "plain" runs from 9 for 5 characters; the paste leaves "bold and
        // bold".
        select(e->Rtf, 9, 5);
        run(e, m.paste); // replaces "plain"
        QCOMPARE(e->Rtf->Text(), QStringLiteral("bold and bold"));
        select(e->Rtf, 9, 4);
        QCOMPARE(e->Rtf->SelBold(), std::optional<bool>(false)); // the characters without their format

        // Start 4, length 4 is " and", so Cut leaves "bold bold".
        select(e->Rtf, 4, 4);
        run(e, m.cut);
        QCOMPARE(clipboard()->text(), QStringLiteral(" and"));
        QCOMPARE(e->Rtf->Text(), QStringLiteral("bold bold"));

        // With nothing selected, Copy and Cut hand over the empty text and Cut removes nothing.
        e->Rtf->setSelStart(2);
        run(e, m.cut);
        QCOMPARE(clipboard()->text(), QString());
        QCOMPARE(e->Rtf->Text(), QStringLiteral("bold bold"));
        // The clipboard gets known text first, so the empty result proves Copy replaced it rather
        // than leaving it alone.
        clipboard()->setText(QStringLiteral("x"));
        run(e, m.copy);
        QCOMPARE(clipboard()->text(), QString());
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void selectAllAndClearAll_data() { menus_data(); }
    void selectAllAndClearAll()
    {
        QFETCH(bool, popup);
        const Items &m = popup ? kPopup : kEdit;
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // The back colour is set before Clear All so the check after it shows Clear All keeps it.
        e->Rtf->setBackColor(0x00FFFF);
        run(e, m.selectAll); // an empty document: nothing selected, caret at 0
        QCOMPARE(e->Rtf->SelStart(), 0);
        QCOMPARE(e->Rtf->SelLength(), 0);

        e->Rtf->setText(QStringLiteral("one\ntwo"));
        e->Rtf->setSelStart(5);
        run(e, m.selectAll);
        QCOMPARE(e->Rtf->SelStart(), 0);
        // "one\ntwo" is 7 characters, so the whole text is selected although the caret was at 5.
        QCOMPARE(e->Rtf->SelLength(), 7);

        // Known clipboard text lets Paste after Clear All be checked exactly.
        clipboard()->setText(QStringLiteral("kept"));
        const RtfFont base = e->Rtf->Font();
        run(e, m.clear);
        QCOMPARE(e->Rtf->Text(), QString());
        QCOMPARE(e->Rtf->BackColor(), 0x00FFFFu);
        QCOMPARE(e->Rtf->Font(), base);
        run(e, m.paste); // Clear All then Paste: the clipboard's text in the empty document
        QCOMPARE(e->Rtf->Text(), QStringLiteral("kept"));
    }

    void pasteWithOnlyAPictureDeletesTheSelection_data() { menus_data(); }
    void pasteWithOnlyAPictureDeletesTheSelection()
    {
        QFETCH(bool, popup);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("keep gone keep"));
        // The clipboard holds only a picture; selecting 4 for 5 removes " gone", giving "keep
        // keep".
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        clipboard()->setImage(picture);
        select(e->Rtf, 4, 5);
        run(e, (popup ? kPopup : kEdit).paste);
        QCOMPARE(e->Rtf->Text(), QStringLiteral("keep keep"));
        QVERIFY(clipboard()->mimeData()->hasImage()); // the clipboard is left as it was
    }

    // The control's own keys keep Qt's behaviour, formatting included.
    void theControlsOwnKeysKeepTheirFormat()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("bold plain "));
        select(e->Rtf, 0, 4);
        e->Rtf->setSelBold(true);
        QTest::keyClick(e->Rtf, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(clipboard()->mimeData()->hasHtml());
        // "bold plain " is 11 characters, so the caret goes to the end and the pasted "bold" lands
        // at 11, where it is checked for bold.
        e->Rtf->setSelStart(11);
        QTest::keyClick(e->Rtf, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->Rtf->Text(), QStringLiteral("bold plain bold"));
        select(e->Rtf, 11, 4);
        QCOMPARE(e->Rtf->SelBold(), std::optional<bool>(true));
    }
};

QTEST_MAIN(TestClipboardCommands)
#include "tst_clipboardcommands.moc"
