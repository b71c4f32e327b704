#include "platform/viewermodule.h"

#include "platform/failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace quelt {

namespace {

ViewerModule *g_module = nullptr;

} // namespace

ViewerModule &viewerModule()
{
    if (g_module)
        return *g_module;
    QPluginLoader loader(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quelt-viewer")));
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
