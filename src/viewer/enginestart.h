#pragma once

#include <QString>

namespace quelt {

// What the viewer does before the web engine starts in this process.

// Adds the engine options every page runs under to QTWEBENGINE_CHROMIUM_FLAGS: WebRTC may not send UDP around a proxy
// (so with no proxy, a page cannot send packets to an address of its choosing).
// An option the user set in that variable wins over ours. Runs before the first
// profile or page exists; the module's entry point and the viewer's tests call it.
void prepareViewerEngine();

// Whether the engine's sandbox can protect the render processes here.
struct SandboxCheck {
    enum State {
        Available,      // the engine starts its sandbox
        SwitchedOff,    // the user switched it off (QTWEBENGINE_DISABLE_SANDBOX or --no-sandbox)
        Impossible,     // it cannot start; the engine would end the whole process
    } state = Available;
    QString reason; // for Impossible: why, in the user's words
};
SandboxCheck checkSandbox();

// The one message shown where the sandbox cannot start and the viewer stays closed,
// and the warning the viewer shows while it runs without its sandbox.
QString sandboxImpossibleMessage(const QString &reason);
QString sandboxOffWarning();

} // namespace quelt

namespace quelt {

class Viewer;
class ViewerHost;

// Creates the viewer window once the sandbox question is settled. Where the
// sandbox cannot start, the engine is never started (it would end the whole
// process, editors and all): one message says why, the viewer stays closed and
// a failure is raised for the caller's policy. Where the user switched the
// sandbox off, the viewer opens with a warning in its status line.
Viewer *createSandboxedViewer(ViewerHost &host);

} // namespace quelt
