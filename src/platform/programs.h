#pragma once

#include <QString>
#include <QStringList>

namespace quelt {

// True when the path names an ordinary file: folders and hidden files do not count.
bool ordinaryFileExists(const QString &path);

// The first of `names`, tried in order, that one of `folders` (searched in order for
// each name) holds as an ordinary file that can run: its path in that folder, or ""
// when there is none.
QString findProgram(const QStringList &names, const QStringList &folders);

// Starts the program at an absolute path on its own, with no arguments, and does not
// wait for it: no shell, no search of the PATH. Raises a failure when it cannot start.
void startProgram(const QString &path);

} // namespace quelt
