/*
 * Tests how command-line arguments become a request and a list of absolute file paths, and how the
 * frame then opens those files. The parsing rows run parseCommandLine against a fixed working
 * folder, so relative names resolve to known paths. The opening tests write sample documents into
 * a temporary folder and queue one Ignore answer for each failure box they expect. They then pass
 * the parsed list to openDocuments and compare the editors made, their texts and the titles of the
 * boxes shown. The last test types into the primary editor first, so that the file has to go to a
 * new editor.
 */
#include "framefixture.h"

#include "app/commandline.h"

#include <QFile>

using namespace quelt;

namespace {

// Parent folders are made first so that nested names such as sub/d.rtf can be written. A failed
// open records a test failure but only returns from this helper, so the calling test keeps
// running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Trimmed so that the paragraph end of an RTF document or the newline ending b.txt does not take
// part in the comparisons.
QString textOf(const frmEditor *editor)
{
    return editor->Rtf->Text().trimmed();
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("request");
        QTest::addColumn<QStringList>("files");
        // Requests go through the table as int, so the column needs no metatype for the enum.
        const int run = int(CommandLine::Request::Run);
        QTest::newRow("no arguments") << QStringList{} << run << QStringList{};
        // Resolved against /work/dir: "a.rtf" gives /work/dir/a.rtf, "../b.txt" climbs to
        // /work/b.txt, and the "./" in an absolute path is cleaned away.
        QTest::newRow("relative and absolute") << QStringList{"a.rtf", "../b.txt", "/x/./c.rtf"} << run
                                               << QStringList{"/work/dir/a.rtf", "/work/b.txt", "/x/c.rtf"};
        // A file URL becomes a local path with its escapes decoded, so %20 turns into a space.
        QTest::newRow("file URL") << QStringList{"file:///tmp/a%20b.rtf"} << run << QStringList{"/tmp/a b.rtf"};
        // After "--" every argument is a file name, even one that looks like an option.
        QTest::newRow("dash name after --") << QStringList{"--", "-x.rtf", "--help"} << run
                                            << QStringList{"/work/dir/-x.rtf", "/work/dir/--help"};
        // Help is the request, but the file given before it is still resolved and kept.
        QTest::newRow("help") << QStringList{"a.rtf", "--help"} << int(CommandLine::Request::Help) << QStringList{"/work/dir/a.rtf"};
        QTest::newRow("version") << QStringList{"--version"} << int(CommandLine::Request::Version) << QStringList{};
        // An unknown option wins over everything else: no files are kept, even the valid one that
        // follows it.
        QTest::newRow("unknown option") << QStringList{"-q", "a.rtf"} << int(CommandLine::Request::BadOption) << QStringList{};
    }

