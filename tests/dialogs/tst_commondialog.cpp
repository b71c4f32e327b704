// The common dialog's own rules: filter strings, the default extension, and how
// Show reports a cancelled dialog.
#include "testfiles.h"
#include "platform/commondialog.h"
#include "core/failure.h"

#include <QTest>

using namespace quelt;

namespace {

// A host that answers every dialog the same way and counts the calls.
class FixedHost : public DialogHost {
public:
    // The flag chosen here decides every answer this host gives.
    explicit FixedHost(bool accept) : m_accept(accept) {}
    bool showOpen(CommonDialog &d) override { return answer(d); }
    bool showSave(CommonDialog &d) override { return answer(d); }
    bool showColor(CommonDialog &d) override { return answer(d); }
    bool showFont(CommonDialog &d) override { return answer(d); }
    bool showPrinter(CommonDialog &d) override { return answer(d); }
    // Read by the test to check that one Show call reaches the host exactly once.
    int calls = 0;

private:
    // Counts the call, writes "/chosen" into FileName only when accepting, and returns the flag. A
    // declined answer leaves FileName untouched.
    bool answer(CommonDialog &d)
    {
        ++calls;
        if (m_accept)
            d.FileName = QStringLiteral("/chosen");
        return m_accept;
    }
    bool m_accept;
};

using ShowFn = void (CommonDialog::*)();

} // namespace

// Registering the member-function-pointer type lets QTest data columns hold which show method a
// row calls.
Q_DECLARE_METATYPE(ShowFn)

class TestCommonDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseFilter_data();
    void parseFilter();
    void qtNameFilters_data();
    void qtNameFilters();
    void defaultExt_data();
    void defaultExt();
    void showReportsCancel_data();
    void showReportsCancel();
    void showWithoutHostFails();
};

// The rows below fix how a filter string splits: each description keeps the space before its bar
// (for example "Text "), patterns keep the order they were given in, a trailing bar adds no entry,
// and a description with no bar after it still makes an entry with no patterns.
void TestCommonDialog::parseFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QList<QStringList>>("patterns");

    QTest::newRow("open") << kOpenFilter << QStringList{QStringLiteral("Text(txt, rtf, wri, log, doc, java) ")}
                          << QList<QStringList>{{"*.txt", "*.doc", "*.log", "*.rtf", "*.wri", "*.java"}};
    QTest::newRow("save") << kSaveFilter << QStringList{QStringLiteral("Text ")}
                          << QList<QStringList>{{"*.txt", "*.rtf", "*.doc"}};
    QTest::newRow("pictures") << kPictureFilter << QStringList{QStringLiteral("All picture files ")}
                              << QList<QStringList>{{"*.ico", "*.gif", "*.jpeg", "*.jpg", "*.bmp", "*.dib", "*.gfif"}};
    QTest::newRow("two entries") << QStringLiteral("Text|*.txt|All files|*.*") << QStringList{"Text", "All files"}
                                 << QList<QStringList>{{"*.txt"}, {"*.*"}};
    QTest::newRow("empty") << QString() << QStringList{} << QList<QStringList>{};
    QTest::newRow("trailing bar") << QStringLiteral("Text|*.txt|") << QStringList{"Text"} << QList<QStringList>{{"*.txt"}};
    QTest::newRow("description alone") << QStringLiteral("Text") << QStringList{"Text"} << QList<QStringList>{{}};
    QTest::newRow("last description alone") << QStringLiteral("A|*.a|B") << QStringList{"A", "B"}
                                            << QList<QStringList>{{"*.a"}, {}};
    // Empty and blank patterns between semicolons are dropped, so "A|;*.a;; ;*.b" yields only
    // "*.a" and "*.b".
    QTest::newRow("empty patterns inside") << QStringLiteral("A|;*.a;; ;*.b") << QStringList{"A"}
                                           << QList<QStringList>{{"*.a", "*.b"}};
}

// Splits the parsed entries into two parallel lists so that one comparison checks both the count
// and the order of descriptions and of patterns.
void TestCommonDialog::parseFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, descriptions);
    QFETCH(QList<QStringList>, patterns);

    // The quelt:: qualifier is needed because inside this slot an unqualified parseFilter would
    // find the member slot first, not the free function.
    const QList<FilterEntry> entries = quelt::parseFilter(filter);
    QStringList gotDescriptions;
    QList<QStringList> gotPatterns;
    for (const FilterEntry &entry : entries) {
        gotDescriptions << entry.description;
        gotPatterns << entry.patterns;
    }
    QCOMPARE(gotDescriptions, descriptions);
    QCOMPARE(gotPatterns, patterns);
}

