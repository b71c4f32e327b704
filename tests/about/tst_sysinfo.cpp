// The registry look-up of the about box and the start of the system-information
// program, over a machine store in a temporary folder and real programs.
#include "about/sysinfolauncher.h"
#include "core/failure.h"
#include "platform/machineregistry.h"
#include "scriptedprompts.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace quelt;

namespace {

// The two keys the launcher reads, in the order it reads them: first the program's own path, then
// the folder that holds it.
const QString kMsinfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kMsinfoLocation = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
// The one message the launcher shows when it starts nothing.
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Records which keys are opened, so that a test can tell which look-ups ran.
class RecordingRegistry : public Registry {
public:
    explicit RecordingRegistry(Registry &inner) : m_inner(inner) {}
    // Every key name asked for is recorded, even one that fails to open; openedOk counts only the
    // opens that succeeded, which is what the close count is compared against.
    long RegOpenKeyExA(RegKey root, const QByteArray &subKey, quint32 options, quint32 sam, RegKey &result) override
    {
        opened << QString::fromLatin1(subKey);
        const long status = m_inner.RegOpenKeyExA(root, subKey, options, sam, result);
        openedOk += status == reg::ERROR_SUCCESS ? 1 : 0;
        return status;
    }
    long RegQueryValueExA(RegKey key, const QByteArray &name, quint32 &type, QByteArray &data, quint32 &size) override
    {
        return m_inner.RegQueryValueExA(key, name, type, data, size);
    }
    // Every close is counted, including one that fails.
    long RegCloseKey(RegKey key) override
    {
        ++closed;
        return m_inner.RegCloseKey(key);
    }
    QStringList opened;
    int openedOk = 0;
    int closed = 0;

private:
    Registry &m_inner;
};

// A temporary machine: a store file, a program folder, and programs that leave a
// mark beside themselves when they run.
struct Machine {
    // Members are initialised in declaration order: dir must come first, because storePath and
    // binFolder are built from its path.
    QTemporaryDir dir;
    QString storePath = dir.filePath(QStringLiteral("machine.reg"));
    QString binFolder = dir.filePath(QStringLiteral("bin"));

    // Only the program folder is made; the store file exists only after store() writes it, which
    // is how a test gets "no store at all".
    Machine() { QDir(dir.path()).mkpath(QStringLiteral("bin")); }

    // QVERIFY in a helper marks the test failed but returns only from the helper, so the calling
    // test goes on.
    void store(const QByteArray &text) const { QVERIFY(writeFile(storePath, text)); }

