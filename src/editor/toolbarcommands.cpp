/*
 * Drives the editor toolbar from one table, kButtons, whose rows build the strip, fill the image
 * list, dispatch clicks and refresh the pressed states. A click looks up its row by key and does
 * one of three things: runs a target command, toggles a selection format through a read and write
 * pair of RichTextBox member pointers, or sets an alignment. SelChange rereads the selection so
 * each format and alignment button shows pressed or not. Every step runs under resumeNext, so a
 * failing one is skipped.
 */
#include "editor/toolbarcommands.h"

#include "platform/policies.h"
#include "platform/richtextbox.h"

#include <algorithm>
#include <vector>

namespace quelt {

namespace {

using Target = std::function<void()> ToolbarTargets::*;
using ReadFormat = std::optional<bool> (RichTextBox::*)() const;
using WriteFormat = void (RichTextBox::*)(std::optional<bool>);

// One button and everything its key stands for: the tooltip, the picture (its file
// and its place in the image list) and what a click does: run a command of another
// group, toggle a format of the selection (shown pressed while the selection has
// it), or align the selected paragraphs (pressed while they are aligned so). A
// button that does none of these is drawn greyed. A row without a key is a separator.
struct ButtonRow {
    // An empty key marks a separator. rowOf returns the first row with a key, so a repeated key
    // would leave later rows unreachable by click.
    const char *key = "";
    const char *toolTip = "";
    const char *picture = "";
    // The picture's position in the image list. imlToolbarIcons adds pictures in this order, not
    // in table order.
    int imageIndex = -1;
    // A member pointer into ToolbarTargets; ButtonClick calls it on the targets the window
    // supplied.
    Target target = nullptr;
    // A format row sets read and write together. ButtonClick checks only read before passing both
    // to toggle.
    ReadFormat read = nullptr;
    WriteFormat write = nullptr;
    std::optional<Alignment> alignment = std::nullopt;

    bool separator() const { return *key == 0; }
    // A row with neither target, read nor alignment counts as commandless. In the table that is
    // Delete and Justify, which build greys.
    bool hasCommand() const { return target || read || alignment; }
};

// Left to right.
const ButtonRow kButtons[] = {
    {.key = "New", .toolTip = "New", .picture = "new", .imageIndex = 0, .target = &ToolbarTargets::newPage},
    {.key = "Open", .toolTip = "Open", .picture = "open", .imageIndex = 1, .target = &ToolbarTargets::open},
    {.key = "Save", .toolTip = "Save", .picture = "save", .imageIndex = 2, .target = &ToolbarTargets::saveAs},
    {},
    {.key = "Print", .toolTip = "Print", .picture = "print", .imageIndex = 3, .target = &ToolbarTargets::print},
    {.key = "Mail", .toolTip = "Send", .picture = "mail", .imageIndex = 17, .target = &ToolbarTargets::mail},
    {},
    {.key = "Cut", .toolTip = "Cut", .picture = "cut", .imageIndex = 4, .target = &ToolbarTargets::cut},
    {.key = "Copy", .toolTip = "Copy", .picture = "copy", .imageIndex = 5, .target = &ToolbarTargets::copy},
    {.key = "Paste", .toolTip = "Paste", .picture = "paste", .imageIndex = 6, .target = &ToolbarTargets::paste},
    {.key = "Delete", .toolTip = "Delete", .picture = "delete", .imageIndex = 7},
    {},
    {.key = "Find", .toolTip = "Find", .picture = "find", .imageIndex = 8, .target = &ToolbarTargets::find},
    {},
    {.key = "Bold", .toolTip = "Bold", .picture = "bold", .imageIndex = 9,
     .read = &RichTextBox::SelBold, .write = &RichTextBox::setSelBold},
    {.key = "Italic", .toolTip = "Italic", .picture = "italic", .imageIndex = 10,
     .read = &RichTextBox::SelItalic, .write = &RichTextBox::setSelItalic},
    {.key = "Underline", .toolTip = "Underline", .picture = "underline", .imageIndex = 11,
     .read = &RichTextBox::SelUnderline, .write = &RichTextBox::setSelUnderline},
    {.key = "Strike Through", .toolTip = "Strike Through", .picture = "strikethrough", .imageIndex = 12,
     .read = &RichTextBox::SelStrikeThru, .write = &RichTextBox::setSelStrikeThru},
    {},
    {.key = "Align Left", .toolTip = "Align Left", .picture = "align-left", .imageIndex = 13,
     .alignment = Alignment::Left},
    {.key = "Center", .toolTip = "Center", .picture = "center", .imageIndex = 14, .alignment = Alignment::Center},
    {.key = "Align Right", .toolTip = "Align Right", .picture = "align-right", .imageIndex = 15,
     .alignment = Alignment::Right},
    {.key = "Justify", .toolTip = "Justify", .picture = "justify", .imageIndex = 16},
};

// Linear search that skips separators; an unknown or empty key gives nullptr.
const ButtonRow *rowOf(const QString &key)
{
    for (const ButtonRow &row : kButtons) {
        if (!row.separator() && key == QLatin1String(row.key))
            return &row;
    }
    return nullptr;
}

} // namespace

const ImageList &imlToolbarIcons()
{
    // Built once, on the first call, and shared by every caller after that.
    static const ImageList list = [] {
        std::vector<const ButtonRow *> pictures;
        for (const ButtonRow &row : kButtons) {
            if (!row.separator())
                pictures.push_back(&row);
        }
        // Sorted by imageIndex so the nth image added has index n. Mail, at 17, goes in after
        // Justify at 16, though it is the sixth button in the table.
        std::ranges::sort(pictures, {}, &ButtonRow::imageIndex);
        ImageList images;
        // Each picture is loaded from the resource path :/toolbar/<picture>.svg and stored under
        // the button's key.
        for (const ButtonRow *row : pictures)
            images.Add(QString::fromLatin1(row->key),
                       QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(row->picture))));
        return images;
    }();
    return list;
}

