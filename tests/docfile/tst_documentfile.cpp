// Reading and writing document files: which bytes become which text, which failure
// each kind of bad path gives, and that a failed save leaves the old file alone.

#include "asnobody.h"
#include "testfiles.h"
#include "rtf/documentfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using quelt::rtf::FileResult;
using quelt::rtf::loadDocumentFile;
using quelt::rtf::saveDocumentFile;

namespace {

// A document whose text is bold, so that a load that keeps old formatting shows.
void fillWithBoldText(QTextDocument *doc, const QString &text)
{
    // Clearing first leaves only the given text, and that text carries an explicit FontWeight
    // property that a later load has to drop.
    doc->clear();
    QTextCursor cursor(doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(text, bold);
}

} // namespace

// m_dir holds the files of every row. initTestCase writes plain.txt into it, and later rows build
// paths below that file to name a regular file where a folder is expected.
class TestDocumentFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void loadsPlainText_data();
    void loadsPlainText();
    void loadFailures_data();
    void loadFailures();
    void loadUnreadableFile();
    void loadsRtf();

    void savesRtfAndReadsItBack();
    void saveFailures_data();
    void saveFailures();
    void saveIntoPipe();
    void saveIntoReadOnlyFolder();
    void failedSaveKeepsOldFile();

private:
    QTemporaryDir m_dir;
};

void TestDocumentFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // plain.txt must exist before the rows that use "plain.txt/..." run; those rows expect Path
    // not found because a file stands in the folder's place.
    QVERIFY(writeFile(m_dir.filePath("plain.txt"), "plain\n"));
}

// Each row pairs raw bytes with the text a load must produce: UTF-8 with and without a byte-order
// mark, UTF-16 in both byte orders told apart by their marks, Windows-1252, invalid UTF-8 read as
// Windows-1252, mixed line ends, an empty file, and RTF-looking text that does not open the file
// and so stays plain.
void TestDocumentFile::loadsPlainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")
                           << QStringLiteral("café € \U0001F600");
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9")
                                                << QStringLiteral("été");
    // The explicit length of 12 keeps the embedded NUL bytes, where the C-string constructor would
    // stop at the first one.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEh\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 12)
                               << QStringLiteral("hé€\U0001F600");
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0h\0\xE9\x20\xAC\xD8\x3D\xDE\x00", 12)
                               << QStringLiteral("hé€\U0001F600");
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 \x93quoted\x94 \x9C")
                                  << QStringLiteral("café € “quoted” œ");
    QTest::newRow("broken UTF-8 read as Windows-1252") << QByteArray("\xC3\x28 \xC3\xA9")
                                                       << QStringLiteral("Ã( Ã©");
    // CR LF, a lone CR and a lone LF must all become a single LF.
    QTest::newRow("line ends of every system") << QByteArray("a\r\nb\rc\nd")
                                               << QStringLiteral("a\nb\nc\nd");
    // An empty file is a successful load that gives an empty document.
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("RTF header not at the start")
        << QByteArray("see {\\rtf1 \\b x}") << QStringLiteral("see {\\rtf1 \\b x}");
}

// Every row rewrites the same text.txt. The document starts with bold text in a non-default font,
// so a load that swapped only the characters and kept the old character formats would fail the
// property checks below.
void TestDocumentFile::loadsPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = m_dir.filePath("text.txt");
    QVERIFY(writeFile(path, bytes));

    QTextDocument doc;
    const QFont base(QStringLiteral("DejaVu Sans Mono"), 17);
    doc.setDefaultFont(base);
    fillWithBoldText(&doc, QStringLiteral("old bold text"));

    const FileResult result = loadDocumentFile(path, &doc);
    // Success is number 0 together with an empty description.
    QCOMPARE(result.number, 0);
    QVERIFY(result.description.isEmpty());
    QCOMPARE(doc.toPlainText(), text);

    // Plain text carries no formatting: every fragment shows in the base font.
    QCOMPARE(doc.defaultFont(), base);
    // Walks every fragment of every block; a fragment that carries FontWeight, FontFamilies or
    // FontPointSize means formatting was kept from the old bold text or added by the load.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QVERIFY2(!format.hasProperty(QTextFormat::FontWeight), qPrintable(it.fragment().text()));
            QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
            QVERIFY(!format.hasProperty(QTextFormat::FontPointSize));
        }
    }
}

