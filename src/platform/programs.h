#pragma once

#include <QString>

namespace quelt {

// True when the path names an ordinary file: folders and hidden files do not count.
bool ordinaryFileExists(const QString &path);

// Starts the program at an absolute path on its own, with no arguments, and does not
// wait for it: no shell, no search of the PATH. Raises a failure when it cannot start.
void startProgram(const QString &path);

} // namespace quelt