    // A program that writes "<path>.ran" when it starts.
    QString program(const QString &path, bool executable = true) const
    {
        QDir().mkpath(QFileInfo(path).path());
        // The script writes its mark through $0, so the mark lands beside whatever path it was
        // started from.
        writeFile(path, "#!/bin/sh\necho ran > \"$0.ran\"\n");
        // Without the owner's execute right the file exists but cannot run, which the unavailable
        // test relies on.
        QFile::setPermissions(path, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               : QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    static bool ran(const QString &programPath) { return QFile::exists(programPath + QStringLiteral(".ran")); }

    // A registry over this machine; the program folder is searched only when asked.
    MachineRegistry registry(bool searchPrograms = false) const
    {
        // Without searchPrograms the folder list is empty, so only the store file can answer; the
        // two names are what a search of the folder looks for, in list order.
        return MachineRegistry({storePath, searchPrograms ? QStringList{binFolder} : QStringList{},
                                {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter")}});
    }
};

// Builds store text that sets value 1 (PATH) under the first launcher key.
QByteArray storePathValue(const QString &path)
{
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=\"" + path.toUtf8() + "\"\n";
}

// Builds store text that sets value 2 (MSINFO), the folder, under the second launcher key.
QByteArray storeFolderValue(const QString &folder)
{
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\n\"MSINFO\"=\"" + folder.toUtf8() + "\"\n";
}

} // namespace

class TestSysInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getKeyValue_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("expectedText");
        // Every row's store starts with a comment line and one key section; the values follow.
        const QByteArray head = "# test store\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelt\\Test]\n";
        const QString key = QStringLiteral("SOFTWARE\\Quelt\\Test");
        const QString before = QStringLiteral("as passed");

        QTest::newRow("text stored with its closing zero") << head + "\"V\"=\"/usr/bin/tool\"\n" << key << "V" << true
                                                         << "/usr/bin/tool";
        // hex(1) writes the raw bytes of a text value: 2f 75 73 72 with no trailing zero still
        // reads whole as /usr.
        QTest::newRow("text stored without a closing zero") << head + "\"V\"=hex(1):2f,75,73,72\n" << key << "V" << true
                                                          << "/usr";
        // The bytes 61 62 00 00 give "ab" followed by one zero character: only the last zero is
        // treated as the terminator.
        QTest::newRow("only one closing zero is cut") << head + "\"V\"=hex(1):61,62,00,00\n" << key << "V" << true
                                                    << QStringLiteral("ab") + QChar(0);
        // Escaped backslashes and quotes in the store are undone, key and value names match
        // regardless of letter case, and the UTF-8 bytes are read as UTF-8.
        QTest::newRow("escapes, letter case, non-ASCII text")
            << head + "\"Path\"=\"C:\\\\Tools\\\\\\\"x\\\" caf\xc3\xa9\"\n" << QStringLiteral("software\\QUELT\\test")
            << "PATH" << true << QStringLiteral("C:\\Tools\\\"x\" caf\u00e9");
        QTest::newRow("unnamed value") << head + "@=\"default\"\n" << key << "" << true << "default";
        // The bytes from last to first in hexadecimal, each without leading zeros, read
        // as a hexadecimal literal: 2a 00 00 (the high zero byte is cut) gives &h002A.
        QTest::newRow("32-bit value") << head + "\"N\"=dword:0000002a\n" << key << "N" << true << "42";
        // dword:00800102 is kept as 02 01 80 00; with the high zero byte cut, 80 01 02 gives the
        // digits 8012, and a four-digit literal &h8012 is a 16-bit integer: 32786 - 65536 =
        // -32750.
        QTest::newRow("32-bit value whose literal has four digits reads as 16-bit")
            << head + "\"N\"=dword:00800102\n" << key << "N" << true << "-32750";
        // The bytes 7f 0a 0b 0c give the digits 7F, A, B, C: five digits, so 0x7FABC stays
        // positive.
        QTest::newRow("32-bit value, digits without leading zeros")
            << head + "\"N\"=dword:7f0a0b0c\n" << key << "N" << true << QString::number(0x7FABC);
        // Eight F digits read as a 32-bit literal, which is -1.
        QTest::newRow("32-bit value of eight digits") << head + "\"N\"=dword:ffffffff\n" << key << "N" << true << "-1";
        // A value of another type still counts as found, but KeyVal keeps the caller's text.
        QTest::newRow("other type leaves KeyVal alone") << head + "\"B\"=hex:01,02,03\n" << key << "B" << true << before;
        // In the failing rows KeyVal is expected empty, so a failed look-up clears what the caller
        // passed.
        QTest::newRow("missing key") << head << QStringLiteral("SOFTWARE\\Quelt\\Other") << "V" << false << "";
        QTest::newRow("missing value") << head + "\"V\"=\"x\"\n" << key << "W" << false << "";
        QTest::newRow("no store at all") << QByteArray() << key << "V" << false << "";
        // The access=read line marks the key read-only, and the launcher's open with full access
        // is refused.
        QTest::newRow("read-only key under the full-access mask")
            << head + "access=read\n\"V\"=\"x\"\n" << key << "V" << false << "";
        QTest::newRow("value larger than the 1024-byte buffer")
            << head + "\"V\"=\"" + QByteArray(1100, 'a') + "\"\n" << key << "V" << false << "";
        // 1023 characters plus the closing zero fill the 1024-byte buffer exactly; the 1100-byte
        // row above does not fit.
        QTest::newRow("value that just fits the buffer")
            << head + "\"V\"=\"" + QByteArray(1023, 'a') + "\"\n" << key << "V" << true << QString(1023, 'a');
    }

    void getKeyValue()
    {
        QFETCH(QByteArray, store);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        QFETCH(QString, expectedText);
        Machine machine;
        // An empty store column means no store file is written at all.
        if (!store.isEmpty())
            machine.store(store);
        MachineRegistry inner = machine.registry();
        RecordingRegistry registry(inner);
        ScriptedPrompts prompts;
        SysInfoLauncher launcher(registry, prompts, {});
        QString keyVal = QStringLiteral("as passed");
        QCOMPARE(launcher.GetKeyValue(reg::HKEY_LOCAL_MACHINE, key, value, keyVal), expected);
        QCOMPARE(keyVal, expectedText);
        // Every key that was opened is closed again.
        QCOMPARE(registry.closed, registry.openedOk);
    }

    // A value of size zero raises a Failure rather than returning false, and the key it opened is
    // still closed exactly once.
    void valueOfSizeZeroIsAFailure()
    {
        Machine machine;
        machine.store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelt\\Test]\n\"V\"=hex(1):\n");
        MachineRegistry inner = machine.registry();
        RecordingRegistry registry(inner);
        ScriptedPrompts prompts;
        SysInfoLauncher launcher(registry, prompts, {});
        QString keyVal;
        try {
            launcher.GetKeyValue(reg::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Quelt\\Test"), QStringLiteral("V"), keyVal);
            QFAIL("a value of size zero was read");
        } catch (const Failure &failure) {
            QCOMPARE(failure.number(), err::InvalidProcedureCall);
        }
        QCOMPARE(registry.closed, 1); // the key is not left open
    }

    // The store's read-only mark refuses KEY_ALL_ACCESS but allows KEY_READ; a key handle closed
    // twice fails the second time.
    void readOnlyKeyOpensForReading()
    {
        Machine machine;
        machine.store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelt\\Test]\naccess=read\n\"V\"=\"x\"\n");
        MachineRegistry registry = machine.registry();
        RegKey key = 0;
        QCOMPARE(registry.RegOpenKeyExA(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Quelt\\Test", 0, reg::KEY_ALL_ACCESS, key),
                 reg::ERROR_ACCESS_DENIED);
        QCOMPARE(registry.RegOpenKeyExA(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Quelt\\Test", 0, reg::KEY_READ, key),
                 reg::ERROR_SUCCESS);
        // A key that only holds other keys exists too.
        RegKey parent = 0;
        QCOMPARE(registry.RegOpenKeyExA(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Quelt", 0, reg::KEY_ALL_ACCESS, parent),
                 reg::ERROR_SUCCESS);
        QCOMPARE(registry.RegCloseKey(key), reg::ERROR_SUCCESS);
        QCOMPARE(registry.RegCloseKey(key), reg::ERROR_INVALID_HANDLE);
    }

    // With no store but with the folder searched, the registry answers PATH with the program it
    // found and MSINFO with the folder holding it.
    void installedProgramAnswersBothLookUps()
    {
        Machine machine;
        const QString program = machine.program(machine.binFolder + QStringLiteral("/kinfocenter"));
        MachineRegistry registry = machine.registry(true);
        ScriptedPrompts prompts;
        SysInfoLauncher launcher(registry, prompts, {});
        QString path, folder;
        QVERIFY(launcher.GetKeyValue(reg::HKEY_LOCAL_MACHINE, kMsinfo, QStringLiteral("PATH"), path));
        QCOMPARE(path, program);
        QVERIFY(launcher.GetKeyValue(reg::HKEY_LOCAL_MACHINE, kMsinfoLocation, QStringLiteral("MSINFO"), folder));
        QCOMPARE(folder, machine.binFolder);
        // The first name of the list wins over a later one.
        const QString first = machine.program(machine.binFolder + QStringLiteral("/hardinfo"));
        QVERIFY(launcher.GetKeyValue(reg::HKEY_LOCAL_MACHINE, kMsinfo, QStringLiteral("PATH"), path));
        QCOMPARE(path, first);
    }

    void lookUpOrder_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("value 1 wins; value 2 is not read") << "both";
        QTest::newRow("value 2's folder holds the program") << "folder";
        QTest::newRow("store's read-only key 1 falls back to the installed folder") << "readonly";
    }

    // Two programs that could start: one outside the program folder, named only by value 1, and
    // one inside it, found through value 2 or the search.
    void lookUpOrder()
    {
        QFETCH(QString, case_);
        Machine machine;
        const QString direct = machine.program(machine.dir.filePath(QStringLiteral("direct/sysinfo")));
        const QString inFolder = machine.program(machine.binFolder + QStringLiteral("/hardinfo"));
        bool searchPrograms = false;
        QString expected;
        // "both": value 1 names the outside program and only the first key is opened; "folder":
        // only value 2 exists, so the launcher looks for its name in that folder.
        if (case_ == QLatin1String("both")) {
            machine.store(storePathValue(direct) + storeFolderValue(machine.binFolder));
            expected = direct;
        } else if (case_ == QLatin1String("folder")) {
            machine.store(storeFolderValue(machine.binFolder));
            expected = inFolder;
        } else {
            // "readonly": value 1 lives under a read-only key, so the open fails and the folder
            // found by the search answers value 2.
            machine.store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\naccess=read\n\"PATH\"=\""
                          + direct.toUtf8() + "\"\n");
            searchPrograms = true;
            expected = inFolder;
        }
        MachineRegistry inner = machine.registry(searchPrograms);
        RecordingRegistry registry(inner);
        ScriptedPrompts prompts;
        SysInfoLauncher launcher(registry, prompts, {QStringLiteral("hardinfo")});
        launcher.StartSysInfo();
        // The program starts as a separate process, so its mark is polled for instead of checked
        // at once.
        QTRY_VERIFY(Machine::ran(expected));
        QVERIFY(prompts.shown.isEmpty());
        // The other candidate must not have run.
        QVERIFY(!Machine::ran(expected == direct ? inFolder : direct));
        if (case_ == QLatin1String("both"))
            QCOMPARE(registry.opened, QStringList{kMsinfo});
        else
            QCOMPARE(registry.opened, (QStringList{kMsinfo, kMsinfoLocation}));
    }

