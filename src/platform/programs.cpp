#include "platform/programs.h"

#include "core/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace quelt {

bool ordinaryFileExists(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && !info.isHidden();
}

QString findProgram(const QStringList &names, const QStringList &folders)
{
    for (const QString &name : names) {
        for (const QString &folder : folders) {
            const QString path = QDir(folder).filePath(name);
            if (ordinaryFileExists(path) && QFileInfo(path).isExecutable())
                return path;
        }
    }
    return {};
}

void startProgram(const QString &path)
{
    // A bare name would be looked up along the PATH, and a relative one from the
    // working folder: neither is the path the caller was given.
    if (!QFileInfo(path).isAbsolute())
        fail(err::FileNotFound);
    if (!QProcess::startDetached(path, {}))
        fail(err::FileNotFound);
}

} // namespace quelt
