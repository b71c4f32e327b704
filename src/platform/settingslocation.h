#pragma once

#include <QString>
#include <QStringList>

namespace quelt {

// Where the editors' settings file lives. The file beside the program keeps
// precedence wherever the program's folder is the user's own: a folder the user
// can write (a build folder, a copy unpacked into the home folder) or one that
// already holds the file. An installed program's folder is not the user's: there
// the same file lives in the user's configuration folder, and nothing is ever
// written into a system folder, whoever runs the program (root can write into
// /usr/bin, and must not leave a settings file there).
enum class SettingsPlace {
    ApplicationFolder, // beside the program; opening a missing file creates it
    UserFolder,        // $XDG_CONFIG_HOME/quelt-editor, made when the file is first written
};

struct SettingsLocation {
    SettingsPlace place = SettingsPlace::ApplicationFolder;
    QString path; // the file itself
};

inline constexpr const char *kSettingsFileName = "TextEditor.set";

// The folders of the installed system, which the program never writes into: the
// program's folder counts as one when it lies in one of them (symbolic links
// followed).
QStringList systemFolders();

// Where the settings file is for a program in `applicationFolder`.
// `system` lists the folders taken as the system's (systemFolders() in the program).
SettingsLocation settingsLocation(const QString &applicationFolder, const QStringList &system = systemFolders());

// $XDG_CONFIG_HOME/quelt-editor, or ~/.config/quelt-editor where the variable is
// unset or not an absolute path.
QString userSettingsFolder();

} // namespace quelt
