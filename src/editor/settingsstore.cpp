/*
 * Moves editor settings between a settings file, a byte image of it, a settings bag and the live
 * window. readFile goes from file to image to bag, and writeFile goes the other way; each decides
 * the file's place afresh. applyToWindow and takeFromWindow convert between the bag and an
 * EditorSettings value, which is applied to or taken from the window, its rich-text control and
 * its font dialog. Each step runs under resumeNext, so one failing step leaves the others to run.
 */
#include "editor/settingsstore.h"

#include "editor/frmeditor.h"
#include "core/failure.h"
#include "platform/policies.h"
#include "platform/services.h"
#include "platform/settingsfile.h"

#include <QDir>
#include <QFileInfo>

namespace quelt {

namespace {

// The value of a setting, or the failure of a bag without it.
template <class T>
const T &present(const std::optional<T> &value)
{
    // An absent value fails with PropertyNotFound. In apply each call sits in its own resumeNext
    // step, so only that one value is skipped.
    if (!value)
        fail(err::PropertyNotFound);
    return *value;
}

} // namespace

SettingsLocation SettingsStore::location() const
{
    return settingsLocation(m_editor.window.AppPath());
}

void SettingsStore::readFile()
{
    // Reading and filling the bag are separate steps: if the read fails, the bag is still filled
    // from the image the store held before.
    resumeNext({
        [this] {
            const SettingsLocation where = location();
            // The user's folder and file are made by the first write, not by a read.
            m_image = readSettingsRecord(where.path, where.place == SettingsPlace::UserFolder ? MissingFile::Fail
                                                                                            : MissingFile::Create);
        },
        [this] { m_bag.setContents(m_image); },
    });
}

void SettingsStore::writeFile()
{
    // If taking the contents fails, the image held from before is what gets written.
    resumeNext({
        [this] { m_image = m_bag.Contents(); },
        [this] {
            const SettingsLocation where = location();
            // Only the user's folder is created here. mkpath also succeeds when the folder already
            // exists, so a failure means it could not be made.
            if (where.place == SettingsPlace::UserFolder && !QDir().mkpath(QFileInfo(where.path).path()))
                fail(err::PathNotFound);
            writeSettingsRecord(where.path, m_image);
        },
    });
}

void SettingsStore::applyToWindow()
{
    apply(EditorSettings::readFrom(m_bag));
}

void SettingsStore::takeFromWindow()
{
    capture().writeTo(m_bag);
}

void SettingsStore::apply(const EditorSettings &s)
{
    frmEditor &window = m_editor.window;
    RichTextBox &rtf = m_editor.rtf;
    CommonDialog &cd = m_editor.dialog;
    // Each font value goes to the control's font on its own, so one refused value
    // (a face the system lacks, say) leaves the others applied.
    const auto setFont = [&rtf](const auto &change) {
        // The control's font is read afresh for each change, so the changes it accepted before are
        // kept.
        RtfFont font = rtf.Font();
        change(font);
        rtf.setFont(font);
    };
    // The dialog fields come after every font step and are read back from the control, so they
    // hold what the control accepted rather than the requested values.
    resumeNext({
        [&] { window.setWidth(present(s.width)); },
        [&] { window.setHeight(present(s.height)); },
        [&] { window.setTop(present(s.top)); },
        [&] { window.setLeft(present(s.left)); },
        [&] { window.setWindowStateValue(WindowState(present(s.windowState))); },
        [&] { rtf.setBackColor(quint32(present(s.backColor))); },
        [&] { setFont([&](RtfFont &f) { f.Size = present(s.textSize); }); },
        [&] { setFont([&](RtfFont &f) { f.Underline = present(s.underline); }); },
        [&] { setFont([&](RtfFont &f) { f.Strikethrough = present(s.strikeThrough); }); },
        [&] { setFont([&](RtfFont &f) { f.Bold = present(s.bold); }); },
        [&] { setFont([&](RtfFont &f) { f.Italic = present(s.italic); }); },
        [&] { setFont([&](RtfFont &f) { f.Name = present(s.name); }); },
        // The font dialog opens on the control's font.
        [&] { cd.FontSize = float(rtf.Font().Size); },
        [&] { cd.FontUnderline = rtf.Font().Underline; },
        [&] { cd.FontStrikethru = rtf.Font().Strikethrough; },
        [&] { cd.FontBold = rtf.Font().Bold; },
        [&] { cd.FontItalic = rtf.Font().Italic; },
        [&] { cd.FontName = rtf.Font().Name; },
    });
}

EditorSettings SettingsStore::capture() const
{
    const frmEditor &window = m_editor.window;
    const RtfFont font = m_editor.rtf.Font();
    EditorSettings s;
    s.width = float(window.Width());
    s.height = float(window.Height());
    s.top = float(window.Top());
    s.left = float(window.Left());
    s.windowState = qint16(window.windowStateValue());
    // A system colour, with its top bit set, becomes a negative number here; the quint32 cast in
    // apply gives back the same bits.
    s.backColor = qint32(m_editor.rtf.BackColor());
    s.textSize = font.Size;
    s.underline = font.Underline;
    s.strikeThrough = font.Strikethrough;
    s.bold = font.Bold;
    s.italic = font.Italic;
    s.name = font.Name;
    return s;
}

} // namespace quelt
