/*
 * Drives the browser window through a ViewerFixture, which, as used here, supplies the viewer, a
 * local HTTP server that logs requests, and a host whose scripted prompts and dialogs record every
 * box shown. Each test builds a fresh fixture and acts through widgets, menu actions, keys or
 * mouse clicks. It then checks pixel geometry converted from twips, the address box text, the web
 * view's URL, server request counts and the boxes recorded. A prompt with no queued answer fails
 * the test, so answers are queued before the action that shows the box. Tests that expect no box
 * end by checking that the shown list is empty.
 */
#include "core/failure.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "scripteddialoghost.h"
#include "scriptedprompts.h"
#include "testfiles.h"
#include "viewer/browsercontrol.h"
#include "viewer/enginestart.h"
#include "viewer/frmbrowser.h"
#include "viewerfixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <memory>

// QTest runs these private slots in the order they are declared. Each slot ending in _data
// supplies the rows for the slot of the same name without the suffix, and every row gets its own
// fresh fixture.
class TestBrowser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a control's objectName, its rectangle in twips, its tooltip and, for push
    // buttons only, the expected button colour. The buttons start 720 twips apart but are 735
    // wide, so neighbours overlap by 15 twips: Go spans 0 to 735 and Stop starts at 720.
    void controlsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QColor>("background");
        const QColor teal(0, 128, 128), black(Qt::black);
        QTest::newRow("Go") << "cmdGoto" << QRect(0, 0, 735, 495) << "GoTo" << teal;
        QTest::newRow("Stop") << "cmdStop" << QRect(720, 0, 735, 495) << "Stop" << black;
        QTest::newRow("Back") << "cmdReturn" << QRect(1440, 0, 735, 495) << "Back" << teal;
        // The address box is no push button, so its empty QColor is never compared; it also has no
        // tooltip.
        QTest::newRow("address") << "txtURL" << QRect(2160, 0, 4935, 495) << "" << QColor();
        QTest::newRow("Next") << "cmdAhead" << QRect(7080, 0, 735, 495) << "next" << teal;
        QTest::newRow("Refresh") << "cmdRefresh" << QRect(7800, 0, 735, 495) << "Refresh" << black;
        QTest::newRow("open") << "Command5" << QRect(8520, 0, 735, 495) << "Browse offline" << teal;
        // The banner is a label, not a button, so only its place and tooltip are checked.
        QTest::newRow("banner") << "Image1" << QRect(9240, 0, 4140, 540) << "Visit Web Page" << QColor();
    }

    // The control is looked up by objectName, so renaming a widget breaks this test before any
    // geometry is compared.
    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, tooltip);
        QFETCH(QColor, background);
        ViewerFixture f;
        auto *control = f.viewer->findChild<QWidget *>(name);
        QVERIFY(control);
        // The origin and the size are converted separately. At 15 twips per pixel (96 dpi), Stop's
        // x of 720 becomes 48 px and its width of 735 becomes 49 px.
        const QRect expected(twipsPoint(twips.left(), twips.top()),
                             QSize(twipsToPixelsX(twips.width()), twipsToPixelsY(twips.height())));
        QCOMPARE(control->geometry(), expected);
        QCOMPARE(control->toolTip(), tooltip);
        // Only push buttons are checked this far. They are icon-only with a 32x32 icon, and Go
        // alone is the default button, which is what lets Return in the address box run Go.
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            QCOMPARE(button->palette().color(QPalette::Button), background);
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->iconSize(), QSize(32, 32));
            QVERIFY(!button->icon().pixmap(32, 32).isNull());
            QCOMPARE(button->isDefault(), name == "cmdGoto");
        }
    }

    // The title pads the name with 44 spaces before the address. The outer size is 13335 by 9615
    // twips. The web view sits at (0, 480) twips and is 100 twips narrower and 1000 twips lower
    // than the window. At 15 twips per pixel that is round(13235 / 15) = 882 by round(8615 / 15) =
    // 574 px.
    void windowDesign()
    {
        ViewerFixture f;
        frmBrowser &v = *f.viewer;
        QCOMPARE(v.windowTitle(), QStringLiteral("Quelt Surfer") + QString(44, ' ') + "www.quelt.example");
        QCOMPARE(v.size(), QSize(twipsToPixelsX(13335), twipsToPixelsY(9615)));
        QCOMPARE(v.widget()->palette().color(QPalette::Window), QColor(Qt::black));
        // The browser control follows the resize rule from the start.
        QCOMPARE(v.WebBrowser->pos(), twipsPoint(0, 480));
        QCOMPARE(v.WebBrowser->width(), qRound((13335 - 100) / twipsPerPixelX()));
        QCOMPARE(v.WebBrowser->height(), qRound((9615 - 1000) / twipsPerPixelY()));
        QCOMPARE(v.txtURL->font().family(), QStringLiteral("Arial"));
        QCOMPARE(v.txtURL->font().pointSizeF(), 9.75);
        QVERIFY(!v.txtURL->font().bold());
        QVERIFY(v.txtURL->text().isEmpty());
        QVERIFY(v.Image1->hasScaledContents());
        QCOMPARE(v.Image1->pixmap().size(), QSize(468, 60));

        // Tab order from the address box, which has the focus as the viewer opens.
        QCOMPARE(v.widget()->focusWidget(), v.txtURL);
        // The expected tab order, starting from the address box; the banner and any other unlisted
        // widgets are left out.
        const QList<QWidget *> order = {v.txtURL, v.WebBrowser, v.cmdAhead, v.cmdReturn,
                                        v.cmdStop, v.cmdRefresh, v.Command5, v.cmdGoto};
        // The focus chain from the address box, the web view's own parts counted as the view.
        QList<QWidget *> chain = {v.txtURL};
        // The walk follows the focus chain until it comes back to the address box. Any widget
        // inside the web view counts as the view itself, and each control is kept only where it
        // first appears. Widgets that are not in the list are skipped, so the test checks only the
        // relative order of the listed controls.
        for (QWidget *w = v.txtURL->nextInFocusChain(); w && w != v.txtURL; w = w->nextInFocusChain()) {
            QWidget *control = v.WebBrowser->isAncestorOf(w) ? v.WebBrowser : w;
            if (order.contains(control) && !chain.contains(control))
                chain << control;
        }
        QCOMPARE(chain, order);
    }

    // Each menu-bar menu is turned into one line: separators are written as "-" and hidden items
    // get a " (hidden)" suffix. The line records visibility only, never whether an item is
    // enabled.
    void menus()
    {
        ViewerFixture f;
        const BrowserMenus &m = f.viewer->menus;
        QStringList shown;
        for (QMenu *menu : f.viewer->menuBarMenus()) {
            QStringList items;
            for (QAction *a : menu->actions())
                items << (a->isSeparator() ? "-" : a->text()) + (a->isVisible() ? "" : " (hidden)");
            shown << menu->title() + ": " + items.join(", ");
        }
        QCOMPARE(shown, QStringList({
                            "&File: &New Text Editor (hidden), &Open in Surfer..., -, &Close Quelt Surfer",
                            "&Edit: &Refresh",
                            "&View: &Home (hidden), - (hidden), &Previous, &Next",
                            "&Online: Publisher Home",
                            "&Help: &About Quelt Editor...",
                        }));
        QCOMPARE(m.mnuNewText->objectName(), QStringLiteral("mnuNewText"));
        QCOMPARE(m.mnuHome->objectName(), QStringLiteral("mnuHome"));
        // The separator at index 2 of File and the one at index 1 of View keep these object names.
        QCOMPARE(m.mnuFile->actions().at(2)->objectName(), QStringLiteral("l22"));
        QCOMPARE(m.mnuView->actions().at(1)->objectName(), QStringLiteral("l5"));
        // No menu item may carry a keyboard shortcut; the failure message names the item.
        for (QMenu *menu : f.viewer->menuBarMenus()) {
            for (QAction *a : menu->actions())
                QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
        }
    }

    // The plain fixture cannot show an about box, and About stays disabled there. The fixture
    // built with true can, and the host counts every box shown.
    void aboutIsGreyedUntilAnAboutBoxCanBeShown()
    {
        ViewerFixture without;
        QVERIFY(!without.viewer->menus.mnuAbout->isEnabled());
        ViewerFixture with(true);
        QVERIFY(with.viewer->menus.mnuAbout->isEnabled());
        with.viewer->menus.mnuAbout->trigger();
        with.viewer->menus.mnuAbout->trigger();
        QCOMPARE(with.host.aboutShown, 2); // a second box while the first is open
    }

    // The typed text is expected back unchanged as the view's URL, and the server must see exactly
    // one request for the page.
    void goSendsTheTextAsTyped()
    {
        ViewerFixture f;
        f.viewer->txtURL->setText(f.address("a.htm"));
        f.viewer->txtURL->setFocus();
        QTest::keyClick(f.viewer->txtURL, Qt::Key_Return); // Go is the default button
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        QCOMPARE(f.viewer->WebBrowser->url().toString(), f.address("a.htm"));
        QCOMPARE(f.server.requests.count("a.htm"), 1);

        // Addresses that lead nowhere go to the control; the engine shows its own
        // error page and the viewer shows no box (an unexpected box fails the test).
        const QStringList nowhere = {f.address("missing.htm"), "http://127.0.0.1:1/", "/no/such/file.html"};
        // Each address must end its load, whatever the outcome. The outcome is written to ok but
        // never checked, and the address box must still hold the text exactly as typed.
        for (const QString &address : nowhere) {
            bool ok = true;
            f.viewer->txtURL->setText(address);
            f.viewer->cmdGoto->click();
            QVERIFY2(waitForLoad(f.viewer->WebBrowser, &ok), qPrintable(address));
            QCOMPARE(f.viewer->txtURL->text(), address);
        }
        // The empty address goes to the control too; once its load has ended, the
        // box is still empty and no box was shown.
        f.viewer->txtURL->clear();
        // The spies are attached before the click so that no signal fired by an empty navigation
        // is lost.
        QSignalSpy started(f.viewer->WebBrowser, &QWebEngineView::loadStarted);
        QSignalSpy finished(f.viewer->WebBrowser, &QWebEngineView::loadFinished);
        f.viewer->cmdGoto->click();
        QVERIFY(f.settle());
        // This waits until every load that started has finished. It also passes at once if the
        // empty address started no load at all.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), started.size(), 20000);
        QVERIFY(f.settle());
        QCOMPARE(f.viewer->txtURL->text(), QString());
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    // Back and Next copy the control's current location into the address box, while other
    // navigation leaves the box alone.
    void backAndNextOverwriteTheAddressBox()
    {
        ViewerFixture f;
        QVERIFY(f.go(f.address("a.htm")));

        // One page only: nothing to go back to, yet the typed text is replaced by
        // the control's location.
        f.viewer->txtURL->setText("typed by the user");
        // With a single history entry, Back has nothing to go to but still replaces the typed
        // text.
        f.viewer->cmdReturn->click();
        QCOMPARE(f.viewer->txtURL->text(), f.address("a.htm"));
        f.viewer->txtURL->setText("typed again");
        f.viewer->menus.mnuNext->trigger();
        QCOMPARE(f.viewer->txtURL->text(), f.address("a.htm"));

        // Back: the box takes the location as it is at once, before the step has
        // loaded: here still the page being left.
        QVERIFY(f.go(f.address("b.htm")));
        f.viewer->txtURL->setText("typed");
        // The box is read at once: it already holds b.htm, the location before the history step
        // has loaded.
        f.viewer->menus.mnuPrevious->trigger();
        QCOMPARE(f.viewer->txtURL->text(), f.address("b.htm"));
        // The view reaches a.htm only later, so the test polls for up to 20 s.
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("a.htm"), 20000);
        f.viewer->txtURL->setText("typed");
        f.viewer->cmdAhead->click();
        QCOMPARE(f.viewer->txtURL->text(), f.address("a.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("b.htm"), 20000);

        // A link inside a page leaves the address box alone.
        f.viewer->cmdReturn->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("a.htm"), 20000);
        f.viewer->txtURL->setText("kept");
        // The click is scripted inside the page; a.htm is expected to hold an element with id next
        // that leads to b.htm.
        evaluate(f.viewer->WebBrowser, "document.getElementById('next').click()");
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("b.htm"), 20000);
        QCOMPARE(f.viewer->txtURL->text(), QStringLiteral("kept"));
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    // Three requests are expected for a.htm: the first load, the Refresh button and the Refresh
    // menu item.
    void refreshAndStop()
    {
        ViewerFixture f;
        QVERIFY(f.go(f.address("a.htm")));
        f.viewer->cmdRefresh->click();
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        f.viewer->menus.mnuRefresh->trigger();
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        QCOMPARE(f.server.requests.count("a.htm"), 3);

        // Stop while a page loads: loading ends, the window and the box stay.
        f.server.hang("slow.htm");
        f.viewer->txtURL->setText(f.address("slow.htm"));
        f.viewer->cmdGoto->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.server.requests.contains("slow.htm"), 20000);
        QSignalSpy finished(f.viewer->WebBrowser, &QWebEngineView::loadFinished);
        f.viewer->cmdStop->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(f.viewer->isVisible());
        QCOMPARE(f.viewer->txtURL->text(), f.address("slow.htm"));
    }

    // The sizes are outer pixels. The narrow and low cases are chosen to fall below the 100-twip
    // and 1000-twip margins. At 15 twips per pixel, narrow is int(90 / 15) = 6 px and low is
    // int(900 / 15) = 60 px.
    void resizeRule_data()
    {
        QTest::addColumn<int>("width");  // outer size, pixels
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("widthFollows");
        QTest::addColumn<bool>("heightFollows");
        const int narrow = int(90 / twipsPerPixelX());   // less than 100 twips
        const int low = int(900 / twipsPerPixelY());     // less than 1000 twips
        QTest::newRow("both follow") << 700 << 500 << true << true;
        QTest::newRow("too low: the height stays") << 700 << low << true << false;
        QTest::newRow("too narrow: the width stays") << narrow << 500 << false << true;
        QTest::newRow("both stay") << narrow << low << false << false;
    }

    // Without setMinimumSize(1, 1), the window's minimum size could stop the small sizes, and the
    // size check would fail before the rule is tested.
    void resizeRule()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, widthFollows);
        QFETCH(bool, heightFollows);
        ViewerFixture f;
        const QSize before = f.viewer->WebBrowser->size();
        f.viewer->setMinimumSize(1, 1);
        f.viewer->resize(width, height);
        QCOMPARE(f.viewer->size(), QSize(width, height));
        // The expected size is worked out from the outer size that Width() and Height() report,
        // compared against 100 and 1000 in the same way as in windowDesign.
        const int w = qRound((f.viewer->Width() - 100) / twipsPerPixelX());
        const int h = qRound((f.viewer->Height() - 1000) / twipsPerPixelY());
        // A dimension that does not follow keeps the value it had when the fixture opened the
        // viewer.
        QCOMPARE(f.viewer->WebBrowser->width(), widthFollows ? w : before.width());
        QCOMPARE(f.viewer->WebBrowser->height(), heightFollows ? h : before.height());
        QCOMPARE(f.viewer->WebBrowser->pos(), twipsPoint(0, 480));
        QCOMPARE(f.viewer->cmdGoto->pos(), QPoint(0, 0)); // nothing else moves
    }

    // setWidth and setHeight throw Failure while the window is minimised, and setHeight also
    // throws for a negative value. Once the window is shown normally, a width of 9000 twips is
    // applied in pixels.
    void outerSizeRefusedWhileMinimised()
    {
        ViewerFixture f;
        f.viewer->showMinimized();
        QVERIFY_THROWS_EXCEPTION(Failure, f.viewer->setWidth(13335));
        f.viewer->showNormal();
        f.viewer->setWidth(9000);
        QCOMPARE(f.viewer->width(), twipsToPixelsX(9000));
        QVERIFY_THROWS_EXCEPTION(Failure, f.viewer->setHeight(-15));
    }

    // A left click on the banner loads the server's base address and writes it over the typed
    // text. The size is set first so the test can check afterwards that the link did not resize
    // the window.
    void bannerShowsThePublisherHome()
    {
        ViewerFixture f;
        f.viewer->resize(700, 500);
        f.viewer->txtURL->setText("typed");
        QTest::mouseClick(f.viewer->Image1, Qt::LeftButton);
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        QCOMPARE(f.viewer->txtURL->text(), f.server.baseAddress());
        QCOMPARE(f.viewer->WebBrowser->url().toString(), f.server.baseAddress());
        QCOMPARE(f.viewer->size(), QSize(700, 500)); // the viewer's own links leave its size alone
    }

    // A row shows the error box once for each failed dialog. Abort gives up, Retry tries the
    // dialog again, and Ignore carries on with the dialog's empty file name.
    void openInSurfer_data()
    {
        QTest::addColumn<int>("failures");       // open dialogs that fail before one is shown
        QTest::addColumn<QList<int>>("answers"); // answers to the error box, in order
        QTest::addColumn<bool>("cancel");        // the user cancels the dialog that shows
        QTest::addColumn<bool>("navigates");
        QTest::addColumn<QString>("box");        // what the address box holds after
        QTest::newRow("file picked") << 0 << QList<int>{} << false << true << "page";
        QTest::newRow("cancel is silent") << 0 << QList<int>{} << true << false << "before";
        QTest::newRow("abort") << 1 << QList<int>{int(MsgResult::Abort)} << false << false << "before";
        QTest::newRow("retry, retry, then shown")
            << 2 << QList<int>{int(MsgResult::Retry), int(MsgResult::Retry)} << false << true << "page";
        // Ignore goes on with the next step: the dialog's file name, still empty.
        QTest::newRow("ignore") << 1 << QList<int>{int(MsgResult::Ignore)} << false << true << "";
    }

    // The dialog host is told how many Open dialogs fail before one shows. One error-box answer is
    // queued for each failure.
    void openInSurfer()
    {
        QFETCH(int, failures);
        QFETCH(QList<int>, answers);
        QFETCH(bool, cancel);
        QFETCH(bool, navigates);
        QFETCH(QString, box);
        ViewerFixture f;
        QTemporaryDir dir;
        const QString page = dir.filePath("offline page.html");
        QVERIFY(writeFile(page, "<html><head><title>Offline</title></head><body>Offline</body></html>"));

        f.viewer->txtURL->setText("before");
        f.host.scriptedDialogs.failuresLeft = failures;
        for (int answer : answers)
            f.host.scriptedPrompts.answer(MsgResult(answer));
        // A dialog answer is queued only when the last error answer lets the dialog show again,
        // either because there was no error or because the last answer was Retry. After Abort or
        // Ignore no dialog appears, and a queued dialog answer would then be left pending and fail
        // the check below.
        if (answers.isEmpty() || MsgResult(answers.constLast()) == MsgResult::Retry) {
            if (cancel)
                f.host.scriptedDialogs.cancel(ScriptedDialogHost::Open);
            else
                f.host.scriptedDialogs.acceptFile(ScriptedDialogHost::Open, page);
        }
        // The spy is attached before the click so that any load the click starts is counted.
        QSignalSpy started(f.viewer->WebBrowser, &QWebEngineView::loadStarted);
        f.viewer->Command5->click();

        // Both queues must be empty, so every queued answer was used and no box or dialog outlived
        // its script.
        QCOMPARE(f.host.scriptedPrompts.pendingAnswers(), 0);
        QCOMPARE(f.host.scriptedDialogs.pendingAnswers(), 0);
        // Each error box must be the same critical Abort/Retry/Ignore box with the fixed title and
        // text.
        QCOMPARE(f.host.scriptedPrompts.shown.size(), answers.size());
        for (const ScriptedPrompts::Shown &shown : f.host.scriptedPrompts.shown) {
            QCOMPARE(shown.title, QStringLiteral("ERROR:  Path/File access error"));
            QCOMPARE(shown.text, QStringLiteral("75 Path/File access error"));
            QCOMPARE(shown.style, MsgStyle::CriticalAbortRetryIgnore);
        }
        // The last recorded dialog is read in every row, including rows where no dialog answer was
        // queued. The test therefore relies on failed open attempts being recorded as well.
        const ScriptedDialogHost::Shown &dialog = f.host.scriptedDialogs.shown.constLast();
        QCOMPARE(dialog.dialog.DialogTitle, QStringLiteral("Browse for offline web pages"));
        QCOMPARE(dialog.dialog.Filter, QStringLiteral("WebPages|*.htm; *.html"));
        QCOMPARE(dialog.dialog.Flags, 0);
        QVERIFY(dialog.dialog.CancelError);

        // The value page stands for the temporary file's path, which is known only at run time.
        const QString expectedBox = box == "page" ? page : box;
        QCOMPARE(f.viewer->txtURL->text(), expectedBox);
        // Three outcomes are possible. The picked file loads with its title, the empty name still
        // starts a load, or no load starts at all.
        if (navigates && box == "page") {
            QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->LocationURL(), QUrl::fromLocalFile(page).toString(), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->title(), QStringLiteral("Offline"), 20000);
        } else if (navigates) {
            QTRY_VERIFY_WITH_TIMEOUT(started.size() > 0, 20000); // the empty name went to the control
        } else {
            QVERIFY(f.settle());
            QCOMPARE(started.size(), 0);
        }
    }

    // Open is used twice. The second dialog must start with the file name accepted in the first,
    // and cancelling that second dialog must leave the address box as it was.
    void openerKeepsItsFileName()
    {
        ViewerFixture f;
        QTemporaryDir dir;
        const QString page = dir.filePath("first.htm");
        QVERIFY(writeFile(page, "<p>first</p>"));
        f.host.scriptedDialogs.acceptFile(ScriptedDialogHost::Open, page);
        f.viewer->menus.mnuOpen->trigger();
        f.host.scriptedDialogs.cancel(ScriptedDialogHost::Open);
        f.viewer->menus.mnuOpen->trigger();
        QCOMPARE(f.host.scriptedDialogs.shown.at(0).dialog.FileName, QString());
        QCOMPARE(f.host.scriptedDialogs.shown.at(1).dialog.FileName, page);
        QCOMPARE(f.viewer->txtURL->text(), page); // Cancel left the box alone

        // A typed name that leads to no file goes to the control all the same.
        const QString missing = dir.filePath("missing.html");
        f.host.scriptedDialogs.acceptFile(ScriptedDialogHost::Open, missing);
        f.viewer->menus.mnuOpen->trigger();
        QCOMPARE(f.viewer->txtURL->text(), missing);
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->LocationURL(), QUrl::fromLocalFile(missing).toString(), 20000);
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    // One row for each toolbar button that Return can run while the button has the focus.
    void enterRunsTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Stop") << "cmdStop";
        QTest::newRow("Back") << "cmdReturn";
        QTest::newRow("Next") << "cmdAhead";
        QTest::newRow("Refresh") << "cmdRefresh";
        QTest::newRow("open") << "Command5";
        QTest::newRow("Go") << "cmdGoto";
    }

    // Open answers only a cancel, so the Command5 row shows one dialog and starts no load.
    void enterRunsTheFocusedButton()
    {
        QFETCH(QString, button);
        ViewerFixture f;
        QVERIFY(f.go(f.address("a.htm")));
        // Without this queued cancel, the Open button's dialog would find no answer.
        if (button == "Command5")
            f.host.scriptedDialogs.cancel(ScriptedDialogHost::Open);
        f.viewer->txtURL->setText(f.address("b.htm"));
        auto *focused = f.viewer->findChild<QPushButton *>(button);
        QVERIFY(focused);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        QTest::keyClick(focused, Qt::Key_Return);

        // Go alone sends the typed address; every other button does its own work.
        const bool refreshes = button == "cmdRefresh";
        QTRY_COMPARE_WITH_TIMEOUT(f.server.requests.count("a.htm"), refreshes ? 2 : 1, 10000);
        QCOMPARE(f.host.scriptedDialogs.shown.size(), button == "Command5" ? 1 : 0);
        const bool overwrites = button == "cmdReturn" || button == "cmdAhead";
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->txtURL->text(), overwrites ? f.address("a.htm") : f.address("b.htm"), 10000);
        if (button == "cmdGoto") {
            QTRY_COMPARE_WITH_TIMEOUT(f.server.requests.count("b.htm"), 1, 10000);
        } else {
            // Here the test waits for things to settle before counting, so that a late request for
            // b.htm would still be caught.
            QVERIFY(f.settle());
            QCOMPARE(f.server.requests.count("b.htm"), 0);
        }
    }

    // Right and middle clicks on the banner must neither touch the box nor start a load, and the
    // server must see no request.
    void bannerAnswersTheLeftButtonOnly()
    {
        ViewerFixture f;
        f.viewer->txtURL->setText("typed");
        QSignalSpy started(f.viewer->WebBrowser, &QWebEngineView::loadStarted);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
            QTest::mouseClick(f.viewer->Image1, button);
        QCOMPARE(f.viewer->txtURL->text(), QStringLiteral("typed"));
        QVERIFY(f.settle());
        QCOMPARE(started.size(), 0);
        QVERIFY(f.server.requests.isEmpty());
    }
};

// The attribute and prepareViewerEngine come before QApplication is built. The attribute has to be
// set before the application object exists.
int main(int argc, char **argv)
{
    // The program's viewer module makes the engine's shared context when it loads;
    // here the engine is linked directly, so Qt makes it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareViewerEngine();
    QApplication app(argc, argv);
    TestBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browser.moc"
