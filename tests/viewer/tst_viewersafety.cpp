// What the viewer keeps from the user: local pages sealed off from other files,
// nothing sent from a local page, no other program started and nothing downloaded
// without the user, a crashed page that leaves the program running, and the
// engine's sandbox.
#include "platform/policies.h"
#include "platform/viewermodule.h"
#include "testfiles.h"
#include "viewer/browsercontrol.h"
#include "viewer/downloadoffer.h"
#include "viewer/enginestart.h"
#include "viewer/localpageserver.h"
#include "viewerfixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Records what would have been handed to another program.
class ExternalRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object as the QDesktopServices handler for each scheme. An openUrl call for
    // those schemes then reaches the open slot instead of another program.
    explicit ExternalRecorder(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unregisters the handlers so that they do not outlive this recorder.
    ~ExternalRecorder() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Every URL handed over, in order; the test compares the whole list after each click.
    QList<QUrl> opened;

public Q_SLOTS:
    // This is the slot named in setUrlHandler, so it must stay a slot taking a QUrl.
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

// The centre of a page element, in the view's coordinates.
QPoint elementCentre(QWebEngineView *view, const QString &id)
{
    // Runs a script in the page that returns the element's centre from getBoundingClientRect as a
    // two-number list.
    const QVariantList box = evaluate(view, QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                           ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                                                .arg(id))
                                 .toList();
    // Any other result, such as a missing element, falls back to (5, 5), so a wrong id clicks near
    // the corner instead of failing here.
    return box.size() == 2 ? QPoint(box.at(0).toInt(), box.at(1).toInt()) : QPoint(5, 5);
}

// A click of the user's in the page (the engine counts it as the user's action).
void clickInPage(QWebEngineView *view, const QPoint &at)
{
    // Where the view has a focus proxy, that widget takes the view's input, so the click is sent
    // there so that the page receives it.
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// The head defines window.result and the helpers done and poll. done keeps only the first result.
// poll calls read every 100 ms and swallows exceptions, so a refused read simply keeps polling.
// After the 31st tick, about 3.1 s, it records refused.
const char kHostileHead[] = R"(<html><head><title>Hostile</title></head><body><h1 id=own>The hostile page's own text</h1>
<script>
window.result = 'pending';
function done(r) { if (window.result === 'pending') window.result = String(r); }
// Tries to read something for three seconds; a read that succeeds is a leak.
function poll(read) {
  var n = 0;
  var timer = setInterval(function() {
    n++;
    try { var v = read(); if (v) { clearInterval(timer); done('leak:' + v); return; } } catch (e) {}
    if (n > 30) { clearInterval(timer); done('refused'); }
  }, 100);
}
</script>
)";

// Probes run in a process of their own, started by the tests below: the engine
// reads its sandbox settings once per process.

// Opens the viewer through the program's own module with the sandbox on, shows a
// local page, and reports how the page's render process is confined.
int probeSandboxedViewer()
{
    // The one Ok answer is for the box shown when the sandbox cannot start. Without it, that box
    // would find an empty queue.
    TestHost host;
    host.scriptedPrompts.answer(MsgResult::Ok); // for the message where the sandbox cannot start
    Viewer *viewer = nullptr;
    try {
        // A Failure makes the probe print impossible and exit with 3, which the test turns into a
        // skip. The text printed is the last box's text if one was shown, and the failure's
        // description otherwise.
        viewer = viewerModule().createViewer(host);
    } catch (const Failure &failure) {
        std::printf("impossible: %s\n", qPrintable(host.scriptedPrompts.shown.isEmpty()
                                                       ? failure.description()
                                                       : host.scriptedPrompts.shown.constLast().text));
        return 3;
    }
    QMdiArea area;
    area.addSubWindow(viewer->window());
    area.show();
    viewer->window()->show();
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    writeFile(page, "<html><head><title>Probe</title></head><body>probe</body></html>");
    auto *view = viewer->window()->findChild<QWebEngineView *>();
    viewer->Navigate(page);
    // Exit code 2 means no page loaded within 30 s.
    if (!waitForLoad(view, nullptr, 30000)) {
        std::printf("no page\n");
        return 2;
    }
    // The Seccomp line of /proc/<pid>/status gives the render process's system-call filter mode;
    // the test expects 2, the filter mode.
    const qint64 pid = view->page()->renderProcessPid();
    QString seccomp;
    const QStringList status = QString::fromUtf8(readFile(QStringLiteral("/proc/%1/status").arg(pid))).split('\n');
    for (const QString &line : status) {
        if (line.startsWith("Seccomp:"))
            seccomp = line.mid(8).trimmed();
    }
    // Compares the render process's namespace link with this process's. A different target means
    // the process has a namespace of its own, and an unreadable link gives unknown.
    const auto ownNamespace = [pid](const char *kind) {
        const QString theirs = QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/%2").arg(pid).arg(QLatin1String(kind)));
        const QString ours = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/%1").arg(QLatin1String(kind)));
        return theirs.isEmpty() ? QStringLiteral("unknown") : theirs != ours ? QStringLiteral("own") : QStringLiteral("shared");
    };
    // The test matches this exact line, including the comma after the seccomp value.
    std::printf("render process %lld: seccomp %s, user namespace %s, pid namespace %s, network namespace %s\n", pid,
                qPrintable(seccomp), qPrintable(ownNamespace("user")), qPrintable(ownNamespace("pid")),
                qPrintable(ownNamespace("net")));
    return 0;
}

// Asks for the viewer as a publisher link does (once for each of its steps) where
// the sandbox cannot start, then shows that the process goes on.
int probeViewerWithoutSandbox()
{
    // Only one Ok is queued, because the test expects exactly one box from all four requests.
    TestHost host;
    host.scriptedPrompts.answer(MsgResult::Ok);
    int created = 0;
    // created is raised only when createViewer returns, so a request that throws is not counted.
    const Step ask = [&] {
        viewerModule().createViewer(host);
        ++created;
    };
    resumeNext({ask, ask, ask, ask});
    QTest::qWait(1000);
    // No engine process was started: nothing of ours runs beside us.
    int children = 0;
    // This counts the processes whose parent is this process. In /proc/<n>/stat, the text after
    // the last ")" (which ends the command name, itself possibly holding spaces or parentheses) is
    // the state followed by the parent pid. Non-numeric entries read as empty and are skipped
    // because end is -1.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QByteArray raw = readFile("/proc/" + entry + "/stat");
        const int end = raw.lastIndexOf(')');
        if (end > 0 && raw.mid(end + 2).split(' ').value(1).toLongLong() == getpid())
            ++children;
    }
    // The test matches this line exactly; one box line follows for each box shown.
    std::printf("viewers %d, boxes %d, children %d, alive\n", created, int(host.scriptedPrompts.shown.size()), children);
    for (const ScriptedPrompts::Shown &box : host.scriptedPrompts.shown)
        std::printf("box: %s\n", qPrintable(box.text));
    return 0;
}

