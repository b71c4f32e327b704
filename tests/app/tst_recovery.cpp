// Recovery copies of unsaved text: when they are written and ended, and how the next
// start offers them. The real program killed with kill -9 and two programs at once
// are tried under Xvfb by recovery_xvfb.sh.

#include "framefixture.h"

#include "editor/recoveryjournal.h"
#include "platform/picture.h"
#include "platform/recoverystore.h"
#include "rtf/documentfile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTextDocument>

#include <sys/stat.h>

using namespace quelt;
using namespace std::chrono_literals;

namespace {

// Short waits, so that the tests need not wait seconds for each copy.
constexpr RecoveryStore::Timing kQuick{150ms, 600ms};

// One run of the program: a frame whose editors keep their copies under `stateHome`.
struct Run {
    FrameFixture f;
    std::unique_ptr<RecoveryStore> store;

    explicit Run(const QString &stateHome, RecoveryStore::Timing timing = kQuick)
        : store(std::make_unique<RecoveryStore>(stateHome, timing))
    {
        f.services.recovery = store.get();
    }
    ~Run() { end(); }

    // The frame closes (each editor as its close box would), then the program ends.
    void end()
    {
        if (f.frame) {
            f.frame->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            f.frame.reset();
        }
        store.reset();
    }
    // Starts and lets the start-up offer (if any) run.
    MDIEditor &start()
    {
        MDIEditor &frame = f.start();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return frame;
    }
};

QString textOfFile(const QString &path)
{
    QTextDocument doc;
    const rtf::FileResult r = rtf::loadDocumentFile(path, &doc);
    return r.ok() ? doc.toPlainText() : QStringLiteral("<unreadable %1>").arg(r.number);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void type(frmEditor *editor, const QString &text)
{
    editor->Rtf->setFocus();
    QTest::keyClicks(editor->Rtf, text);
}

// Waits until the copy of `editor` holds `text`, and returns its path.
QString waitForCopy(frmEditor *editor, const QString &text)
{
    QString path;
    const bool written = QTest::qWaitFor([&] {
        path = editor->journal().copyPath();
        return !path.isEmpty() && QFileInfo::exists(path) && textOfFile(path) == text;
    }, 5000);
    return written ? path : QString();
}

int warnings = 0;
QtMessageHandler previousHandler = nullptr;
void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("recovery copies")))
        ++warnings;
    previousHandler(type, context, message);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyFollowsUnsavedText()
    {
        QTemporaryDir state;
        Run run(state.path());
        run.start();
        frmEditor *editor = run.f.primary();
        QVERIFY(editor->journal().copyPath().isEmpty());

        type(editor, QStringLiteral("Dear Ann"));
        const QString copy = waitForCopy(editor, QStringLiteral("Dear Ann"));
        QVERIFY2(!copy.isEmpty(), "no copy after typing paused");
        QVERIFY(copy.startsWith(run.store->sessionFolder()));
        QVERIFY(copy.startsWith(state.path() + QStringLiteral("/quelt-editor/recovery/")));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(QFileInfo(run.store->sessionFolder()).permissions() & 0x0077, QFileDevice::Permissions());

        // Pictures go into the copy with their own bytes.
        QImage red(4, 3, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && red.save(&buffer, "PNG"));
        const Picture picture = pictureFromBytes(png);
        editor->Rtf->insertPicture(picture);
        QVERIFY(QTest::qWaitFor([&] { return bytesOf(copy).contains(picture.bytes.toHex().left(64)); }, 5000));
        QVERIFY(bytesOf(copy).contains("\\pngblip"));

        // Saved: the copy ends, and no temporary file is left.
        const QString saved = run.f.dir.filePath(QStringLiteral("letter.rtf"));
        run.f.dialogs.acceptFile(ScriptedDialogHost::Save, saved);
        editor->mnuSaveAs_Click();
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(editor->journal().copyPath().isEmpty());
        QCOMPARE(QDir(run.store->sessionFolder()).entryList(QDir::Files), QStringList{"owner.lock"});

        // Changed again after saving: a new copy.
        type(editor, QStringLiteral("!"));
        QVERIFY(!waitForCopy(editor, QStringLiteral("Dear Ann\uFFFC!")).isEmpty());
        // Emptied by New Page: the copy ends.
        run.f.prompts.answer(MsgResult::No);
        editor->mnuNew_Click();
        QTRY_VERIFY(editor->journal().copyPath().isEmpty());
        QCOMPARE(QDir(run.store->sessionFolder()).entryList({"*.rtf"}, QDir::Files), QStringList());

        // Replaced by Open: the copy ends, and the opened document keeps none.
        type(editor, QStringLiteral("draft"));
        const QString draft = waitForCopy(editor, QStringLiteral("draft"));
        QVERIFY(!draft.isEmpty());
        run.f.dialogs.acceptFile(ScriptedDialogHost::Open, saved);
        editor->mnuOpen_Click();
        QVERIFY(!QFileInfo::exists(draft));
        QTest::qWait(int(kQuick.longest.count()) + 200);
        QCOMPARE(QDir(run.store->sessionFolder()).entryList({"*.rtf"}, QDir::Files), QStringList());
        // Until it is changed.
        type(editor, QStringLiteral("P.S."));
        QVERIFY(!waitForCopy(editor, QStringLiteral("P.S.Dear Ann\uFFFC")).isEmpty());
    }

    void writtenWhileTypingGoesOn()
    {
        // Typing that never pauses long enough is still copied, at the longest wait.
        QTemporaryDir state;
        Run run(state.path(), {400ms, 800ms});
        run.start();
        frmEditor *editor = run.f.primary();
        editor->Rtf->setFocus();
        QElapsedTimer typing;
        typing.start();
        QString copy;
        while (typing.elapsed() < 2000 && copy.isEmpty()) {
            QTest::keyClick(editor->Rtf, Qt::Key_A);
            QTest::qWait(100);
            if (QFileInfo::exists(editor->journal().copyPath()))
                copy = editor->journal().copyPath();
        }
        QVERIFY2(!copy.isEmpty(), "nothing written while typing went on");
        QVERIFY(typing.elapsed() < 1500);
    }

    void closedWindowIsRestoredAtNextStart()
    {
        QTemporaryDir state;
        QString firstSession;
        {
            Run run(state.path());
            run.start();
            frmEditor *first = run.f.primary();
            type(first, QStringLiteral("first letter"));
            QVERIFY(!waitForCopy(first, QStringLiteral("first letter")).isEmpty());
            // Closing asks nothing and keeps the text; a second window's text is
            // written as it closes, without waiting for the pause.
            run.f.frame->mnuOpen->trigger();
            frmEditor *second = run.f.editors().at(1);
            type(second, QStringLiteral("second letter"));
            FrameFixture::closeEditor(second);
            FrameFixture::closeEditor(first);
            QVERIFY(run.f.prompts.shown.isEmpty());
            firstSession = run.store->sessionFolder();
        }
        QCOMPARE(QDir(firstSession).entryList({"*.rtf"}, QDir::Files).size(), 2);

        Run next(state.path());
        next.f.prompts.answer(MsgResult::Yes);
        next.start();
        QCOMPARE(next.f.prompts.shown.size(), 1);
        const ScriptedPrompts::Shown &box = next.f.prompts.shown.first();
        QCOMPARE(box.style, MsgStyle::QuestionYesNo); // Yes is the default button
        QCOMPARE(box.title, QStringLiteral("Restore Documents"));
        QVERIFY2(box.text.startsWith(QStringLiteral("2 documents with unsaved text were kept, the first since ")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(next.store->asideFolder()));

        const QList<frmEditor *> editors = next.f.editors();
        QCOMPARE(editors.size(), 3);
        QCOMPARE(editors.at(1)->Rtf->Text(), QStringLiteral("first letter"));
        QCOMPARE(editors.at(2)->Rtf->Text(), QStringLiteral("second letter"));
        QCOMPARE(next.f.frame->mdiArea()->currentSubWindow(), editors.at(2));
        for (frmEditor *restored : {editors.at(1), editors.at(2)}) {
            // Unsaved text: its copy is now this program's.
            QVERIFY(restored->Rtf->document()->isModified());
            QVERIFY(restored->journal().copyPath().startsWith(next.store->sessionFolder()));
            QCOMPARE(textOfFile(restored->journal().copyPath()), restored->Rtf->Text());
        }
        QVERIFY(!QFileInfo::exists(firstSession));

        // Restored and closed unsaved again: kept again.
        FrameFixture::closeEditor(editors.at(2));
        QCOMPARE(QDir(next.store->sessionFolder()).entryList({"*.rtf"}, QDir::Files).size(), 2);
    }

    void emptyOrSavedWindowLeavesNothing()
    {
        QTemporaryDir state;
        {
            Run run(state.path());
            run.start();
            frmEditor *editor = run.f.primary();
            type(editor, QStringLiteral("gone"));
            QVERIFY(!waitForCopy(editor, QStringLiteral("gone")).isEmpty());
            editor->Rtf->selectAll();
            QTest::keyClick(editor->Rtf, Qt::Key_Delete);
            FrameFixture::closeEditor(editor);
        }
        QCOMPARE(QDir(state.filePath("quelt-editor/recovery")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
        // The next start finds nothing to offer (an unexpected box would fail).
        Run next(state.path());
        next.start();
        QCOMPARE(next.f.editors().size(), 1);
    }

    void declinedCopiesStayAsideForAWeek()
    {
        QTemporaryDir state;
        {
            Run run(state.path());
            run.start();
            type(run.f.primary(), QStringLiteral("not now"));
            FrameFixture::closeEditor(run.f.primary());
        }
        QString aside;
        {
            Run run(state.path());
            run.f.prompts.answer(MsgResult::No);
            run.start();
            QCOMPARE(run.f.prompts.shown.size(), 1);
            QCOMPARE(run.f.editors().size(), 1);
            aside = run.store->asideFolder();
        }
        const QStringList declined = QDir(aside).entryList(QDir::Files);
        QCOMPARE(declined.size(), 1);
        const QString copy = QDir(aside).filePath(declined.first());
        QCOMPARE(textOfFile(copy), QStringLiteral("not now"));
        // Not offered again, and still there after six days.
        const auto age = [&](int days) {
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
        };
        age(6);
        {
            Run run(state.path());
            run.start();
            QCOMPARE(run.f.prompts.shown.size(), 0);
        }
        QVERIFY(QFileInfo::exists(copy));
        // Gone after eight.
        age(8);
        {
            Run run(state.path());
            run.start();
        }
        QVERIFY(!QFileInfo::exists(copy));
    }

    void runningProgramKeepsItsCopies()
    {
        // A program that still runs holds its session: another one started meanwhile
        // offers nothing of it.
        QTemporaryDir state;
        Run first(state.path());
        first.start();
        type(first.f.primary(), QStringLiteral("mine"));
        const QString copy = waitForCopy(first.f.primary(), QStringLiteral("mine"));
        QVERIFY(!copy.isEmpty());
        FrameFixture::closeEditor(first.f.primary());
        QVERIFY(QFileInfo::exists(copy));

        Run second(state.path());
        second.start();
        QCOMPARE(second.f.prompts.shown.size(), 0);
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(second.store->sessionFolder() != first.store->sessionFolder());
    }

    void unwritableStateFolder()
    {
        // A state folder that cannot be made (its parent is a file, which stops even
        // root): one quiet note, and the editor works as before.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("state"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        warnings = 0;
        previousHandler = qInstallMessageHandler(countWarnings);
        {
            Run run(dir.filePath("state"));
            QVERIFY(!run.store->isWorking());
            run.start();
            frmEditor *editor = run.f.primary();
            type(editor, QStringLiteral("still typing"));
            QTest::qWait(int(kQuick.longest.count()) + 300);
            QCOMPARE(editor->Rtf->Text(), QStringLiteral("still typing"));
            QVERIFY(editor->journal().copyPath().isEmpty());
            FrameFixture::closeEditor(editor);
            QVERIFY(run.f.prompts.shown.isEmpty());
        }
        qInstallMessageHandler(previousHandler);
        QCOMPARE(warnings, 1);
        QVERIFY(QFileInfo(dir.filePath("state")).isFile());
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
