#include "platform/viewermodule.h"
#include "scripteddialoghost.h"
#include "scriptedprompts.h"

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

using namespace quelt;

namespace {

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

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
        ViewerModule &module = viewerModule();
        QVERIFY(viewerModuleLoaded());
        QVERIFY(engineMapped());
        QCOMPARE(&viewerModule(), &module); // one instance

        StubHost host;
        Viewer *viewer = module.createViewer(host);
        QVERIFY(viewer);
        QCOMPARE(viewer->window()->windowTitle(), QStringLiteral("caption"));
        QCOMPARE(viewer->menuBarMenus().size(), 5);
        viewer->Navigate(QStringLiteral("about:blank"));
        delete viewer->window();
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestViewerModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewermodule.moc"
