#include "platform/settingslocation.h"

#include "core/appinfo.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace quelt {

namespace {

bool isWithin(const QString &path, const QString &folder)
{
    const QString f = QDir::cleanPath(folder);
    return path == f || path.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

bool isSystemFolder(const QString &folder, const QStringList &system)
{
    // Both the path as given and the real one: /usr/local/bin may be a link into
    // a home folder, and a home folder's link may lead into /opt.
    QStringList forms{QDir::cleanPath(QFileInfo(folder).absoluteFilePath())};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        forms << canonical;
    for (const QString &form : forms) {
        for (const QString &s : system) {
            if (isWithin(form, s))
                return true;
        }
    }
    return false;
}

// The user's own folder: one they may write into and that belongs to them. Root
// may write anywhere, so writability alone would let it leave a file in another
// user's folder.
bool isUsersOwnFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 &&
           info.ownerId() == uint(::geteuid());
}

} // namespace

QStringList systemFolders()
{
    return {QStringLiteral("/usr"), QStringLiteral("/bin"), QStringLiteral("/sbin"), QStringLiteral("/lib"),
            QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"), QStringLiteral("/opt"),
            QStringLiteral("/etc"), QStringLiteral("/var"), QStringLiteral("/boot"), QStringLiteral("/snap")};
}

SettingsLocation settingsLocation(const QString &applicationFolder, const QStringList &system)
{
    const QString besideProgram = QDir(applicationFolder).filePath(QLatin1String(kSettingsFileName));
    if (!isSystemFolder(applicationFolder, system) &&
        (QFileInfo::exists(besideProgram) || isUsersOwnFolder(applicationFolder)))
        return {SettingsPlace::ApplicationFolder, besideProgram};
    return {SettingsPlace::UserFolder, QDir(userSettingsFolder()).filePath(QLatin1String(kSettingsFileName))};
}

QString userSettingsFolder()
{
    // The XDG rule: a relative $XDG_CONFIG_HOME is ignored like an unset one.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(kProgramName));
}

} // namespace quelt
