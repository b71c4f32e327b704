#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "scripteddialoghost.h"
#include "scriptedprompts.h"
#include "testfiles.h"
#include "viewer/browsercontrol.h"
#include "viewer/frmbrowser.h"
#include "viewertestsupport.h"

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

using namespace quelt;

namespace {

// A dialog host that fails a number of open dialogs before it lets the scripted
// host answer, standing for a dialog that cannot be shown.
class FailingDialogHost : public ScriptedDialogHost {
public:
    int failuresLeft = 0;
    bool showOpen(CommonDialog &dialog) override
    {
        if (failuresLeft > 0) {
            --failuresLeft;
            shown.append({Open, dialog});
            throw Failure(err::PathFileAccess, failureText(err::PathFileAccess));
        }
        return ScriptedDialogHost::showOpen(dialog);
    }
};

class TestHost : public ViewerHost {
public:
    ScriptedPrompts scriptedPrompts;
    FailingDialogHost scriptedDialogs;
    QString base;
    bool aboutAvailable = false;
    int aboutShown = 0;

    Prompts &prompts() override { return scriptedPrompts; }
    DialogHost *dialogs() override { return &scriptedDialogs; }
    QString caption() const override { return QStringLiteral("Quelt Surfer") + QString(44, ' ') + "www.quelt.example"; }
    QString publisherBaseAddress() const override { return base; }
    QMenu *buildOnlineMenu(QWidget *parent, std::function<void(const QString &)> navigate) override
    {
        auto *menu = new QMenu(QStringLiteral("&Online"), parent);
        menu->setObjectName(QStringLiteral("mnuOnline"));
        menu->addAction(QStringLiteral("Publisher Home"), [navigate] { navigate(QString()); });
        return menu;
    }
    bool canShowAbout() const override { return aboutAvailable; }
    void showAbout() override { ++aboutShown; }
};

// A viewer in an MDI area, with a loopback server holding a few pages.
struct ViewerFixture {
    LoopbackHttpServer server;
    TestHost host;
    QMdiArea area;
    frmBrowser *viewer = nullptr;

    explicit ViewerFixture(bool aboutAvailable = false)
    {
        if (!server.start())
            qFatal("no loopback port");
        servePages(server);
        host.base = server.baseAddress();
        host.aboutAvailable = aboutAvailable;
        area.resize(1200, 900);
        viewer = new frmBrowser(host);
        area.addSubWindow(viewer);
        area.show();
        viewer->show();
        if (!QTest::qWaitForWindowExposed(&area))
            qWarning("viewer not exposed");
    }

    QString address(const char *path) const { return server.baseAddress() + QLatin1String(path); }

