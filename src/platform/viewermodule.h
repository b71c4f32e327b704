#pragma once

#include <QString>
#include <QtPlugin>

class QWidget;

namespace quelt {

// The web viewer lives in a module of its own (it needs the web engine, which the
// program does not link); the frame reaches it only through this interface.
class ViewerModule {
public:
    virtual ~ViewerModule() = default;

    // Creates the viewer's content widget (not yet shown); the frame hosts it.
    virtual QWidget *createViewer(QWidget *parent) = 0;

    // Shows the address in a viewer made by createViewer.
    virtual void navigate(QWidget *viewer, const QString &address) = 0;
};

// Loads the viewer module from the application folder the first time it is asked
// for; later calls return the same instance. Raises a failure when the module is
// missing or broken.
ViewerModule &viewerModule();

// True once the viewer module has been loaded into this process.
bool viewerModuleLoaded();

} // namespace quelt

#define QueltViewerModule_iid "example.quelt.ViewerModule/1.0"
Q_DECLARE_INTERFACE(quelt::ViewerModule, QueltViewerModule_iid)
