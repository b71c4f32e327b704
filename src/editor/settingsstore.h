#pragma once

#include "editor/editorcontext.h"
#include "editor/editorsettings.h"
#include "platform/settingsbag.h"
#include "platform/settingslocation.h"

#include <QByteArray>

namespace quelt {

// The settings group of an editor window: reads "TextEditor.set" from the
// application folder (or, for an installed program, from the user's configuration
// folder; see settingslocation.h) when the window loads and applies it, and takes
// the window's look and writes it back when the window closes. Each step may fail alone; the
// window's load and unload steps run them under resume-next.
class SettingsStore {
public:
    explicit SettingsStore(const EditorContext &editor) : m_editor(editor) {}

    // Where the file is, decided afresh for each read and write.
    SettingsLocation location() const;

    void clear() { m_bag = SettingsBag(); }
    // The file into the settings image, the image into the bag.
    void readFile();
    // The bag into the settings image, the image into the file.
    void writeFile();

    // Gives the window, its control and its dialog the settings in the bag; a
    // missing or refused value is skipped alone.
    void applyToWindow();
    // Puts the window's look into the bag.
    void takeFromWindow();

    // Applies a settings value, each value on its own.
    void apply(const EditorSettings &settings);
    // The window's look as settings.
    EditorSettings capture() const;

private:
    EditorContext m_editor;
    SettingsBag m_bag;
    QByteArray m_image;
};

} // namespace quelt
