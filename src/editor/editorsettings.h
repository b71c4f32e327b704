#pragma once

#include "platform/settingsbag.h"

#include <QString>
#include <optional>

namespace quelt {

// Window states as the settings store keeps them.
enum class WindowState : qint16 { Normal = 0, Minimized = 1, Maximized = 2 };

// What an editor window remembers between runs: the twelve keys of
// "TextEditor.set". A key the bag lacks, or holds as a value that does not convert,
// is left empty, so that applying the settings skips it alone.
struct EditorSettings {
    // Outer geometry in twips; left and top within the frame's client area.
    std::optional<float> width, height, top, left;
    // Kept as stored: a code outside WindowState is refused when it is applied.
    std::optional<qint16> windowState;
    std::optional<qint32> backColor;
    // The base font.
    std::optional<double> textSize;
    std::optional<bool> underline, strikeThrough, bold, italic;
    std::optional<QString> name;

    static EditorSettings readFrom(const SettingsBag &bag);
    // Writes every key that holds a value, with the type the file keeps for it.
    void writeTo(SettingsBag &bag) const;

    bool operator==(const EditorSettings &) const = default;
};

} // namespace quelt
