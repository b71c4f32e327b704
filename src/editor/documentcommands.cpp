/*
 * Carries out an editor window's document commands on the controls named in its EditorContext.
 * Open and Save As run as ordered steps under stepRetry, and a cancelled dialog ends the command.
 * Their steps set up the shared common dialog, show it, read or write the file and tell the
 * window's recovery journal, then clear the dialog's file name. New Page asks through the prompts
 * service and either saves or empties the text, and New Editor has the host make a window.
 */
#include "editor/documentcommands.h"

#include "editor/editorhost.h"
#include "editor/frmeditor.h"
#include "editor/recoveryjournal.h"
#include "platform/policies.h"
#include "platform/prompts.h"
#include "platform/services.h"

namespace quelt {

namespace {

const QString kOpenFilter = QStringLiteral("Text(txt, rtf, wri, log, doc, java) |*.txt;*.doc;*.log; *.rtf; *.wri; *.java;");
const QString kSaveFilter = QStringLiteral("Text |*.txt; *.rtf; *.doc");

} // namespace

void DocumentCommands::newPage()
{
    switch (m_editor.services.prompts->msgBox(QStringLiteral("Save Document?"), MsgStyle::QuestionYesNoCancel,
                                              QStringLiteral("Save"))) {
    case MsgResult::Yes:
        saveAs(); // the text stays, saved or not
        break;
    case MsgResult::No:
        m_editor.rtf.setText(QString()); // base font and back colour stay
        break;
    // Cancel, or any other answer, leaves the document as it is.
    default:
        break;
    }
}

void DocumentCommands::newEditor()
{
    frmEditor *editor = m_editor.host.createEditor();
    // The new window takes the primary editor's size; with the primary editor
    // closed it keeps the size its settings gave it.
    if (const frmEditor *primary = m_editor.host.primaryEditor()) {
        editor->setWidth(primary->Width());
        editor->setHeight(primary->Height());
    }
    editor->Show();
}

void DocumentCommands::open()
{
    CommonDialog &cd = m_editor.dialog;
    RichTextBox &rtf = m_editor.rtf;
    stepRetry(*m_editor.services.prompts, CancelRule::EndsCommand,
              {
                  [&] {
                      cd.DialogTitle = QStringLiteral("Open");
                      // Cleared so the dialog does not start from a name left by an earlier Open
                      // or Save As on the same dialog object.
                      cd.FileName.clear();
                      cd.Filter = kOpenFilter;
                  },
                  [&] { cd.ShowOpen(); },
                  [&] {
                      rtf.LoadFile(cd.FileName);
                      // The journal is told only after LoadFile returns; if LoadFile throws, this
                      // call is never reached.
                      m_editor.window.journal().documentReplaced();
                  },
                  [&] { rtf.Refresh(); },
                  [&] { cd.FileName.clear(); },
              });
}

void DocumentCommands::openFile(const QString &path)
{
    RichTextBox &rtf = m_editor.rtf;
    // Same retry policy as open, without the dialog steps, since the desktop already named the
    // file.
    stepRetry(*m_editor.services.prompts, CancelRule::EndsCommand,
              {
                  [&] { rtf.LoadFile(path); },
                  [&] { rtf.Refresh(); },
              });
}

void DocumentCommands::saveAs()
{
    CommonDialog &cd = m_editor.dialog;
    RichTextBox &rtf = m_editor.rtf;
    stepRetry(*m_editor.services.prompts, CancelRule::EndsCommand,
              {
                  [&] {
                      cd.DialogTitle = QStringLiteral("Save As");
                      cd.DefaultExt = QStringLiteral("txt");
                      cd.FileName.clear();
                      // Assigned outright, so flags left by an earlier colour or font dialog on
                      // this shared object do not carry into the save dialog.
                      cd.Flags = cdl::OverwritePrompt;
                      cd.Filter = kSaveFilter;
                  },
                  [&] { cd.ShowSave(); },
                  [&] {
                      rtf.SaveFile(cd.FileName);
                      m_editor.window.journal().documentSaved();
                  },
                  [&] { cd.FileName.clear(); },
              });
}

void DocumentCommands::refresh()
{
    resumeNext({[this] { m_editor.rtf.Refresh(); }});
}

} // namespace quelt
