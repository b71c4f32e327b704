#include "app/startup.h"

#include "app/mdieditor.h"
#include "catalogue/showcasepictures.h"
#include "editor/frmeditor.h"
#include "platform/machineregistry.h"
#include "platform/qtdialoghost.h"
#include "platform/qtprompts.h"
#include "platform/recoverystore.h"
#include "platform/services.h"
#include "platform/termination.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace quelt {

int runApplication(int &argc, char **argv, const std::function<void(MDIEditor &)> &onStarted)
{
    // No Qt::AA_ShareOpenGLContexts here, although the web engine asks for it: it makes
    // the application create a global OpenGL context at start-up, which costs more
    // than the rest of start-up together. The viewer module makes that context itself
    // when it is loaded.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QueltEditor"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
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
    if (onStarted)
        QTimer::singleShot(0, &frame, [&frame, onStarted] { onStarted(frame); });
    return app.exec();
}

} // namespace quelt