// Each failure pairs a number with its description: 53 for a missing file in a folder that exists,
// 76 when a folder on the way is missing or is a file, 75 for a folder, an empty name or a device,
// and 321 for NUL bytes without a UTF-16 mark, even a single NUL at the end.
void TestDocumentFile::loadFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("content"); // written to `path` first unless null
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");

    const QString notFound = QStringLiteral("File not found");
    const QString pathNotFound = QStringLiteral("Path not found");
    const QString access = QStringLiteral("Path/File access error");
    const QString format = QStringLiteral("Invalid file format");

    QTest::newRow("missing file") << m_dir.filePath("none.txt") << QByteArray() << 53 << notFound;
    QTest::newRow("missing folder") << m_dir.filePath("nofolder/a.txt") << QByteArray() << 76 << pathNotFound;
    QTest::newRow("file used as a folder") << m_dir.filePath("plain.txt/a.txt") << QByteArray() << 76
                                           << pathNotFound;
    QTest::newRow("folder") << m_dir.path() << QByteArray() << 75 << access;
    QTest::newRow("empty name") << QString() << QByteArray() << 75 << access;
    // A character device is not a regular file, so it is refused with 75 like a folder.
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QByteArray() << 75 << access;
    // The start of an old binary word-processor file: NUL bytes, no UTF-16 mark.
    QTest::newRow("binary file") << m_dir.filePath("old.doc")
                                 << QByteArray("\x31\xBE\x00\x00\x00\xAB\x00\x00text", 12) << 321 << format;
    // The length of 11 keeps the final NUL byte that makes this file binary.
    QTest::newRow("NUL late in text") << m_dir.filePath("nul.txt") << QByteArray("plain text\0", 11) << 321
                                      << format;
}

// QByteArray() is null, so rows without content leave the path as it is: missing, a folder or a
// device. Every failure must leave the document's "unchanged" text in place and make ok() false.
void TestDocumentFile::loadFailures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    QFETCH(QString, description);
    if (!content.isNull())
        QVERIFY(writeFile(path, content));

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("unchanged"));
    const FileResult result = loadDocumentFile(path, &doc);
    QCOMPARE(result.number, number);
    QCOMPARE(result.description, description);
    QVERIFY(!result.ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("unchanged"));
}

void TestDocumentFile::loadUnreadableFile()
{
    // File permissions do not stop root from reading: as root, this runs as nobody.
    if (runningAsRoot()) {
        // The problem text that comes back must be empty for the run to pass.
        const QString problem = runTestFunctionAsNobody("loadUnreadableFile");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    const QString path = m_dir.filePath("secret.txt");
    QVERIFY(writeFile(path, "secret"));
    // Write-only for the owner: the file exists but cannot be read, which must give 70 Permission
    // denied rather than 53.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));

    QTextDocument doc;
    const FileResult result = loadDocumentFile(path, &doc);
    QCOMPARE(result.number, 70);
    QCOMPARE(result.description, QStringLiteral("Permission denied"));
}

void TestDocumentFile::loadsRtf()
{
    // White space before the header still makes it an RTF file.
    const QString path = m_dir.filePath("doc.txt");
    // CR LF and a space come before {\rtf1; compare the plain-text row where the header follows
    // other text and is not taken as RTF.
    QVERIFY(writeFile(path, "\r\n {\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}Plain \\b bold\\b0\\par}"));

    QTextDocument doc;
    const FileResult result = loadDocumentFile(path, &doc);
    QCOMPARE(result.number, 0);
    QCOMPARE(doc.toPlainText().trimmed(), QStringLiteral("Plain bold"));
    QTextCursor cursor(&doc);
    // charFormat() reports the character before the cursor: position 2 follows "Pl", which must be
    // normal weight, and position 8 follows "Plain bo", which must be bold.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Normal));
    cursor.setPosition(8);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TestDocumentFile::savesRtfAndReadsItBack()
{
    const QString path = m_dir.filePath("saved.rtf");
    // The old content is longer than the new RTF, so a save that wrote over the start without
    // cutting the rest would still leave "older" in the file.
    QVERIFY(writeFile(path, "an older, longer file that the save replaces entirely\n"));

    QTextDocument doc;
    fillWithBoldText(&doc, QStringLiteral("Saved text"));
    const FileResult saved = saveDocumentFile(path, doc);
    QCOMPARE(saved.number, 0);

    const QByteArray bytes = readFile(path);
    QVERIFY2(bytes.startsWith("{\\rtf1"), bytes.left(40).constData());
    QVERIFY(!bytes.contains("older"));

    QTextDocument back;
    QCOMPARE(loadDocumentFile(path, &back).number, 0);
    QCOMPARE(back.toPlainText(), QStringLiteral("Saved text"));
    QTextCursor cursor(&back);
    // Position 3 follows "Sav", so the bold weight must survive the round trip through RTF.
    cursor.setPosition(3);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));

    // No temporary file is left beside the saved one.
    const QStringList left = QDir(m_dir.path()).entryList({QStringLiteral("saved*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QStringLiteral("saved.rtf")});
}

// The bad paths give the same numbers as loading does. The /dev/full row is added only where that
// device exists; every write to it fails, which must give 61 Disk full.
void TestDocumentFile::saveFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");

    QTest::newRow("missing folder") << m_dir.filePath("nofolder/a.rtf") << 76 << QStringLiteral("Path not found");
    QTest::newRow("file used as a folder") << m_dir.filePath("plain.txt/a.rtf") << 76
                                           << QStringLiteral("Path not found");
    QTest::newRow("folder") << m_dir.path() << 75 << QStringLiteral("Path/File access error");
    QTest::newRow("empty name") << QString() << 75 << QStringLiteral("Path/File access error");
    if (QFileInfo(QStringLiteral("/dev/full")).exists())
        QTest::newRow("disk full") << QStringLiteral("/dev/full") << 61 << QStringLiteral("Disk full");
}

void TestDocumentFile::saveFailures()
{
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(QString, description);

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("text"));
    const FileResult result = saveDocumentFile(path, doc);
    QCOMPARE(result.number, number);
    QCOMPARE(result.description, description);
}

void TestDocumentFile::saveIntoPipe()
{
    // A pipe (like a device) is written to: renaming a new file over it would put a
    // file in its place. It is opened for reading first, without waiting for a
    // writer, so that the save can open it and its bytes wait in the pipe.
    const QByteArray path = QFile::encodeName(m_dir.filePath("pipe"));
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    // O_NONBLOCK makes this open return at once with no writer present; with a reader open, the
    // save's open for writing can succeed, and what it writes waits in the pipe for the read
    // below.
    const int reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("piped text"));
    const FileResult result = saveDocumentFile(QFile::decodeName(path), doc);
    // One read of up to 65536 bytes takes what the save wrote into the pipe; length is how many
    // bytes arrived.
    QByteArray received(65536, '\0');
    const ssize_t length = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);

    QCOMPARE(result.number, 0);
    struct stat status{};
    // lstat looks at the path itself without following it, so S_ISFIFO fails if anything now
    // stands where the pipe was.
    QCOMPARE(::lstat(path.constData(), &status), 0);
    QVERIFY2(S_ISFIFO(status.st_mode), "the pipe was replaced");
    QVERIFY(length > 0);
    received.truncate(length);
    QVERIFY2(received.startsWith("{\\rtf1") && received.contains("piped text"), received.constData());
}

