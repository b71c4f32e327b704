#pragma once

#include "platform/richtextbox.h"

namespace quelt {

class CommonDialog;

// Alignment, back colour and font of one editor window. Back colour and font go
// through the window's common dialog, whose one colour value both dialogs share;
// they end silently at the first failing step (a cancelled dialog among them).
// Alignment lets a failure go to its caller.
class FormatCommands {
public:
    FormatCommands(RichTextBox &rtf, CommonDialog &dialog) : m_rtf(rtf), m_dialog(dialog) {}

    void Align(Alignment alignment);
    // The colour dialog; the chosen colour becomes the whole control's background.
    void BackColor();
    // The font dialog; its colour goes to the selection, face, size and styles to
    // the control's base font.
    void Font();

private:
    RichTextBox &m_rtf;
    CommonDialog &m_dialog;
};

} // namespace quelt
