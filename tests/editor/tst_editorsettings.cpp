/*
 * Tests how the editor's look is kept between runs. The EditorSettings value is checked alone: it
 * is written into a SettingsBag, read back through the bag's serialized image, and each key is
 * read on its own. FrameFixture then drives whole runs: start reads the settings file, closing an
 * editor writes it, and the next editor opened from the frame reads it again. Damaged or partial
 * files must fall back to the design look without prompting. The last tests cover which file is
 * used, beside the program or under XDG_CONFIG_HOME; those tests redirect that variable and
 * restore it with a scope guard.
 */
#include "testfiles.h"
#include "framefixture.h"

#include "editor/editorsettings.h"
#include "platform/colorvalue.h"
#include "platform/twips.h"

#include "platform/settingslocation.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

using namespace quelt;

namespace {
// A stored value, and what writing the read settings gives back (empty: the key did
// not read).
struct KeyCase {
    SettingValue stored;
    std::optional<SettingValue> writtenBack;
};
} // namespace
// Registering KeyCase as a metatype lets it serve as a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(KeyCase)

namespace {

// These are the twelve keys that a fully set EditorSettings writes; valueRoundTripsThroughTheBag
// checks the bag size against this count.
const QStringList kKeys = {"frmEditorWidth",   "frmEditorHeight",  "frmEditorTop",         "frmEditorLeft",
                           "frmEditorWindowState", "rtfBackColor", "rtfTextSize",          "rtfTextUnderline",
                           "rtfTextStrikeThrough", "rtfTextBold",  "rtfTextItalic",        "rtfTextName"};

// Makes a folder one that is not the user's own: another user's when the tests run
// as root (who may write anywhere), read-only otherwise.
void makeNotTheUsers(const QString &folder)
{
    // The path is converted to the local 8-bit file name encoding for the POSIX calls.
    const QByteArray path = QFile::encodeName(folder);
    if (::geteuid() == 0)
        QVERIFY(::chown(path.constData(), 65534, 65534) == 0);
    else
        QVERIFY(::chmod(path.constData(), 0555) == 0);
}

// The design look is what an editor shows when no stored setting applied: Verdana at 12 points,
// not bold, the system window background, and the normal window state.
void expectDesignLook(const frmEditor *e)
{
    QCOMPARE(e->Rtf->Font().Name, QStringLiteral("Verdana"));
    QCOMPARE(e->Rtf->Font().Size, 12.0);
    QVERIFY(!e->Rtf->Font().Bold);
    QCOMPARE(e->Rtf->BackColor(), kSysWindowBackground);
    QCOMPARE(e->windowStateValue(), WindowState::Normal);
}

} // namespace

class TestEditorSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The settings value alone, without a window.
    void valueRoundTripsThroughTheBag()
    {
        // Every field is set, so writeTo has to produce all twelve keys.
        EditorSettings s;
        s.width = 7500;
        // The fractional height checks that the single-precision value survives the round trip
        // unrounded.
        s.height = 6000.5f;
        s.top = -30;
        s.left = 450;
        s.windowState = 2;
        s.backColor = 0x00CCFF;
        s.textSize = 14.5;
        s.underline = true;
        s.strikeThrough = false;
        s.bold = true;
        s.italic = false;
        s.name = QStringLiteral("DejaVu Serif");
        SettingsBag bag;
        s.writeTo(bag);
        QCOMPARE(bag.size(), kKeys.size());
        for (const QString &key : kKeys)
            QVERIFY_THROWS_NO_EXCEPTION(bag.ReadProperty(key));
        // The text size is stored as currency in ten-thousandths, so 14.5 becomes 14.5 × 10000 =
        // 145000.
        QCOMPARE(std::get<Currency>(bag.ReadProperty("rtfTextSize")).tenThousandths, 145000);
        QVERIFY(std::holds_alternative<qint16>(bag.ReadProperty("frmEditorWindowState")));

        // Through the bag's image, as the file keeps it.
        SettingsBag reread;
        // Going through Contents() and setContents() tests the byte image that the file keeps, not
        // only the in-memory bag.
        reread.setContents(bag.Contents());
        QCOMPARE(EditorSettings::readFrom(reread), s);
    }

    void valueReadsEachKeyAlone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<KeyCase>("c");
        // A qint16 900 stored under the width, which is written as a single, is accepted and
        // written back as 900.0f.
        QTest::newRow("number of another type converts") << "frmEditorWidth" << KeyCase{qint16(900), 900.0f};
        QTest::newRow("text where a number belongs") << "frmEditorWidth" << KeyCase{QStringLiteral("wide"), {}};
        // The settings value keeps an out-of-range state as stored; the window only rejects it
        // when applying it, as partialSettingsApplyWhatTheyHold shows.
        QTest::newRow("state code out of range is kept as stored")
            << "frmEditorWindowState" << KeyCase{qint16(7), qint16(7)};
        QTest::newRow("text where a size belongs") << "rtfTextSize" << KeyCase{QStringLiteral("big"), {}};
        // A single 11.5 under the size converts to currency: 11.5 × 10000 = 115000
        // ten-thousandths.
        QTest::newRow("size from a single") << "rtfTextSize" << KeyCase{11.5f, Currency{115000}};
        QTest::newRow("name") << "rtfTextName" << KeyCase{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")};
    }

    void valueReadsEachKeyAlone()
    {
        QFETCH(QString, key);
        QFETCH(KeyCase, c);
        SettingsBag bag;
        // The neighbouring key checks that one key being refused does not discard the others.
        bag.WriteProperty("rtfTextBold", true); // a neighbour that must survive either way
        bag.WriteProperty(key, c.stored);
        const EditorSettings s = EditorSettings::readFrom(bag);
        QCOMPARE(s.bold, std::optional<bool>(true));
        SettingsBag written;
        s.writeTo(written);
        // The written bag holds the bold key plus the tested key only if the tested key was read.
        QCOMPARE(written.size(), c.writtenBack ? 2 : 1); // a key that did not read is not written back
        if (c.writtenBack)
            QVERIFY(written.ReadProperty(key) == *c.writtenBack);
        QCOMPARE(EditorSettings::readFrom(SettingsBag()), EditorSettings()); // an empty bag gives an empty value
    }

    void firstRunCreatesAnEmptyFileAndCloseWritesTwelveKeys()
    {
        FrameFixture f;
        // Before the first start there is no settings file.
        QVERIFY(!QFile::exists(f.settingsPath()));
        f.start();
        QVERIFY(QFile::exists(f.settingsPath()));
        // Start creates the file but leaves it empty, so nothing is read and the editor shows the
        // design look.
        QCOMPARE(QFileInfo(f.settingsPath()).size(), 0);
        expectDesignLook(f.primary());
        // The design client area, inside the window's frame.
        const QSize client = f.primary()->widget()->size();
        // The design client area is 8940 × 7890 twips; a tolerance of 2 pixels allows for rounding
        // in the twips-to-pixels conversion.
        QVERIFY(std::abs(client.width() - twipsToPixelsX(8940)) <= 2);
        QVERIFY(std::abs(client.height() - twipsToPixelsY(7890)) <= 2);

        frmEditor *e = f.primary();
        FrameFixture::closeEditor(e);
        const SettingsBag bag = f.storedBag();
        // Closing writes all twelve keys, even though nothing was changed.
        QCOMPARE(bag.size(), 12);
        // Each key with its type: single, int16, int32, currency, booleans, string.
        QVERIFY(std::holds_alternative<float>(bag.ReadProperty("frmEditorWidth")));
        QVERIFY(std::holds_alternative<float>(bag.ReadProperty("frmEditorLeft")));
        QVERIFY(std::holds_alternative<qint16>(bag.ReadProperty("frmEditorWindowState")));
        QVERIFY(std::holds_alternative<qint32>(bag.ReadProperty("rtfBackColor")));
        QVERIFY(std::holds_alternative<Currency>(bag.ReadProperty("rtfTextSize")));
        QVERIFY(std::holds_alternative<bool>(bag.ReadProperty("rtfTextItalic")));
        QVERIFY(std::holds_alternative<QString>(bag.ReadProperty("rtfTextName")));
        QCOMPARE(std::get<qint32>(bag.ReadProperty("rtfBackColor")), qint32(kSysWindowBackground));
        QCOMPARE(std::get<Currency>(bag.ReadProperty("rtfTextSize")).tenThousandths, 120000);
        QCOMPARE(std::get<QString>(bag.ReadProperty("rtfTextName")), QStringLiteral("Verdana"));
        // No prompt was shown on first run or on close.
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void nextEditorOpensWithTheStoredLook()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        e->setLeft(300);
        e->setTop(450);
        e->setWidth(7500);
        e->setHeight(6000);
        e->Rtf->setBackColor(0x00CCFF);
        e->Rtf->setFont(RtfFont{QStringLiteral("DejaVu Serif"), 14.5, true, true, true, true});
        // The geometry is captured before closing, so it can be compared with the next editor.
        const QRect geometry = e->geometry();
        FrameFixture::closeEditor(e);

        // The frame's Open command creates a new editor, which reads the file written by the close
        // above; it is the only editor, at index 0.
        f.frame->mnuOpen->trigger();
        frmEditor *next = f.editors().value(0);
        QVERIFY(next);
        QCOMPARE(next->geometry(), geometry);
        QCOMPARE(next->Rtf->BackColor(), 0x00CCFFu);
        QCOMPARE(next->Rtf->Font(), (RtfFont{QStringLiteral("DejaVu Serif"), 14.5, true, true, true, true}));
        // The font dialog is primed with the same font.
        QCOMPARE(next->frmEditorCD.FontName, QStringLiteral("DejaVu Serif"));
        QCOMPARE(next->frmEditorCD.FontSize, 14.5f);
        QVERIFY(next->frmEditorCD.FontBold && next->frmEditorCD.FontItalic);
        QVERIFY(next->frmEditorCD.FontUnderline && next->frmEditorCD.FontStrikethru);
    }

    void openingAFileLeavesTheStoredFontAlone()
    {
        FrameFixture f;
        f.start();
        frmEditor *e = f.primary();
        const RtfFont chosen{QStringLiteral("DejaVu Sans"), 13.5, false, true};
        e->Rtf->setFont(chosen);
        const QString path = f.dir.filePath("serif.rtf");
        // The file names its own font, DejaVu Serif, which differs from the font chosen in the
        // editor.
        QVERIFY(writeFile(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman DejaVu Serif;}}\\fs44\\b Serif\\par}"));
        f.dialogs.acceptFile(ScriptedDialogHost::Open, path);
        e->menus.mnuOpen->trigger();
        QVERIFY(e->Rtf->Text().startsWith(QStringLiteral("Serif")));
        // The document is displayed in the file's font, while the editor's stored font stays the
        // one chosen before opening.
        QCOMPARE(e->Rtf->document()->defaultFont().family(), QStringLiteral("DejaVu Serif")); // shown as the file says
        FrameFixture::closeEditor(e);

        // The stored name is the chosen font, not the font of the opened file.
        QCOMPARE(std::get<QString>(f.storedBag().ReadProperty("rtfTextName")), chosen.Name);
        f.frame->mnuOpen->trigger();
        frmEditor *next = f.editors().value(0);
        QVERIFY(next);
        QCOMPARE(next->Rtf->Font(), chosen);
        QCOMPARE(next->frmEditorCD.FontName, chosen.Name);
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void maximisedReopensMaximised()
    {
        FrameFixture f;
        f.start();
        f.primary()->showMaximized();
        FrameFixture::closeEditor(f.primary());
        // A maximised window is stored as state 2.
        QCOMPARE(std::get<qint16>(f.storedBag().ReadProperty("frmEditorWindowState")), qint16(2));
        f.frame->mnuOpen->trigger();
        QVERIFY(f.editors().value(0)->isMaximized());
    }

    void minimisedIsStoredAsNormal()
    {
        FrameFixture f;
        f.start();
        f.primary()->showMinimized();
        QVERIFY(f.primary()->isMinimized());
        FrameFixture::closeEditor(f.primary());
        // A minimised window is stored as state 0, so the next editor opens normal rather than
        // minimised.
        QCOMPARE(std::get<qint16>(f.storedBag().ReadProperty("frmEditorWindowState")), qint16(0));
        f.frame->mnuOpen->trigger();
        QCOMPARE(f.editors().value(0)->windowStateValue(), WindowState::Normal);
    }

    void twoEditorsLeaveTheFontOfTheOneClosedSecond()
    {
        FrameFixture f;
        f.start();
        f.frame->mnuOpen->trigger();
        const QList<frmEditor *> editors = f.editors();
        editors[0]->Rtf->setFont(RtfFont{QStringLiteral("DejaVu Sans"), 20.0});
        editors[1]->Rtf->setFont(RtfFont{QStringLiteral("DejaVu Serif"), 9.0});
        // editors[1] closes first and editors[0] last, so the last write holds editors[0]'s DejaVu
        // Sans.
        FrameFixture::closeEditor(editors[1]);
        FrameFixture::closeEditor(editors[0]);
        QCOMPARE(std::get<QString>(f.storedBag().ReadProperty("rtfTextName")), QStringLiteral("DejaVu Sans"));
    }

    void damagedFilesGiveDesignValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        SettingsBag bag;
        // A valid image with a size of 30 is built, so each row below fails only because of how
        // the record around it is damaged.
        bag.WriteProperty("rtfTextSize", Currency::fromDouble(30));
        const QByteArray image = bag.Contents();
        QByteArray record("\x11\x20\x01\x00", 4);
        // The record is four fixed bytes, one byte holding the image size, seven zero bytes and
        // then the image, so the image starts at offset 4 + 1 + 3 + 4 = 12.
        record += QByteArray(1, char(image.size())) + QByteArray(3, '\0') + QByteArray(4, '\0') + image;
        // Dropping the last 3 bytes leaves the record shorter than its length byte claims.
        QTest::newRow("truncated record") << record.left(record.size() - 3);
        // Only 6 bytes remain, which is fewer than the 12-byte header.
        QTest::newRow("truncated header") << record.left(6);
        QByteArray damagedImage = record;
        damagedImage[12] = 'X'; // the image's magic
        QTest::newRow("damaged image") << damagedImage;
        QTest::newRow("foreign file") << QByteArray("<?xml version=\"1.0\"?><settings/>");
        // The 12-byte header announces more bytes than follow it.
        QTest::newRow("length beyond the file") << QByteArray("\x11\x20\x01\x00\x00\x00\x00\x10\x00\x00\x00\x00", 12);
    }

    void damagedFilesGiveDesignValues()
    {
        QFETCH(QByteArray, bytes);
        FrameFixture f;
        // The damaged bytes are written before start, so the editor's first read meets them.
        QVERIFY(writeFile(f.settingsPath(), bytes));
        f.start();
        // Any damage means the size of 30 in the image is not applied, and no prompt is shown.
        expectDesignLook(f.primary());
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void partialSettingsApplyWhatTheyHold()
    {
        // A key that is missing or refused is skipped alone.
        FrameFixture f;
        SettingsBag bag;
        // The size is accepted, the unknown face and the out-of-range state 7 are refused, and
        // bold is accepted.
        bag.WriteProperty("rtfTextSize", Currency::fromDouble(30));
        bag.WriteProperty("rtfTextName", QStringLiteral("No Such Face 123"));
        bag.WriteProperty("frmEditorWindowState", qint16(7));
        bag.WriteProperty("rtfTextBold", true);
        writeSettingsRecord(f.settingsPath(), bag.Contents());
        f.start();
        QCOMPARE(f.primary()->Rtf->Font().Size, 30.0);
        QVERIFY(f.primary()->Rtf->Font().Bold);
        QCOMPARE(f.primary()->Rtf->Font().Name, QStringLiteral("Verdana"));
        // State 7 is not a valid window state, so the window opens normal.
        QCOMPARE(f.primary()->windowStateValue(), WindowState::Normal);
    }

    void olderLongerRecordIsLeftAndIgnored()
    {
        FrameFixture f;
        // This header is followed by 4096 filler bytes, longer than any record written now.
        QByteArray longRecord("\x11\x20\x01\x00\x00\x10\x00\x00\x00\x00\x00\x00", 12);
        longRecord += QByteArray(4096, 'z');
        QVERIFY(writeFile(f.settingsPath(), longRecord));
        f.start();
        FrameFixture::closeEditor(f.primary());
        const QByteArray bytes = f.settingsBytes();
        // The new record is written over the start of the file without truncating it, so the file
        // keeps its length and its old tail.
        QCOMPARE(bytes.size(), longRecord.size()); // not shortened
        QVERIFY(bytes.endsWith(QByteArray(100, 'z')));
        // The record written over the start still reads back as twelve keys.
        QCOMPARE(f.storedBag().size(), 12);
    }

    // Where the program's folder is not the user's (an installed program), the same
    // file lives in the user's configuration folder: nothing is made by reading, the
    // first close makes it, and the next start reads it back.
    void settingsLiveInTheUserFolderWhereTheProgramFolderIsNotTheUsers()
    {
        QTemporaryDir config;
        // The user configuration folder is redirected to a temporary folder; the scope guard
        // restores the old value even if a check fails.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", oldConfig); });
        const QString userFile = config.filePath("quelt-editor/TextEditor.set");

        QTemporaryDir programDir;
        const QString program = programDir.filePath("bin");
        QVERIFY(QDir().mkpath(program));
        // The program folder is made not the user's own, which sends settings to the user folder.
        makeNotTheUsers(program);
        QRect geometry;
        {
            FrameFixture f;
            f.folder = program;
            f.start();
            expectDesignLook(f.primary());
            // Neither the program folder nor the user folder receives a file at start.
            QVERIFY(!QFile::exists(f.settingsPath()));
            QVERIFY(!QFile::exists(QFileInfo(userFile).path())); // a read makes nothing
            frmEditor *e = f.primary();
            e->setLeft(600);
            e->setTop(300);
            e->setWidth(7200);
            e->setHeight(5400);
            e->Rtf->setBackColor(0x336699);
            geometry = e->geometry();
            FrameFixture::closeEditor(e);
            // Closing writes to the user folder, never beside the program.
            QVERIFY(!QFile::exists(f.settingsPath()));
            QVERIFY(QFile::exists(userFile));
            SettingsBag bag;
            bag.setContents(readSettingsRecord(userFile));
            QCOMPARE(bag.size(), 12);
            QCOMPARE(std::get<qint32>(bag.ReadProperty("rtfBackColor")), 0x336699);
            QCOMPARE(std::get<float>(bag.ReadProperty("frmEditorWidth")), 7200.0f);
        }
        FrameFixture again;
        again.folder = program;
        again.start();
        // The second run, from the same program folder, reads back the geometry and colour that
        // the first run stored in the user folder.
        QCOMPARE(again.primary()->geometry(), geometry);
        QCOMPARE(again.primary()->Rtf->BackColor(), 0x336699u);
        QVERIFY(!QFile::exists(again.settingsPath()));
        QVERIFY(again.prompts.shown.isEmpty());
    }

    void userFolderThatCannotBeMadeFailsSilently()
    {
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // A file where the folder would have to be.
        QFile blocker(config.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // XDG_CONFIG_HOME points at a plain file, so no settings folder can be created under it.
        qputenv("XDG_CONFIG_HOME", config.filePath("blocked").toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", oldConfig); });
        FrameFixture f;
        // The program folder does not exist, so it is not the user's and the user folder is
        // chosen, but it cannot be made.
        f.folder = f.dir.filePath("no/such/folder");
        f.start();
        expectDesignLook(f.primary());
        FrameFixture::closeEditor(f.primary());
        // Closing writes nothing, and no prompt reports the failure.
        QVERIFY(!QFile::exists(f.settingsPath()));
        QVERIFY(f.prompts.shown.isEmpty());
    }

    // Which file the program uses, by its folder.
    void location_data()
    {
        QTest::addColumn<QString>("folder");   // under the test's root; "sys/..." lies in a system folder
        QTest::addColumn<bool>("holdsFile");   // a TextEditor.set is there already
        QTest::addColumn<bool>("usersOwn");    // the user owns and can write the folder
        QTest::addColumn<bool>("besideProgram");
        // In the user's own folder the file goes beside the program, whether or not it exists yet.
        QTest::newRow("own folder") << "home/build/bin" << false << true << true;
        QTest::newRow("own folder with file") << "home/build/bin" << true << true << true;
        QTest::newRow("another's folder") << "shared/bin" << false << false << false;
        // In another user's folder an existing file is still used in place; without one, the user
        // folder is used.
        QTest::newRow("another's folder with file") << "shared/bin" << true << false << true;
        // Root may write into /usr/bin; a system folder is never written, file or not.
        QTest::newRow("system folder writable") << "sys/bin" << false << true << false;
        QTest::newRow("system folder with file") << "sys/bin" << true << true << false;
        // The link resolves into the system folder, so it counts as a system folder.
        QTest::newRow("link into system folder") << "home/link" << false << true << false;
    }

    void location()
    {
        QFETCH(QString, folder);
        QFETCH(bool, holdsFile);
        QFETCH(bool, usersOwn);
        QFETCH(bool, besideProgram);
        QTemporaryDir root;
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", oldConfig); });
        QVERIFY(QDir().mkpath(root.filePath("sys/bin")));
        QVERIFY(QDir().mkpath(root.filePath("home")));
        // This link lets the link row reach sys/bin through a path under home.
        QVERIFY(QFile::link(root.filePath("sys/bin"), root.filePath("home/link")));
        const QString path = root.filePath(folder);
        QVERIFY(QDir().mkpath(path));
        if (holdsFile) {
            QFile f(QDir(path).filePath("TextEditor.set"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!usersOwn)
            makeNotTheUsers(path);
        // The second argument lists the roots treated as system folders; only the test's sys
        // folder is listed.
        const SettingsLocation where = settingsLocation(path, {root.filePath("sys")});
        if (besideProgram) {
            QCOMPARE(where.place, SettingsPlace::ApplicationFolder);
            QCOMPARE(where.path, QDir(path).filePath("TextEditor.set"));
        } else {
            QCOMPARE(where.place, SettingsPlace::UserFolder);
            QCOMPARE(where.path, config.filePath("quelt-editor/TextEditor.set"));
        }
    }

    void userFolderFollowsXdgRules_data()
    {
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/tmp/cfg") << "/tmp/cfg/quelt-editor";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.config/quelt-editor";
        // Under the XDG Base Directory rules a relative value is invalid, so the default under the
        // home folder applies.
        QTest::newRow("relative is ignored") << QByteArray("cfg") << QDir::homePath() + "/.config/quelt-editor";
    }

    void userFolderFollowsXdgRules()
    {
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QString, expected);
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", oldConfig); });
        // A null QByteArray means unset; anything else, including a relative path, is set as
        // given.
        if (xdgConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        QCOMPARE(userSettingsFolder(), expected);
    }
};

QTEST_MAIN(TestEditorSettings)
#include "tst_editorsettings.moc"