    // Goes to an address as the user would: typed into the box, then Go.
    bool go(const QString &address)
    {
        viewer->txtURL->setText(address);
        viewer->cmdGoto->click();
        bool ok = false;
        return waitForLoad(viewer->WebBrowser, &ok) && ok;
    }
};

QPoint twipsPoint(double left, double top) { return QPoint(twipsToPixelsX(left), twipsToPixelsY(top)); }

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("address") << "txtURL" << QRect(2160, 0, 4935, 495) << "" << QColor();
        QTest::newRow("Next") << "cmdAhead" << QRect(7080, 0, 735, 495) << "next" << teal;
        QTest::newRow("Refresh") << "cmdRefresh" << QRect(7800, 0, 735, 495) << "Refresh" << black;
        QTest::newRow("open") << "Command5" << QRect(8520, 0, 735, 495) << "Browse offline" << teal;
        QTest::newRow("banner") << "Image1" << QRect(9240, 0, 4140, 540) << "Visit Web Page" << QColor();
    }

    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, tooltip);
        QFETCH(QColor, background);
        ViewerFixture f;
        auto *control = f.viewer->findChild<QWidget *>(name);
        QVERIFY(control);
        const QRect expected(twipsPoint(twips.left(), twips.top()),
                             QSize(twipsToPixelsX(twips.width()), twipsToPixelsY(twips.height())));
        QCOMPARE(control->geometry(), expected);
        QCOMPARE(control->toolTip(), tooltip);
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            QCOMPARE(button->palette().color(QPalette::Button), background);
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->iconSize(), QSize(32, 32));
            QVERIFY(!button->icon().pixmap(32, 32).isNull());
            QCOMPARE(button->isDefault(), name == "cmdGoto");
        }
    }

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
        const QList<QWidget *> order = {v.txtURL, v.WebBrowser, v.cmdAhead, v.cmdReturn,
                                        v.cmdStop, v.cmdRefresh, v.Command5, v.cmdGoto};
        // The focus chain from the address box, the web view's own parts counted as the view.
        QList<QWidget *> chain = {v.txtURL};
        for (QWidget *w = v.txtURL->nextInFocusChain(); w && w != v.txtURL; w = w->nextInFocusChain()) {
            QWidget *control = v.WebBrowser->isAncestorOf(w) ? v.WebBrowser : w;
            if (order.contains(control) && !chain.contains(control))
                chain << control;
        }
        QCOMPARE(chain, order);
    }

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
        QCOMPARE(m.mnuFile->actions().at(2)->objectName(), QStringLiteral("l22"));
        QCOMPARE(m.mnuView->actions().at(1)->objectName(), QStringLiteral("l5"));
        for (QMenu *menu : f.viewer->menuBarMenus()) {
            for (QAction *a : menu->actions())
                QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
        }
    }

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
        for (const QString &address : nowhere) {
            bool ok = true;
            f.viewer->txtURL->setText(address);
            f.viewer->cmdGoto->click();
            QVERIFY2(waitForLoad(f.viewer->WebBrowser, &ok), qPrintable(address));
            QCOMPARE(f.viewer->txtURL->text(), address);
        }
        f.viewer->txtURL->clear();
        f.viewer->cmdGoto->click();
        QTest::qWait(200);
        QCOMPARE(f.viewer->txtURL->text(), QString());
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    void backAndNextOverwriteTheAddressBox()
    {
        ViewerFixture f;
        QVERIFY(f.go(f.address("a.htm")));

        // One page only: nothing to go back to, yet the typed text is replaced by
        // the control's location.
        f.viewer->txtURL->setText("typed by the user");
        f.viewer->cmdReturn->click();
        QCOMPARE(f.viewer->txtURL->text(), f.address("a.htm"));
        f.viewer->txtURL->setText("typed again");
        f.viewer->menus.mnuNext->trigger();
        QCOMPARE(f.viewer->txtURL->text(), f.address("a.htm"));

        // Back: the box takes the location as it is at once, before the step has
        // loaded: here still the page being left.
        QVERIFY(f.go(f.address("b.htm")));
        f.viewer->txtURL->setText("typed");
        f.viewer->menus.mnuPrevious->trigger();
        QCOMPARE(f.viewer->txtURL->text(), f.address("b.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("a.htm"), 20000);
        f.viewer->txtURL->setText("typed");
        f.viewer->cmdAhead->click();
        QCOMPARE(f.viewer->txtURL->text(), f.address("a.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("b.htm"), 20000);

        // A link inside a page leaves the address box alone.
        f.viewer->cmdReturn->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("a.htm"), 20000);
        f.viewer->txtURL->setText("kept");
        evaluate(f.viewer->WebBrowser, "document.getElementById('next').click()");
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url().toString(), f.address("b.htm"), 20000);
        QCOMPARE(f.viewer->txtURL->text(), QStringLiteral("kept"));
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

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
        const int w = qRound((f.viewer->Width() - 100) / twipsPerPixelX());
        const int h = qRound((f.viewer->Height() - 1000) / twipsPerPixelY());
        QCOMPARE(f.viewer->WebBrowser->width(), widthFollows ? w : before.width());
        QCOMPARE(f.viewer->WebBrowser->height(), heightFollows ? h : before.height());
        QCOMPARE(f.viewer->WebBrowser->pos(), twipsPoint(0, 480));
        QCOMPARE(f.viewer->cmdGoto->pos(), QPoint(0, 0)); // nothing else moves
    }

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
        if (answers.isEmpty() || MsgResult(answers.constLast()) == MsgResult::Retry) {
            if (cancel)
                f.host.scriptedDialogs.cancel();
            else
                f.host.scriptedDialogs.acceptFile(page);
        }
        QSignalSpy started(f.viewer->WebBrowser, &QWebEngineView::loadStarted);
        f.viewer->Command5->click();

        QCOMPARE(f.host.scriptedPrompts.pendingAnswers(), 0);
        QCOMPARE(f.host.scriptedDialogs.pendingAnswers(), 0);
        QCOMPARE(f.host.scriptedPrompts.shown.size(), answers.size());
        for (const ScriptedPrompts::Shown &shown : f.host.scriptedPrompts.shown) {
            QCOMPARE(shown.title, QStringLiteral("ERROR:  Path/File access error"));
            QCOMPARE(shown.text, QStringLiteral("75 Path/File access error"));
            QCOMPARE(shown.style, MsgStyle::CriticalAbortRetryIgnore);
        }
        const ScriptedDialogHost::Shown &dialog = f.host.scriptedDialogs.shown.constLast();
        QCOMPARE(dialog.dialog.DialogTitle, QStringLiteral("Browse for offline web pages"));
        QCOMPARE(dialog.dialog.Filter, QStringLiteral("WebPages|*.htm; *.html"));
        QCOMPARE(dialog.dialog.Flags, 0);
        QVERIFY(dialog.dialog.CancelError);

        const QString expectedBox = box == "page" ? page : box;
        QCOMPARE(f.viewer->txtURL->text(), expectedBox);
        if (navigates && box == "page") {
            QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url(), QUrl::fromLocalFile(page), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->title(), QStringLiteral("Offline"), 20000);
        } else if (navigates) {
            QTRY_VERIFY_WITH_TIMEOUT(started.size() > 0, 20000); // the empty name went to the control
        } else {
            QTest::qWait(200);
            QCOMPARE(started.size(), 0);
        }
    }

    void openerKeepsItsFileName()
    {
        ViewerFixture f;
        QTemporaryDir dir;
        const QString page = dir.filePath("first.htm");
        QVERIFY(writeFile(page, "<p>first</p>"));
        f.host.scriptedDialogs.acceptFile(page);
        f.viewer->menus.mnuOpen->trigger();
        f.host.scriptedDialogs.cancel();
        f.viewer->menus.mnuOpen->trigger();
        QCOMPARE(f.host.scriptedDialogs.shown.at(0).dialog.FileName, QString());
        QCOMPARE(f.host.scriptedDialogs.shown.at(1).dialog.FileName, page);
        QCOMPARE(f.viewer->txtURL->text(), page); // Cancel left the box alone

        // A typed name that leads to no file goes to the control all the same.
        const QString missing = dir.filePath("missing.html");
        f.host.scriptedDialogs.acceptFile(missing);
        f.viewer->menus.mnuOpen->trigger();
        QCOMPARE(f.viewer->txtURL->text(), missing);
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->url(), QUrl::fromLocalFile(missing), 20000);
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    void localPageShowsItsOwnFilesButCannotReadOthers()
    {
        ViewerFixture f;
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("secret.txt"), "the secret beside the page"));
        QFile picture(QStringLiteral(":/viewer/surfer.svg"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(writeFile(dir.filePath("picture.svg"), picture.readAll()));
        QVERIFY(writeFile(dir.filePath("style.css"), "body { background-color: rgb(1, 2, 3); }"));
        QVERIFY(writeFile(dir.filePath("own.js"), "window.ownScript = 'ran';"));
        const QString page = dir.filePath("hostile.html");
        QVERIFY(writeFile(page, R"(<html><head><link rel="stylesheet" href="style.css"></head><body>
<img id="picture" src="picture.svg">
<script src="own.js"></script>
<script>
window.fetched = 'pending';
fetch('secret.txt').then(r => r.text()).then(t => { window.fetched = t; }, e => { window.fetched = 'refused'; });
window.requested = 'pending';
try {
  var request = new XMLHttpRequest();
  request.open('GET', 'secret.txt', false);
  request.send();
  window.requested = request.responseText;
} catch (e) { window.requested = 'refused'; }
window.framed = 'pending';
var frame = document.createElement('iframe');
frame.src = 'secret.txt';
frame.onload = function() {
  try { window.framed = frame.contentDocument.body.innerText; } catch (e) { window.framed = 'refused'; }
};
document.body.appendChild(frame);
</script></body></html>)"));
        f.host.scriptedDialogs.acceptFile(page);
        f.viewer->mnuOpen_Click();
        QVERIFY(waitForLoad(f.viewer->WebBrowser));

        QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.viewer->WebBrowser, "window.fetched").toString() != "pending", 10000);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.viewer->WebBrowser, "window.framed").toString() != "pending", 10000);
        for (const char *variable : {"window.fetched", "window.requested", "window.framed"}) {
            const QString got = evaluate(f.viewer->WebBrowser, variable).toString();
            QVERIFY2(!got.contains("secret"), variable);
        }
        // Its own picture and style sheet still show.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.viewer->WebBrowser, "document.getElementById('picture').naturalWidth").toInt() > 0,
                                 10000);
        QCOMPARE(evaluate(f.viewer->WebBrowser, "getComputedStyle(document.body).backgroundColor").toString(),
                 QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(evaluate(f.viewer->WebBrowser, "window.ownScript").toString(), QStringLiteral("ran"));
    }

    void downloadsAreOfferedAndNeverRun_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    void downloadsAreOfferedAndNeverRun()
    {
        QFETCH(bool, save);
        ViewerFixture f;
        QTemporaryDir dir;
        const QString ranMarker = dir.filePath("ran");
        // A program that would leave a mark if anything ran it.
        const QByteArray program = "#!/bin/sh\ntouch '" + ranMarker.toUtf8() + "'\n";
        f.server.serve("SqueezelTrial/setup.exe", "application/octet-stream", program);
        const QString target = dir.filePath("chosen-setup.exe");
        if (save)
            f.host.scriptedDialogs.acceptFile(target);
        else
            f.host.scriptedDialogs.cancel();

        QPointer<QWebEngineDownloadRequest> download;
        QWebEngineProfile *profile = f.viewer->WebBrowser->page()->profile();
        connect(profile, &QWebEngineProfile::downloadRequested, this,
                [&download](QWebEngineDownloadRequest *request) { download = request; });
        f.viewer->NavigatePublisherPage("SqueezelTrial/setup.exe");
        QCOMPARE(f.viewer->txtURL->text(), f.address("SqueezelTrial/setup.exe"));
        QTRY_COMPARE_WITH_TIMEOUT(f.host.scriptedDialogs.shown.size(), 1, 20000);
        disconnect(profile, nullptr, this, nullptr);

        const ScriptedDialogHost::Shown &shown = f.host.scriptedDialogs.shown.constFirst();
        QCOMPARE(shown.kind, ScriptedDialogHost::Save);
        QCOMPARE(QFileInfo(shown.dialog.FileName).fileName(), QStringLiteral("setup.exe"));
        if (save) {
            QVERIFY(download);
            QTRY_VERIFY_WITH_TIMEOUT(download->isFinished(), 20000);
            QCOMPARE(download->state(), QWebEngineDownloadRequest::DownloadCompleted);
            QCOMPARE(readFile(target), program);
            QVERIFY(!(QFileInfo(target).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        } else {
            QVERIFY(!download || download->state() == QWebEngineDownloadRequest::DownloadCancelled);
        }
        QTest::qWait(300);
        QVERIFY(!QFile::exists(ranMarker));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), save ? QStringList{"chosen-setup.exe"} : QStringList{});
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The program's viewer module makes the engine's shared context when it loads;
    // here the engine is linked directly, so Qt makes it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBrowser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browser.moc"
