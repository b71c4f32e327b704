#include "editor/editorhost.h"
#include "editor/frmeditor.h"

#include "platform/policies.h"
#include "platform/prompts.h"
#include "platform/services.h"

// The document commands of an editor window: New Page, New Editor, Open, Save As
// and Refresh.

namespace quelt {

namespace {

const QString kOpenFilter = QStringLiteral("Text(txt, rtf, wri, log, doc, java) |*.txt;*.doc;*.log; *.rtf; *.wri; *.java;");
const QString kSaveFilter = QStringLiteral("Text |*.txt; *.rtf; *.doc");

} // namespace

void frmEditor::mnuNew_Click()
{
    switch (m_services.prompts->msgBox(QStringLiteral("Save Document?"), MsgStyle::QuestionYesNoCancel,
                                       QStringLiteral("Save"))) {
    case MsgResult::Yes:
        mnuSaveAs_Click(); // the text stays, saved or not
        break;
    case MsgResult::No:
        Rtf->setText(QString()); // base font and back colour stay
        break;
    default:
        break;
    }
}

void frmEditor::mnuNewEditor_Click()
{
    frmEditor *editor = m_host.createEditor();
    // The new window takes the primary editor's size; with the primary editor
    // closed it keeps the size its settings gave it.
    if (const frmEditor *primary = m_host.primaryEditor()) {
        editor->setWidth(primary->Width());
        editor->setHeight(primary->Height());
    }
    editor->Show();
}

void frmEditor::mnuOpen_Click()
{
    CommonDialog &cd = frmEditorCD;
    stepRetry(*m_services.prompts, CancelRule::EndsCommand,
              {
                  [&] {
                      cd.DialogTitle = QStringLiteral("Open");
                      cd.FileName.clear();
                      cd.Filter = kOpenFilter;
                  },
                  [&] { cd.ShowOpen(); },
                  [&] { Rtf->LoadFile(cd.FileName); },
                  [&] { Rtf->Refresh(); },
                  [&] { cd.FileName.clear(); },
              });
}

void frmEditor::mnuROpen_Click() { mnuOpen_Click(); }

void frmEditor::mnuSaveAs_Click()
{
    CommonDialog &cd = frmEditorCD;
    stepRetry(*m_services.prompts, CancelRule::EndsCommand,
              {
                  [&] {
                      cd.DialogTitle = QStringLiteral("Save As");
                      cd.DefaultExt = QStringLiteral("txt");
                      cd.FileName.clear();
                      cd.Flags = cdl::OverwritePrompt;
                      cd.Filter = kSaveFilter;
                  },
                  [&] { cd.ShowSave(); },
                  [&] { Rtf->SaveFile(cd.FileName); },
                  [&] { cd.FileName.clear(); },
              });
}

void frmEditor::mnuRSaveAS_Click() { mnuSaveAs_Click(); }

void frmEditor::mnuRefresh_Click()
{
    resumeNext({[this] { Rtf->Refresh(); }});
}

} // namespace quelt
