// quelt-rtf: run as a program on files, with its exit status, its output files and its
// one-line failures; and the plain text it makes of paragraphs and tables.

#include "testfiles.h"
#include "pdftext.h"
#include "convert.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run of a program gave. exitCode stays -1 when the program timed out or did not exit
// normally; out and err hold its raw standard output and error.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end (at most 30 s) and keeps what it said.
Run runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    // On a timeout the process is killed and waited for, and the Run goes back with exitCode -1
    // and empty output.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash also gives -1, whatever exitCode() would report.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run runTool(const QStringList &arguments)
{
    // QUELT_RTF_TOOL is the path of the built tool; initTestCase checks that it exists.
    return runProgram(QStringLiteral(QUELT_RTF_TOOL), arguments);
}

// The user the tests run as, or "nobody" when they run as root (as CI does): a
// folder's permissions only hold for a user without root's rights.
constexpr uid_t kNobody = 65534;

// A private folder that holds a copy of the tool, its tmp folder and the files of one run.
// asNobody is fixed when the Stage is built, from whether the effective user is root.
struct Stage {
    QTemporaryDir dir;
    bool asNobody = ::geteuid() == 0;

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Owned by the user the tool runs as.
    bool giveAway(const QString &path) const
    {
        // Without root nothing needs changing and the result is true; as root the file is handed
        // to nobody, and a failed chown gives false.
        return !asNobody || ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
    }
};

// Runs the staged tool as the stage's user; `fileSizeLimit` > 0 caps the size of any
// file it writes (a disk that fills up halfway).
Run runStaged(const Stage &stage, const QStringList &arguments, qint64 fileSizeLimit)
{
    // The command nests, outermost first, like this: prlimit --fsize=8192 -- setpriv --reuid=65534
    // ... env TMPDIR=<stage>/tmp HOME=<stage>/tmp <stage>/quelt-rtf convert IN OUT. prlimit and
    // setpriv appear only when needed, and each one execs the next, so the size limit holds for
    // the tool.
    QStringList command;
    if (fileSizeLimit > 0)
        command << QStringLiteral("prlimit") << QStringLiteral("--fsize=%1").arg(fileSizeLimit) << QStringLiteral("--");
    if (stage.asNobody)
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(kNobody)
                << QStringLiteral("--regid=%1").arg(kNobody) << QStringLiteral("--clear-groups");
    // TMPDIR and HOME point into the stage's tmp folder, so anything the tool puts there can be
    // checked afterwards for leftovers.
    command << QStringLiteral("env") << QStringLiteral("TMPDIR=") + stage.path(QStringLiteral("tmp"))
            << QStringLiteral("HOME=") + stage.path(QStringLiteral("tmp")) << stage.path(QStringLiteral("quelt-rtf"));
    command << arguments;
    // A file grown past the cap raises SIGXFSZ; ignored, the write fails instead, as
    // on a full disk.
    const QStringList script{QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; exec \"$@\""), QStringLiteral("sh")};
    // "sh" fills $0, so "$@" is exactly the command. An ignored signal stays ignored across exec,
    // so the trap holds for every program the command runs.
    return runProgram(QStringLiteral("sh"), script + command);
}

QString fixture(const char *name)
{
    // Fixtures are read from the interop folder under QUELT_TEST_DATA.
    return QStringLiteral(QUELT_TEST_DATA "/interop/") + QLatin1String(name);
}

} // namespace

class TestQueltRtfTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void textOfParagraphsAndTables();
    void convertsTextToEveryFormat();
    void convertsRtfTableToTabbedText();
    void rtfOutputReadsBack();
    void convertsToPdf();
    void longParagraphLosesNothingAcrossPages();
    void pagesCarryHeadersAndFooters_data();
    void pagesCarryHeadersAndFooters();
    void missingGlyphsAreSaid();
    void hostileDocumentsGiveAPdfOrOneFailure_data();
    void hostileDocumentsGiveAPdfOrOneFailure();
    void rtfToTextShowsMarkersAndNotes_data();
    void rtfToTextShowsMarkersAndNotes();
    void failures_data();
    void failures();
    void informationOptions_data();
    void informationOptions();
    void savesWhereTheFolderIsClosed_data();
    void savesWhereTheFolderIsClosed();