// Each entry becomes "description (patterns joined by spaces)"; an entry with no patterns is
// dropped, and an empty description is replaced by the joined patterns.
void TestCommonDialog::qtNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("open") << kOpenFilter
                          << QStringList{"Text(txt, rtf, wri, log, doc, java) (*.txt *.doc *.log *.rtf *.wri *.java)"};
    QTest::newRow("save") << kSaveFilter << QStringList{"Text (*.txt *.rtf *.doc)"};
    QTest::newRow("pictures") << kPictureFilter
                              << QStringList{"All picture files (*.ico *.gif *.jpeg *.jpg *.bmp *.dib *.gfif)"};
    QTest::newRow("two entries") << QStringLiteral("Text|*.txt|All files|*.*")
                                 << QStringList{"Text (*.txt)", "All files (*.*)"};
    QTest::newRow("entry without patterns dropped") << QStringLiteral("A|*.a|B") << QStringList{"A (*.a)"};
    QTest::newRow("only a description") << QStringLiteral("Text") << QStringList{};
    // The space after the semicolon is trimmed: "|*.a; *.b" gives "*.a *.b (*.a *.b)".
    QTest::newRow("no description") << QStringLiteral("|*.a; *.b") << QStringList{"*.a *.b (*.a *.b)"};
    // A pattern Qt cannot read would make it take the whole filter as patterns.
    QTest::newRow("unreadable pattern dropped") << QStringLiteral("Odd|*.a;my file.txt;*(x);*.b")
                                                << QStringList{"Odd (*.a *.b)"};
}

void TestCommonDialog::qtNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(toQtNameFilters(filter), expected);
}

// The default extension is added only when the last path segment has no dot. A dot in a folder
// name does not count, a leading dot in the extension is not doubled, and an empty extension, a
// hidden file, an empty path or a path ending in a slash come back unchanged.
void TestCommonDialog::defaultExt_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no extension") << "/tmp/report" << "txt" << "/tmp/report.txt";
    QTest::newRow("has extension") << "/tmp/report.rtf" << "txt" << "/tmp/report.rtf";
    QTest::newRow("other extension kept") << "/tmp/notes.doc" << "txt" << "/tmp/notes.doc";
    QTest::newRow("dot in folder only") << "/tmp/v1.2/report" << "txt" << "/tmp/v1.2/report.txt";
    QTest::newRow("bare name") << "report" << "txt" << "report.txt";
    QTest::newRow("leading dot in ext") << "/tmp/report" << ".txt" << "/tmp/report.txt";
    QTest::newRow("no default") << "/tmp/report" << "" << "/tmp/report";
    QTest::newRow("hidden file") << "/tmp/.profile" << "txt" << "/tmp/.profile";
    QTest::newRow("empty path") << "" << "txt" << "";
    QTest::newRow("folder") << "/tmp/docs/" << "txt" << "/tmp/docs/";
}

void TestCommonDialog::defaultExt()
{
    QFETCH(QString, path);
    QFETCH(QString, ext);
    QFETCH(QString, expected);
    QCOMPARE(applyDefaultExt(path, ext), expected);
}

// Builds three rows for each of the five show methods, 15 in all. Only a cancelled dialog with
// CancelError on is expected to raise err::Cancel.
void TestCommonDialog::showReportsCancel_data()
{
    QTest::addColumn<ShowFn>("show");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("cancelError");
    QTest::addColumn<bool>("raisesCancel");

    const QList<QPair<const char *, ShowFn>> shows = {
        {"open", &CommonDialog::ShowOpen},   {"save", &CommonDialog::ShowSave},
        {"color", &CommonDialog::ShowColor}, {"font", &CommonDialog::ShowFont},
        {"printer", &CommonDialog::ShowPrinter},
    };
    for (const auto &[name, fn] : shows) {
        QTest::addRow("%s confirmed", name) << fn << true << true << false;
        QTest::addRow("%s cancelled, CancelError on", name) << fn << false << true << true;
        QTest::addRow("%s cancelled, CancelError off", name) << fn << false << false << false;
    }
}

// Runs one show method against a FixedHost and checks the call count, the failure number and
// whether FileName was replaced.
void TestCommonDialog::showReportsCancel()
{
    QFETCH(ShowFn, show);
    QFETCH(bool, accept);
    QFETCH(bool, cancelError);
    QFETCH(bool, raisesCancel);

    FixedHost host(accept);
    CommonDialog dialog(&host);
    dialog.CancelError = cancelError;
    // A known FileName before the call shows whether the host's answer overwrote it; a declined
    // dialog must leave "/before".
    dialog.FileName = QStringLiteral("/before");

    // Stays 0 when the call returns without throwing a Failure.
    int number = 0;
    try {
        (dialog.*show)();
    } catch (const Failure &failure) {
        number = failure.number();
    }
    // Each show method must ask its host exactly once, whether the dialog is confirmed or
    // cancelled.
    QCOMPARE(host.calls, 1);
    QCOMPARE(number, raisesCancel ? err::Cancel : 0);
    QCOMPARE(dialog.FileName, accept ? QStringLiteral("/chosen") : QStringLiteral("/before"));
}

// A default-constructed dialog has no host. With CancelError off, showing it must still throw a
// Failure that is not a cancel and has a nonzero number. QFAIL is reached only if ShowOpen returns
// normally.
void TestCommonDialog::showWithoutHostFails()
{
    CommonDialog dialog;
    dialog.CancelError = false;
    try {
        dialog.ShowOpen();
        QFAIL("a dialog without a host returned");
    } catch (const Failure &failure) {
        QVERIFY(!failure.isCancel());
        QVERIFY(failure.number() != 0);
    }
}

QTEST_GUILESS_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
