#pragma once

#include "platform/toolbar.h"

#include <functional>
#include <optional>

namespace quelt {

class RichTextBox;

// The commands of other groups that toolbar buttons run; the window sets every one.
struct ToolbarTargets {
    std::function<void()> newPage, open, saveAs, print, mail, cut, copy, paste, find;
};

// The toolbar strip of one editor window: its 23 buttons, the click dispatch and
// the format buttons that follow the selection. Both handlers skip a failing step
// and go on.
class ToolbarCommands {
public:
    ToolbarCommands(Toolbar &toolbar, RichTextBox &rtf, ToolbarTargets targets);

    // Fills the strip with its buttons. Delete and Justify are greyed: they have no
    // command.
    static void build(Toolbar &toolbar);

    void ButtonClick(ToolbarButton &button);
    void SelChange();

private:
    void toggle(ToolbarButton &button, std::optional<bool> (RichTextBox::*read)() const,
                void (RichTextBox::*write)(std::optional<bool>));

    Toolbar &m_toolbar;
    RichTextBox &m_rtf;
    ToolbarTargets m_targets;
};

// The program's toolbar pictures (resources/toolbar), addressed by key. They are
// SVG, drawn on a 16 x 16 grid, so they stay sharp at 16 x 16 and on high-density
// screens.
const ImageList &imlToolbarIcons();

} // namespace quelt
