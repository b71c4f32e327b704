/*
 * Checks that the web viewer module, and with it the Qt WebEngine core library, is loaded only
 * when viewerModule() is first called, not by starting the frame, a second editor or the showcase.
 * A stub host then gives the created viewer scripted prompts and dialogs, and the viewer is placed
 * in an MDI area and sent to a local HTML page. The opening checks fail if anything earlier in the
 * process has already called viewerModule().
 */
#include "platform/viewermodule.h"
#include "framefixture.h"
#include "scripteddialoghost.h"
#include "scriptedprompts.h"
#include "testfiles.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace quelt;

namespace {

// Scans this process's Linux memory map for the engine core library's name; if the map cannot be
// opened, the engine counts as not mapped.
bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Minimal host for the viewer: each call to buildOnlineMenu returns a new empty Online menu owned
// by `parent`, and the link callback is dropped.
class StubHost : public ViewerHost {
public:
    ScriptedPrompts scriptedPrompts;
    ScriptedDialogHost scriptedDialogs;
    Prompts &prompts() override { return scriptedPrompts; }
    DialogHost *dialogs() override { return &scriptedDialogs; }
    QString caption() const override { return QStringLiteral("caption"); }
    QString publisherBaseAddress() const override { return QStringLiteral("about:blank"); }
    QMenu *buildOnlineMenu(QWidget *parent, std::function<void(const QString &)>) override
    {
        return new QMenu(QStringLiteral("&Online"), parent);
    }
    bool canShowAbout() const override { return false; }
    void showAbout() override {}
};

} // namespace

class TestViewerModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void engineLoadsOnlyWhenTheViewerIsAddressed()
    {
        QVERIFY(!viewerModuleLoaded());
        QVERIFY(!engineMapped());
        {
            // The whole frame, a second editor and the showcase work without it.
            FrameFixture f;
            MDIEditor &frame = f.start();
            frame.mnuOpen->trigger();
            QCoreApplication::processEvents();
            QVERIFY(frame.showcase());
            QVERIFY(!viewerModuleLoaded());
            QVERIFY(!engineMapped());
        }
        // The first call here is what loads the module and maps the engine; the second call below
        // must return this same object.
        ViewerModule &module = viewerModule();
        QVERIFY(viewerModuleLoaded());
        QVERIFY(engineMapped());
        QCOMPARE(&viewerModule(), &module); // one instance

        StubHost host;
        Viewer *viewer = module.createViewer(host);
        QVERIFY(viewer);
        QCOMPARE(viewer->window()->windowTitle(), QStringLiteral("caption"));
        QCOMPARE(viewer->menuBarMenus().size(), 5);
        QMdiArea area;
        area.resize(900, 700);
        area.addSubWindow(viewer->window());
        area.show();
        viewer->window()->show();

        // A local page, navigated to by its path, arrives in the viewer: served by the
        // viewer itself on the loopback address, under the file's path, with the
        // file's title.
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(writeFile(page, "<html><head><title>Quelt test page</title></head><body>text</body></html>"));
        viewer->Navigate(page);
        // The engine's view, reached as a plain object so the test need not link the engine.
        QObject *view = viewer->window()->findChild<QObject *>(QStringLiteral("WebBrowser"));
        QVERIFY(view);
        // Compared by suffix because the loopback URL may carry a prefix before the file's path;
        // the long timeout allows for the engine starting up.
        QTRY_VERIFY_WITH_TIMEOUT(view->property("url").toUrl().path().endsWith(QUrl::fromLocalFile(page).path()), 30000);
        QCOMPARE(view->property("url").toUrl().host(), QStringLiteral("127.0.0.1"));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("Quelt test page"), 30000);
    }
};

// Builds the QApplication itself, then runs the one test object with the command-line arguments.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestViewerModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewermodule.moc"
