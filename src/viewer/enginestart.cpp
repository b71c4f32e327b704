/*
 * Prepares the web engine's environment and decides whether the viewer may open with its sandbox.
 * `prepareViewerEngine` adds a WebRTC option to the engine's flag variable. `checkSandbox` tests,
 * in order, the user's switch, an administrator user and the creation of namespaces.
 * `createSandboxedViewer` acts on that result, which is worked out once per process: it either
 * refuses with a message and a failure, or opens the viewer, adding a warning when the sandbox is
 * off.
 */
#include "viewer/enginestart.h"

#include "core/failure.h"
#include "platform/prompts.h"
#include "platform/viewermodule.h"
#include "viewer/browsercontrol.h"
#include "viewer/frmbrowser.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelt {

namespace {

const char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
const char kWebRtcPolicy[] = "--force-webrtc-ip-handling-policy";

// Any value of the variable counts, even an empty one. "--no-sandbox" counts only as a whole
// space-separated flag or an exact program argument, so "--no-sandbox=1" does not.
bool switchedOffByUser()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    const QString flags = qEnvironmentVariable(kFlagsVariable);
    const QStringList arguments = QCoreApplication::arguments();
    return flags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("--no-sandbox"))
           || arguments.contains(QLatin1String("--no-sandbox"));
}

// The engine's sandbox puts each render process in new user, PID and network
// namespaces. Tried in a child that ends at once, as the engine itself tries it.
bool canCreateSandboxNamespaces()
{
    const pid_t child = fork();
    // A failed fork counts as namespaces not being available.
    if (child < 0)
        return false;
    if (child == 0) {
        const bool ok = unshare(CLONE_NEWUSER) == 0 && unshare(CLONE_NEWPID | CLONE_NEWNET) == 0;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // `waitpid` is repeated until it reports the child.
    while (waitpid(child, &status, 0) < 0) {
    }
    // Only a normal exit with status 0 counts; a child ended by a signal counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void prepareViewerEngine()
{
    QByteArray flags = qgetenv(kFlagsVariable);
    // Any mention of the option in the variable keeps the user's value. An empty variable becomes
    // just our option; "--foo" becomes "--foo
    // --force-webrtc-ip-handling-policy=disable_non_proxied_udp".
    if (!flags.contains(kWebRtcPolicy)) {
        if (!flags.isEmpty())
            flags += ' ';
        flags += QByteArray(kWebRtcPolicy) + "=disable_non_proxied_udp";
        qputenv(kFlagsVariable, flags);
    }
}

SandboxCheck checkSandbox()
{
    // The user's switch is tested first, so an administrator who switched the sandbox off gets the
    // warning rather than the refusal.
    if (switchedOffByUser())
        return {SandboxCheck::SwitchedOff, QString()};
    if (geteuid() == 0)
        return {SandboxCheck::Impossible, QStringLiteral("for the administrator (root)")};
    if (!canCreateSandboxNamespaces())
        return {SandboxCheck::Impossible, QStringLiteral("on this system, which does not let programs "
                                                         "create user namespaces")};
    return {SandboxCheck::Available, QString()};
}

QString sandboxImpossibleMessage(const QString &reason)
{
    return QStringLiteral("Quelt Surfer cannot open: the web engine's sandbox, which keeps web pages "
                          "away from your files, does not run %1.\n\n"
                          "Start Quelt Editor as your ordinary user to use Quelt Surfer. Your documents "
                          "are not affected.")
        .arg(reason);
}

QString sandboxOffWarning()
{
    return QStringLiteral("Warning: the web engine's sandbox is switched off (QTWEBENGINE_DISABLE_SANDBOX), "
                          "so web pages are less contained.");
}

Viewer *createSandboxedViewer(ViewerHost &host)
{
    // Worked out on the first call only; later changes to the environment or arguments are not
    // seen.
    static const SandboxCheck check = checkSandbox();
    if (check.state == SandboxCheck::Impossible) {
        // A command asks for the viewer once per step; the message comes once
        // per command.
        static bool told = false;
        if (!told) {
            host.prompts().msgBox(sandboxImpossibleMessage(check.reason), MsgStyle::ExclamationOk);
            told = true;
            // Resets on the next turn of the event loop, so the next command shows the message
            // again.
            QTimer::singleShot(0, [] { told = false; });
        }
        // Every call raises the failure, including those that show no message.
        fail(err::InvalidProcedureCall);
    }
    auto *viewer = new frmBrowser(host);
    if (check.state == SandboxCheck::SwitchedOff)
        viewer->WebBrowser->showStatus(sandboxOffWarning(), false, true);
    return viewer;
}

} // namespace quelt