    void parsing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, request);
        QFETCH(QStringList, files);
        // The program name goes in front as the first argument, the way the real argument list
        // arrives.
        const CommandLine line = parseCommandLine(QStringList{"quelt-editor"} + args, QStringLiteral("/work/dir"));
        QCOMPARE(int(line.request), request);
        QCOMPARE(line.files, files);
        // Only a bad option records which argument was rejected.
        if (line.request == CommandLine::Request::BadOption)
            QCOMPARE(line.badOption, QStringLiteral("-q"));
    }

    // Each file opens in an editor window of its own, the first in the primary
    // editor; a file that cannot be read shows Open's failure box (answered Ignore)
    // and leaves the rest opening.
    void filesOpenInEditors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("texts");     // of the editors, in the order they were made
        QTest::addColumn<QStringList>("boxTitles"); // of the failure boxes shown
        QTest::newRow("one file") << QStringList{"a.rtf"} << QStringList{"Alpha bold"} << QStringList{};
        QTest::newRow("two files") << QStringList{"a.rtf", "c.rtf"} << QStringList{"Alpha bold", "Gamma"} << QStringList{};
        // The missing file still gets an editor, left empty, and its failure box is the only one
        // shown.
        QTest::newRow("missing between two good")
            << QStringList{"a.rtf", "missing.rtf", "c.rtf"} << QStringList{"Alpha bold", "", "Gamma"} << QStringList{"53"};
        QTest::newRow("missing first") << QStringList{"missing.rtf", "a.rtf"} << QStringList{"", "Alpha bold"}
                                       << QStringList{"53"};
        QTest::newRow("plain text") << QStringList{"b.txt"} << QStringList{"Beta {plain} \\text"} << QStringList{};
        QTest::newRow("relative path") << QStringList{"sub/../sub/d.rtf"} << QStringList{"Delta"} << QStringList{};
        // A folder is treated like a file that cannot be read: an empty editor and a failure box,
        // whose title differs from the missing file's.
        QTest::newRow("folder") << QStringList{"sub", "a.rtf"} << QStringList{"", "Alpha bold"} << QStringList{"75"};
    }

    void filesOpenInEditors()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, boxTitles);
        FrameFixture f;
        QTemporaryDir docs;
        writeFile(docs.filePath("a.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Alpha \\b bold\\b0\\par}");
        writeFile(docs.filePath("b.txt"), "Beta {plain} \\text\n");
        writeFile(docs.filePath("c.rtf"), "{\\rtf1 Gamma\\par}");
        writeFile(docs.filePath("sub/d.rtf"), "{\\rtf1 Delta\\par}");
        // Each expected box takes one queued Ignore, so opening carries on with the next file.
        for (int i = 0; i < boxTitles.size(); ++i)
            f.prompts.answer(MsgResult::Ignore);

        MDIEditor &frame = f.start();
        // Parsing against the temporary folder makes every argument relative to the documents
        // written above.
        const CommandLine line = parseCommandLine(QStringList{"quelt-editor"} + args, docs.path());
        frame.openDocuments(line.files);

        const QList<frmEditor *> editors = f.editors();
        QCOMPARE(editors.size(), texts.size());
        // The first file goes into the existing primary editor rather than a new one.
        QCOMPARE(editors.first(), f.primary());
        QStringList shownTexts;
        for (const frmEditor *e : editors) {
            shownTexts << textOf(e);
            QVERIFY(e->isVisible());
        }
        QCOMPARE(shownTexts, texts);
        QStringList titles;
        for (const ScriptedPrompts::Shown &box : f.prompts.shown) {
            // Every failure box must offer abort, retry and ignore, the style whose Ignore answer
            // was queued.
            QCOMPARE(box.style, MsgStyle::CriticalAbortRetryIgnore);
            titles << box.title;
        }
        QCOMPARE(titles, boxTitles);
        // The last file's window is the one in front.
        QCOMPARE(frame.mdiArea()->currentSubWindow(), editors.last());
    }

    // In "Alpha bold", offset 6 with length 4 covers "bold", which must read as bold; offsets 0 to
    // 5 cover "Alpha", which must not.
    void rtfKeepsItsFormatting()
    {
        FrameFixture f;
        QTemporaryDir docs;
        writeFile(docs.filePath("a.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Alpha \\b bold\\b0\\par}");
        f.start().openDocuments({docs.filePath("a.rtf")});
        RichTextBox *rtf = f.primary()->Rtf;
        rtf->setSelStart(6);
        rtf->setSelLength(4);
        QCOMPARE(rtf->SelBold(), std::optional<bool>(true));
        rtf->setSelStart(0);
        rtf->setSelLength(5);
        QCOMPARE(rtf->SelBold(), std::optional<bool>(false));
    }

    // Typing a character and deleting it marks the primary editor as touched even though it is
    // empty again. The file must therefore open in a second editor, and the primary stays blank.
    void touchedPrimaryEditorIsLeftAlone()
    {
        FrameFixture f;
        QTemporaryDir docs;
        writeFile(docs.filePath("c.rtf"), "{\\rtf1 Gamma\\par}");
        MDIEditor &frame = f.start();
        // Typed into and then emptied again: still not untouched.
        QTest::keyClicks(f.primary()->Rtf, "x");
        QTest::keyClick(f.primary()->Rtf, Qt::Key_Backspace);
        QVERIFY(f.primary()->Rtf->Text().isEmpty());
        frame.openDocuments({docs.filePath("c.rtf")});
        QCOMPARE(f.editors().size(), 2);
        QCOMPARE(textOf(f.editors().at(1)), QStringLiteral("Gamma"));
        QVERIFY(textOf(f.primary()).isEmpty());
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
