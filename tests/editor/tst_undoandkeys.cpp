// Editing as the user meets it: one undo step for each command, the toolbar's
// buttons after undo and redo, the text control's formatting keys, and the keys
// that open the pop-up menu.
#include "editorinput.h"
#include "framefixture.h"
#include "phonephotos.h"
#include "testfiles.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>

using namespace quelt;

namespace {

// All the user sees of the document: its text with every format, the back colour and
// the base font.
QString look(const RichTextBox *rtf)
{
    const RtfFont font = rtf->Font();
    return rtf->document()->toHtml() + QStringLiteral("|%1|%2|%3|%4").arg(rtf->BackColor()).arg(font.Name).arg(font.Size).arg(font.Bold);
}

void undo(RichTextBox *rtf) { QTest::keyClick(rtf, Qt::Key_Z, Qt::ControlModifier); }
void redo(RichTextBox *rtf) { QTest::keyClick(rtf, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

} // namespace

class TestUndoAndKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each command is one step: one undo takes all of it back, one redo brings it
    // all again.
    void oneUndoStepPerCommand_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *c : {"Bold", "Italic", "Underline", "Strike Through", "Center", "Align Right", "Align Left",
                              "menu Align Center", "Font", "BackColor", "Clear All", "Insert Image", "Ctrl+B"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void oneUndoStepPerCommand()
    {
        QFETCH(QString, command);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        RichTextBox *rtf = e->Rtf;
        rtf->setText(QStringLiteral("plain BOLD plain\nsecond line"));
        select(rtf, 6, 4);
        rtf->setSelBold(true);
        select(rtf, 13, 10); // "ain" and part of the second line
        if (command == QLatin1String("Align Left"))
            rtf->setSelAlignment(Alignment::Center);
        rtf->SetFocus();
        const QString before = look(rtf);

        const QString picture = QDir(f.folder).filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writeFile(picture, phonephotos::photo(phonephotos::quadrants(QSize(40, 20)), 6)));
        if (command == QLatin1String("Font")) {
            f.dialogs.accept(ScriptedDialogHost::Font, [](CommonDialog &cd) {
                cd.FontName = QStringLiteral("DejaVu Sans");
                cd.FontSize = 20;
                cd.FontBold = true;
                cd.Color = 0x0000FF; // red
            });
            e->menus.mnuRFont->trigger();
        } else if (command == QLatin1String("BackColor")) {
            f.dialogs.accept(ScriptedDialogHost::Color, [](CommonDialog &cd) { cd.Color = 0x00FF00; });
            e->menus.mnuRBC->trigger();
        } else if (command == QLatin1String("Clear All")) {
            e->menus.mnuClear->trigger();
        } else if (command == QLatin1String("Insert Image")) {
            f.dialogs.acceptFile(ScriptedDialogHost::Open, picture);
            e->menus.mnuInsertImage->trigger();
        } else if (command == QLatin1String("menu Align Center")) {
            e->menus.mnuAC->trigger();
        } else if (command == QLatin1String("Ctrl+B")) {
            QTest::keyClick(rtf, Qt::Key_B, Qt::ControlModifier);
        } else {
            click(e, command.toLatin1().constData());
        }
        const QString after = look(rtf);
        QVERIFY(after != before);

        undo(rtf);
        QCOMPARE(look(rtf), before);
        redo(rtf);
        QCOMPARE(look(rtf), after);
    }

    // After undo and redo the buttons show the format at the caret again.
    void toolbarFollowsUndoAndRedo()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        RichTextBox *rtf = e->Rtf;
        rtf->setText(QStringLiteral("plain text"));
        rtf->SetFocus();
        select(rtf, 0, 5);
        click(e, "Bold");
        click(e, "Underline");
        QCOMPARE(pressed(e, "Bold"), 1);
        QCOMPARE(pressed(e, "Underline"), 1);

        undo(rtf);
        QCOMPARE(rtf->SelUnderline(), std::optional<bool>(false));
        QCOMPARE(pressed(e, "Underline"), 0);
        QCOMPARE(pressed(e, "Bold"), 1);
        undo(rtf);
        QCOMPARE(rtf->SelBold(), std::optional<bool>(false));
        QCOMPARE(pressed(e, "Bold"), 0);
        redo(rtf);
        QCOMPARE(rtf->SelBold(), std::optional<bool>(true));
        QCOMPARE(pressed(e, "Bold"), 1);
        QCOMPARE(pressed(e, "Underline"), 0);
    }

    // Ctrl+B, Ctrl+I and Ctrl+U toggle like the buttons, a partly formatted
    // selection becoming formatted all through, and the buttons show the result.
    void formattingKeysToggleLikeTheButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "Bold";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "Italic";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "Underline";
    }

    void formattingKeysToggleLikeTheButtons()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        RichTextBox *rtf = e->Rtf;
        rtf->setText(QStringLiteral("one two three"));
        rtf->SetFocus();
        QTRY_COMPARE(QApplication::focusWidget(), rtf);
        const auto state = [&] {
            if (button == QLatin1String("Bold"))
                return rtf->SelBold();
            if (button == QLatin1String("Italic"))
                return rtf->SelItalic();
            return rtf->SelUnderline();
        };
        const auto shown = [&] { return e->Toolbar1->Buttons(button).Value(); };

        select(rtf, 4, 3); // "two"
        QTest::keyClick(rtf, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(state(), std::optional<bool>(true));
        QCOMPARE(shown(), 1);
        QCOMPARE(rtf->Text(), QStringLiteral("one two three")); // no letter typed

        select(rtf, 0, 7); // "one two": partly formatted
        QCOMPARE(state(), std::nullopt);
        QTest::keyClick(rtf, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(state(), std::optional<bool>(true));
        QCOMPARE(shown(), 1);

        QTest::keyClick(rtf, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(state(), std::optional<bool>(false));
        QCOMPARE(shown(), 0);

        // The control's own keys: no menu item of the window or the frame has them.
        QList<QAction *> actions = e->findChildren<QAction *>();
        actions << f.frame->findChildren<QAction *>();
        for (const QAction *action : actions)
            QVERIFY2(action->shortcut() != QKeySequence(Qt::CTRL | Qt::Key(key)), qPrintable(action->text()));
    }

    // The Menu key and Shift+F10 open the pop-up menu below the caret.
    void keysOpenThePopupMenuAtTheCaret_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void keysOpenThePopupMenuAtTheCaret()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        RichTextBox *rtf = e->Rtf;
        rtf->setText(QStringLiteral("first line\nsecond line"));
        rtf->setSelStart(15);
        rtf->SetFocus();
        QTRY_COMPARE(QApplication::focusWidget(), rtf);
        QMenu *popup = e->menus.mnuRClick;
        QVERIFY(!popup->isVisible());
        QTest::keyClick(rtf, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->pos(), rtf->viewport()->mapToGlobal(rtf->cursorRect().bottomLeft()));
        popup->close();
    }
};

QTEST_MAIN(TestUndoAndKeys)
#include "tst_undoandkeys.moc"
