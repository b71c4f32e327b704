#include "documentmodel.h"

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

using namespace quelt::rtf;
using namespace quelt::rtf::test;

// Every file in tests/data/rtf/hostile, and a few inputs too big to keep as files,
// must read without a crash or a hang, keep its pictures within the document's budget,
// give what hostile.txt says, show in a text control (laid out to the end and painted)
// in bounded time, and write and read back as the same document.
class TestRtfHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileInput_data();
    void hostileInput();
};

namespace {

// Generous: only a hang or quadratic work comes near it. The sanitizers slow
// everything several times over, and the suite shares two cores with other tests.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELT_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUELT_UNDER_ASAN)
constexpr qint64 TimeLimitMs = 90000;
#else
constexpr qint64 TimeLimitMs = 20000;
#endif

struct Expectation {
    bool listed = false;
    bool ok = true;
    QString text;
};

QHash<QString, Expectation> readExpectations()
{
    QHash<QString, Expectation> result;
    QFile file(QStringLiteral(QUELT_TEST_DATA "/rtf/hostile.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        Expectation e;
        e.listed = true;
        e.ok = fields.value(1) == u"ok";
        e.text = fields.value(2).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        result.insert(fields.value(0), e);
    }
    return result;
}

// Bytes of decoded pixels the document's pictures hold.
qint64 pictureBytes(const QTextDocument &doc)
{
    qint64 bytes = 0;
    QSet<QString> seen;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (seen.contains(name))
                continue;
            seen.insert(name);
            bytes += doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().sizeInBytes();
        }
    }
    return bytes;
}

// Shows the document as the editor does: in a text control, laid out to its end, its
// first and last screens painted.
void showInTextControl(QTextDocument *doc)
{
    QTextEdit edit;
    edit.resize(800, 600);
    edit.setDocument(doc);
    edit.show();
    QVERIFY(doc->documentLayout()->documentSize().isValid());
    QVERIFY(!edit.grab().isNull());
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    QVERIFY(!edit.grab().isNull());
    edit.setDocument(nullptr);
}

QByteArray nested(int depth, bool closed)
{
    QByteArray rtf = "{\\rtf1\\ansi a";
    rtf += QByteArray(depth, '{');
    rtf += "b";
    if (closed)
        rtf += QByteArray(depth, '}');
    rtf += "c}";
    return rtf;
}

} // namespace

void TestRtfHostile::hostileInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("layOut");

    const QHash<QString, Expectation> expectations = readExpectations();
    QVERIFY2(!expectations.isEmpty(), "hostile.txt is missing");
    const QDir dir(QStringLiteral(QUELT_TEST_DATA "/rtf/hostile"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() >= expectations.size());
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Expectation e = expectations.value(name);
        QTest::newRow(qPrintable(name)) << file.readAll() << e.listed << e.ok << e.text << true;
    }
    for (const QString &name : expectations.keys())
        QVERIFY2(files.contains(name), qPrintable(name + QStringLiteral(" is listed but missing")));

    // 100,000 nested groups: the reader caps the depth and reads on.
    QTest::newRow("100000 nested groups, closed") << nested(100000, true) << true << true << QStringLiteral("abc") << false;
    QTest::newRow("100000 nested groups, never closed") << nested(100000, false) << true << true << QStringLiteral("abc") << false;
    QTest::newRow("100000 nested skipped groups")
        << QByteArray("{\\rtf1 a{\\*\\x").append(QByteArray(100000, '{')).append("b").append(QByteArray(100000, '}')).append("}c}")
        << true << true << QStringLiteral("ac") << false;
    QTest::newRow("5000 cells in one row")
        << QByteArray("{\\rtf1\\trowd").append(QByteArray("\\cellx100").repeated(5000)).append("\\intbl ")
               .append(QByteArray("x\\cell ").repeated(5000)).append("\\row}")
        << false << true << QString() << false;
    QTest::newRow("100000 one-cell rows")
        << QByteArray("{\\rtf1\\trowd\\cellx100 ").append(QByteArray("\\intbl x\\cell\\row ").repeated(100000)).append("}")
        << false << true << QString() << false;
    QTest::newRow("20000 rows of merged cells")
        << QByteArray("{\\rtf1 ").append(QByteArray("\\trowd\\clmgf\\cellx1\\clmrg\\cellx2\\intbl a\\cell\\cell\\row ").repeated(20000)).append("}")
        << false << true << QString() << false;
    QTest::newRow("5000 lists, 100000 items of the last")
        << QByteArray("{\\rtf1{\\*\\listtable").append(QByteArray("{\\list{\\listlevel\\levelnfc23}\\listid1}").repeated(5000))
               .append("}{\\*\\listoverridetable").append(QByteArray("{\\listoverride\\listid1\\ls1}").repeated(5000))
               .append("}\\pard\\ls1 ").append(QByteArray("{\\listtext\\pard\\plain x}a\\par ").repeated(100000)).append("}")
        << false << true << QString() << false;
    QTest::newRow("100000 format changes in one paragraph")
        << QByteArray("{\\rtf1 ").append(QByteArray("\\b a\\b0 b").repeated(100000)).append("}")
        << false << true << QString() << false;
    QTest::newRow("100000 unicode fallbacks over group ends")
        << QByteArray("{\\rtf1\\uc9 ").append(QByteArray("{\\u8364}x").repeated(100000)).append("}")
        << false << true << QString() << false;
}

void TestRtfHostile::hostileInput()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, listed);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(bool, layOut);

    QElapsedTimer timer;
    timer.start();
    QTextDocument doc;
    const ReadResult result = readRtf(input, &doc);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < TimeLimitMs, qPrintable(QStringLiteral("reading took %1 ms").arg(elapsed)));

    if (!result.ok) {
        QVERIFY2(!result.error.isEmpty(), "a refusal says why");
        QVERIFY2(!listed || !ok, qPrintable(result.error));
        return;
    }
    if (listed) {
        QVERIFY2(ok, "this file must be refused");
        QCOMPARE(doc.toPlainText(), text);
    }

    QVERIFY2(pictureBytes(doc) <= ReadLimits{}.maxDocumentPictureBytes,
             qPrintable(QStringLiteral("%1 bytes of pictures").arg(pictureBytes(doc))));

    // What the editor does next with an opened file: show it, save it, open it again.
    // (Laying out the generated giants measures Qt's layout, not the reader: not here.)
    if (layOut) {
        timer.restart();
        showInTextControl(&doc);
        const qint64 shown = timer.elapsed();
        QVERIFY2(shown < TimeLimitMs, qPrintable(QStringLiteral("showing took %1 ms").arg(shown)));
        timer.restart();
    }
    const QByteArray written = writeRtf(doc);
    QTextDocument again;
    QVERIFY(readRtf(written, &again).ok);
    QCOMPARE(describeDefaultFont(again), describeDefaultFont(doc));
    QCOMPARE(describeDocument(again), describeDocument(doc));
    QVERIFY2(timer.elapsed() < TimeLimitMs * 3, "reading, laying out and writing back took too long");
}

QTEST_MAIN(TestRtfHostile)
#include "tst_rtfhostile.moc"
