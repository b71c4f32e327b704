#include "platform/viewermodule.h"
#include "viewer/frmbrowser.h"

#include <QObject>

namespace quelt {

// The module's entry point: the frame loads it on first use of the viewer.
class ViewerPlugin : public QObject, public ViewerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QueltViewerModule_iid)
    Q_INTERFACES(quelt::ViewerModule)
public:
    QWidget *createViewer(QWidget *parent) override { return new frmBrowser(parent); }

    void navigate(QWidget *viewer, const QString &address) override
    {
        if (auto *browser = qobject_cast<frmBrowser *>(viewer))
            browser->Navigate(address);
    }
};

} // namespace quelt

#include "viewerplugin.moc"
