// The about box itself, and the About commands of the frame and the editors with
// the application's about box reference.
#include "about/frmabout.h"
#include "framefixture.h"

#include "platform/twips.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace quelt;

namespace {

// Only visible frmAbout windows among the top-level widgets count, so a box that has been closed
// but not yet deleted is already left out.
QList<frmAbout *> openAboutBoxes()
{
    QList<frmAbout *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<frmAbout *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so each test starts counting boxes from zero; it only
    // reaches boxes that are still visible.
    void cleanup()
    {
        // No box outlives its test.
        for (frmAbout *box : openAboutBoxes())
            delete box;
    }

    // The box is built directly on the fixture's registry and prompts, with no frame, so the
    // fixture alone supplies the caption, title, version and picture checked here.
    void loadFillsCaptionTitleAndVersion()
    {
        FrameFixture f;
        frmAbout box(f.registry, f.prompts);
        QCOMPARE(box.windowTitle(), QStringLiteral("About QueltEditor"));
        QCOMPARE(box.lblTitle->text(), QStringLiteral("QueltEditor"));
        QCOMPARE(box.lblVersion->text(), QStringLiteral("Version 1.0.0"));
        QVERIFY(box.lblDescription->text().contains(QStringLiteral("Quelt Editor")));
        QVERIFY(box.lblDisclaimer->text().startsWith(QStringLiteral("Warning: ")));
        QCOMPARE(box.picIcon->pixmap().size(), QSize(100, 134));
        QCOMPARE(box.cmdSysInfo->text(), QStringLiteral("&System Info..."));
        QVERIFY(box.cmdOK->isDefault());
        // A window of its own with a fixed border and no minimise or maximise button.
        QVERIFY(box.isWindow());
        QVERIFY(!box.isModal());
        // Equal minimum and maximum sizes are what keep the box from being resized.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.size(), QSize(twipsToPixelsX(5730), twipsToPixelsY(3555)));
        QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    // Each row runs the test once, with that key.
    void escAndEnterCloseTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    // The box is held by a QPointer because closing deletes it; the plain pointer would dangle.
    void escAndEnterCloseTheBox()
    {
        QFETCH(int, key);
        FrameFixture f;
        QPointer<frmAbout> box = new frmAbout(f.registry, f.prompts);
        box->show();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key(key));
        // Closing unloads the box.
        QTRY_VERIFY(box.isNull());
        // Neither key may raise a message on the way out.
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // The fixture's machine gives the launcher nothing to start, so the click must end in the
    // single unavailable message.
    void systemInfoButtonRunsTheLauncher()
    {
        FrameFixture f; // its machine has no store and no system-information program
        frmAbout box(f.registry, f.prompts);
        box.show();
        // The answer is queued before the click, because the prompt is shown while the click is
        // still being handled.
        f.prompts.answer(MsgResult::Ok);
        QTest::mouseClick(box.cmdSysInfo, Qt::LeftButton);
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
        QVERIFY(box.isVisible()); // the box stays
    }

    // The frame's own command makes a separate, unparented box each time and never fills the
    // frame's reference.
    void frameAboutTwiceLeavesTwoBoxes()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.mnuAbout->trigger();
        frame.mnuAbout->trigger();
        const QList<frmAbout *> boxes = openAboutBoxes();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(!frame.aboutBoxReference());
        for (frmAbout *box : boxes) {
            QVERIFY(!box->parentWidget()); // not a child of the frame
            QVERIFY(!box->isModal());
        }
    }

    // An editor's About fills the frame's reference and later editors reuse the box it holds; the
    // frame's command shows that box and clears the reference, so the next editor's About makes a
    // second box.
    void editorAboutKeepsOneBox()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        f.primary()->menus.mnuAbout->trigger();
        frmAbout *kept = frame.aboutBoxReference();
        QVERIFY(kept && kept->isVisible());
        // Opening a file gives a second editor, reached below as editors().at(1).
        frame.mnuOpen->trigger();
        f.editors().at(1)->menus.mnuAbout->trigger();
        QCOMPARE(openAboutBoxes(), QList<frmAbout *>{kept});
        QCOMPARE(frame.aboutBoxReference(), kept);
        // The frame's command shows the box the reference holds, then lets it go.
        frame.mnuAbout->trigger();
        QCOMPARE(openAboutBoxes(), QList<frmAbout *>{kept});
        QVERIFY(!frame.aboutBoxReference());
        f.primary()->menus.mnuAbout->trigger();
        QCOMPARE(openAboutBoxes().size(), 2);
        QVERIFY(frame.aboutBoxReference() && frame.aboutBoxReference() != kept);
    }

    // After the OK button closes and deletes the box, the frame's reference is empty, so the next
    // About builds and shows a new one.
    void closedBoxIsCreatedAnew()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        f.primary()->menus.mnuAbout->trigger();
        QPointer<frmAbout> first = frame.aboutBoxReference();
        QTest::mouseClick(first->cmdOK, Qt::LeftButton);
        QTRY_VERIFY(first.isNull());
        QVERIFY(!frame.aboutBoxReference());
        f.primary()->menus.mnuAbout->trigger();
        QVERIFY(frame.aboutBoxReference() && frame.aboutBoxReference()->isVisible());
    }

    // Both kinds of box go with the frame: the frame's unparented one and the one the reference
    // held.
    void closingTheFrameClosesEveryBox()
    {
        FrameFixture f;
        MDIEditor &frame = f.start();
        frame.mnuAbout->trigger();
        f.primary()->menus.mnuAbout->trigger();
        QCOMPARE(openAboutBoxes().size(), 2);
        frame.close();
        QTRY_VERIFY(openAboutBoxes().isEmpty());
        QVERIFY(!frame.aboutBoxReference());
    }
};

// QTEST_MAIN creates the application object the fixture's widgets need, then runs every private
// slot as a test.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
