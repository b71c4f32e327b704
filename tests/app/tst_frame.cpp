#include "framefixture.h"
#include "testfiles.h"

#include "app/startup.h"
#include "catalogue/frmprod.h"
#include "platform/twips.h"
#include "rtf/documentfile.h"

#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

using namespace quelt;

namespace {

// Set in the copy of this test that runs as the real program for the Exit test.
constexpr char kExitChild[] = "QUELT_TEST_EXIT_CHILD";

// The real program, started as the user starts it, with a second editor and unsaved
// text, and then Exit. Exit ends the process itself: should it come back, the child
// says so and ends with status 3.
int runExitChild(int &argc, char **argv)
{
    return runApplication(argc, argv, [](MDIEditor &frame) {
        frame.mnuOpen->trigger();
        frame.primaryEditor()->Rtf->setText(QStringLiteral("unsaved"));
        frame.mnuExit->trigger();
        std::fputs("Exit came back\n", stderr);
        std::_Exit(3);
    });
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a screen too small for the design sizes (a small or highly scaled one),
    // every child window stays inside the frame's client area, its title bar and
    // left part in reach; a stored size that fits is kept.
    void childWindowsFitASmallFrame()
    {
        FrameFixture f;
        f.frame = std::make_unique<MDIEditor>(f.services);
        f.frame->resize(520, 400);
        f.frame->show();
        f.frame->MDIForm_Load();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        const QRect area = f.frame->mdiArea()->viewport()->rect();
        QVERIFY(area.width() < twipsToPixelsX(8940)); // smaller than the editor's design size
        for (QMdiSubWindow *w : {static_cast<QMdiSubWindow *>(f.primary()), static_cast<QMdiSubWindow *>(f.frame->showcase())})
            QVERIFY2(area.contains(w->geometry()), qPrintable(w->objectName()));
        f.frame->mnuOpen->trigger();
        QVERIFY(area.contains(f.editors().at(1)->geometry()));

        // A stored size that fits is kept where it was.
        frmEditor *e = f.primary();
        e->setLeft(150);
        e->setTop(150);
        e->setWidth(3000);
        e->setHeight(2400);
        const QRect small = e->geometry();
        FrameFixture::closeEditor(f.editors().at(1));
        FrameFixture::closeEditor(e); // closed last: its settings are the stored ones
        f.frame->mnuOpen->trigger();
        QCOMPARE(f.editors().at(0)->geometry(), small);
    }

    void startUpShowsThePrimaryEditor()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Quelt Editor") + QString(51, ' ') + "www.quelt.example");
        QCOMPARE(f.editors().size(), 1);
        QVERIFY(f.primary());
        QVERIFY(f.primary()->isVisible());
        QCOMPARE(frame.mdiArea()->currentSubWindow(), f.primary());
        QCOMPARE(frame.statusStrip()->height(), twipsToPixelsY(390));
        QVERIFY(frame.statusStrip()->children().isEmpty()); // an empty strip
        QVERIFY(!frame.windowIcon().isNull());
    }