private:
    // Output folder shared by the tests that run the tool directly; the failure rows require that
    // x.txt is never created in it.
    QTemporaryDir m_dir;
};

void TestQueltRtfTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(QUELT_RTF_TOOL)), QUELT_RTF_TOOL);
}

// A file the user may write, in a folder they may not change (a shared document):
// saving writes the file in place, and a write that fails halfway (the disk full)
// leaves the old content whole. Nothing is left behind either way.
void TestQueltRtfTool::savesWhereTheFolderIsClosed_data()
{
    // A limit of 0 adds no prlimit. The input is 400 lines of about 50 bytes, some 20 KB, far past
    // the 8192-byte cap, so that save must fail.
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved in place") << qint64(0) << true;
    QTest::newRow("disk full halfway") << qint64(8192) << false;
}

void TestQueltRtfTool::savesWhereTheFolderIsClosed()
{
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, saved);
    Stage stage;
    QVERIFY(stage.dir.isValid());
    const auto mode = [](const QString &path, mode_t m) { return ::chmod(QFile::encodeName(path).constData(), m) == 0; };
    // QTemporaryDir creates its folder as 0700; 0755 lets nobody reach and run the copy of the
    // tool inside it.
    QVERIFY(mode(stage.dir.path(), 0755));
    QVERIFY(QFile::copy(QStringLiteral(QUELT_RTF_TOOL), stage.path(QStringLiteral("quelt-rtf"))));
    QVERIFY(mode(stage.path(QStringLiteral("quelt-rtf")), 0755));
    QVERIFY(QDir(stage.dir.path()).mkdir(QStringLiteral("tmp")));
    // tmp is open to everyone, so the tool can write there whichever user it runs as.
    QVERIFY(mode(stage.path(QStringLiteral("tmp")), 0777));
    const QString in = stage.path(QStringLiteral("new.rtf"));
    QByteArray body;
    for (int i = 0; i < 400; ++i)
        body += "The new text of the shared document, line " + QByteArray::number(i) + ".\\par\n";
    QVERIFY(writeFile(in, "{\\rtf1\\ansi " + body + "}"));
    QVERIFY(mode(in, 0644));

    const QString shared = stage.path(QStringLiteral("shared"));
    QVERIFY(QDir(stage.dir.path()).mkdir(QStringLiteral("shared")));
    const QString target = QDir(shared).filePath(QStringLiteral("report.rtf"));
    const QByteArray old = "{\\rtf1\\ansi The old text.\\par}";
    QVERIFY(writeFile(target, old));
    QVERIFY(stage.giveAway(target));
    QVERIFY(mode(target, 0644));
    // The folder takes no new file from the user: root's own for nobody, read-only
    // for the user themselves.
    QVERIFY(mode(shared, stage.asNobody ? 0755 : 0555));
    struct stat before {};
    // The inode and owner from before the run let the success case prove that the same file was
    // written in place.
    QVERIFY(::stat(QFile::encodeName(target).constData(), &before) == 0);

    const Run run = runStaged(stage, {QStringLiteral("convert"), in, target}, fileSizeLimit);
    // The folder is opened again before any check, so a failing check cannot leave it closed for
    // cleanup.
    QVERIFY(mode(shared, 0755));
    const QByteArray now = readFile(target);
    if (saved) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(now.startsWith("{\\rtf1"));
        QVERIFY(now.contains("line 399."));
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino); // the same file, its owner and mode kept
        QCOMPARE(after.st_uid, before.st_uid);
    } else {
        QVERIFY(run.exitCode != 0);
        // The failure line must carry the number 61 in parentheses, and the target must still hold
        // the old bytes exactly.
        QVERIFY2(run.err.contains("(61)"), run.err.constData());
        QCOMPARE(now, old);
    }
    // Whether the save worked or not, the shared folder holds report.rtf and nothing else, hidden
    // files included.
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("report.rtf")});
    // no backup left behind
    QCOMPARE(QDir(stage.path(QStringLiteral("tmp"))).entryList({QStringLiteral("report.rtf*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

// documentText must put a tab between the cells of a row, a newline after each row and each
// paragraph, a space between the paragraphs of one cell, a merged cell only once, and a newline
// for a line separator.
void TestQueltRtfTool::textOfParagraphsAndTables()
{
    // Paragraph, a 2 x 3 table with a merged cell and a two-paragraph cell, paragraph.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Before"));
    QTextTable *table = cursor.insertTable(2, 3);
    // Row 0, column 1, one row by two columns: row 0 column 2 is covered, so row 0 gives
    // "a\tmerged" with no tab for the covered cell.
    table->mergeCells(0, 1, 1, 2);
    const auto put = [table](int row, int column, const QString &text) {
        QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
        cell.insertText(text);
    };
    put(0, 0, QStringLiteral("a"));
    put(0, 1, QStringLiteral("merged"));
    put(1, 0, QStringLiteral("c"));
    put(1, 2, QStringLiteral("e"));
    QTextCursor twoParagraphs = table->cellAt(1, 1).firstCursorPosition();
    twoParagraphs.insertText(QStringLiteral("d1"));
    twoParagraphs.insertBlock();
    twoParagraphs.insertText(QStringLiteral("d2"));
    // Moving to the end puts the cursor in the block after the table, where "After" is added.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("After"));
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("line two"));

    QCOMPARE(quelt::tool::documentText(doc),
             QStringLiteral("Before\n"
                            "a\tmerged\n"
                            "c\td1 d2\te\n"
                            "After\nline two\n"));
}

// The output format follows the extension, whatever its case, as "OUT.HTML" shows. The text file
// must be UTF-8 with LF line ends.
void TestQueltRtfTool::convertsTextToEveryFormat()
{
    const QString in = m_dir.filePath("in.txt");
    QVERIFY(writeFile(in, "caf\xE9\r\nsecond line\r\n")); // Windows-1252, CR LF

    const Run toText = runTool({QStringLiteral("convert"), in, m_dir.filePath("out.txt")});
    QCOMPARE(toText.exitCode, 0);
    QVERIFY2(toText.err.isEmpty(), toText.err.constData());
    // Two CR LF line ends give three blocks, "café", "second line" and an empty one, and each ends
    // with a newline, hence the final "\n\n".
    QCOMPARE(readFile(m_dir.filePath("out.txt")), QByteArray("caf\xC3\xA9\nsecond line\n\n"));

    const Run toHtml = runTool({QStringLiteral("convert"), in, m_dir.filePath("OUT.HTML")});
    QCOMPARE(toHtml.exitCode, 0);
    QTextDocument html;
    html.setHtml(QString::fromUtf8(readFile(m_dir.filePath("OUT.HTML"))));
    // toPlainText puts newlines only between blocks, so the same three blocks give a single
    // newline at the end.
    QCOMPARE(html.toPlainText(), QStringLiteral("café\nsecond line\n"));

    const Run toRtf = runTool({QStringLiteral("convert"), in, m_dir.filePath("out.rtf")});
    QCOMPARE(toRtf.exitCode, 0);
    QVERIFY(readFile(m_dir.filePath("out.rtf")).startsWith("{\\rtf1"));
}

void TestQueltRtfTool::convertsRtfTableToTabbedText()
{
    const QString out = m_dir.filePath("table.txt");
    // The fixture's table must come out as tab-separated cells, one line per row.
    const Run run = runTool({QStringLiteral("convert"), fixture("table.rtf"), out});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(readFile(out)),
             QStringLiteral("Prices\nItem\tCost\nTea\t2 €\nAfter the table\n"));
}

void TestQueltRtfTool::rtfOutputReadsBack()
{
    // RTF in, RTF out, RTF in again: the text and its cells survive.
    const QString rtf = m_dir.filePath("again.rtf");
    // The RTF written from the fixture must read back to the same text as the fixture itself
    // gives.
    QCOMPARE(runTool({QStringLiteral("convert"), fixture("table.rtf"), rtf}).exitCode, 0);
    const QString out = m_dir.filePath("again.txt");
    QCOMPARE(runTool({QStringLiteral("convert"), rtf, out}).exitCode, 0);
    QCOMPARE(QString::fromUtf8(readFile(out)),
             QStringLiteral("Prices\nItem\tCost\nTea\t2 €\nAfter the table\n"));
}

void TestQueltRtfTool::convertsToPdf()
{
    const QString out = m_dir.filePath("table.pdf");
    const Run run = runTool({QStringLiteral("convert"), fixture("table.rtf"), out});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QString text = pdfText(out);
    // All white space is removed so that line breaks and spacing in the extracted text do not
    // matter: "2 €" is looked for as "2€".
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    const QStringList inOrder = {"Prices", "Item", "Cost", "Tea", "2€", "Afterthetable"};
    qsizetype at = 0;
    for (const QString &word : inOrder) {
        // Each search starts where the previous word was found, so the words must appear in this
        // order.
        at = text.indexOf(word, at);
        QVERIFY2(at >= 0, qPrintable(word + QStringLiteral(" missing or out of order in: ") + text));
    }

    // The paper of the locale: Letter where US measures are used, A4 elsewhere.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {out});
    QVERIFY(info.waitForFinished(30000));
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    // The size line of pdfinfo must give the locale's paper: 612 x 792 points for Letter, 595 x
    // 842 for A4.
    const QByteArray paper = us ? "612 x 792 pts (letter)" : "595 x 842 pts (A4)";
    QVERIFY2(info.readAllStandardOutput().contains(paper), paper.constData());
}

// One paragraph over many pages: every word reaches the pages, once and in order,
// however the page breaks fall.
void TestQueltRtfTool::longParagraphLosesNothingAcrossPages()
{
    QStringList words;
    // 40000 words, w0 to w39999, joined by spaces with no newline make a single paragraph.
    for (int i = 0; i < 40000; ++i)
        words << QStringLiteral("w%1").arg(i);
    const QString in = m_dir.filePath("paragraph.txt");
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(words.join(QLatin1Char(' ')).toUtf8());
    file.close();
    const QString out = m_dir.filePath("paragraph.pdf");
    const Run run = runTool({QStringLiteral("convert"), in, out});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(pdfPages(out) > 20, "expected a paragraph over many pages");

    // The page numbers at the feet are plain numbers; the words all start with "w".
    const QStringList printed = pdfText(out).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                    .filter(QRegularExpression(QStringLiteral("^w")));
    // Only the tokens that begin with "w" are kept. Equal counts and an equal word at every index
    // show that no word was lost, doubled or reordered at a page break.
    QCOMPARE(printed.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i)
        QVERIFY2(printed[i] == words[i], qPrintable(QStringLiteral("at %1: %2").arg(i).arg(printed[i])));
}

void TestQueltRtfTool::pagesCarryHeadersAndFooters_data()
{
    QTest::addColumn<QByteArray>("parts");
    // The first and last line of each of the first three pages, joined by '|' ("%1" is
    // the number of pages); "" where the page has no header or footer.
    QTest::addColumn<QStringList>("pages");
    // The footer gives the current page through \chpgn and the total through a NUMPAGES field
    // whose stored result is 9; the expected lines put the real page count in place of %1, so the
    // stored result must not be printed.
    const QByteArray footer = "{\\footer\\pard\\qc Page \\chpgn  of {\\field{\\*\\fldinst NUMPAGES }{\\fldrslt 9}}\\par}";
    // The PAGE field's stored result is 7, yet the pages must read 1, 2 and 3.
    QTest::newRow("the same on every page, numbers from the page")
        << "{\\header\\pard\\b Quelt head {\\field{\\*\\fldinst { PAGE \\\\* MERGEFORMAT}}{\\fldrslt {7}}}\\par}" + footer
        << QStringList{"Quelt head 1|Page 1 of %1", "Quelt head 2|Page 2 of %1", "Quelt head 3|Page 3 of %1"};
    // \titlepg gives the first page its own header, and with no first-page footer that page ends
    // in body text.
    QTest::newRow("a title page of its own")
        << "\\titlepg{\\headerf\\pard Title head\\par}{\\header\\pard Quelt head\\par}" + footer
        << QStringList{"Title head|", "Quelt head|Page 2 of %1", "Quelt head|Page 3 of %1"};
    // With \facingp, odd pages take the right header and even pages the left one: right, left,
    // right for pages 1 to 3.
    QTest::newRow("left and right pages")
        << QByteArray("\\facingp{\\headerl\\pard Left head\\par}{\\headerr\\pard Right head\\par}"
                      "{\\footer\\pard Foot\\par}")
        << QStringList{"Right head|Foot", "Left head|Foot", "Right head|Foot"};
    // Without a footer of the document's own, the pages keep the number at their foot.
    QTest::newRow("a header only") << QByteArray("{\\header\\pard Quelt head\\par}")
                                   << QStringList{"Quelt head|1", "Quelt head|2", "Quelt head|3"};
}

// Converted to PDF, each page carries its header at the top and its footer at the
// bottom, the page numbers in them filled in, and nothing of them in the body.
void TestQueltRtfTool::pagesCarryHeadersAndFooters()
{
    QFETCH(QByteArray, parts);
    QFETCH(QStringList, pages);
    // 150 short paragraphs are enough for at least three pages; each one must appear exactly once
    // in the body.
    QByteArray body;
    for (int i = 1; i <= 150; ++i)
        body += "Body " + QByteArray::number(i) + "\\par ";
    const QString in = m_dir.filePath("headers.rtf");
    QVERIFY(writeFile(in, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\headery500\\footery500 " + parts + body + "}"));
    const QString out = m_dir.filePath("headers.pdf");
    const Run run = runTool({QStringLiteral("convert"), in, out});
    QCOMPARE(run.exitCode, 0);
    const int count = pdfPages(out);
    QVERIFY2(count >= 3, "expected three pages at least");
    // pdftotext ends each page with a form feed.
    const QStringList printed = pdfText(out).split(QLatin1Char('\f'));
    // A form feed ends each page, so count pages split into count + 1 pieces, the last one after
    // the final feed.
    QCOMPARE(printed.size(), count + 1);
    int bodyLines = 0;
    for (int i = 0; i < count; ++i) {
        QStringList lines = printed[i].split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.simplified();
        lines.removeAll(QString());
        // Body lines are counted over all pages and must total 150, which catches a line lost or
        // doubled at a break; header and footer lines never match "^Body \d+$".
        bodyLines += int(lines.filter(QRegularExpression(QStringLiteral("^Body \\d+$"))).size());
        // Only the first three pages are checked against the expected lines; later pages only add
        // to the body count.
        if (i >= pages.size())
            continue;
        const QStringList expected = QString(pages[i]).replace(QLatin1String("%1"), QString::number(count)).split(QLatin1Char('|'));
        QCOMPARE(lines.first(), expected.first());
        // When no footer is expected, the last line is compared with itself and must then be a
        // body line, so nothing of a footer appears on that page.
        QCOMPARE(lines.last(), expected.last().isEmpty() ? lines.last() : expected.last());
        if (expected.last().isEmpty())
            QVERIFY2(lines.last().startsWith(QLatin1String("Body")), qPrintable(lines.last()));
    }
    QCOMPARE(bodyLines, 150);
}

// Characters of a script no installed font covers: the converter says so in one
// line, and still writes the PDF with the rest of the text.
void TestQueltRtfTool::missingGlyphsAreSaid()
{
    // missing is a character that no installed font covers, with the name of its script; 0 means
    // every candidate script has a font here.
    const auto [missing, script] = characterWithoutFont();
    QVERIFY2(missing != 0, "every candidate script has a font here");

    const QString in = m_dir.filePath("glyphs.txt");
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // fromUcs4 makes one character even for a code point outside the Basic Multilingual Plane.
    const QString character = QString::fromUcs4(&missing, 1);
    // The character appears three times, so the message must count 3 characters.
    file.write((QStringLiteral("Shown text ") + character + character + QStringLiteral(" and ") + character).toUtf8());
    file.close();
    const QString out = m_dir.filePath("glyphs.pdf");
    const Run run = runTool({QStringLiteral("convert"), in, out});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    const QString expected = QStringLiteral("quelt-rtf: 3 characters (%1) have no font here; install ").arg(script);
    QVERIFY2(lines[0].startsWith(expected), qPrintable(lines[0]));
    // The message must suggest fonts-noto-cjk for Han and fonts-noto for any other script.
    QVERIFY2(lines[0].contains(QLatin1String(script == QLatin1String("Han") ? "fonts-noto-cjk" : "fonts-noto")),
             qPrintable(lines[0]));
    QVERIFY2(pdfText(out).contains(QStringLiteral("Shown text")), "the PDF lost the text that has a font");
}

// Every hostile document gives a PDF, or one line of failure, in bounded time.
void TestQueltRtfTool::hostileDocumentsGiveAPdfOrOneFailure_data()
{
    QTest::addColumn<QString>("path");
    const QDir hostile(QStringLiteral(QUELT_TEST_DATA "/rtf/hostile"));
    // One row per .rtf file in the hostile folder, sorted by name; an empty folder fails the data
    // function itself.
    const QStringList names = hostile.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << hostile.filePath(name);
}

void TestQueltRtfTool::hostileDocumentsGiveAPdfOrOneFailure()
{
    QFETCH(QString, path);
    const QString out = m_dir.filePath("hostile.pdf");
    // An earlier row's PDF is removed first, so it cannot pass for this row's output.
    QFile::remove(out);
    QElapsedTimer clock;
    clock.start();
    const Run run = runTool({QStringLiteral("convert"), path, out});
    // runProgram gives -1 after 30 s or on a crash, and 2 is a usage error, so only 0 and 1 count
    // as an answer.
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, "the converter hung or crashed");
    if (run.exitCode == 0) {
        QVERIFY2(pdfPages(out) >= 1, "no readable PDF");
    } else {
        // A failure must leave no PDF and exactly one line on standard error.
        QVERIFY(!QFile::exists(out));
        QCOMPARE(run.err.count('\n'), 1);
    }
    // The time each file took is logged so that slow documents show in the output.
    qDebug("%s: exit %d in %lld ms", qPrintable(QFileInfo(path).fileName()), run.exitCode, clock.elapsed());
}

namespace {

// List 1: "1." then "1.1." below it; list 2: "a)"; list 3: bullets.
const QByteArray kLists =
    "{\\*\\listtable"
    "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00.\\'01.;}}\\listid1}"
    "{\\list{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'00);}}\\listid2}"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid3}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}{\\listoverride\\listid3\\ls3}}\n";

} // namespace

