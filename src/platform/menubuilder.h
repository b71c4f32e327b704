#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace quelt {

class Prompts;

// Small builders for menus whose items are named, so that commands and tests can
// find them by the names the windows give them.
QMenu *newMenu(QWidget *owner, const char *name, const char *caption);
QAction *addItem(QMenu *menu, const char *name, const char *caption, bool enabled = true);
void addSeparator(QMenu *menu, const char *name);

// Runs `handler` when the action is triggered, under the default handling for
// commands without a failure policy of their own.
void bindCommand(QAction *action, QObject *context, Prompts &prompts, std::function<void()> handler);

// The same for a window's handler, a member function without arguments.
template <class Window>
void bindHandler(QAction *action, Window *window, Prompts &prompts, void (Window::*handler)())
{
    bindCommand(action, window, prompts, [window, handler] { (window->*handler)(); });
}

} // namespace quelt