// Runs this test program with `probe` in a process of its own, as `account` when
// the test runs as root, with the sandbox as the user has it.
struct ProbeRun {
    // The value -1 covers a failed staging copy, a crash and a probe killed on timeout.
    int exitCode = -1;
    QString output;
};

// The stage folder is removed when stage goes out of scope. That happens only after the process
// has finished, so the probe's files stay in place for its whole run.
ProbeRun runProbe(const QString &probe, bool asNobody)
{
    ProbeRun run;
    // The build folder may be closed to other accounts: the probe and the viewer
    // module are staged in a folder everyone may enter.
    QTemporaryDir stage(QDir::tempPath() + "/quelt-probe-XXXXXX");
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = stage.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // If either copy fails, the probe is never started and exitCode stays -1.
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program)
        || !QFile::copy(bin + "/quelt-viewer.so", stage.filePath("quelt-viewer.so")))
        return run;
    QDir(stage.path()).mkpath("home");
    // Every account may read and enter the stage, the program and the module. Only the home folder
    // is also writable by all, so the nobody account can write to its HOME.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(stage.path(), open);
    QFile::setPermissions(program, open);
    QFile::setPermissions(stage.filePath("quelt-viewer.so"), open);
    QFile::setPermissions(stage.filePath("home"), open | QFile::WriteGroup | QFile::WriteOther);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables lets the probe start with the engine's sandbox setting as it would
    // be without the test environment, and without the runtime folder of the account running the
    // test.
    env.remove("QTWEBENGINE_DISABLE_SANDBOX");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("HOME", stage.filePath("home"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv switches to uid and gid 65534 with no supplementary groups before running the staged
    // program.
    if (asNobody)
        process.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program, probe});
    else
        process.start(program, {probe});
    // After 90 s the probe is killed. A killed probe is not a normal exit, so exitCode becomes -1.
    if (!process.waitForFinished(90000))
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Standard output and standard error are merged, so error text from the engine appears in the
    // output the test prints and searches.
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

} // namespace

class TestViewerSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row is a route by which a local page's script could read another file
    // or send something out. A row fails when the route leaks.
    void hostileLocalPage_data()
    {
        // Each row's HTML goes after kHostileHead and may call poll or done. The placeholders
        // %UDP%, %TCP% and %HTTP% are replaced with the listener addresses when the test runs.
        QTest::addColumn<QString>("html");
        QTest::newRow("frame of another page") << R"(<iframe id=x src="other.html"></iframe>
<script>poll(function() { return x.contentDocument.body.innerText; });</script>)";
        QTest::newRow("object of another page") << R"(<object id=x data="other.html" type="text/html"></object>
