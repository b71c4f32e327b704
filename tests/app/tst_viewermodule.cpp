#include "platform/viewermodule.h"

#include <QApplication>
#include <QFile>
#include <QTest>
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

        QWidget host;
        QWidget *viewer = module.createViewer(&host);
        QVERIFY(viewer);
        module.navigate(viewer, QStringLiteral("about:blank"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestViewerModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewermodule.moc"