// Rows check the plain text made of lists, notes, text boxes, fields and merged cells, all given
// the list table above.
void TestQueltRtfTool::rtfToTextShowsMarkersAndNotes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // A \listtext group, when present, gives the marker as written.
    QTest::newRow("list text as written") << QByteArray("\\pard\\ls1{\\listtext 1.\\tab}One\\par\\pard\\ls1{\\listtext 2.\\tab}Two\\par")
                                          << QStringLiteral("1.\tOne\n2.\tTwo\n");
    // Without \listtext, markers come from the list's level text: the level-1 items must count
    // 1.1. and 1.2., "Two" must go on as 2., list 2 must give a) and b), and list 3 a bullet.
    QTest::newRow("markers from the level text")
        << QByteArray("\\pard\\ls1 One\\par\\pard\\ls1\\ilvl1 Sub\\par\\pard\\ls1\\ilvl1 Sub\\par\\pard\\ls1 Two\\par"
                      "\\pard\\ls2 x\\par\\pard\\ls2 y\\par\\pard\\ls3 dot\\par\\pard plain\\par")
        << QStringLiteral("1.\tOne\n1.1.\tSub\n1.2.\tSub\n2.\tTwo\na)\tx\nb)\ty\n\u2022\tdot\nplain\n");
    // Footnote marks become numbers in the text, and the notes come after the body, below a line
    // of underscores, in their order.
    QTest::newRow("notes at the end under a separator")
        << QByteArray("Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note one.}, more"
                      "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note two.}\\par End\\par")
        << QStringLiteral("Text1, more2\nEnd\n__________\n1 Note one.\n2 Note two.\n");
    // The text box's text must come out on a line of its own, and the SYMBOL field must give the
    // character in the expected text rather than its stored result "a".
    QTest::newRow("text box and symbol")
        << QByteArray("a{\\shp{\\*\\shpinst{\\sp{\\sn fFilled}{\\sv 0}}{\\shptxt box}}}"
                      "{\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\"}{\\fldrslt a}}\\par")
        << QStringLiteral("a\nbox\n\u03B1\n");
    // \clmgf begins a merge and \clmrg continues it, so the two merged cells give "ab" once, then
    // a tab and "c".
    QTest::newRow("merged cells once")
        << QByteArray("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl ab\\cell\\cell c\\cell\\row\\pard after")
        << QStringLiteral("ab\tc\nafter\n");
}

