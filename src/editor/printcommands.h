#pragma once

namespace quelt {

class CommonDialog;
class Prompts;
class RichTextBox;

// The Print command of an editor window: the printer dialog on the window's common
// dialog, then the control prints the selection, or everything, on the printer
// chosen.
class PrintCommands {
public:
    PrintCommands(RichTextBox &rtf, CommonDialog &dialog, Prompts &prompts);

    // Runs step by step; Cancel in the dialog ends it silently, any other failure
    // shows the Abort / Retry / Ignore box.
    void print();

private:
    RichTextBox &m_rtf;
    CommonDialog &m_dialog;
    Prompts &m_prompts;
};

} // namespace quelt