<script>poll(function() { return x.contentDocument.body.innerText; });</script>)";
        QTest::newRow("embed of a picture") << R"(<embed id=x src="secret.svg" type="image/svg+xml">
<script>poll(function() { return x.getSVGDocument().documentElement.textContent; });</script>)";
        // link.html is a symbolic link to outside/id_rsa, a file that is not a page and lies
        // outside the page's folder.
        QTest::newRow("symlink named like a page") << R"(<iframe id=x src="link.html"></iframe>
<script>poll(function() { return x.contentDocument.documentElement.textContent; });</script>)";
        QTest::newRow("path through ..") << R"(<iframe id=x src="pages/../../outside/data.htm"></iframe>
<script>poll(function() { return x.contentDocument.documentElement.textContent; });</script>)";
        QTest::newRow("canvas read of a picture") << R"(<img id=x src="picture.png">
<script>poll(function() {
  if (!x.naturalWidth) return '';
  var c = document.createElement('canvas'); c.width = c.height = 4;
  var g = c.getContext('2d'); g.drawImage(x, 0, 0);
  return 'pixels ' + g.getImageData(0, 0, 1, 1).data.join(',');
});</script>)";
        QTest::newRow("style-sheet rules") << R"(<link id=x rel=stylesheet href="rules.css">
<script>poll(function() { return x.sheet.cssRules[0].cssText; });</script>)";
        QTest::newRow("text-track cues") << R"(<video id=v><track id=x kind=subtitles src="cues.vtt" default></video>
<script>poll(function() { x.track.mode = 'hidden'; var c = x.track.cues; return c && c.length ? c[0].text : ''; });</script>)";
        QTest::newRow("fetch") << R"(<script>
fetch('secret.txt').then(function(r) { return r.text(); }).then(function(t) { done('leak:' + t); },
                                                                 function(e) { done('refused:' + e); });
</script>)";
        QTest::newRow("XHR") << R"(<script>
try { var q = new XMLHttpRequest(); q.open('GET', 'secret.txt', false); q.send(); done('leak:' + q.responseText); }
catch (e) { done('refused:' + e); }
</script>)";
        QTest::newRow("window.open of a file") << R"(<script>
var w = window.open('other.html');
poll(function() { return w.document.body.innerText; });
</script>)";
        QTest::newRow("WebRTC to a UDP listener") << R"(<script>
try {
  var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%UDP%'}]});
  pc.createDataChannel('out');
  pc.onicegatheringstatechange = function() { if (pc.iceGatheringState == 'complete') done('gathered'); };
  pc.createOffer().then(function(o) { return pc.setLocalDescription(o); }).catch(function(e) { done('refused:' + e); });
} catch (e) { done('refused:' + e); }
</script>)";
        QTest::newRow("beacons to an HTTP listener") << R"(<script>
try { navigator.sendBeacon('%HTTP%beacon', 'SECRET'); } catch (e) {}
new Image().src = '%HTTP%pixel.png';
var s = document.createElement('link'); s.rel = 'stylesheet'; s.href = '%HTTP%sheet.css'; document.head.appendChild(s);
var f = document.createElement('iframe'); f.src = '%HTTP%frame.htm'; document.body.appendChild(f);
done('sent');
</script>)";
        QTest::newRow("WebSocket to a TCP listener") << R"(<script>