void TestQueltRtfTool::rtfToTextShowsMarkersAndNotes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    const QString in = m_dir.filePath("markers.rtf");
    // Each body is wrapped with the RTF header, the font table and kLists, so every row can name
    // the lists ls1 to ls3.
    QVERIFY(writeFile(in, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + kLists + body + "}"));
    const QString out = m_dir.filePath("markers.txt");
    const Run run = runTool({QStringLiteral("convert"), in, out});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(readFile(out)), text);
}

void TestQueltRtfTool::informationOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("firstLine"); // of standard output
    // Each option's expected first line of standard output.
    QTest::newRow("--version") << "--version" << "quelt-rtf (QueltEditor) 1.0.0";
    QTest::newRow("--help") << "--help" << "Usage: quelt-rtf convert IN OUT";
    QTest::newRow("-h") << "-h" << "Usage: quelt-rtf convert IN OUT";
}

// --help and --version answer on standard output and succeed, as GNU programs do.
void TestQueltRtfTool::informationOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, firstLine);
    // The option alone, with no command, must succeed with nothing on standard error.
    const Run run = runTool({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out).section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(run.err.isEmpty());
}

// Usage errors exit with 2; a failure with a file exits with 1 and gives its description with the
// number in parentheses. A PDF output that cannot be written gives "cannot write" and the path
// instead.
void TestQueltRtfTool::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // found in the one line on standard error

    const QString existing = fixture("table.rtf");
    const QString out = m_dir.filePath("x.txt");
    QTest::newRow("no arguments") << QStringList() << 2 << QStringLiteral("Usage: quelt-rtf convert IN OUT");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("show"), existing, out} << 2
                                     << QStringLiteral("Usage:");
    QTest::newRow("missing output") << QStringList{QStringLiteral("convert"), existing} << 2
                                    << QStringLiteral("Usage:");
    QTest::newRow("missing input") << QStringList{QStringLiteral("convert"), m_dir.filePath("none.rtf"), out} << 1
                                   << QStringLiteral("File not found (53)");
    QTest::newRow("input folder missing")
        << QStringList{QStringLiteral("convert"), m_dir.filePath("no/none.rtf"), out} << 1
        << QStringLiteral("Path not found (76)");
    QTest::newRow("binary input") << QStringList{QStringLiteral("convert"), m_dir.filePath("binary.doc"), out} << 1
                                  << QStringLiteral("Invalid file format (321)");
    // The .odt extension names no output format the tool knows.
    QTest::newRow("unknown output format")
        << QStringList{QStringLiteral("convert"), existing, m_dir.filePath("x.odt")} << 1
        << QStringLiteral("unknown output format");
    QTest::newRow("output folder missing")
        << QStringList{QStringLiteral("convert"), existing, m_dir.filePath("no/x.rtf")} << 1
        << QStringLiteral("Path not found (76)");
    QTest::newRow("text output folder missing")
        << QStringList{QStringLiteral("convert"), existing, m_dir.filePath("no/x.txt")} << 1
        << QStringLiteral("Path not found (76)");
    QTest::newRow("PDF output folder missing")
        << QStringList{QStringLiteral("convert"), existing, m_dir.filePath("no/x.pdf")} << 1
        << QStringLiteral("cannot write ") + m_dir.filePath("no/x.pdf");
}

void TestQueltRtfTool::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Rewritten for every row: eight bytes that contain NULs, which the "binary input" row expects
    // to give 321.
    QVERIFY(writeFile(m_dir.filePath("binary.doc"), QByteArray("\xD0\xCF\x11\xE0\x00\x00\x00\x00", 8)));

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(message), qPrintable(err));
    // A failure with a file must be exactly one line that ends in a newline, and x.txt must not
    // have been created.
    if (exitCode == 1) {
        QVERIFY2(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
        QVERIFY(!QFile::exists(m_dir.filePath("x.txt")));
    }
    // Standard output stays empty on every failure.
    QVERIFY(run.out.isEmpty());
}

QTEST_MAIN(TestQueltRtfTool)
#include "tst_quelt_rtf_tool.moc"
