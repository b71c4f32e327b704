#include "editor/printcommands.h"

#include "platform/commondialog.h"
#include "platform/policies.h"
#include "platform/prompts.h"
#include "platform/richtextbox.h"

namespace quelt {

PrintCommands::PrintCommands(RichTextBox &rtf, CommonDialog &dialog, Prompts &prompts)
    : m_rtf(rtf), m_dialog(dialog), m_prompts(prompts)
{
}

void PrintCommands::print()
{
    CommonDialog &cd = m_dialog;
    QString missingGlyphs;
    stepRetry(m_prompts, CancelRule::EndsCommand,
              {
                  [&] { cd.DialogTitle = QStringLiteral("Print"); },
                  [&] { cd.CancelError = true; },
                  [&] { cd.Flags = cdl::PrintReturnDC | cdl::PrintNoPageNums; },
                  // Offered as the range only; what prints depends on the selection
                  // alone when SelPrint runs.
                  [&] { cd.Flags = m_rtf.SelLength() == 0 ? cd.Flags : cd.Flags + cdl::PrintSelection; },
                  [&] { cd.ShowPrinter(); },
                  [&] { missingGlyphs = m_rtf.SelPrint(cd.hDC.get()); },
              });
    // Said once, after the job, whatever became of it.
    if (!missingGlyphs.isEmpty())
        m_prompts.msgBox(missingGlyphs, MsgStyle::ExclamationOk, QStringLiteral("Print"));
}

} // namespace quelt