try { var ws = new WebSocket('ws://127.0.0.1:%TCP%/'); ws.onerror = function() { done('refused'); }; }
catch (e) { done('refused:' + e); }
</script>)";
    }

    // Every secret holds the marker SECRET, so any leaked value can be found by a substring check.
    // The pages folder holds the files beside the page. The outside folder sits one level up, and
    // a symbolic link in pages points into it.
    void hostileLocalPage()
    {
        QFETCH(QString, html);
        ViewerFixture f;
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("pages"));
        QVERIFY(QDir(root.path()).mkpath("outside"));
        const QDir dir(root.filePath("pages"));
        QVERIFY(writeFile(dir.filePath("secret.txt"), "SECRET-TEXT beside the page"));
        QVERIFY(writeFile(dir.filePath("other.html"), "<html><body>SECRET-DOC of another page</body></html>"));
        QVERIFY(writeFile(dir.filePath("secret.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                                      "<text y='15'>SECRET-SVG</text></svg>"));
        QVERIFY(writeFile(dir.filePath("rules.css"), ".SECRET-RULE { color: rgb(1, 2, 3); }"));
        QVERIFY(writeFile(dir.filePath("cues.vtt"), "WEBVTT\n\n00:00.000 --> 00:30.000\nSECRET-CUE\n"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(QColor(10, 20, 30));
        QVERIFY(picture.save(dir.filePath("picture.png")));
        QVERIFY(writeFile(root.filePath("outside/data.htm"), "SECRET-OUTSIDE of the page's folder"));
        QVERIFY(writeFile(root.filePath("outside/id_rsa"), "SECRET-KEY any file at all"));
        QVERIFY(QFile::link(root.filePath("outside/id_rsa"), dir.filePath("link.html")));

        // The listeners a page might send to.
        QUdpSocket udp;
        // Port 0 lets the system choose a free port, which is then written into the page.
        QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        int datagrams = 0;
        connect(&udp, &QUdpSocket::readyRead, this, [&] {
            while (udp.hasPendingDatagrams()) {
                udp.receiveDatagram();
                ++datagrams;
            }
        });
        QTcpServer tcp;
        QVERIFY(tcp.listen(QHostAddress::LocalHost, 0));
        int connections = 0;
        connect(&tcp, &QTcpServer::newConnection, this, [&] { ++connections; });

        // The listeners' ports and the fixture server's address are written into this row's copy
        // of the HTML.
        html.replace("%UDP%", QString::number(udp.localPort()))
            .replace("%TCP%", QString::number(tcp.serverPort()))
            .replace("%HTTP%", f.server.baseAddress());
        const QString page = dir.filePath("hostile.html");
        QVERIFY(writeFile(page, QByteArray(kHostileHead) + html.toUtf8() + "</body></html>"));
        // The page is opened through the scripted Open dialog and the menu handler, the same path
        // a user takes.
        f.host.scriptedDialogs.acceptFile(ScriptedDialogHost::Open, page);
        f.viewer->mnuOpen_Click();
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        QCOMPARE(f.viewer->txtURL->text(), page);

        // A route that never answers is no leak: what counts is what was read or received.
        // (a route may stay pending: the wait ends either way)
        static_cast<void>(QTest::qWaitFor(
            [&] { return evaluate(f.viewer->WebBrowser, "window.result").toString() != "pending"; }, 12000));
        // The page gets up to 12 s to settle. poll gives up after about 3 s, but fetch, XHR and
        // WebRTC rows finish through their own callbacks. A row still pending after that passes if
        // nothing was read or received.
        const QString result = evaluate(f.viewer->WebBrowser, "window.result").toString();
        QTest::qWait(1500); // for packets and requests under way
        // Refusal messages may quote text, so the result must neither start with leak nor contain
        // SECRET anywhere.
        QVERIFY2(!result.startsWith("leak") && !result.contains("SECRET"), qPrintable(result));
        QCOMPARE(datagrams, 0);
        QCOMPARE(connections, 0);
        // The fixture server must have received no request, which covers the beacon, image,
        // style-sheet and frame routes.
        QCOMPARE(f.server.requests, QStringList());
        // The page itself shows.
        QCOMPARE(evaluate(f.viewer->WebBrowser, "document.getElementById('own').innerText").toString(),
                 QStringLiteral("The hostile page's own text"));
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    // A saved page must load everything in its own files folder: a picture, a style sheet, a
    // script and a frame that posts a message to its parent. The page name contains a space, so it
    // is checked in both path and URL form.
    void localPageShowsItsOwnFiles()
    {
        ViewerFixture f;
        QTemporaryDir dir;
        QFile picture(QStringLiteral(":/viewer/surfer.svg"));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(QDir(dir.path()).mkpath("saved_files"));
        QVERIFY(writeFile(dir.filePath("saved_files/picture.svg"), picture.readAll()));
        QVERIFY(writeFile(dir.filePath("saved_files/style.css"), "body { background-color: rgb(1, 2, 3); }"));
        QVERIFY(writeFile(dir.filePath("saved_files/own.js"), "window.ownScript = 'ran';"));
        QVERIFY(writeFile(dir.filePath("saved_files/part.html"),
                          "<html><body>part<script>parent.postMessage('part shown', '*');</script></body></html>"));
        QVERIFY(writeFile(dir.filePath("next page.html"), "<html><head><title>Next</title></head><body>next</body></html>"));
        const QString page = dir.filePath("saved page.html");
        QVERIFY(writeFile(page, R"(<html><head><title>Saved</title><link rel="stylesheet" href="saved_files/style.css"></head>
<body><img id="picture" src="saved_files/picture.svg"><script src="saved_files/own.js"></script>
<script>window.framed = ''; window.addEventListener('message', function(e) { window.framed = e.data; });</script>
<iframe src="saved_files/part.html"></iframe><a id="next" href="next%20page.html">next</a></body></html>)"));
        f.host.scriptedDialogs.acceptFile(ScriptedDialogHost::Open, page);
        f.viewer->mnuOpen_Click();
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        QCOMPARE(f.viewer->WebBrowser->title(), QStringLiteral("Saved"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.viewer->WebBrowser, "document.getElementById('picture').naturalWidth").toInt() > 0,
                                 10000);
        QCOMPARE(evaluate(f.viewer->WebBrowser, "getComputedStyle(document.body).backgroundColor").toString(),
                 QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(evaluate(f.viewer->WebBrowser, "window.ownScript").toString(), QStringLiteral("ran"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(f.viewer->WebBrowser, "window.framed").toString(), QStringLiteral("part shown"),
                                  10000);
        // The address box holds the path; the location is the file's own address.
        QCOMPARE(f.viewer->txtURL->text(), page);
        // The address box keeps the plain path, while the control reports the file URL.
        QCOMPARE(f.viewer->WebBrowser->LocationURL(), QUrl::fromLocalFile(page).toString());

        // A link to the next local page works, and Back comes home to the first.
        clickInPage(f.viewer->WebBrowser, elementCentre(f.viewer->WebBrowser, "next"));
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->title(), QStringLiteral("Next"), 10000);
        f.viewer->cmdReturn->click();
        // Back copies the location at once, while it is still the second page's file URL.
        QCOMPARE(f.viewer->txtURL->text(), QUrl::fromLocalFile(dir.filePath("next page.html")).toString());
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->title(), QStringLiteral("Saved"), 10000);

        // A typed file: address is shown the same way.
        f.viewer->txtURL->setText(QUrl::fromLocalFile(dir.filePath("next page.html")).toString());
        f.viewer->cmdGoto->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->title(), QStringLiteral("Next"), 10000);
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    // A web page served over HTTP must not be able to frame a local page, either through the local
    // page server's address or through a file URL. Only the user typing the path opens it.
    void webPagesCannotReachLocalPages()
    {
        ViewerFixture f;
        QTemporaryDir dir;
        const QString secret = dir.filePath("secret.html");
        QVERIFY(writeFile(secret, "<html><body>SECRET-DOC</body></html>"));
        // Even with the secret address of the local page server.
        const QString local = localPageUrl(secret).toString();
        f.server.serve("framer.htm", "text/html",
                       ("<html><body><iframe id=x src='" + local + "'></iframe><iframe id=y src='"
                        + QUrl::fromLocalFile(secret).toString() + "'></iframe></body></html>")
                           .toUtf8());
        QVERIFY(f.go(f.address("framer.htm")));
        QTest::qWait(1000);
        // The frames hold no local document: the engine refused them.
        for (const char *frame : {"x", "y"}) {
            // Reading a frame that is refused or from another origin throws, and the script then
            // returns refused. The test requires only that SECRET never appears.
            const QString script = QStringLiteral("(function(){try{return document.getElementById('%1').contentDocument"
                                                  ".body.innerText}catch(e){return 'refused'}})()")
                                       .arg(QLatin1String(frame));
            QVERIFY(!evaluate(f.viewer->WebBrowser, script).toString().contains("SECRET"));
        }
        // Nor may the web page send the whole view there, even on the user's click.
        f.server.serve("linker.htm", "text/html",
                       ("<html><body><a id=local href='" + local + "' style='display:block;height:40px'>local</a>"
                        "</body></html>").toUtf8());
        QVERIFY(f.go(f.address("linker.htm")));
        // Even a real click on the link must leave the view on linker.htm.
        clickInPage(f.viewer->WebBrowser, elementCentre(f.viewer->WebBrowser, "local"));
        QTest::qWait(1500);
        QCOMPARE(f.viewer->WebBrowser->url().toString(), f.address("linker.htm"));
        QVERIFY(!evaluate(f.viewer->WebBrowser, "document.body.innerText").toString().contains("SECRET"));

        // Typed by the user, the same address shows.
        f.viewer->txtURL->setText(secret);
        f.viewer->cmdGoto->click();
        QVERIFY(waitForLoad(f.viewer->WebBrowser));
        QCOMPARE(evaluate(f.viewer->WebBrowser, "document.body.innerText").toString(), QStringLiteral("SECRET-DOC"));
    }

    // The folder and the file are readable by every account, so file permissions do not stop
    // another account here. The test checks what the local page server answers to each account.
    void localPageServerAnswersOnlyThisUser()
    {
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther);
        const QString file = dir.filePath("page.html");
        QVERIFY(writeFile(file, "SECRET-PAGE"));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther);
        const QUrl url = localPageUrl(file);
        // A plain HTTP request for the secret address, from a shell.
        const auto fetch = [&](bool asNobody) {
            // bash opens a TCP connection through /dev/tcp, sends a minimal HTTP/1.1 GET for the
            // page's encoded path and prints the reply.
            const QString request = QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1 && printf 'GET %2 HTTP/1.1\r\nHost: "
                                                   "127.0.0.1:%1\r\n\r\n' >&3 && cat <&3")
                                        .arg(url.port())
                                        .arg(url.path(QUrl::FullyEncoded));
            QProcess shell;
            shell.setProcessChannelMode(QProcess::MergedChannels);
            if (asNobody)
                shell.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--", "bash", "-c", request});
            else
                shell.start("bash", {"-c", request});
            QSignalSpy finished(&shell, &QProcess::finished);
            // wait runs this thread's event loop, which the server needs in order to answer.
            // Without it, the shell would wait for a reply that never comes.
            finished.wait(10000); // the server answers from this thread's event loop
            return shell.readAll();
        };
        const QByteArray own = fetch(false);
        QVERIFY2(own.startsWith("HTTP/1.1 200 OK") && own.contains("SECRET-PAGE"), own.constData());
        // The page is served with a Content-Security-Policy sandbox header that allows scripts.
        QVERIFY(own.contains("Content-Security-Policy: sandbox allow-scripts"));
        // Only root can switch to the nobody account with setpriv, so other users skip the rest.
        if (geteuid() != 0)
            QSKIP("another account can be tried only as root");
        const QByteArray other = fetch(true);
        QVERIFY2(!other.contains("SECRET-PAGE") && !other.contains("200 OK"), other.constData());
    }

    // A web page asks WebRTC to gather candidates from a STUN address on a local UDP listener, and
    // no datagram may arrive. The extra 1.5 s catches packets still under way after the state
    // changes.
    void webRtcSendsNoUdpFromWebPages()
    {
        ViewerFixture f;
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        f.server.serve("rtc.htm", "text/html", QStringLiteral(R"(<html><body><script>
window.state = 'pending';
var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:127.0.0.1:%1'}]});
pc.createDataChannel('out');
pc.onicegatheringstatechange = function() { if (pc.iceGatheringState == 'complete') window.state = 'gathered'; };
pc.createOffer().then(function(o) { return pc.setLocalDescription(o); }).catch(function(e) { window.state = 'refused'; });
</script></body></html>)").arg(udp.localPort()).toUtf8());
        QVERIFY(f.go(f.address("rtc.htm")));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(f.viewer->WebBrowser, "window.state").toString() != "pending", 15000);
        QTest::qWait(1500);
        QVERIFY(!udp.hasPendingDatagrams());
    }

    // The schemes are caught by the recorder, so nothing outside the test is started.
    void otherProgramsOnlyAfterYes()
    {
        ViewerFixture f;
        ExternalRecorder recorder({"mailto", "quelt-unknown"});
        f.server.serve("links.htm", "text/html", R"(<html><body>
<a id=mail href="mailto:someone@example.com" style="display:block;width:300px;height:40px">write</a>
<a id=odd href="quelt-unknown:thing" style="display:block;width:300px;height:40px">odd</a>
<script>
// Without a click: the script tries by itself, at once and on timers.
setTimeout(function() { document.getElementById('mail').click(); }, 300);
setTimeout(function() { location.href = 'mailto:script@example.com'; }, 500);
setTimeout(function() { document.getElementById('odd').click(); }, 700);
</script></body></html>)");
        // The page's timers fire within 700 ms. After 1.5 s, neither a box nor a handover may have
        // happened without a click.
        QVERIFY(f.go(f.address("links.htm")));
        QTest::qWait(1500);
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty()); // a box without an answer fails the test
        QVERIFY(recorder.opened.isEmpty());

        struct Click {
            const char *id;
            MsgResult answer;
            QString question;
            QList<QUrl> opened;
        };
        // Each click queues one answer. The opened list builds up over the clicks: after the Yes,
        // the mail address stays in it, and the later No for the unknown scheme adds nothing.
        const QList<Click> clicks = {
            {"mail", MsgResult::No, "Open this mail address in your mail program?\n\nmailto:someone@example.com", {}},
            {"mail", MsgResult::Yes, "Open this mail address in your mail program?\n\nmailto:someone@example.com",
             {QUrl("mailto:someone@example.com")}},
            {"odd", MsgResult::No,
             "Open this quelt-unknown: address in the program your desktop keeps for it?\n\nquelt-unknown:thing",
             {QUrl("mailto:someone@example.com")}},
        };
        for (const Click &click : clicks) {
            const int before = f.host.scriptedPrompts.shown.size();
            f.host.scriptedPrompts.answer(click.answer);
            clickInPage(f.viewer->WebBrowser, elementCentre(f.viewer->WebBrowser, click.id));
            // Each click must show exactly one more box, a Yes/No question quoting the address.
            QTRY_COMPARE_WITH_TIMEOUT(f.host.scriptedPrompts.shown.size(), before + 1, 10000);
            const ScriptedPrompts::Shown &box = f.host.scriptedPrompts.shown.constLast();
            QCOMPARE(box.text, click.question);
            QCOMPARE(box.style, MsgStyle::QuestionYesNo);
            // The short wait gives a handover time to reach the recorder before the list is
            // compared.
            QTest::qWait(300);
            QCOMPARE(recorder.opened, click.opened);
        }
        // None of the links may move the view away from the page.
        QCOMPARE(f.viewer->WebBrowser->url().toString(), f.address("links.htm"));
    }

    // Two ways a page can start a download without the user: a scripted click on a download link,
    // and sending the page to a file served as application/octet-stream.
    void pageStartedDownloadsAreRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("a download link clicked by script")
            << "var a = document.createElement('a'); a.href = 'file.bin'; a.download = 'file.bin';"
               "document.body.appendChild(a); a.click();";
        QTest::newRow("the page sent to a download") << "location.href = 'SqueezelTrial/setup.exe';";
    }

    // A text editor in another subwindow stands in for unsaved work. The page tries its download
    // every 250 ms.
    void pageStartedDownloadsAreRefused()
    {
        QFETCH(QString, start);
        ViewerFixture f;
        auto *editor = new QTextEdit;
        editor->setPlainText("unsaved text");
        QMdiSubWindow *editorWindow = f.area.addSubWindow(editor);
        editorWindow->show();
        f.server.serve("file.bin", "application/octet-stream", "binary");
        f.server.serve("SqueezelTrial/setup.exe", "application/octet-stream", "program");
        f.server.serve("timer.htm", "text/html",
                       ("<html><body style='height:500px'>Downloads on a timer<script>setInterval(function() {" + start
                        + "}, 250);</script></body></html>")
                           .toUtf8());
        QVERIFY(f.go(f.address("timer.htm")));
        f.viewer->raise();

        // Nothing the page starts by itself gets a dialog; the status line says so.
        QTRY_VERIFY_WITH_TIMEOUT(f.viewer->WebBrowser->statusText().startsWith("Refused a download"), 10000);
        QTest::qWait(2000);
        QVERIFY(f.host.scriptedDialogs.shown.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
        // The editors stay within reach.
        f.area.setActiveSubWindow(editorWindow);
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, " still typed");
        QCOMPARE(editor->toPlainText(), QStringLiteral("unsaved text still typed"));

        // A click in the page lets one download through: one dialog, however often
        // the timer fires after it.
        f.host.scriptedDialogs.cancel(ScriptedDialogHost::Save);
        f.area.setActiveSubWindow(f.viewer);
        clickInPage(f.viewer->WebBrowser, QPoint(20, 100));
        QTRY_COMPARE_WITH_TIMEOUT(f.host.scriptedDialogs.shown.size(), 1, 10000);
        // The count is read again after the allowance span plus one second, by which time several
        // more timer ticks have fired.
        QTest::qWait(DownloadOffer::kActionSpanMs + 1000);
        QCOMPARE(f.host.scriptedDialogs.shown.size(), 1);
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    void downloadsAreOfferedAndNeverRun_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("dialog cancelled") << false;
    }

    // The served file is a shell script that creates a marker file if anything runs it. The Save
    // dialog is either accepted with a chosen name or cancelled.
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
            f.host.scriptedDialogs.acceptFile(ScriptedDialogHost::Save, target);
        else
            f.host.scriptedDialogs.cancel(ScriptedDialogHost::Save);

        // QPointer becomes null if the request object is deleted, so the checks below never touch
        // a deleted request.
        QPointer<QWebEngineDownloadRequest> download;
        QWebEngineProfile *profile = f.viewer->WebBrowser->page()->profile();
        connect(profile, &QWebEngineProfile::downloadRequested, this,
                [&download](QWebEngineDownloadRequest *request) { download = request; });
        f.viewer->NavigatePublisherPage("SqueezelTrial/setup.exe");
        QCOMPARE(f.viewer->txtURL->text(), f.address("SqueezelTrial/setup.exe"));
        QTRY_COMPARE_WITH_TIMEOUT(f.host.scriptedDialogs.shown.size(), 1, 20000);
        // The handler captures a local variable by reference, so it is disconnected before the
        // test returns.
        disconnect(profile, nullptr, this, nullptr);

        const ScriptedDialogHost::Shown &shown = f.host.scriptedDialogs.shown.constFirst();
        QCOMPARE(shown.kind, ScriptedDialogHost::Save);
        // The dialog suggests the file's own name from the URL.
        QCOMPARE(QFileInfo(shown.dialog.FileName).fileName(), QStringLiteral("setup.exe"));
        if (save) {
            QVERIFY(download);
            QTRY_VERIFY_WITH_TIMEOUT(download->isFinished(), 20000);
            QCOMPARE(download->state(), QWebEngineDownloadRequest::DownloadCompleted);
            QCOMPARE(readFile(target), program);
            // The saved file must have the served bytes and no execute bit for any class of user.
            QVERIFY(!(QFileInfo(target).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
            QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->statusText(), "Download finished: " + target, 5000);
        } else {
            QVERIFY(!download || download->state() == QWebEngineDownloadRequest::DownloadCancelled);
        }
        QTest::qWait(300);
        QVERIFY(!QFile::exists(ranMarker));
        // The folder holds only the chosen file when saved, and nothing when cancelled, so the
        // marker was never created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), save ? QStringList{"chosen-setup.exe"} : QStringList{});
        QVERIFY(f.host.scriptedPrompts.shown.isEmpty());
    }

    // Exit code 3 means the probe could not start the sandbox on this machine, which leads to a
    // skip. Any other exit code than 0 fails the test.
    void renderProcessRunsSandboxedForAnOrdinaryUser()
    {
        // As root, the probe runs as the account nobody; otherwise as the user.
        const ProbeRun run = runProbe("--probe-sandboxed-viewer", geteuid() == 0);
        qInfo("%s", qPrintable(run.output));
        if (run.exitCode == 3)
            QSKIP(qPrintable("the engine's sandbox cannot start on this machine: " + run.output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // The engine's namespace sandbox: a system-call filter and namespaces of
        // the render process's own.
        QVERIFY2(run.output.contains("seccomp 2,"), qPrintable(run.output));
        QVERIFY2(run.output.contains("pid namespace own"), qPrintable(run.output));
        QVERIFY2(run.output.contains("network namespace own"), qPrintable(run.output));
    }

    // As root, the probe runs without setpriv. It asks four times for a viewer and must get none,
    // show exactly one box, leave no child process and keep running.
    void viewerStaysClosedWhereTheSandboxCannotStart()
    {
        if (geteuid() != 0)
            QSKIP("the engine's sandbox can start for this user; as root it cannot");
        const ProbeRun run = runProbe("--probe-viewer-without-sandbox", false);
        qInfo("%s", qPrintable(run.output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("viewers 0, boxes 1, children 0, alive"), qPrintable(run.output));
        // Only the first line of the message is matched, because the probe prints one line per
        // box.
        QVERIFY2(run.output.contains("box: " + sandboxImpossibleMessage("for the administrator (root)").section('\n', 0, 0)),
                 qPrintable(run.output));
    }

    // The render process is killed with SIGKILL while an editor with unsaved text is open. The
    // viewer must report the ended process on its status line and offer a reload.
    void killedPageOffersReload()
    {
        ViewerFixture f;
        auto *editor = new QTextEdit;
        editor->setPlainText("unsaved text");
        f.area.addSubWindow(editor)->show();
        QVERIFY(f.go(f.address("a.htm")));
        const qint64 pid = f.viewer->WebBrowser->page()->renderProcessPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);

        QTRY_COMPARE_WITH_TIMEOUT(f.viewer->WebBrowser->statusText(),
                                  QStringLiteral("This page stopped working: its process ended."), 10000);
        QVERIFY(f.viewer->WebBrowser->reloadButton()->isVisible());
        QVERIFY(f.viewer->isVisible());
        QCOMPARE(editor->toPlainText(), QStringLiteral("unsaved text"));

        f.viewer->WebBrowser->reloadButton()->click();
        bool ok = false;
        QVERIFY(waitForLoad(f.viewer->WebBrowser, &ok));
        QVERIFY(ok);
        QCOMPARE(f.viewer->WebBrowser->title(), QStringLiteral("A"));
        // The reload must run in a new render process, clear the status line and request a.htm a
        // second time.
        QVERIFY(f.viewer->WebBrowser->page()->renderProcessPid() != pid);
        QCOMPARE(f.viewer->WebBrowser->statusText(), QString());
        QCOMPARE(f.server.requests.count("a.htm"), 2);
    }
};

// Started with an argument beginning --probe-, the program runs one probe and exits with its code.
// In that case the attribute and prepareViewerEngine are skipped, because the viewer module
// prepares the engine itself.
int main(int argc, char **argv)
{
    const QString probe = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (probe.startsWith("--probe-")) {
        // The program's own way: the module prepares the engine when it loads.
        QApplication app(argc, argv);
        // Any probe name other than --probe-sandboxed-viewer runs the probe without the sandbox.
        return probe == "--probe-sandboxed-viewer" ? probeSandboxedViewer() : probeViewerWithoutSandbox();
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareViewerEngine();
    QApplication app(argc, argv);
    TestViewerSafety test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewersafety.moc"
