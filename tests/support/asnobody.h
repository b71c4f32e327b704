#pragma once

// Checks that root's rights would void (a file it may not read, a folder it may not
// write) run as the user nobody: the test program runs one of its own test functions
// again in a child under setpriv. The program is copied into a temporary folder
// first, since nobody may not be able to reach the build folder (a clone in root's
// home, say).

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

inline bool runningAsRoot() { return ::geteuid() == 0; }

// Runs `function` of this test program as nobody. Returns "" when it passed there,
// otherwise what went wrong with what the child said. A skip in the child counts as
// a failure: the check did not run.
inline QString runTestFunctionAsNobody(const char *function)
{
    // The child itself must never start another one.
    if (qEnvironmentVariableIsSet("QUELT_TEST_AS_NOBODY"))
        return QStringLiteral("still root in the child that should run as nobody");
    QTemporaryDir dir(QStringLiteral("/tmp/quelt-as-nobody-XXXXXX"));
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString program = dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program))
        return QStringLiteral("cannot copy the test program");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                       | QFileDevice::ExeOther);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUELT_TEST_AS_NOBODY"), QStringLiteral("1"));
    // A leak checker's suppression file in the clone goes along too: nobody might not
    // reach it there, and the checker stops where it cannot read it.
    QStringList leakOptions = env.value(QStringLiteral("LSAN_OPTIONS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (QString &option : leakOptions) {
        if (option.startsWith(QLatin1String("suppressions="))) {
            const QString copy = dir.filePath(QStringLiteral("lsan.supp"));
            QFile::copy(option.mid(13), copy);
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadOther);
            option = QStringLiteral("suppressions=") + copy;
        }
    }
    if (!leakOptions.isEmpty())
        env.insert(QStringLiteral("LSAN_OPTIONS"), leakOptions.join(QLatin1Char(':')));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/tmp/quelt-as-nobody-config"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(QStringLiteral("/tmp"));
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), program, QString::fromLatin1(function)});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("the child did not end");
    }
    const QString said = QString::fromLocal8Bit(child.readAll());
    const QRegularExpression passed(QStringLiteral("^PASS   : \\w+::%1\\(\\)$").arg(QLatin1String(function)),
                                    QRegularExpression::MultilineOption);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !said.contains(passed))
        return QStringLiteral("as nobody (status %1):\n%2").arg(child.exitCode()).arg(said);
    return QString();
}
