#pragma once

namespace quelt {

class RichTextBox;

// Copy, Cut, Paste, Select All and Clear All of one editor window: plain text only
// through the system clipboard. The first four skip a failing step and go on;
// Clear All lets a failure go to its caller.
class ClipboardCommands {
public:
    explicit ClipboardCommands(RichTextBox &rtf) : m_rtf(rtf) {}

    void Copy();
    void Cut();
    void Paste();
    void SelectAll();
    void ClearAll();

private:
    RichTextBox &m_rtf;
};

} // namespace quelt
