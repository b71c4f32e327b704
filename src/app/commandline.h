#pragma once

#include <QString>
#include <QStringList>

namespace quelt {

// What the program was asked for on its command line: `quelt-editor [FILE]...`,
// with --help and --version as usual. Files are what the desktop hands over (a
// desktop entry's %F) or what a user types; "--" ends the options, so a file whose
// name begins with a dash can still be named.
struct CommandLine {
    enum class Request { Run, Help, Version, BadOption };
    Request request = Request::Run;
    // Absolute paths, in the order given; relative ones resolved against the
    // folder the program was started in, file: URLs taken as their local paths.
    QStringList files;
    // The option that was not understood (BadOption).
    QString badOption;
};

// `arguments` as the program got them, its own name first.
CommandLine parseCommandLine(const QStringList &arguments, const QString &workingFolder);

// Only --help and --version, which are answered before any window or display is
// touched; everything else is left for parseCommandLine.
CommandLine::Request informationRequest(int argc, char **argv);

// The texts printed for --help and --version.
QString usageText();
QString versionText(const QString &program);

} // namespace quelt
