#include "platform/viewermodule.h"

#include "testfiles.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

using namespace quelt;

namespace {

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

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

        // A local page, navigated to by its path, arrives in the viewer: its address
        // and its title are those of the file.
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(writeFile(page, "<html><head><title>Quelt test page</title></head><body>text</body></html>"));
        QWidget host;
        host.resize(400, 300);
        QWidget *viewer = module.createViewer(&host);
        QVERIFY(viewer);
        host.show();
        module.navigate(viewer, page);
        // The engine's view, found by its properties so the test need not link the engine.
        QObject *view = nullptr;
        for (QObject *child : viewer->findChildren<QObject *>()) {
            if (child->metaObject()->indexOfProperty("url") >= 0 && child->metaObject()->indexOfProperty("title") >= 0)
                view = child;
        }
        QVERIFY(view);
        QCOMPARE(view->property("url").toUrl(), QUrl::fromLocalFile(page));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("Quelt test page"), 30000);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestViewerModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewermodule.moc"
