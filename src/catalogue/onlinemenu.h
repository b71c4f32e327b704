#pragma once

#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace quelt {

// The Online menu differs slightly per window in item names and captions.
enum class OnlineMenuOwner { Frame, Editor, Viewer };

// Builds the Online menu for a window. `open` receives an item's relative path;
// when it is empty the working items are left disabled.
QMenu *buildOnlineMenu(OnlineMenuOwner owner, QWidget *parent, const std::function<void(const QString &)> &open);

} // namespace quelt