    void unavailable_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("programInFolder");
        QTest::newRow("nothing installed, no store") << QByteArray() << false;
        QTest::newRow("value 2's folder without the program") << QByteArray("folder") << false;
        QTest::newRow("value 1 names no file") << QByteArray("missing") << false;
        QTest::newRow("value 1 names a file that cannot run") << QByteArray("not executable") << false;
        QTest::newRow("value 1 names a folder") << QByteArray("a folder") << false;
        QTest::newRow("value 1 is a bare name") << QByteArray("bare name") << true;
        // Value 2 names the folder holding the program, yet the box is still expected: a zero-size
        // value 1 ends the look-up instead of falling back.
        QTest::newRow("value 1 has size zero") << QByteArray("size zero") << true;
        QTest::newRow("value 2's program is hidden") << QByteArray("hidden") << false;
    }

    void unavailable()
    {
        QFETCH(QByteArray, store);
        QFETCH(bool, programInFolder);
        Machine machine;
        if (programInFolder)
            machine.program(machine.binFolder + QStringLiteral("/hardinfo"));
        // Made in every row and checked after each, so no row may start a file that lacks the
        // execute right.
        const QString notExecutable = machine.program(machine.dir.filePath(QStringLiteral("plain")), false);
        if (store == "folder")
            machine.store(storeFolderValue(machine.binFolder));
        else if (store == "missing")
            machine.store(storePathValue(machine.dir.filePath(QStringLiteral("nothing-here"))));
        else if (store == "not executable")
            machine.store(storePathValue(notExecutable));
        else if (store == "a folder")
            machine.store(storePathValue(machine.binFolder));
        else if (store == "bare name")
            machine.store(storePathValue(QStringLiteral("hardinfo")));
        else if (store == "size zero")
            machine.store("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n\"PATH\"=hex(1):\n"
                          + storeFolderValue(machine.binFolder));
        else if (store == "hidden") {
            // The launcher is given this dot name itself, so only the refusal of a name beginning
            // with a dot keeps it from starting.
            machine.program(machine.binFolder + QStringLiteral("/.hardinfo"));
            machine.store(storeFolderValue(machine.binFolder));
        }
        // A bare name would find the program along the PATH, and a relative one in
        // the working folder: both are made to hold it, so that only the refusal of
        // a path that is not absolute keeps it from starting.
        const QByteArray path = qgetenv("PATH");
        const QString workingFolder = QDir::currentPath();
        // The guard puts back PATH and the working folder even when a QVERIFY below returns early.
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            QDir::setCurrent(workingFolder);
        });
        if (store == "bare name") {
            qputenv("PATH", QFile::encodeName(machine.binFolder) + ':' + path);
            QVERIFY(QDir::setCurrent(machine.binFolder));
        }
        MachineRegistry registry = machine.registry();
        ScriptedPrompts prompts;
        prompts.answer(MsgResult::Ok);
        // Only the hidden row asks for the dot name; every other row asks for the plain program
        // name.
        SysInfoLauncher launcher(registry, prompts, {store == "hidden" ? QStringLiteral(".hardinfo") : QStringLiteral("hardinfo")});
        launcher.StartSysInfo();
        // Exactly one OkOnly box, titled with the application's name.
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].text, kUnavailable);
        QCOMPARE(prompts.shown[0].style, MsgStyle::OkOnly);
        QCOMPARE(prompts.shown[0].title, QStringLiteral("QueltEditor"));
        // The box comes only when nothing could be started, so it is the sign that
        // nothing was: no wait is needed for a program that might still appear.
        QVERIFY(!Machine::ran(notExecutable));
        QVERIFY(!Machine::ran(machine.binFolder + QStringLiteral("/hardinfo")));
    }

    // Lines the parser cannot read are dropped one by one: a nine-digit dword, bad hex, a line
    // with no equals sign and an unterminated quote.
    void storeSkipsLinesItCannotRead()
    {
        const auto keys = MachineRegistry::parseStore("[HKEY_LOCAL_MACHINE\\A]\n"
                                                      "\"ok\"=\"1\"\n"
                                                      "\"bad dword\"=dword:123456789\n"
                                                      "\"bad hex\"=hex:zz\n"
                                                      "no equals sign\n"
                                                      "\"unterminated=\"x\n"
                                                      "[NOT_A_ROOT\\B]\n"
                                                      "\"lost\"=\"2\"\n"
                                                      "[HKEY_LOCAL_MACHINE\\C\n"
                                                      "\"lost too\"=\"3\"\n");
        QCOMPARE(keys.size(), 1);
        // Keys are stored under their lower-case path.
        const MachineRegistry::Key key = keys.value("hkey_local_machine\\a");
        QCOMPARE(key.values.size(), 1);
        // A quoted text value is stored with its closing zero, matching the "closing zero" rows
        // above.
        QCOMPARE(key.values.value("ok").bytes, QByteArray("1\0", 2));
        // Without an access line a key is not read-only.
        QVERIFY(!key.readOnly);
    }
};

// QTEST_MAIN runs every private slot as a test, with the application object that QTRY_VERIFY's
// event processing needs.
QTEST_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
