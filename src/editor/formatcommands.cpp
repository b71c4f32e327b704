#include "editor/formatcommands.h"

#include "platform/commondialog.h"
#include "platform/policies.h"

namespace quelt {

namespace {

constexpr int kColorFlags = cdl::ColorRgbInit;
constexpr int kFontFlags = cdl::FontBoth | cdl::FontEffects;

} // namespace

void FormatCommands::Align(Alignment alignment)
{
    m_rtf.setSelAlignment(alignment);
}

void FormatCommands::BackColor()
{
    m_rtf.editStep([this] {
        endSilently({
            [this] { m_dialog.Flags = kColorFlags; },
            [this] { m_dialog.ShowColor(); },
            [this] { m_rtf.setBackColor(m_dialog.Color); },
        });
    });
}

void FormatCommands::Font()
{
    // Each value goes to the base font on its own, so that a refused one (a size the
    // control will not take) keeps what the earlier ones changed.
    const auto write = [this](const auto &change) {
        RtfFont font = m_rtf.Font();
        change(font);
        m_rtf.setFont(font);
    };
    const CommonDialog &cd = m_dialog;
    // The colour and the base font are one step of the undo history.
    m_rtf.editStep([&] { endSilently({
        [this] { m_dialog.Flags = kFontFlags; },
        [this] { m_dialog.ShowFont(); },
        [&] { m_rtf.setSelColor(cd.Color); },
        [&] { write([&](RtfFont &f) { f.Name = cd.FontName; }); },
        [&] { write([&](RtfFont &f) { f.Size = cd.FontSize; }); },
        [&] { write([&](RtfFont &f) { f.Bold = cd.FontBold; }); },
        [&] { write([&](RtfFont &f) { f.Italic = cd.FontItalic; }); },
        [&] { write([&](RtfFont &f) { f.Underline = cd.FontUnderline; }); },
        [&] { write([&](RtfFont &f) { f.Strikethrough = cd.FontStrikethru; }); },
        [&] { m_rtf.Refresh(); },
    }); });
}

} // namespace quelt
