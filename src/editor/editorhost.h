#pragma once

#include <QString>

class QMenu;

namespace quelt {

class frmEditor;
struct Services;

// How the frame lays out its child windows (the values are the frame's own codes).
enum class ArrangeMode : int {
    Cascade = 0,
    TileHorizontal = 1, // stacked top to bottom
    TileVertical = 2,   // side by side
    Icons = 3,          // minimised windows lined up along the bottom
};

// What an editor window needs from the frame that holds it.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual Services &services() = 0;

    // Lays out the frame's child windows.
    virtual void Arrange(ArrangeMode mode) = 0;

    // Creates an editor window inside the frame and runs its load steps; the caller
    // shows it.
    virtual frmEditor *createEditor() = 0;

    // The editor opened at start-up, or nullptr once it has been closed.
    virtual frmEditor *primaryEditor() const = 0;

    // Appends the list of open child windows to a Window menu each time it opens.
    virtual void attachWindowList(QMenu *windowMenu) = 0;

    // Shows a page of the publisher's site (a path relative to its root) in the
    // web viewer, creating the viewer on first use. Never fails to its caller.
    virtual void OpenPublisherPage(const QString &relativePath) = 0;
    // Shows the about box that the application's about box reference holds, creating
    // it when there is none; the reference keeps it.
    virtual void showAboutBox() = 0;
};

} // namespace quelt
