#pragma once

#include "platform/commondialog.h"

#include <functional>

class QWidget;

namespace quelt {

// Shows the common dialogs as Qt's own (non-native) dialogs, modal over the widget
// the parent provider names (by default the application's active window).
//
// Flags honoured: file dialogs 0x2 (ask before replacing; without it nothing is
// asked) and 0x1000 (the file must exist; without it the open dialog accepts a
// typed name that leads to no file, and the command that loads it fails);
// colour 0x1 (open on Color, otherwise on black); font 0x100 (offer the effects);
// printer 0x1 (open with the selection as the range), 0x4 (no selection choice)
// and 0x8 (no page range choice). Other bits have no counterpart here and are
// ignored.
class QtDialogHost : public DialogHost {
public:
    using ParentProvider = std::function<QWidget *()>;

    explicit QtDialogHost(ParentProvider parent = {});

    bool showOpen(CommonDialog &dialog) override;
    bool showSave(CommonDialog &dialog) override;
    bool showColor(CommonDialog &dialog) override;
    bool showFont(CommonDialog &dialog) override;
    bool showPrinter(CommonDialog &dialog) override;

private:
    enum class FileMode { Open, Save };
    bool showFile(CommonDialog &dialog, FileMode mode);
    QWidget *parentWidget() const;

    ParentProvider m_parent;
};

} // namespace quelt
