// The installed program as a user meets it: installed with `cmake --install` into a
// temporary root and run from there under a private X server as an unprivileged
// user (nobody) with a temporary home. Needs root (to install for and switch to
// that user), Xvfb, xdotool and xclip.
#include "loopbackhttpserver.h"

#include "platform/settingsbag.h"
#include "platform/settingsfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace quelt;

namespace {

constexpr uint kNobody = 65534;

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void chownTree(const QString &path)
{
    QVERIFY(::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY(::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) == 0);
}

// Every file under `root`, relative to it.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestInstalled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void layout();
    void informationOptions();
    void opensFilesAndKeepsSettingsInTheUsersFolder();
    void viewerModuleLoadsFromItsInstalledPlace();

private:
    // Starts the installed program as nobody with these arguments.
    void startProgram(QProcess &program, const QStringList &args, const QStringList &extraEnv = {});
    void stopProgram(QProcess &program);
    // Sends keys to the frame window.
    void keys(const QStringList &keys);
    QString clipboard();
    QString settingsFile() const { return m_home + QStringLiteral("/.config/quelt-editor/TextEditor.set"); }

    QTemporaryDir m_work{QStringLiteral("/tmp/quelt-installed-XXXXXX")};
    QString m_root, m_home, m_docs, m_runtime;
    QString m_display;
    QProcess m_xvfb;
    QStringList m_installedFiles;
};

void TestInstalled::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("installs for and runs as another user: needs root");
    for (const char *tool : {"Xvfb", "xdotool", "xclip", "setpriv"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    QVERIFY(m_work.isValid());
    QVERIFY(::chmod(QFile::encodeName(m_work.path()).constData(), 0755) == 0);
    m_root = m_work.filePath(QStringLiteral("root"));
    m_home = m_work.filePath(QStringLiteral("home"));
    m_docs = m_work.filePath(QStringLiteral("docs"));
    m_runtime = m_work.filePath(QStringLiteral("runtime"));
    for (const QString &d : {m_home, m_docs, m_runtime})
        QVERIFY(QDir().mkpath(d));

    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_root);
    install.setProcessEnvironment(env);
    install.start(QStringLiteral(QUELT_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(QUELT_BUILD_DIR), QStringLiteral("--prefix"), QStringLiteral("/usr")});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    m_installedFiles = filesUnder(m_root);

    // The documents the user opens.
    QFile letter(m_docs + QStringLiteral("/letter.rtf"));
    QVERIFY(letter.open(QIODevice::WriteOnly));
    letter.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 Dear reader,\\par This letter came from the command line.\\par}");
    letter.close();
    QFile notes(m_docs + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Plain notes, second file.\n");
    notes.close();
    chownTree(m_home);
    chownTree(m_docs);
    chownTree(m_runtime);
    QVERIFY(::chmod(QFile::encodeName(m_runtime).constData(), 0700) == 0);

    // A private X server on the first free display.
    for (int n = 152; n < 240 && m_display.isEmpty(); ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                              QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-noreset")}); // the program starts twice on it
        QVERIFY(m_xvfb.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                                     m_xvfb.state() == QProcess::NotRunning, 10000);
        if (m_xvfb.state() == QProcess::Running)
            m_display = QStringLiteral(":%1").arg(n);
    }
    QVERIFY2(!m_display.isEmpty(), "no X server could be started");
    // xdotool and xclip, run from here, work on that display.
    qputenv("DISPLAY", m_display.toLocal8Bit());
}

void TestInstalled::cleanupTestCase()
{
    if (m_xvfb.state() == QProcess::Running) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished();
    }
}

void TestInstalled::layout()
{
    // The program and the converter in bin/, the viewer module in a private folder
    // that is not on the loader's path, the desktop's files, and no store.
    const QStringList expected = {
        "usr/bin/quelt-editor", "usr/bin/quelt-rtf", "usr/share/applications/quelt-editor.desktop",
        "usr/share/metainfo/example.quelt.QueltEditor.metainfo.xml", "usr/share/icons/hicolor/48x48/apps/quelt-editor.png",
        "usr/share/icons/hicolor/scalable/apps/quelt-editor.svg", "usr/share/man/man1/quelt-rtf.1.gz"};
    for (const QString &f : expected)
        QVERIFY2(m_installedFiles.contains(f), qPrintable(f));
    const QStringList modules = m_installedFiles.filter(QStringLiteral("quelt-viewer.so"));
    QCOMPARE(modules.size(), 1);
    QVERIFY2(modules.first().startsWith("usr/lib/") && modules.first().endsWith("/quelt-editor/quelt-viewer.so"),
             qPrintable(modules.first()));
    QVERIFY(m_installedFiles.filter(QStringLiteral("etc/")).isEmpty());
    QVERIFY(m_installedFiles.filter(QStringLiteral("TextEditor.set")).isEmpty());
}

