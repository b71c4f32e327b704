#include "platform/viewermodule.h"
#include "viewer/enginestart.h"

#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QQuickWindow>

// Exported by QtGui; the web engine renders through a context shared with this one.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace quelt {

namespace {

// The web engine wants a global shared OpenGL context. Asking Qt for one at
// application start (Qt::AA_ShareOpenGLContexts) would make every start-up pay
// for creating it, so the module makes it when it is loaded, before any page.
void prepareWebEngine()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->create(); // may fail without a GL display; the engine then renders in software
    qt_gl_set_global_share_context(context);
}

} // namespace

// The module's entry point: the frame loads it on first use of the viewer.
class ViewerPlugin : public QObject, public ViewerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QueltViewerModule_iid)
    Q_INTERFACES(quelt::ViewerModule)
public:
    ViewerPlugin()
    {
        prepareWebEngine();
        prepareViewerEngine();
    }

    Viewer *createViewer(ViewerHost &host) override { return createSandboxedViewer(host); }
};

} // namespace quelt

#include "viewerplugin.moc"