void TestDocumentFile::saveIntoReadOnlyFolder()
{
    // Folder permissions do not stop root from writing: as root, this runs as nobody.
    if (runningAsRoot()) {
        const QString problem = runTestFunctionAsNobody("saveIntoReadOnlyFolder");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath("old.rtf");
    QVERIFY(writeFile(existing, "old"));
    const QString readOnly = dir.filePath("locked.rtf");
    QVERIFY(writeFile(readOnly, "locked"));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    // Read and execute only: no file can be created or renamed in the folder, while each existing
    // file keeps its own permissions. old.rtf stays writable and locked.rtf is read-only.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("new"));
    const FileResult intoFolder = saveDocumentFile(dir.filePath("new.rtf"), doc);
    const FileResult overFile = saveDocumentFile(existing, doc);
    const FileResult overLocked = saveDocumentFile(readOnly, doc);
    // Write permission is restored before any comparison, because a failing QCOMPARE returns at
    // once and would leave a folder that QTemporaryDir cannot clean up.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // A new file in the closed folder gives 70; the writable old.rtf is written in place with 0;
    // the read-only locked.rtf gives 70 and keeps its bytes.
    QCOMPARE(intoFolder.number, 70);
    QCOMPARE(intoFolder.description, QStringLiteral("Permission denied"));
    // A file the user may write is written in place.
    QCOMPARE(overFile.number, 0);
    QVERIFY(readFile(existing).startsWith("{\\rtf1"));
    QCOMPARE(overLocked.number, 70);
    QCOMPARE(readFile(readOnly), QByteArray("locked"));
}

void TestDocumentFile::failedSaveKeepsOldFile()
{
    // A file-size limit makes the write fail part-way, as a full disk would, and it
    // holds for root too.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("letter.rtf");
    const QByteArray old = "{\\rtf1 the old letter\\par}";
    QVERIFY(writeFile(path, old));

    QTextDocument doc;
    // 200000 characters make an RTF far larger than the 4096-byte cap set below, so the write
    // fails part-way through.
    doc.setPlainText(QString(200000, QLatin1Char('x')));

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = saveDocumentFile(path, doc);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok());
    QVERIFY(!result.description.isEmpty());
    QCOMPARE(readFile(path), old);
    // Only letter.rtf may remain: the failed save leaves no temporary or partial file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("letter.rtf")});
}

QTEST_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
