#include "platform/toolbar.h"

#include "core/failure.h"

#include <QAction>

namespace quelt {

void ImageList::Add(const QString &key, const QIcon &picture)
{
    if (!m_pictures.contains(key))
        m_keys.append(key);
    m_pictures.insert(key, picture);
}

QIcon ImageList::ListImages(const QString &key) const
{
    const auto it = m_pictures.constFind(key);
    if (it == m_pictures.constEnd())
        fail(err::ElementNotFound);
    return *it;
}

QString ToolbarButton::ToolTipText() const
{
    return m_action->toolTip();
}

bool ToolbarButton::Enabled() const
{
    return m_action->isEnabled();
}

void ToolbarButton::setEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

void ToolbarButton::setValue(int value)
{
    if (value != 0 && value != 1)
        fail(err::InvalidPropertyValue);
    m_value = value;
    // Checked is how the strip draws a pressed button. Setting it sends no click
    // (only a user's click triggers), and the button must hear of the change.
    m_action->setChecked(value == 1);
}

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent)
{
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

Toolbar::~Toolbar() = default;

ToolbarButton &Toolbar::addButton(const QString &key, const QString &toolTip, const QString &image, ButtonStyle style,
                                  bool enabled)
{
    auto button = std::make_unique<ToolbarButton>();
    button->m_key = key;
    button->m_image = image;
    button->m_style = style;
    if (style == ButtonStyle::Separator) {
        button->m_action = addSeparator();
    } else {
        const QIcon icon = (m_images && !image.isEmpty()) ? m_images->ListImages(image) : QIcon();
        button->m_action = addAction(icon, QString());
        button->m_action->setToolTip(toolTip);
        button->m_action->setObjectName(key);
        // Checkable only so that the strip can draw the pressed state; a click puts
        // back the state the program set before anyone hears of it.
        button->m_action->setCheckable(true);
        button->m_action->setEnabled(enabled);
        ToolbarButton *raw = button.get();
        connect(button->m_action, &QAction::triggered, this, [this, raw] {
            raw->setValue(raw->m_value);
            Q_EMIT ButtonClick(*raw);
        });
    }
    m_buttons.push_back(std::move(button));
    return *m_buttons.back();
}

ToolbarButton &Toolbar::Buttons(const QString &key) const
{
    for (const auto &button : m_buttons) {
        if (button->m_style != ButtonStyle::Separator && button->m_key == key)
            return *button;
    }
    fail(err::ElementNotFound);
}

ToolbarButton &Toolbar::Buttons(int index) const
{
    if (index < 1 || index > count())
        fail(err::ElementNotFound);
    return *m_buttons[size_t(index - 1)];
}

} // namespace quelt
