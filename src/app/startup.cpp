#include "app/startup.h"

#include "app/commandline.h"
#include "app/mdieditor.h"
#include "core/appinfo.h"
#include "catalogue/showcasepictures.h"
#include "editor/frmeditor.h"
#include "platform/machineregistry.h"
#include "platform/qtdialoghost.h"
#include "platform/qtprompts.h"
#include "platform/recoverystore.h"
#include "platform/services.h"
#include "platform/termination.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace quelt {

namespace {

void print(std::FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
}

} // namespace

int runApplication(int &argc, char **argv, const std::function<void(MDIEditor &)> &onStarted)
{
    // --help and --version need no display and open no window.
    switch (informationRequest(argc, argv)) {
    case CommandLine::Request::Help:
        print(stdout, usageText());
        return 0;
    case CommandLine::Request::Version:
        print(stdout, versionText(QLatin1String(kProgramName)));
        return 0;
    default:
        break;
    }

    // No Qt::AA_ShareOpenGLContexts here, although the web engine asks for it: it makes
    // the application create a global OpenGL context at start-up, which costs more
    // than the rest of start-up together. The viewer module makes that context itself
    // when it is loaded.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kApplicationName));
    QApplication::setApplicationVersion(QLatin1String(kApplicationVersion));
    // The desktop entry that stands for this program, for the window manager's icon.
    QGuiApplication::setDesktopFileName(QLatin1String(kProgramName));
    // Qt has taken its own options (-platform, -style, ...) out of the arguments.
    const CommandLine line = parseCommandLine(QApplication::arguments(), QDir::currentPath());
    if (line.request == CommandLine::Request::BadOption) {
        print(stderr, QStringLiteral("%1: unrecognised option '%2'\n").arg(QLatin1String(kProgramName), line.badOption) + usageText());
        return 2;
    }
    // The showcase's pictures are decoded while the frame is being built.
    preloadShowcasePictures();

    QtPrompts prompts;
    QtDialogHost dialogs;
    MachineRegistry registry;
    Services services;
    services.prompts = &prompts;
    services.dialogs = &dialogs;
    services.registry = &registry;
    RecoveryStore recovery;
    services.recovery = &recovery;
    services.applicationFolder = [] { return QCoreApplication::applicationDirPath(); };
    services.endProgram = [&recovery] {
        // Ends at once: no window closes, so no settings are written. Unsaved
        // text still goes to its recovery copy first.
        recovery.finishBeforeEnd();
        std::fflush(nullptr);
        std::_Exit(0);
    };

    // The end of the session (or a shutdown) ends the program as Exit does, unsaved
    // text kept first.
    TerminationWatch termination([&services] { services.endProgram(); });

    MDIEditor frame(services);
    frame.show();
    frame.MDIForm_Load();
    // Files named at start open once the frame and the primary editor are up; a
    // failure box for one of them comes up over the frame, in the event loop.
    QTimer::singleShot(0, &frame, [&frame, files = line.files, onStarted] {
        frame.openDocuments(files);
        if (onStarted)
            onStarted(frame);
    });
    return app.exec();
}

} // namespace quelt
