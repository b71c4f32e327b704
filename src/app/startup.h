#pragma once

#include <functional>

namespace quelt {

class MDIEditor;

// Runs the program: the application, the real prompts and dialogs, the frame and
// its primary editor, then the event loop. `onStarted`, when given, runs once the
// frame and the primary editor are on screen.
int runApplication(int &argc, char **argv, const std::function<void(MDIEditor &)> &onStarted = {});

} // namespace quelt
