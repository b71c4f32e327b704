/*
 * Turns the program's arguments into a request and a list of absolute file paths. parseCommandLine
 * handles the full command line, while informationRequest only looks at the raw argv for --help or
 * --version.
 */
#include "app/commandline.h"

#include "core/appinfo.h"

#include <QDir>
#include <QUrl>

namespace quelt {

namespace {

// Any argument other than these three spellings counts as a BadOption.
CommandLine::Request optionRequest(const QString &arg)
{
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
        return CommandLine::Request::Help;
    if (arg == QLatin1String("--version"))
        return CommandLine::Request::Version;
    return CommandLine::Request::BadOption;
}

// Relative names are resolved against the working folder and then cleaned: "../a.rtf" in
// /home/u/docs gives /home/u/a.rtf. A file: URL that is not local is treated as a relative path.
QString absoluteFile(const QString &arg, const QDir &workingFolder)
{
    // A desktop may hand over file: URLs where its entry asked for paths.
    if (arg.startsWith(QLatin1String("file:"))) {
        const QUrl url(arg);
        if (url.isLocalFile())
            return QDir::cleanPath(url.toLocalFile());
    }
    return QDir::cleanPath(workingFolder.absoluteFilePath(arg));
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QString &workingFolder)
{
    CommandLine line;
    const QDir folder(workingFolder);
    bool optionsEnded = false;
    // Starts at 1 so the program's own name is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            const CommandLine::Request request = optionRequest(arg);
            // Parsing stops at the first unknown option, and any arguments after it are not looked
            // at.
            if (request == CommandLine::Request::BadOption) {
                line.badOption = arg;
                line.request = request;
                return line;
            }
            // The first of --help and --version wins, as in most programs.
            if (line.request == CommandLine::Request::Run)
                line.request = request;
        } else if (!arg.isEmpty()) {
            line.files << absoluteFile(arg, folder);
        }
    }
    return line;
}

// Unknown options are passed over here rather than reported, so "--x --help" returns Help, and
// "--" stops the scan.
CommandLine::Request informationRequest(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--"))
            break;
        const CommandLine::Request request = optionRequest(arg);
        if (request != CommandLine::Request::BadOption)
            return request;
    }
    return CommandLine::Request::Run;
}

QString usageText()
{
    return QStringLiteral("Usage: quelt-editor [OPTION]... [FILE]...\n"
                          "Opens each FILE (rich text or plain text) in an editor window of its own.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  show the version and exit\n");
}

QString versionText(const QString &program)
{
    return QStringLiteral("%1 (%2) %3\n").arg(program, QLatin1String(kApplicationName), QLatin1String(kApplicationVersion));
}

} // namespace quelt
