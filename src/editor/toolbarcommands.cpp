#include "editor/toolbarcommands.h"

#include "platform/policies.h"
#include "platform/richtextbox.h"

namespace quelt {

namespace {

struct ButtonRow {
    const char *key; // "" for a separator
    const char *toolTip;
    bool greyed = false; // drawn inactive whatever the targets
};

// Left to right. Each push button's picture has the key of the button.
const ButtonRow kButtons[] = {
    {"New", "New"},
    {"Open", "Open"},
    {"Save", "Save"},
    {"", ""},
    {"Print", "Print"},
    {"Mail", "Send"},
    {"", ""},
    {"Cut", "Cut"},
    {"Copy", "Copy"},
    {"Paste", "Paste"},
    {"Delete", "Delete", true},
    {"", ""},
    {"Find", "Find"},
    {"", ""},
    {"Bold", "Bold"},
    {"Italic", "Italic"},
    {"Underline", "Underline"},
    {"Strike Through", "Strike Through"},
    {"", ""},
    {"Align Left", "Align Left"},
    {"Center", "Center"},
    {"Align Right", "Align Right"},
    {"Justify", "Justify", true},
};

struct IconFile {
    const char *key;
    const char *file;
};

// In the image list's order.
const IconFile kPictures[] = {
    {"New", "new"},         {"Open", "open"},           {"Save", "save"},
    {"Print", "print"},     {"Cut", "cut"},             {"Copy", "copy"},
    {"Paste", "paste"},     {"Delete", "delete"},       {"Find", "find"},
    {"Bold", "bold"},       {"Italic", "italic"},       {"Underline", "underline"},
    {"Strike Through", "strikethrough"},                {"Align Left", "align-left"},
    {"Center", "center"},   {"Align Right", "align-right"},
    {"Justify", "justify"}, {"Mail", "mail"},
};

const std::function<void()> *targetOf(const ToolbarTargets &targets, const QString &key)
{
    const std::pair<const char *, const std::function<void()> *> table[] = {
        {"New", &targets.newPage}, {"Open", &targets.open},   {"Save", &targets.saveAs},
        {"Print", &targets.print}, {"Mail", &targets.mail},   {"Cut", &targets.cut},
        {"Copy", &targets.copy},   {"Paste", &targets.paste}, {"Find", &targets.find},
    };
    for (const auto &[name, target] : table) {
        if (key == QLatin1String(name))
            return target;
    }
    return nullptr;
}

} // namespace

const ImageList &imlToolbarIcons()
{
    static const ImageList list = [] {
        ImageList images;
        for (const IconFile &p : kPictures)
            images.Add(QString::fromLatin1(p.key), QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(p.file))));
        return images;
    }();
    return list;
}

ToolbarCommands::ToolbarCommands(Toolbar &toolbar, RichTextBox &rtf, ToolbarTargets targets)
    : m_toolbar(toolbar), m_rtf(rtf), m_targets(std::move(targets))
{
}

void ToolbarCommands::build(Toolbar &toolbar, const ToolbarTargets &targets)
{
    toolbar.setImageList(&imlToolbarIcons());
    for (const ButtonRow &row : kButtons) {
        const QString key = QString::fromLatin1(row.key);
        if (key.isEmpty()) {
            toolbar.addButton(QString(), QString(), QString(), ButtonStyle::Separator);
            continue;
        }
        const std::function<void()> *target = targetOf(targets, key);
        const bool active = !row.greyed && (!target || *target);
        toolbar.addButton(key, QString::fromLatin1(row.toolTip), key, ButtonStyle::Default, active);
    }
}

void ToolbarCommands::ButtonClick(ToolbarButton &button)
{
    const QString &key = button.Key();
    resumeNext({[&] {
        if (const std::function<void()> *target = targetOf(m_targets, key)) {
            if (*target)
                (*target)();
        } else if (key == QLatin1String("Bold")) {
            toggle(button, &RichTextBox::SelBold, &RichTextBox::setSelBold);
        } else if (key == QLatin1String("Italic")) {
            toggle(button, &RichTextBox::SelItalic, &RichTextBox::setSelItalic);
        } else if (key == QLatin1String("Underline")) {
            toggle(button, &RichTextBox::SelUnderline, &RichTextBox::setSelUnderline);
        } else if (key == QLatin1String("Align Left")) {
            m_rtf.setSelAlignment(Alignment::Left);
        } else if (key == QLatin1String("Center")) {
            m_rtf.setSelAlignment(Alignment::Center);
        } else if (key == QLatin1String("Align Right")) {
            m_rtf.setSelAlignment(Alignment::Right);
        } else if (key == QLatin1String("Strike Through")) {
            toggle(button, &RichTextBox::SelStrikeThru, &RichTextBox::setSelStrikeThru);
        }
        // Any other key (Delete, Justify) has no command.
    }});
}

void ToolbarCommands::toggle(ToolbarButton &button, std::optional<bool> (RichTextBox::*read)() const,
                             void (RichTextBox::*write)(std::optional<bool>))
{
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
    const auto show = [this](const char *key, bool pressed) {
        m_toolbar.Buttons(QString::fromLatin1(key)).setValue(pressed ? 1 : 0);
    };
    resumeNext({
        [&] { show("Bold", m_rtf.SelBold() == true); },
        [&] { show("Italic", m_rtf.SelItalic() == true); },
        [&] { show("Underline", m_rtf.SelUnderline() == true); },
        [&] { show("Strike Through", m_rtf.SelStrikeThru() == true); },
        [&] { show("Align Left", m_rtf.SelAlignment() == Alignment::Left); },
        [&] { show("Center", m_rtf.SelAlignment() == Alignment::Center); },
        [&] { show("Align Right", m_rtf.SelAlignment() == Alignment::Right); },
    });
}

} // namespace quelt