    void frameMenus()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        QCOMPARE(frame.mnuFile->title(), QStringLiteral("&File"));
        QCOMPARE(frame.mnuOpen->text(), QStringLiteral("&New Editor..."));
        QCOMPARE(frame.mnuExit->text(), QStringLiteral("E&xit Quelt Editor"));
        QCOMPARE(frame.mnuFile->actions().at(1)->objectName(), QStringLiteral("l8"));
        QVERIFY(frame.mnuFile->actions().at(1)->isSeparator());
        QCOMPARE(frame.mnuEdit->title(), QStringLiteral("&Edit"));
        QVERIFY(!frame.mnuEdit->isEnabled());
        QCOMPARE(frame.mnuRefresh->text(), QStringLiteral("&Refresh"));
        QCOMPARE(frame.mnuOnline->title(), QStringLiteral("&Online"));
        QCOMPARE(frame.mnuWindow->title(), QStringLiteral("&Window"));
        QCOMPARE(frame.mnuTH->text(), QStringLiteral("Tile &Horizentally"));
        QCOMPARE(frame.mnuTV->text(), QStringLiteral("Tile &Vertically"));
        QCOMPARE(frame.mnuCascade->text(), QStringLiteral("&Cascade"));
        QCOMPARE(frame.mnuArrange->text(), QStringLiteral("&Arrange Icons"));
        QCOMPARE(frame.mnuHelp->title(), QStringLiteral("&Help"));
        QCOMPARE(frame.mnuAbout->text(), QStringLiteral("&About Quelt Editor..."));
        // The frame's Online menu has the hidden Feedback item.
        auto *feedback = frame.mnuOnline->findChild<QAction *>("mnuFeedback");
        QVERIFY(feedback && !feedback->isVisible());
    }

    void menuBarExchange()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        // The active editor's menus stand in the frame's menu bar.
        QCOMPARE(frame.menuBar()->actions(), menuActions(f.primary()->menuBarMenus()));
        frame.mnuOpen->trigger();
        frmEditor *second = f.editors().at(1);
        QCOMPARE(frame.mdiArea()->currentSubWindow(), second);
        QCOMPARE(frame.menuBar()->actions(), menuActions(second->menuBarMenus()));
        frame.mdiArea()->setActiveSubWindow(f.primary());
        QCOMPARE(frame.menuBar()->actions(), menuActions(f.primary()->menuBarMenus()));
        // With every child closed the frame shows its own menus.
        FrameFixture::closeEditor(second);
        FrameFixture::closeEditor(f.primary());
        QTRY_COMPARE(frame.menuBar()->actions(), menuActions(frame.ownMenus()));
    }

    void windowListNamesEveryChild()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.mnuOpen->trigger();
        QMenu *windowMenu = f.primary()->menus.mnuWindow;
        Q_EMIT windowMenu->aboutToShow();
        Q_EMIT windowMenu->aboutToShow(); // rebuilt, not appended twice
        QStringList entries;
        QList<QAction *> entryActions;
        for (QAction *a : windowMenu->actions()) {
            if (a->property("windowListEntry").toBool() && !a->isSeparator()) {
                entries << a->text();
                entryActions << a;
            }
        }
        // The showcase opened first, then the two editors.
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[0].startsWith("&1 Quelt Products:"));
        QVERIFY(entries[1].startsWith("&2 Text Editor"));
        QVERIFY(entries[2].startsWith("&3 Text Editor"));
        QVERIFY(entryActions[2]->isChecked()); // the active one
        entryActions[1]->trigger();
        QCOMPARE(frame.mdiArea()->currentSubWindow(), f.primary());
    }

    void newEditorFromTheFrameLeavesThePrimaryAlone()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        const QRect before = f.primary()->geometry();
        frame.mnuOpen->trigger();
        QCOMPARE(f.editors().size(), 2);
        QCOMPARE(f.primary()->geometry(), before);
        QVERIFY(f.editors().at(1)->isVisible());
    }

    void closingTheFrameKeepsTheLastClosedEditorsSettings()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.mnuOpen->trigger();
        frame.mnuOpen->trigger();
        const QList<frmEditor *> editors = f.editors();
        QCOMPARE(editors.size(), 3);
        QStringList closingOrder;
        for (int i = 0; i < 3; ++i) {
            editors[i]->Rtf->setFont(RtfFont{QStringLiteral("DejaVu Sans"), 10.0 + i});
            connect(editors[i], &QObject::destroyed, this, [&closingOrder, i] { closingOrder << QString::number(i); });
        }
        frame.close();
        QTRY_COMPARE(closingOrder.size(), 3);
        const double lastSize = 10.0 + closingOrder.last().toInt();
        QCOMPARE(std::get<Currency>(f.storedBag().ReadProperty("rtfTextSize")).toDouble(), lastSize);
        QVERIFY(f.prompts.shown.isEmpty()); // nothing asked
        QCOMPARE(f.endCalls, 0);
    }

    // Exit in the real program: the process ends at once with status 0, no window is
    // closed one by one (so no box asks to save and no settings are written), and the
    // unsaved text is in its recovery copy. The program is this test's own copy in a
    // folder of its own, so that the settings file beside it is the test's.
    void exitEndsAtOnceAndWritesNothing()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("bin/quelt-exit"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        SettingsBag bag;
        bag.WriteProperty(QStringLiteral("rtfTextBold"), true);
        const QString settings = dir.filePath(QStringLiteral("bin/TextEditor.set"));
        writeSettingsRecord(settings, bag.Contents());
        const QByteArray before = readFile(settings);
        const QString state = dir.filePath(QStringLiteral("state"));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kExitChild), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), state);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        child.setProcessEnvironment(env);
        child.start(program, {});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(60000);
        if (!ended)
            child.kill();
        const QByteArray said = child.readAllStandardError();
        QVERIFY2(ended, "the program did not end (a box asking to save?)");
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, said.constData());

        QCOMPARE(readFile(settings), before);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("config/quelt-editor"))));
        QStringList copies;
        QDirIterator it(state, {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QTextDocument doc;
            if (rtf::loadDocumentFile(it.next(), &doc).ok())
                copies << doc.toPlainText();
        }
        QCOMPARE(copies, QStringList{QStringLiteral("unsaved")});
    }

    void frameArrangesChildren()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.resize(900, 700);
        frame.mnuOpen->trigger();
        frame.mnuOpen->trigger();
        frame.mnuTV->trigger();
        const QList<frmEditor *> editors = f.editors();
        QCOMPARE(editors[0]->y(), editors[2]->y());
        QCOMPARE(frame.showcase()->y(), editors[0]->y());
        // Every child window takes its share, the showcase too.
        const int area = frame.mdiArea()->viewport()->width();
        QVERIFY(std::abs(editors[0]->width() * 4 - area) <= 4);
        frame.mnuTH->trigger();
        QCOMPARE(editors[0]->x(), editors[2]->x());
        QCOMPARE(editors[0]->width(), frame.mdiArea()->viewport()->width());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kExitChild))
        return runExitChild(argc, argv);
    QApplication app(argc, argv);
    TestFrame test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_frame.moc"
