// quelt-rtf: converts documents with the editor's own RTF codec.
//   quelt-rtf convert IN OUT
// IN is read as the editor opens files (RTF, or plain text); OUT's extension chooses
// what is written: .rtf, .txt (UTF-8, one line per paragraph), .html, or .pdf (the
// document printed as the editor prints it, on A4 or on Letter where the locale
// measures in US units).

#include "convert.h"
#include "core/appinfo.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char kUsage[] =
    "Usage: quelt-rtf convert IN OUT\n"
    "       quelt-rtf --help | --version\n"
    "Converts the document IN (RTF or plain text); OUT's extension chooses the format:\n"
    "  .rtf, .txt (UTF-8), .html or .pdf\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

// Qt's own warnings (a missing runtime folder, font configuration) are no concern of
// someone converting a file, and the failure of a conversion must stay one line.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "quelt-rtf: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and pictures need a GUI application, but a converter needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 2 && args[1] == QLatin1String("--version")) {
        std::printf("quelt-rtf (%s) %s\n", quelt::kApplicationName, quelt::kApplicationVersion);
        return 0;
    }
    if (args.size() != 4 || args[1] != QLatin1String("convert")) {
        std::fputs(kUsage, stderr);
        return ExitUsage;
    }

    QStringList notes;
    const QString error = quelt::tool::convertFile(args[2], args[3], &notes);
    for (const QString &note : notes)
        std::fprintf(stderr, "quelt-rtf: %s\n", qPrintable(note));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quelt-rtf: %s\n", qPrintable(error));
        return ExitFailure;
    }
    return 0;
}