void TestInstalled::informationOptions()
{
    const QString program = m_root + QStringLiteral("/usr/bin/quelt-editor");
    const Run version = run(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", program, "--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("quelt-editor (QueltEditor) 1.0.0\n"));
    const Run help = run(program, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: quelt-editor [OPTION]... [FILE]..."));
    const Run bad = run(program, {"--frobnicate"});
    QCOMPARE(bad.exitCode, 2);
    QVERIFY(bad.err.contains("--frobnicate"));
}

void TestInstalled::startProgram(QProcess &program, const QStringList &args, const QStringList &extraEnv)
{
    QStringList cmd = {"--reuid=65534", "--regid=65534", "--clear-groups", "env", "-i",
                       "HOME=" + m_home, "DISPLAY=" + m_display, "XDG_RUNTIME_DIR=" + m_runtime, "PATH=/usr/bin:/bin",
                       "LANG=C.UTF-8", "QTWEBENGINE_DISABLE_SANDBOX=1"};
    cmd << extraEnv << m_root + QStringLiteral("/usr/bin/quelt-editor") << args;
    program.setWorkingDirectory(m_docs);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral("setpriv"), cmd);
    QVERIFY(program.waitForStarted());
    // The frame is up once it can be found on the display.
    const Run found = run(QStringLiteral("xdotool"), {"search", "--sync", "--name", "Quelt Editor"}, 30000);
    QVERIFY2(found.exitCode == 0, "the frame did not appear");
    const QByteArray window = found.out.split('\n').first();
    QCOMPARE(run(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::fromLatin1(window)}).exitCode, 0);
    QTest::qWait(1500); // the files opened from the command line
    if (qEnvironmentVariableIsSet("QUELT_SCREENSHOTS"))
        run(QStringLiteral("import"), {"-window", "root", qEnvironmentVariable("QUELT_SCREENSHOTS") +
                                                              QStringLiteral("/installed-%1.png").arg(QFileInfo(args.join(QLatin1Char('-'))).fileName())});
}

void TestInstalled::stopProgram(QProcess &program)
{
    program.kill();
    program.waitForFinished();
}

void TestInstalled::keys(const QStringList &keys)
{
    for (const QString &k : keys) {
        QCOMPARE(run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", k}).exitCode, 0);
        QTest::qWait(300);
    }
}

QString TestInstalled::clipboard()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestInstalled::opensFilesAndKeepsSettingsInTheUsersFolder()
{
    if (m_display.isEmpty())
        QSKIP("no display");
    // First run: two files named relative to the folder the program starts in. The
    // second is in front; its text is what the editor holds.
    QProcess program;
    startProgram(program, {"letter.rtf", "notes.txt"});
    keys({"ctrl+a", "ctrl+c"});
    QCOMPARE(clipboard().trimmed(), QStringLiteral("Plain notes, second file."));
    // Close it (File > Close TextEditor, the menu's last item).
    keys({"alt+f", "Up", "Return"});
    // The closed editor wrote the settings into the user's folder, made just now.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsFile()), 5000);
    QCOMPARE(QFileInfo(settingsFile()).ownerId(), kNobody);
    stopProgram(program);

    // Stored geometry and back colour come back at the next start and go out again
    // unchanged when the editor closes.
    SettingsBag bag;
    bag.setContents(readSettingsRecord(settingsFile()));
    QCOMPARE(bag.size(), 12);
    bag.WriteProperty(QStringLiteral("frmEditorLeft"), 600.0f);
    bag.WriteProperty(QStringLiteral("frmEditorTop"), 300.0f);
    bag.WriteProperty(QStringLiteral("frmEditorWidth"), 7200.0f);
    bag.WriteProperty(QStringLiteral("frmEditorHeight"), 5400.0f);
    bag.WriteProperty(QStringLiteral("rtfBackColor"), qint32(0x336699));
    QFile::remove(settingsFile());
    writeSettingsRecord(settingsFile(), bag.Contents());
    chownTree(m_home);

    // The letter alone this time, by its absolute path, in the primary editor.
    startProgram(program, {m_docs + QStringLiteral("/letter.rtf")});
    keys({"ctrl+a", "ctrl+c"});
    QCOMPARE(clipboard().trimmed(), QStringLiteral("Dear reader,\nThis letter came from the command line."));
    keys({"alt+f", "Up", "Return"});
    QTest::qWait(1000);
    stopProgram(program);
    SettingsBag back;
    back.setContents(readSettingsRecord(settingsFile()));
    QCOMPARE(std::get<float>(back.ReadProperty(QStringLiteral("frmEditorLeft"))), 600.0f);
    QCOMPARE(std::get<float>(back.ReadProperty(QStringLiteral("frmEditorTop"))), 300.0f);
    QCOMPARE(std::get<float>(back.ReadProperty(QStringLiteral("frmEditorWidth"))), 7200.0f);
    QCOMPARE(std::get<float>(back.ReadProperty(QStringLiteral("frmEditorHeight"))), 5400.0f);
    QCOMPARE(std::get<qint32>(back.ReadProperty(QStringLiteral("rtfBackColor"))), qint32(0x336699));

    // Nothing was written beside the installed program, or anywhere else in it.
    QCOMPARE(filesUnder(m_root), m_installedFiles);
}

void TestInstalled::viewerModuleLoadsFromItsInstalledPlace()
{
    if (m_display.isEmpty())
        QSKIP("no display");
    // The web engine goes through a proxy on loopback: the publisher's page reaches
    // this server, wherever the publisher's host would be.
    LoopbackHttpServer server;
    QVERIFY(server.start());
    server.serve(QStringLiteral("http://www.quelt.example/Free_Downloads.htm"), "text/html",
                 "<html><head><title>Free downloads</title></head><body>Free downloads</body></html>");
    const QString proxy = server.baseAddress();
    QProcess program;
    startProgram(program, {}, {"http_proxy=" + proxy, "HTTP_PROXY=" + proxy, "no_proxy=", "NO_PROXY="});
    // Close the primary editor; the frame's own menus come back: Online > Free Downloads Page.
    keys({"alt+f", "Up", "Return", "alt+o", "d"});
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests.filter(QStringLiteral("Free_Downloads.htm")).isEmpty(), 30000);
    // The module in the process is the installed one.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    maps.close();
    stopProgram(program);
    const QByteArray installedModule = QFile::encodeName(m_root + QLatin1Char('/') +
                                                         m_installedFiles.filter(QStringLiteral("quelt-viewer.so")).value(0));
    QVERIFY2(mapped.contains(installedModule), "the viewer module was not loaded from its installed folder");
}

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
