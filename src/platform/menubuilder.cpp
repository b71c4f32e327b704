/*
 * Creates Qt menus, items and separators that each carry an object name, and binds an action's
 * triggered signal to a handler that runs through runUnhandled, so a failing handler is reported
 * instead of escaping into the event loop.
 */
#include "platform/menubuilder.h"

#include "platform/policies.h"

#include <QAction>
#include <QMenu>

namespace quelt {

QMenu *newMenu(QWidget *owner, const char *name, const char *caption)
{
    auto *menu = new QMenu(QString::fromLatin1(caption), owner);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *addItem(QMenu *menu, const char *name, const char *caption, bool enabled)
{
    QAction *action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

void addSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

void bindCommand(QAction *action, QObject *context, Prompts &prompts, std::function<void()> handler)
{
    // `prompts` is captured by reference and must outlive the connection; Qt drops the connection
    // when `context` is destroyed.
    QObject::connect(action, &QAction::triggered, context,
                     [&prompts, handler = std::move(handler)] { runUnhandled(prompts, handler); });
}

} // namespace quelt
