/*
 * Tests writing and reading one settings record in a file: a 12-byte header followed by the image
 * bytes. Reading a missing file creates the file empty and gives an empty image. Writing a shorter
 * record over a longer one leaves the old tail in place, so the header's length, not the file
 * size, marks where the image ends. Damaged headers are refused as err::TypeMismatch before any
 * image bytes are read, and the file is left unchanged.
 */
#include "failureof.h"
#include "testfiles.h"
#include "core/failure.h"
#include "platform/settingsfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quelt;

namespace {

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordLayoutIsExact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TextEditor.set");
        writeSettingsRecord(path, QByteArray("abc"));
        // The damaged rows below name the header's fields: a two-byte tag, a dimension count of 1,
        // the image length (3 here) and a lower bound of 0. With the image, that makes 12 + 3 = 15
        // bytes.
        QCOMPARE(readFile(path), QByteArray("\x11\x20\x01\x00\x03\x00\x00\x00\x00\x00\x00\x00" "abc", 15));
        QCOMPARE(readSettingsRecord(path), QByteArray("abc"));
    }

    void missingFileIsCreatedEmpty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TextEditor.set");
        QCOMPARE(readSettingsRecord(path), QByteArray());
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void shorterRecordLeavesTheOldTailAndReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TextEditor.set");
        writeSettingsRecord(path, QByteArray(100, 'L'));
        writeSettingsRecord(path, QByteArray("short"));
        // A 100-byte image makes a 112-byte file. Writing 5 bytes over it keeps the size at 112,
        // and the last 95 of the old 'L' bytes remain.
        QCOMPARE(QFileInfo(path).size(), 112); // not shortened
        QVERIFY(readFile(path).endsWith(QByteArray(95, 'L')));
        QCOMPARE(readSettingsRecord(path), QByteArray("short"));
    }

    void damagedRecordsFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray header("\x11\x20\x01\x00\x05\x00\x00\x00\x00\x00\x00\x00", 12);
        // Seven of the 12 header bytes; then a header that claims 5 image bytes with only 2 after
        // it.
        QTest::newRow("truncated header") << header.left(7);
        QTest::newRow("truncated image") << header + "ab";
        QTest::newRow("wrong tag") << QByteArray("\x02\x00\x01\x00\x05\x00\x00\x00\x00\x00\x00\x00" "abcde", 17);
        QTest::newRow("two dimensions") << QByteArray("\x11\x20\x02\x00\x05\x00\x00\x00\x00\x00\x00\x00" "abcde", 17);
        QTest::newRow("lower bound 1") << QByteArray("\x11\x20\x01\x00\x05\x00\x00\x00\x01\x00\x00\x00" "abcde", 17);
        // The length field is all ones, far past the 5 bytes that follow.
        QTest::newRow("length claims 4 GB") << QByteArray("\x11\x20\x01\x00\xff\xff\xff\xff\x00\x00\x00\x00" "abcde", 17);
        // Plain text does not start with the record's tag.
        QTest::newRow("text file") << QByteArray("[settings]\nwidth=100\n");
    }

    void damagedRecordsFail()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("TextEditor.set");
        QVERIFY(writeFile(path, bytes));
        // Refused as a record of the wrong type before anything is read: a length
        // beyond the file never becomes a read (or an allocation) of that size.
        QCOMPARE(failureOf([&] { readSettingsRecord(path); }), err::TypeMismatch);
        // A refused read leaves the file byte for byte as it was.
        QCOMPARE(readFile(path), bytes); // reading never changes the file
    }

    void unopenableFileFails()
    {
        QTemporaryDir dir;
        // A folder in the place of the file, and a folder that does not exist.
        QVERIFY(QDir(dir.path()).mkdir("TextEditor.set"));
        QVERIFY_THROWS_EXCEPTION(Failure, readSettingsRecord(dir.filePath("TextEditor.set")));
        QVERIFY_THROWS_EXCEPTION(Failure, writeSettingsRecord(dir.filePath("TextEditor.set"), "x"));
        QVERIFY_THROWS_EXCEPTION(Failure, writeSettingsRecord(dir.filePath("missing/TextEditor.set"), "x"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
