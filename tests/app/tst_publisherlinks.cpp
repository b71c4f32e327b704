/*
 * Tests the Online menu links of the frame, the editor and the web viewer child window, all served
 * from a loopback HTTP server. LinkFixture starts the server, registers every page and download
 * path, points the publisher base address at the server and starts the frame. Its destructor
 * clears that address again. The table-driven tests share one fixture made in initTestCase, whose
 * viewer already exists. The other tests build their own fixture so they can watch the viewer
 * being created, resized, reused and forgotten. Pages are checked by the view's URL, and downloads
 * by a Save dialog that is offered and then declined through the scripted dialog host.
 */
#include "about/frmabout.h"
#include "catalogue/frmprod.h"
#include "catalogue/publisher.h"
#include "framefixture.h"
#include "loopbackhttpserver.h"
#include "platform/twips.h"
#include "testfiles.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWebEngineHistory>
#include <QWebEngineView>

using namespace quelt;

namespace {

// The viewer's design size, converted from twips to pixels on each call.
const QSize kViewerSize() { return QSize(twipsToPixelsX(13335), twipsToPixelsY(9615)); }

// The frame of the program with its catalogue pointed at a loopback server.
struct LinkFixture : FrameFixture {
    // Answers every request for the registered paths and counts the requests per path.
    LoopbackHttpServer server;

    // The viewer's design size, fitted into the frame's client area where that is
    // smaller (the test screen is).
    QSize viewerSize() const { return kViewerSize().boundedTo(frame->mdiArea()->viewport()->size()); }

    // Every path is registered before the base address is set and the frame is started. A server
    // that cannot start aborts the whole run.
    LinkFixture()
    {
        if (!server.start())
            qFatal("no loopback port");
        // The empty path is the base address itself, which the publisher home link opens.
        const QByteArray html = "text/html";
        for (const char *page : {"", "Free_Downloads.htm", "store.htm", "Feedback.htm"})
            server.serve(QLatin1String(page), html, "<html><body>publisher page</body></html>");
        // Served as a binary type so that the viewer handles these as downloads; the body only has
        // to exist.
        for (const char *program : {"trialversion/setup.exe", "SqueezelTrial/setup.exe", "FetchwickTrial/setup.exe",
                                    "CreeplingTrial/setup.exe", "SketchetTrial/setup.exe", "PostwingTrial/setup.exe",
                                    "RoamletTrial/setup.exe", "CardwhistTrial/setup.exe", "QueltFree/QueltPlayer.exe",
                                    "QueltFree/QueltEditor.exe"})
            server.serve(QLatin1String(program), "application/octet-stream", "MZ not a real program");
        // Set before start() so that this fixture's links go to the loopback server.
        setPublisherBaseAddress(server.baseAddress());
        start();
    }
    // Cleared so the address does not outlive the server that answers it.
    ~LinkFixture() { setPublisherBaseAddress(QString()); }

    // The lookups below search the viewer by object name and assume a viewer already exists.
    QMdiSubWindow *viewer() const { return frame->viewerWindow(); }
    QLineEdit *address() const { return viewer()->findChild<QLineEdit *>(QStringLiteral("txtURL")); }
    QWebEngineView *view() const { return viewer()->findChild<QWebEngineView *>(QStringLiteral("WebBrowser")); }
    QMenu *viewerMenu(const char *name) const { return viewer()->findChild<QMenu *>(QLatin1String(name)); }
    QAction *viewerItem(const char *name) const { return viewer()->findChild<QAction *>(QLatin1String(name)); }

    // Any window name other than "frame" or "editor" picks the viewer's menu.
    QMenu *onlineMenu(const QString &window) const
    {
        if (window == "frame")
            return frame->mnuOnline;
        if (window == "editor")
            return primary()->menus.mnuOnline;
        return viewerMenu("mnuOnline");
    }

    // Waits up to 20 seconds for the count to pass the one taken before the click. This lets rows
    // that hit the same path each see their own request.
    bool waitForRequest(const QString &path, int countBefore)
    {
        return QTest::qWaitFor([&] { return server.requests.count(path) > countBefore; }, 20000);
    }
};

} // namespace

class TestPublisherLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One fixture serves all table rows. The empty-path link makes the viewer now, so viewer rows
    // find their menu before any link of theirs runs.
    void initTestCase()
    {
        m_links = std::make_unique<LinkFixture>();
        // The viewer the table below uses: created by the frame's first link.
        m_links->frame->OpenPublisherPage(QString());
        QVERIFY(m_links->viewer());
    }

    // Releases the shared fixture while the application still exists.
    void cleanupTestCase() { m_links.reset(); }

    void everyItemOpensItsAddress_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("path");
        // Each item is named per window because the names differ between windows, for example
        // mnCDA or mnuCompressor.
        struct Row {
            const char *frame, *editor, *viewer, *path;
        };
        const Row rows[] = {
            {"mnuFree", "mnuFree", "mnuFree", "Free_Downloads.htm"},
            {"mnuCDA", "mnuCDA", "mnCDA", "trialversion/setup.exe"},
            {"mnuCompress", "mnuCompressor", "mnuCompress", "SqueezelTrial/setup.exe"},
            {"mnuDown", "mnuDown", "mnuDown", "FetchwickTrial/setup.exe"},
            {"mnuCrawl", "mnuCrawl", "mnuCrawl", "CreeplingTrial/setup.exe"},
            {"mnuDraw", "mnuDraw", "mnuDraw", "SketchetTrial/setup.exe"},
            {"mnuMailer", "mnuMailer", "mnuMailer", "PostwingTrial/setup.exe"},
            {"mnuBrowse", "mnuBrowser", "mnuBrowse", "RoamletTrial/setup.exe"},
            {"mnSol", "mnuSol", "mnuSol", "CardwhistTrial/setup.exe"},
            // The items that would do nothing in one window act like their
            // counterparts in the others.
            {"mnuPlayer", "mnuPalyer", "mnuPlayer", "QueltFree/QueltPlayer.exe"},
            {"mnuEditor", "mnEditor", "mnuEditor", "QueltFree/QueltEditor.exe"},
            {"mnuPublisher", "mnuHome", "mnuPublisher", ""},
            {"mnuStore", "mnuStore", "mnuStore", "store.htm"},
        };
        // Each catalogue entry becomes three rows, one per window, so the 13 entries give 39 rows.
        for (const Row &row : rows) {
            QTest::addRow("frame %s", row.frame) << "frame" << row.frame << row.path;
            QTest::addRow("editor %s", row.editor) << "editor" << row.editor << row.path;
            QTest::addRow("viewer %s", row.viewer) << "viewer" << row.viewer << row.path;
        }
    }

    void everyItemOpensItsAddress()
    {
        QFETCH(QString, window);
        QFETCH(QString, item);
        QFETCH(QString, path);
        LinkFixture &f = *m_links;
        QAction *action = f.onlineMenu(window)->findChild<QAction *>(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled() && action->isVisible());
        QVERIFY(action->shortcut().isEmpty());

        // Only paths ending in .exe are treated as downloads.
        const bool download = path.endsWith(".exe");
        const int dialogsBefore = int(f.dialogs.shown.size());
        // The decline is queued before the click, ready for the Save dialog the download brings.
        if (download)
            f.dialogs.cancel(ScriptedDialogHost::Save); // the download is offered; this test declines it
        const int requestsBefore = int(f.server.requests.count(path));
        // A dummy address is typed first, so the comparison below proves that the click rewrote
        // it.
        f.address()->setText("typed");
        action->trigger();
        // The address field changes at once to the base address plus the path. For the home link
        // the path is empty, so only the base remains.
        QCOMPARE(f.address()->text(), f.server.baseAddress() + path);
        QVERIFY(f.waitForRequest(path, requestsBefore));
        if (download) {
            // A download shows exactly one more dialog, and it must be a Save dialog.
            QTRY_COMPARE_WITH_TIMEOUT(int(f.dialogs.shown.size()), dialogsBefore + 1, 20000);
            QCOMPARE(f.dialogs.shown.constLast().kind, ScriptedDialogHost::Save);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.view()->url().toString(), f.server.baseAddress() + path, 20000);
        }
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // One row per window for the states of the Online menu.
    void itemStates_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("frame") << "frame";
        QTest::newRow("editor") << "editor";
        QTest::newRow("viewer") << "viewer";
    }

    void itemStates()
    {
        QFETCH(QString, window);
        QMenu *online = m_links->onlineMenu(window);
        QVERIFY(online->isEnabled());
        // These items are shown but disabled in all three windows.
        for (const char *name : {"mnuCP", "mnuCS", "mnuSurfer"}) {
            QAction *item = online->findChild<QAction *>(name);
            QVERIFY(item && item->isVisible() && !item->isEnabled());
        }
        auto *feedback = online->findChild<QAction *>("mnuFeedback");
        // The editor has no Feedback item at all; the frame and the viewer have it hidden.
        if (window == "editor") {
            QVERIFY(!feedback);
        } else {
            QVERIFY(feedback && !feedback->isVisible());
            QCOMPARE(feedback->text(), QStringLiteral("&Feedback Page"));
        }
    }

    // A fresh fixture has no viewer until its first link.
    void firstLinkCreatesTheViewerAndLinksResetItsSize()
    {
        LinkFixture f;
        QVERIFY(!f.viewer());
        f.frame->mnuOnline->findChild<QAction *>("mnuFree")->trigger();
        QMdiSubWindow *viewer = f.viewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quelt Surfer") + QString(44, ' ') + "www.quelt.example");
        QCOMPARE(f.frame->mdiArea()->currentSubWindow(), viewer); // a new viewer comes up in front
        QCOMPARE(viewer->size(), f.viewerSize());
        QCOMPARE(f.address()->text(), f.server.baseAddress() + "Free_Downloads.htm");
        // While the viewer is active, its own five menus stand in the frame's menu bar.
        QCOMPARE(f.frame->menuBar()->actions(), menuActions({f.viewerMenu("mnuFile"), f.viewerMenu("mnuEdit"),
                                                             f.viewerMenu("mnuView"), f.viewerMenu("mnuOnline"),
                                                             f.viewerMenu("mnuHelp")}));
        // The viewer's Online menu is the publisher's catalogue, item for item as
        // the frame's own (the viewer's items have no access keys).
        const auto itemsOf = [](QMenu *menu) {
            // Separators become "-", and other items become their object name and text with the
            // ampersands removed. The viewer's missing access keys then do not count as a
            // difference.
            QStringList items;
            for (QAction *a : menu->actions())
                items << (a->isSeparator() ? QStringLiteral("-")
                                           : a->objectName() + QLatin1Char(' ') + QString(a->text()).remove(QLatin1Char('&')));
            return items;
        };
        // Separate menu objects are required, yet their contents must match.
        QVERIFY(f.viewerMenu("mnuOnline") != f.frame->mnuOnline);
        QCOMPARE(itemsOf(f.viewerMenu("mnuOnline")), itemsOf(f.frame->mnuOnline));
        // Guards against a trivial match between two near-empty menus.
        QVERIFY(itemsOf(f.frame->mnuOnline).size() > 3);

        // A link from an editor sets the size back and reuses the viewer.
        viewer->resize(500, 400);
        // A link from an editor reuses the same viewer and restores its design size.
        f.primary()->menus.mnuOnline->findChild<QAction *>("mnuStore")->trigger();
        QCOMPARE(f.viewer(), viewer);
        QCOMPARE(viewer->size(), f.viewerSize());

        // The viewer's own links leave its size alone.
        viewer->resize(500, 400);
        // A link from the viewer's own menu keeps the size the user gave it. The home link's empty
        // path leaves the bare base address.
        f.viewerMenu("mnuOnline")->findChild<QAction *>("mnuPublisher")->trigger();
        QCOMPARE(viewer->size(), QSize(500, 400));
        QCOMPARE(f.address()->text(), f.server.baseAddress());

        // A minimised viewer cannot be sized, but it is still navigated.
        viewer->showMinimized();
        // The viewer stays minimised while its address and page still change.
        f.frame->OpenPublisherPage("store.htm");
        QVERIFY(viewer->isMinimized());
        QCOMPARE(f.address()->text(), f.server.baseAddress() + "store.htm");
        QTRY_COMPARE_WITH_TIMEOUT(f.view()->url().toString(), f.server.baseAddress() + "store.htm", 20000);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // Yes is queued for a prompt the click may raise, and the Save dialog is declined. Picture 3
    // has to lead to the Squeezel trial download.
    void showcaseLinksOpenInTheViewer()
    {
        LinkFixture f;
        f.prompts.answer(MsgResult::Yes);
        f.dialogs.cancel(ScriptedDialogHost::Save); // the trial is a download, offered and declined here
        f.frame->showcase()->ImgProd_Click(3);
        QVERIFY(f.viewer());
        QCOMPARE(f.address()->text(), f.server.baseAddress() + "SqueezelTrial/setup.exe");
        QTRY_COMPARE_WITH_TIMEOUT(int(f.dialogs.shown.size()), 1, 20000);
    }

    // Each About click opens a box of its own, and the frame keeps no reference to either of them
    // afterwards.
    void viewerAboutShowsABoxEachTime()
    {
        LinkFixture f;
        f.frame->OpenPublisherPage(QString());
        QAction *about = f.viewerItem("mnuAbout");
        QVERIFY(about->isEnabled());
        about->trigger();
        about->trigger();
        int boxes = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Counts the visible About boxes among the top-level windows and closes each so none
            // outlives the test.
            if (auto *box = qobject_cast<frmAbout *>(w); box && box->isVisible()) {
                ++boxes;
                box->close();
            }
        }
        QCOMPARE(boxes, 2); // the second shows while the first is still open
        QVERIFY(!f.frame->aboutBoxReference());
    }

    // A link from the editor while the editor is active navigates and resizes the viewer, but
    // leaves it behind the editor.
    void aLinkLeavesAViewerBehindWhereItLies()
    {
        LinkFixture f;
        f.frame->OpenPublisherPage(QString());
        QMdiSubWindow *viewer = f.viewer();
        f.frame->mdiArea()->setActiveSubWindow(f.primary());
        viewer->resize(500, 400);
        f.primary()->menus.mnuOnline->findChild<QAction *>("mnuFree")->trigger();
        QCOMPARE(f.frame->mdiArea()->currentSubWindow(), f.primary());
        // StackingOrder lists windows from back to front, so a lower index lies further behind.
        const QList<QMdiSubWindow *> stacking = f.frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        QVERIFY(stacking.indexOf(viewer) < stacking.indexOf(f.primary())); // still behind
        QCOMPARE(viewer->size(), f.viewerSize());
        QCOMPARE(f.address()->text(), f.server.baseAddress() + "Free_Downloads.htm");
    }

    void closingTheViewerForgetsItsState()
    {
        LinkFixture f;
        QTemporaryDir dir;
        const QString page = dir.filePath("offline.html");
        QVERIFY(writeFile(page, "<p>offline</p>"));
        f.frame->OpenPublisherPage(QString());
        QVERIFY(QTest::qWaitForWindowExposed(f.view()));
        // The scripted Open dialog returns a local page, which then shows in the address field as
        // its path.
        f.dialogs.acceptFile(ScriptedDialogHost::Open, page);
        f.viewerItem("mnuOpen")->trigger();
        QCOMPARE(f.address()->text(), page);
        f.dialogs.cancel(ScriptedDialogHost::Open);
        f.viewerItem("mnuOpen")->trigger();
        // A cancelled Open dialog still starts from the last file chosen.
        QCOMPARE(f.dialogs.shown.constLast().dialog.FileName, page); // kept while the viewer lives

        QPointer<QMdiSubWindow> old(f.viewer());
        f.viewerItem("mnuClose")->trigger();
        // Closing takes effect later, so the test waits for the window to be deleted.
        QTRY_VERIFY(old.isNull());
        QVERIFY(!f.viewer());
        // The menu bar is the next active child's again (the frame's own for the showcase).
        const auto shownMenus = [&f] {
            // Which menus are expected depends on the child that becomes active: an editor brings
            // its own, the showcase brings the frame's.
            return f.frame->mdiArea()->currentSubWindow() == f.primary() ? f.primary()->menuBarMenus()
                                                                        : f.frame->ownMenus();
        };
        QTRY_COMPARE(f.frame->menuBar()->actions(), menuActions(shownMenus()));

        // The next link brings a new viewer: design size, only the new address, no history.
        f.frame->OpenPublisherPage("store.htm");
        QVERIFY(f.viewer());
        QCOMPARE(f.viewer()->size(), f.viewerSize());
        QCOMPARE(f.address()->text(), f.server.baseAddress() + "store.htm");
        QVERIFY(!f.view()->history()->canGoBack());
        f.dialogs.cancel(ScriptedDialogHost::Open);
        f.viewerItem("mnuOpen")->trigger();
        QCOMPARE(f.dialogs.shown.constLast().dialog.FileName, QString());
        QVERIFY(f.prompts.shown.isEmpty());
    }

private:
    // Shared by the table-driven tests from initTestCase to cleanupTestCase.
    std::unique_ptr<LinkFixture> m_links;
};

// A main of its own because the context attribute has to be set before the QApplication is made.
int main(int argc, char **argv)
{
    // The test maps the web engine itself to look into the viewer, so Qt makes the
    // engine's shared context (the module would make it otherwise).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPublisherLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_publisherlinks.moc"
