#include "platform/viewermodule.h"

#include "core/appinfo.h"
#include "core/failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace quelt {

namespace {

ViewerModule *g_module = nullptr;

} // namespace

ViewerModule &viewerModule()
{
    if (g_module)
        return *g_module;
    // An installed program finds the module in its private folder; a program run
    // from its build folder has it beside itself.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("quelt-viewer");
    const QString installed = programFolder.filePath(QLatin1String(kPrivateModuleFolder) + QLatin1Char('/') + name);
    QPluginLoader loader(QFileInfo::exists(installed + QStringLiteral(".so")) ? installed : programFolder.filePath(name));
    QObject *instance = loader.instance();
    auto *module = instance ? qobject_cast<ViewerModule *>(instance) : nullptr;
    if (!module)
        throw Failure(err::FileNotFound, QStringLiteral("The web viewer module could not be loaded: %1")
                                             .arg(loader.errorString()));
    g_module = module;
    return *g_module;
}

bool viewerModuleLoaded()
{
    return g_module != nullptr;
}

} // namespace quelt
