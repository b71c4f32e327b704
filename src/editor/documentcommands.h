#pragma once

#include "editor/editorcontext.h"

#include <QString>

namespace quelt {

// The document group of an editor window: New Page, New Editor, Open, Save As and
// Refresh. The window's handlers forward here; the group works on the window's
// control and common dialog, and asks through the prompts seam.
class DocumentCommands {
public:
    explicit DocumentCommands(const EditorContext &editor) : m_editor(editor) {}

    // Asks whether to save; Yes saves (the text stays), No empties the document.
    void newPage();
    // A new editor window, with the primary editor's size while that one is open.
    void newEditor();
    // The chosen file replaces the document.
    void open();
    // A file named by the desktop (the command line) replaces the document, read and
    // redrawn as Open does, with Open's failure box.
    void openFile(const QString &path);
    // The document is written as rich text to the chosen file.
    void saveAs();
    void refresh();

private:
    EditorContext m_editor;
};

} // namespace quelt