ToolbarCommands::ToolbarCommands(Toolbar &toolbar, RichTextBox &rtf, ToolbarTargets targets)
    : m_toolbar(toolbar), m_rtf(rtf), m_targets(std::move(targets))
{
}

void ToolbarCommands::build(Toolbar &toolbar)
{
    // The image list is set first, so the image keys given to addButton below refer to it.
    toolbar.setImageList(&imlToolbarIcons());
    for (const ButtonRow &row : kButtons) {
        if (row.separator()) {
            toolbar.addButton(QString(), QString(), QString(), ButtonStyle::Separator);
            continue;
        }
        const QString key = QString::fromLatin1(row.key);
        // The key serves as both the button key and the image key. hasCommand gives false for
        // Delete and Justify.
        toolbar.addButton(key, QString::fromLatin1(row.toolTip), key, ButtonStyle::Default, row.hasCommand());
    }
}

void ToolbarCommands::ButtonClick(ToolbarButton &button)
{
    // A key with no row, such as a separator's empty key, is ignored.
    const ButtonRow *row = rowOf(button.Key());
    if (!row)
        return;
    // Checked as target, then format, then alignment; no row in the table sets more than one of
    // these.
    resumeNext({[&] {
        if (row->target)
            (m_targets.*row->target)();
        else if (row->read)
            toggle(button, row->read, row->write);
        else if (row->alignment)
            m_rtf.setSelAlignment(row->alignment);
        // A greyed button (Delete, Justify) has no command.
    }});
}

void ToolbarCommands::toggle(ToolbarButton &button, std::optional<bool> (RichTextBox::*read)() const,
                             void (RichTextBox::*write)(std::optional<bool>))
{
    // Toggling and updating the button are separate steps, so the button still follows the
    // selection when the write fails.
    resumeNext({
        [&] {
            // The mixed state negates to itself.
            const std::optional<bool> state = (m_rtf.*read)();
            (m_rtf.*write)(state ? std::optional<bool>(!*state) : std::nullopt);
        },
        [&] { button.setValue((m_rtf.*read)() == true ? 1 : 0); },
    });
}

void ToolbarCommands::SelChange()
{
    // Only format and alignment rows are visited; Justify has no alignment, so it is never
    // pressed.
    for (const ButtonRow &row : kButtons) {
        if (!row.read && !row.alignment)
            continue;
        // Each button gets its own step, so one failing lookup leaves the others updated.
        resumeNext({[&] {
            // A mixed format reads as nullopt, not true, so the button shows unpressed unless the
            // whole selection has the format.
            const bool pressed = row.read ? (m_rtf.*row.read)() == true : m_rtf.SelAlignment() == row.alignment;
            m_toolbar.Buttons(QString::fromLatin1(row.key)).setValue(pressed ? 1 : 0);
        }});
    }
}

} // namespace quelt
