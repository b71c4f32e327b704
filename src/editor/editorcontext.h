#pragma once

namespace quelt {

class CommonDialog;
class EditorHost;
class RichTextBox;
class frmEditor;
struct Services;

// What a command group of an editor window works on: the window with its controls,
// the frame that holds it, and the seams through which it reaches the user (scripted
// in tests). The window owns everything here and outlives its groups.
struct EditorContext {
    frmEditor &window;
    EditorHost &host;
    Services &services;
    RichTextBox &rtf;
    CommonDialog &dialog;
};

} // namespace quelt
