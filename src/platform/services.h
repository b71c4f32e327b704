#pragma once

#include <QString>
#include <functional>

namespace quelt {

class Prompts;
class DialogHost;
class Registry;
class RecoveryStore;

// What the windows need from the desktop, gathered so that tests can put scripted
// prompts and dialogs, a registry over a temporary store, a temporary application
// folder and a harmless "end the program" in place of the real ones.
struct Services {
    Prompts *prompts = nullptr;
    DialogHost *dialogs = nullptr;
    Registry *registry = nullptr;
    // Where editor windows keep recovery copies of unsaved text; none when null.
    RecoveryStore *recovery = nullptr;
    // The application folder as the platform reports it.
    std::function<QString()> applicationFolder;
    // Ends the program at once: no window closes, nothing is written.
    std::function<void()> endProgram;
};

} // namespace quelt
