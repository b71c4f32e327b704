#pragma once

#include "platform/prompts.h"

#include <functional>

class QWidget;

namespace quelt {

// Message boxes and input boxes shown as Qt widgets, modal over the widget the
// parent provider names (by default the application's active window).
//
// Closing a box with Esc or its close button gives the answer that leaves things
// as they are: Cancel for Yes/No/Cancel, No for Yes/No, Abort for
// Abort/Retry/Ignore, OK for the boxes with OK alone.
class QtPrompts : public Prompts {
public:
    using ParentProvider = std::function<QWidget *()>;

    explicit QtPrompts(ParentProvider parent = {});

    MsgResult msgBox(const QString &text, MsgStyle style, const QString &title = QString()) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText = QString()) override;

private:
    QWidget *parentWidget() const;

    ParentProvider m_parent;
};

} // namespace quelt
