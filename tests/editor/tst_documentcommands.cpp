/*
 * Tests the editor's file commands Save As, Open and New, and the New Editor command, through a
 * FrameFixture whose scripted dialog and prompt hosts answer in place of the user. Each test
 * queues answers with acceptFile, cancel or answer before triggering a menu action, then reads the
 * dialogs and prompts recorded in f.dialogs.shown and f.prompts.shown to check what the command
 * asked and what it did. Answers must be queued before the trigger because the command uses them
 * while it runs; newPageAnswers checks that none are left over. One test puts the real
 * QtDialogHost in place and drives its file dialog with a ModalScript.
 */
#include "testfiles.h"
#include "framefixture.h"
#include "modalscript.h"

#include "platform/qtdialoghost.h"

#include "platform/colorvalue.h"
#include "platform/twips.h"

#include <QFileInfo>

using namespace quelt;

class TestDocumentCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The name is given without an extension: the file appears as letter.txt, yet its content
    // starts with "{\rtf1", so the extension does not choose plain text.
    void saveAsAddsTxtAndWritesRichText()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("Bold words"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(4);
        e->Rtf->setSelBold(true);
        f.dialogs.acceptFile(ScriptedDialogHost::Save, f.dir.filePath("letter"));
        e->menus.mnuSaveAs->trigger();

        QCOMPARE(f.dialogs.shown.size(), 1);
        const CommonDialog &shown = f.dialogs.shown[0].dialog;
        QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogHost::Save);
        QCOMPARE(shown.DialogTitle, QStringLiteral("Save As"));
        QCOMPARE(shown.DefaultExt, QStringLiteral("txt"));
        QCOMPARE(shown.FileName, QString());
        QCOMPARE(shown.Flags, 2);
        QCOMPARE(shown.Filter, kSaveFilter);
        QVERIFY(readFile(f.dir.filePath("letter.txt")).startsWith("{\\rtf1"));
        // The shared dialog's FileName is emptied after the save, so the next dialog does not
        // start with this name.
        QCOMPARE(e->frmEditorCD.FileName, QString()); // cleared afterwards

        // Opening it again gives back the text and the bold.
        e->Rtf->setText(QString());
        f.dialogs.acceptFile(ScriptedDialogHost::Open, f.dir.filePath("letter.txt"));
        e->menus.mnuOpen->trigger();
        QCOMPARE(e->Rtf->Text(), QStringLiteral("Bold words"));
        e->Rtf->setSelStart(0);
        e->Rtf->setSelLength(4);
        QCOMPARE(e->Rtf->SelBold(), std::optional<bool>(true));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // The same through the real file dialog: the name typed without an extension
    // is saved with ".txt", since Save As asks the dialog for that default.
    void saveAsThroughTheFileDialogAddsTxt()
    {
        FrameFixture f;
        QtDialogHost realDialogs;
        // realDialogs is a local, so it must outlive every command this test runs.
        f.services.dialogs = &realDialogs;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("typed"));
        ModalScript script;
        // The handler runs when the modal QFileDialog opens and types "letter" in the test folder;
        // problems collects anything the script could not do.
        script.on<QFileDialog>([&](QFileDialog *box) { typeFileName(box, f.dir.path(), QStringLiteral("letter")); });
        e->menus.mnuSaveAs->trigger();
        QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
        QVERIFY(f.prompts.shown.isEmpty());
        // The "letter*" filter proves exactly one file was written, letter.txt, and no file named
        // plain "letter".
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("letter*")}, QDir::Files), QStringList{"letter.txt"});
        QVERIFY(readFile(f.dir.filePath("letter.txt")).startsWith("{\\rtf1"));
    }

    // Both dialogs are cancelled; the Open dialog is entry 1 because Save As was recorded first.
    // Settings such as DefaultExt stay on the one dialog object from command to command, while
    // FileName is empty.
    void openKeepsWhatEarlierDialogsLeft()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        f.dialogs.cancel(ScriptedDialogHost::Save);
        e->menus.mnuSaveAs->trigger();
        f.dialogs.cancel(ScriptedDialogHost::Open);
        e->menus.mnuOpen->trigger();
        const CommonDialog &open = f.dialogs.shown.at(1).dialog;
        QCOMPARE(open.DialogTitle, QStringLiteral("Open"));
        QCOMPARE(open.Filter, kOpenFilter);
        QCOMPARE(open.FileName, QString());
        QCOMPARE(open.DefaultExt, QStringLiteral("txt")); // left by Save As
        QCOMPARE(open.Flags, 2);
        QVERIFY(open.CancelError);
    }

    void cancelEndsSilentlyAndChangesNothing()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("keep me"));
        f.dialogs.cancel(ScriptedDialogHost::Open);
        e->menus.mnuOpen->trigger();
        f.dialogs.cancel(ScriptedDialogHost::Save);
        // The pop-up menu's Save As runs the same path as the File menu's.
        e->menus.mnuRSaveAS->trigger();
        QCOMPARE(e->Rtf->Text(), QStringLiteral("keep me"));
        QVERIFY(f.prompts.shown.isEmpty());
        // The fixture's folder holds only TextEditor.set, so neither cancelled command wrote a
        // file there.
        QCOMPARE(QDir(f.folder).entryList(QDir::Files), QStringList{"TextEditor.set"});
    }

    // Answers are given to the boxes in order; Retry tries the missing file again, so "retry then
    // ignore" shows the box twice. "missing" in the last column stands for the full path compared
    // at the end.
    void missingFileShowsAbortRetryIgnore_data()
    {
        QTest::addColumn<QList<MsgResult>>("answers");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("fileNameAfter");
        QTest::newRow("abort") << QList<MsgResult>{MsgResult::Abort} << 1 << "missing";
        QTest::newRow("ignore") << QList<MsgResult>{MsgResult::Ignore} << 1 << "";
        QTest::newRow("retry then ignore") << QList<MsgResult>{MsgResult::Retry, MsgResult::Ignore} << 2 << "";
    }

    void missingFileShowsAbortRetryIgnore()
    {
        QFETCH(QList<MsgResult>, answers);
        QFETCH(int, boxes);
        QFETCH(QString, fileNameAfter);
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("unchanged"));
        const QString missing = f.dir.filePath("missing.rtf");
        f.dialogs.acceptFile(ScriptedDialogHost::Open, missing);
        for (MsgResult answer : answers)
            f.prompts.answer(answer);
        e->menus.mnuROpen->trigger();

        QCOMPARE(f.prompts.shown.size(), boxes);
        for (const auto &box : f.prompts.shown) {
            QCOMPARE(box.title, QStringLiteral("53"));
            QCOMPARE(box.text, QStringLiteral("File not found"));
            QCOMPARE(box.style, MsgStyle::CriticalAbortRetryIgnore);
        }
        QCOMPARE(e->Rtf->Text(), QStringLiteral("unchanged"));
        // Abort ends the command before the name is cleared; Ignore goes on to the end.
        QCOMPARE(e->frmEditorCD.FileName, fileNameAfter == "missing" ? missing : QString());
    }

    void saveFailureOffersRetry()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->Rtf->setText(QStringLiteral("text"));
        // The folder "no-folder" is never created, so writing there fails and one box is shown,
        // answered with Abort.
        f.dialogs.acceptFile(ScriptedDialogHost::Save, f.dir.filePath("no-folder/x.rtf"));
        f.prompts.answer(MsgResult::Abort);
        e->menus.mnuSaveAs->trigger();
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("76"));
    }

    void newPageAnswers()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        // Font and back colour are set before the text so the No branch can show New keeps them.
        e->Rtf->setFont(RtfFont{QStringLiteral("DejaVu Serif"), 16.0, true});
        e->Rtf->setBackColor(0x00FFEE);
        e->Rtf->setText(QStringLiteral("draft"));

        // Cancel: nothing happens.
        f.prompts.answer(MsgResult::Cancel);
        e->menus.mnuNew->trigger();
        QCOMPARE(f.prompts.shown.at(0).text, QStringLiteral("Save Document?"));
        QCOMPARE(f.prompts.shown.at(0).title, QStringLiteral("Save"));
        QCOMPARE(f.prompts.shown.at(0).style, MsgStyle::QuestionYesNoCancel);
        QCOMPARE(e->Rtf->Text(), QStringLiteral("draft"));

        // Yes, then the save dialog cancelled: nothing saved, the text stays.
        f.prompts.answer(MsgResult::Yes);
        f.dialogs.cancel(ScriptedDialogHost::Save);
        e->menus.mnuNew->trigger();
        QCOMPARE(e->Rtf->Text(), QStringLiteral("draft"));

        // Yes and saved: the text still stays.
        f.prompts.answer(MsgResult::Yes);
        f.dialogs.acceptFile(ScriptedDialogHost::Save, f.dir.filePath("draft.rtf"));
        e->menus.mnuNew->trigger();
        QVERIFY(QFile::exists(f.dir.filePath("draft.rtf")));
        QCOMPARE(e->Rtf->Text(), QStringLiteral("draft"));

        // No: emptied, base font and back colour kept.
        f.prompts.answer(MsgResult::No);
        e->menus.mnuNew->trigger();
        QCOMPARE(e->Rtf->Text(), QString());
        QCOMPARE(e->Rtf->Font(), (RtfFont{QStringLiteral("DejaVu Serif"), 16.0, true}));
        QCOMPARE(e->Rtf->BackColor(), 0x00FFEEu);
        // Both queues are empty, so each of the four New commands used exactly the answers queued
        // for it.
        QCOMPARE(f.prompts.pendingAnswers(), 0);
        QCOMPARE(f.dialogs.pendingAnswers(), 0);
    }

    void newEditorTakesThePrimaryEditorsSize()
    {
        FrameFixture f;
        f.start();
        // Sizes are set in twips; width() is compared against twipsToPixelsX below.
        f.primary()->setWidth(6300);
        f.primary()->setHeight(4200);
        f.frame->mnuOpen->trigger(); // the frame's copies no size
        // The frame's Open added this editor as the second in editors().
        frmEditor *second = f.editors().at(1);
        second->setWidth(9000);
        second->setHeight(7000);
        second->menus.mnuNewEditor->trigger(); // given in another editor
        frmEditor *third = f.editors().at(2);
        // The third editor, made from the second one's menu, takes the primary editor's size, not
        // the 9000 by 7000 of the window it came from.
        QCOMPARE(third->width(), f.primary()->width());
        QCOMPARE(third->height(), f.primary()->height());
        QCOMPARE(second->width(), twipsToPixelsX(9000)); // the window it came from is untouched

        // With the primary editor closed, a new editor keeps the size its settings gave it.
        const int storedWidth = f.primary()->width();
        FrameFixture::closeEditor(f.primary());
        QVERIFY(!f.primary());
        third->menus.mnuNewEditor->trigger();
        QCOMPARE(f.editors().last()->width(), storedWidth);
    }

    // A file with no rich-text header is read as plain text; only the start is compared, since the
    // trailing newline is not checked.
    void openReadsPlainTextToo()
    {
        FrameFixture f;
        f.start();
        QFile text(f.dir.filePath("notes.log"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("line one\nline two\n");
        text.close();
        f.dialogs.acceptFile(ScriptedDialogHost::Open, text.fileName());
        f.primary()->menus.mnuOpen->trigger();
        QVERIFY(f.primary()->Rtf->Text().startsWith(QStringLiteral("line one\nline two")));
    }
};

QTEST_MAIN(TestDocumentCommands)
#include "tst_documentcommands.moc"
