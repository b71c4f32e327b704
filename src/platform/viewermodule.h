#pragma once

#include <QList>
#include <QString>
#include <QtPlugin>
#include <functional>

class QMdiSubWindow;
class QMenu;
class QWidget;

namespace quelt {

class DialogHost;
class Prompts;

// What the viewer needs from the frame that holds it. The viewer lives in a module
// of its own and links none of the windows, so the frame hands it everything it
// shows that the rest of the program owns.
class ViewerHost {
public:
    virtual ~ViewerHost() = default;

    virtual Prompts &prompts() = 0;
    virtual DialogHost *dialogs() = 0;

    // "Quelt Surfer", its run of blanks and the publisher's host.
    virtual QString caption() const = 0;
    // The root address to which the catalogue's relative paths are appended.
    virtual QString publisherBaseAddress() const = 0;
    // The viewer's Online menu; each working item hands its relative path to `navigate`.
    virtual QMenu *buildOnlineMenu(QWidget *parent, std::function<void(const QString &)> navigate) = 0;

    // Help > About. While no about box can be shown the item is greyed.
    virtual bool canShowAbout() const = 0;
    virtual void showAbout() = 0;
};

// The one viewer window as the frame sees it. The window deletes itself when it
// closes; the frame watches window() to know when it has gone.
class Viewer {
public:
    virtual ~Viewer() = default;

    virtual QMdiSubWindow *window() = 0;
    // The menus the frame's menu bar shows while the viewer is the active child.
    virtual QList<QMenu *> menuBarMenus() const = 0;

    // Outer size in twips. Raises a failure when the window cannot take the size
    // (a negative length, or the window is minimised or maximised).
    virtual void setWidth(double twips) = 0;
    virtual void setHeight(double twips) = 0;

    // Starts loading the address in the browser control and returns at once.
    virtual void Navigate(const QString &address) = 0;
    // Overwrites the address box.
    virtual void setAddressText(const QString &text) = 0;
};

// The web viewer lives in a module of its own (it needs the web engine, which the
// program does not link); the frame reaches it only through this interface.
class ViewerModule {
public:
    virtual ~ViewerModule() = default;

    // Creates the viewer window, not yet shown, and runs its load steps. The host
    // must outlive the window.
    virtual Viewer *createViewer(ViewerHost &host) = 0;
};

// Loads the viewer module from the application folder the first time it is asked
// for; later calls return the same instance. Raises a failure when the module is
// missing or broken.
ViewerModule &viewerModule();

// True once the viewer module has been loaded into this process.
bool viewerModuleLoaded();

} // namespace quelt

#define QueltViewerModule_iid "example.quelt.ViewerModule/2.0"
Q_DECLARE_INTERFACE(quelt::ViewerModule, QueltViewerModule_iid)
