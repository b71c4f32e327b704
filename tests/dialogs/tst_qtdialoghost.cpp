// The real common dialogs, driven through their widgets: what each dialog opens
// with and what the common dialog holds after the user's answer.
#include "testfiles.h"
#include "failureof.h"
#include "modalscript.h"
#include "platform/commondialog.h"
#include "core/failure.h"
#include "platform/fontdialog.h"
#include "platform/qtdialoghost.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace quelt;

namespace {

// Creates a one-byte file. If opening fails, QVERIFY records the failure and returns from this
// helper only.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The names the file dialog lists in `folder`, read once the dialog's file model has
// loaded that folder in full. The folder must be new to the dialog, so that its
// loading starts here and its end is seen.
QStringList listedNames(QFileDialog *box, const QString &folder)
{
    // If the dialog has no file model, a marker name is returned so that the caller's comparison
    // fails and shows why.
    auto *files = box->findChild<QFileSystemModel *>();
    if (!files)
        return {QStringLiteral("(no file model)")};
    // The spy is attached before setDirectory so that the directoryLoaded signal for this folder
    // cannot be missed.
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    box->setDirectory(folder);
    // Paths are compared in canonical form, because the model may report the folder through a
    // different spelling of the same path.
    const QString wanted = QDir(folder).canonicalPath();
    // On a timeout the names found so far are returned and the comparison shows them.
    (void)QTest::qWaitFor(
        [&] {
            return std::any_of(loaded.cbegin(), loaded.cend(), [&](const QList<QVariant> &arguments) {
                return QDir(arguments.at(0).toString()).canonicalPath() == wanted;
            });
        },
        5000);
    // Names are read through the list view's own model under its root index, so only rows the view
    // shows, after the dialog's filtering, are counted. They are sorted so that listing order does
    // not matter.
    auto *view = box->findChild<QListView *>(QStringLiteral("listView"));
    QAbstractItemModel *model = view->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

// Packs red into the low byte, green into the next and blue into bits 16 to 23. For example
// rgb(0x12, 0x34, 0x56) is 0x563412, and rgb(255, 0, 0) is 0xFF.
quint32 rgb(int r, int g, int b)
{
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

} // namespace

class TestQtDialogHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and empties the shared folder of plain files only. Subfolders made by
    // QTemporaryDir objects inside tests are left to those objects.
    void init();

    void saveAddsDefaultExt_data();
    void saveAddsDefaultExt();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void fileCancel_data();
    void fileCancel();
    void openMustExist_data();
    void openMustExist();
    void openListsOnlyMatchingFiles_data();
    void openListsOnlyMatchingFiles();
    void openShowsTitleAndFileName();

    void color_data();
    void color();

    void fontRoundTrip();
    void fontWithoutEffects();
    void fontRefusesBadSize();

    void printer_data();
    void printer();

private:
    // One folder shared by every test; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // The real host that every CommonDialog in these tests is built on.
    QtDialogHost m_host;
};

void TestQtDialogHost::init()
{
    QVERIFY(m_dir.isValid());
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(m_dir.filePath(name));
}

void TestQtDialogHost::saveAddsDefaultExt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "report" << "report.txt";
    QTest::newRow("own extension") << "report.rtf" << "report.rtf";
}

// Types a name into the save dialog inside the shared folder and checks that FileName ends up as
// the full path, with ".txt" added only when the typed name has no extension of its own.
void TestQtDialogHost::saveAddsDefaultExt()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);

    CommonDialog dialog(&m_host);
    dialog.DialogTitle = QStringLiteral("Save As");
    dialog.DefaultExt = QStringLiteral("txt");
    dialog.Flags = cdl::OverwritePrompt;
    dialog.Filter = kSaveFilter;

    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog *box) { typeFileName(box, m_dir.path(), typed); });
    QCOMPARE(failureOf([&] { dialog.ShowSave(); }), 0);
    // Problems collected by the script, such as a dialog it did not expect, are printed if the
    // check fails.
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(dialog.FileName, m_dir.filePath(saved));
}

// With the overwrite flag the user is asked and answers Yes or No; without it no question appears
// (NoButton) and the file is saved over.
void TestQtDialogHost::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question expected
    QTest::addColumn<bool>("saved");

    QTest::newRow("flag 2, replace") << cdl::OverwritePrompt << QMessageBox::Yes << true;
    QTest::newRow("flag 2, keep") << cdl::OverwritePrompt << QMessageBox::No << false;
    QTest::newRow("no flag") << 0 << QMessageBox::NoButton << true;
}

void TestQtDialogHost::saveAsksBeforeReplacing()
{
    QFETCH(int, flags);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, saved);

    // Typing "old" with the default extension "txt" yields old.txt, so the chosen name collides
    // with this file.
    const QString existing = m_dir.filePath(QStringLiteral("old.txt"));
    touch(existing);
    CommonDialog dialog(&m_host);
    dialog.DefaultExt = QStringLiteral("txt");
    dialog.Flags = flags;
    dialog.Filter = kSaveFilter;

    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog *box) { typeFileName(box, m_dir.path(), QStringLiteral("old")); });
    // Handlers are registered in the order the dialogs are expected to appear, and script.seen
    // records the class name of each dialog that actually opened.
    if (answer != QMessageBox::NoButton) {
        script.on<QMessageBox>([&](QMessageBox *box) { box->button(answer)->click(); });
        // Declining returns to the file dialog, which the user then cancels.
        if (answer == QMessageBox::No)
            script.on<QFileDialog>([](QFileDialog *box) { box->reject(); });
    }
    const int failure = failureOf([&] { dialog.ShowSave(); });
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    // Picks the expected sequence: only the file dialog with no flag; the file dialog then the
    // question on Yes; on No, the file dialog comes back and is cancelled.
    const QStringList expectedSeen = answer == QMessageBox::NoButton ? QStringList{"QFileDialog"}
                                     : answer == QMessageBox::Yes
                                         ? QStringList{"QFileDialog", "QMessageBox"}
                                         : QStringList{"QFileDialog", "QMessageBox", "QFileDialog"};
    QCOMPARE(script.seen, expectedSeen);
    QCOMPARE(failure, saved ? 0 : err::Cancel);
    // FileName holds the replaced file's full path when saved and stays empty when the user kept
    // the old file.
    QCOMPARE(dialog.FileName, saved ? existing : QString());
}

void TestQtDialogHost::fileCancel_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("cancelError");
    QTest::newRow("open, CancelError on") << false << true;
    QTest::newRow("open, CancelError off") << false << false;
    QTest::newRow("save, CancelError on") << true << true;
    QTest::newRow("save, CancelError off") << true << false;
}

// A name is typed and then Escape closes the dialog, for both open and save. The typed text must
// not reach FileName, and a failure is raised only when CancelError is on.
void TestQtDialogHost::fileCancel()
{
    QFETCH(bool, save);
    QFETCH(bool, cancelError);

    CommonDialog dialog(&m_host);
    dialog.CancelError = cancelError;
    dialog.Filter = kOpenFilter;
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog *box) {
        box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("typed"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const int failure = failureOf([&] { save ? dialog.ShowSave() : dialog.ShowOpen(); });
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(failure, cancelError ? err::Cancel : 0);
    QCOMPARE(dialog.FileName, QString());
}

void TestQtDialogHost::openMustExist_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no flags: any name") << 0 << true;
    QTest::newRow("0x1000: must exist") << cdl::FileMustExist << false;
}

// Types the name of a file that does not exist. With FileMustExist the Open button must be
// disabled, so the handler rejects instead and the call ends as a cancel; without the flag the
// name is accepted as a full path in the folder.
void TestQtDialogHost::openMustExist()
{
    QFETCH(int, flags);
    QFETCH(bool, accepted);

    CommonDialog dialog(&m_host);
    dialog.Flags = flags;
    dialog.Filter = kOpenFilter;
    bool openEnabled = false;
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog *box) {
        box->setDirectory(m_dir.path());
        QTest::keyClicks(box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), QStringLiteral("missing.txt"));
        // A name that must exist but does not leaves nothing to confirm.
        QPushButton *open = dialogButton(box, QDialogButtonBox::Open);
        // Recorded so that the test checks whether the button was enabled, not just whether the
        // dialog was accepted.
        openEnabled = open->isEnabled();
        if (openEnabled)
            open->click();
        else
            box->reject();
    });
    const int failure = failureOf([&] { dialog.ShowOpen(); });
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(openEnabled, accepted);
    QCOMPARE(failure, accepted ? 0 : err::Cancel);
    QCOMPARE(dialog.FileName, accepted ? m_dir.filePath(QStringLiteral("missing.txt")) : QString());
}

// Only whole extensions match: k.txt.bak, ltxt and m.javax are never listed, and the picture
// filter lists g.bmp and h.jpeg but not i.emf or j.png.
void TestQtDialogHost::openListsOnlyMatchingFiles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("open") << kOpenFilter
                          << QStringList{"a.txt", "b.doc", "c.rtf", "d.wri", "e.log", "f.java"};
    QTest::newRow("save") << kSaveFilter << QStringList{"a.txt", "b.doc", "c.rtf"};
    QTest::newRow("pictures") << kPictureFilter << QStringList{"g.bmp", "h.jpeg"};
}

void TestQtDialogHost::openListsOnlyMatchingFiles()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);

    // A folder the dialog has not seen, so that the listing waits for its whole load.
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("listing-XXXXXX")));
    // The listing folder is made inside m_dir; its QTemporaryDir removes it when this test ends.
    QVERIFY(folder.isValid());
    for (const char *name : {"a.txt", "b.doc", "c.rtf", "d.wri", "e.log", "f.java", "g.bmp", "h.jpeg", "i.emf",
                             "j.png", "k.txt.bak", "ltxt", "m.javax"})
        touch(folder.filePath(QLatin1String(name)));

    CommonDialog dialog(&m_host);
    dialog.Filter = filter;
    QStringList names;
    QStringList filters;
    ModalScript script;
    // The handler reads the listing and the file-type combo, then rejects, so the dialog's
    // contents are checked without choosing a file.
    script.on<QFileDialog>([&](QFileDialog *box) {
        names = listedNames(box, folder.path());
        auto *combo = box->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < combo->count(); ++i)
            filters << combo->itemText(i);
        box->reject();
    });
    // With CancelError off the reject does not throw, so ShowOpen is called directly, without
    // failureOf.
    dialog.CancelError = false;
    dialog.ShowOpen();
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    // The combo must show exactly the strings toQtNameFilters makes from the same filter, in the
    // same order.
    QCOMPARE(filters, toQtNameFilters(filter));
    // Sorted to match listedNames, which returns its names sorted.
    listed.sort();
    QCOMPARE(names, listed);
}

// A full path in FileName must open the dialog in that file's folder with the bare name typed in,
// under the given title; confirming at once returns the same path.
void TestQtDialogHost::openShowsTitleAndFileName()
{
    const QString file = m_dir.filePath(QStringLiteral("b.doc"));
    touch(file);
    CommonDialog dialog(&m_host);
    dialog.DialogTitle = QStringLiteral("Pics");
    dialog.FileName = file;
    QString title, typed, folder;
    ModalScript script;
    script.on<QFileDialog>([&](QFileDialog *box) {
        title = box->windowTitle();
        typed = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        folder = box->directory().absolutePath();
        dialogButton(box, QDialogButtonBox::Open)->click();
    });
    QCOMPARE(failureOf([&] { dialog.ShowOpen(); }), 0);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(title, QStringLiteral("Pics"));
    QCOMPARE(typed, QStringLiteral("b.doc"));
    QCOMPARE(folder, QDir(m_dir.path()).absolutePath());
    QCOMPARE(dialog.FileName, file);
}

// ColorRgbInit opens the dialog on Color and no flag opens it on black. A cancel leaves Color as
// it was even though the dialog's color was changed.
void TestQtDialogHost::color_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("opensOn");
    QTest::addColumn<quint32>("result");

    QTest::newRow("flag 1 opens on Color") << cdl::ColorRgbInit << true << QColor(255, 0, 0) << rgb(0x12, 0x34, 0x56);
    QTest::newRow("no flag opens on black") << 0 << true << QColor(0, 0, 0) << rgb(0x12, 0x34, 0x56);
    QTest::newRow("cancel keeps Color") << cdl::ColorRgbInit << false << QColor(255, 0, 0) << rgb(255, 0, 0);
}

void TestQtDialogHost::color()
{
    QFETCH(int, flags);
    QFETCH(bool, accept);
    QFETCH(QColor, opensOn);
    QFETCH(quint32, result);

    CommonDialog dialog(&m_host);
    dialog.Flags = flags;
    dialog.Color = rgb(255, 0, 0);
    QColor shown;
    ModalScript script;
    script.on<QColorDialog>([&](QColorDialog *box) {
        shown = box->currentColor();
        // Changed before either button is clicked, so the cancel row shows that a changed but
        // unconfirmed color is discarded.
        box->setCurrentColor(QColor(0x12, 0x34, 0x56));
        if (accept)
            dialogButton(box, QDialogButtonBox::Ok)->click();
        else
            dialogButton(box, QDialogButtonBox::Cancel)->click();
    });
    const int failure = failureOf([&] { dialog.ShowColor(); });
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(shown, opensOn);
    QCOMPARE(failure, accept ? 0 : err::Cancel);
    // Color holds the packed form, so the accepted rows expect rgb(0x12, 0x34, 0x56).
    QCOMPARE(dialog.Color, result);
}

// Opens the font dialog on one family with italic and strikeout set, changes every choice, and
// checks what it opened with, what the preview showed and what the dialog holds afterwards.
void TestQtDialogHost::fontRoundTrip()
{
    const QStringList families = QFontDatabase::families();
    // Prefers a named family when it is installed and otherwise falls back to the first two
    // families the font database lists.
    const QString before = families.contains(QStringLiteral("DejaVu Serif")) ? QStringLiteral("DejaVu Serif") : families.value(0);
    const QString after = families.contains(QStringLiteral("DejaVu Sans Mono")) ? QStringLiteral("DejaVu Sans Mono")
                                                                               : families.value(1);
    // With fewer than two families both names could be empty or equal, and the family change below
    // would prove nothing.
    QVERIFY2(!before.isEmpty() && !after.isEmpty() && before != after, "two font families are needed");

    CommonDialog dialog(&m_host);
    dialog.Flags = cdl::FontBoth | cdl::FontEffects; // 259
    dialog.FontName = before;
    dialog.FontSize = 10;
    dialog.FontItalic = true;
    dialog.FontStrikethru = true;
    dialog.Color = rgb(255, 0, 0);

    FontChoice shown;
    bool effectsShown = false;
    QFont preview;
    QColor previewColor;
    ModalScript script;
    // Records the state the dialog opened with, then picks the other family, bold italic and size
    // 13.5. It turns underline on and strikeout off, since strikeout started on.
    script.on<FontDialog>([&](FontDialog *box) {
        shown = box->choice();
        effectsShown = box->findChild<QGroupBox *>(QStringLiteral("effects"))->isVisible();

        auto *family = box->findChild<QFontComboBox *>(QStringLiteral("family"));
        family->setCurrentIndex(family->findText(after));
        box->findChild<QComboBox *>(QStringLiteral("style"))->setCurrentIndex(FontDialog::BoldItalic);
        QLineEdit *size = box->findChild<QComboBox *>(QStringLiteral("size"))->lineEdit();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("13.5"));
        QTest::mouseClick(box->findChild<QCheckBox *>(QStringLiteral("underline")), Qt::LeftButton);
        QTest::mouseClick(box->findChild<QCheckBox *>(QStringLiteral("strikeout")), Qt::LeftButton);
        // The color button opens a QColorDialog, which the second handler answers with green. The
        // preview read afterwards therefore already shows that color.
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("color")), Qt::LeftButton);

        auto *label = box->findChild<QLabel *>(QStringLiteral("preview"));
        preview = label->font();
        previewColor = label->palette().color(QPalette::WindowText);
        dialogButton(box, QDialogButtonBox::Ok)->click();
    });
    script.on<QColorDialog>([](QColorDialog *box) {
        box->setCurrentColor(QColor(0, 128, 0));
        dialogButton(box, QDialogButtonBox::Ok)->click();
    });

    QCOMPARE(failureOf([&] { dialog.ShowFont(); }), 0);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));

    // It opened on what the dialog held.
    QVERIFY(effectsShown);
    QCOMPARE(shown.family, before);
    QCOMPARE(shown.pointSize, 10.0);
    // FontBold was never set, so the dialog opens with bold off.
    QCOMPARE(shown.bold, false);
    QCOMPARE(shown.italic, true);
    QCOMPARE(shown.underline, false);
    QCOMPARE(shown.strikeOut, true);
    QCOMPARE(shown.color, QColor(255, 0, 0));

    // The preview followed the choices.
    QCOMPARE(preview.family(), after);
    QCOMPARE(preview.pointSizeF(), 13.5);
    QVERIFY(preview.bold() && preview.italic() && preview.underline() && !preview.strikeOut());
    QCOMPARE(previewColor, QColor(0, 128, 0));

    // And the dialog holds what was chosen.
    QCOMPARE(dialog.FontName, after);
    // FontSize holds a float, so the typed 13.5 is compared as 13.5f.
    QCOMPARE(dialog.FontSize, 13.5f);
    QCOMPARE(dialog.FontBold, true);
    QCOMPARE(dialog.FontItalic, true);
    QCOMPARE(dialog.FontUnderline, true);
    QCOMPARE(dialog.FontStrikethru, false);
    QCOMPARE(dialog.Color, rgb(0, 128, 0));
}

// FontBoth without FontEffects must hide the effects group. Values the dialog did not offer,
// underline and Color, must survive a confirmed choice.
void TestQtDialogHost::fontWithoutEffects()
{
    CommonDialog dialog(&m_host);
    dialog.Flags = cdl::FontBoth;
    dialog.FontName = QStringLiteral("DejaVu Sans");
    dialog.FontSize = 12;
    dialog.FontUnderline = true;
    dialog.Color = rgb(0, 0, 255);

    bool effectsShown = true;
    ModalScript script;
    script.on<FontDialog>([&](FontDialog *box) {
        effectsShown = box->findChild<QGroupBox *>(QStringLiteral("effects"))->isVisible();
        box->findChild<QComboBox *>(QStringLiteral("style"))->setCurrentIndex(FontDialog::Bold);
        dialogButton(box, QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(failureOf([&] { dialog.ShowFont(); }), 0);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QVERIFY(!effectsShown);
    QCOMPARE(dialog.FontBold, true);
    QCOMPARE(dialog.FontSize, 12.0f);
    // What the dialog did not offer keeps its value.
    QCOMPARE(dialog.FontUnderline, true);
    QCOMPARE(dialog.Color, rgb(0, 0, 255));

    // Cancelled, nothing changes.
    ModalScript cancel;
    // The second run changes the style back to regular and then presses Escape. It must end in
    // err::Cancel with FontBold still true from the first run.
    cancel.on<FontDialog>([](FontDialog *box) {
        box->findChild<QComboBox *>(QStringLiteral("style"))->setCurrentIndex(FontDialog::Regular);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(failureOf([&] { dialog.ShowFont(); }), err::Cancel);
    QVERIFY2(cancel.problems().isEmpty(), qPrintable(cancel.problems()));
    QCOMPARE(dialog.FontBold, true);
}

// Each text replaces the whole size field through select-all and Delete. The sizes 0, empty and
// 2000 must disable OK, and 9 must enable it and be stored.
void TestQtDialogHost::fontRefusesBadSize()
{
    CommonDialog dialog(&m_host);
    dialog.Flags = cdl::FontBoth | cdl::FontEffects;
    dialog.FontSize = 12;
    QList<bool> okEnabled;
    ModalScript script;
    script.on<FontDialog>([&](FontDialog *box) {
        QPushButton *ok = dialogButton(box, QDialogButtonBox::Ok);
        QLineEdit *size = box->findChild<QComboBox *>(QStringLiteral("size"))->lineEdit();
        for (const char *text : {"0", "", "2000", "9"}) {
            size->selectAll();
            QTest::keyClick(size, Qt::Key_Delete);
            QTest::keyClicks(size, QLatin1String(text));
            okEnabled << ok->isEnabled();
        }
        ok->click();
    });
    QCOMPARE(failureOf([&] { dialog.ShowFont(); }), 0);
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(okEnabled, (QList<bool>{false, false, false, true}));
    QCOMPARE(dialog.FontSize, 9.0f);
}

// The rows fix which flag values offer a page range and which print range the dialog opens on. A
// cancelled dialog opens on the same range as its accepted row.
void TestQtDialogHost::printer_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("pageRangeOffered");
    QTest::addColumn<QAbstractPrintDialog::PrintRange>("range");

    QTest::newRow("264: whole document, no page range") << 264 << true << false << QAbstractPrintDialog::AllPages;
    QTest::newRow("265: selection, no page range") << 265 << true << false << QAbstractPrintDialog::Selection;
    QTest::newRow("0: whole document, page range") << 0 << true << true << QAbstractPrintDialog::AllPages;
    QTest::newRow("265 cancelled") << 265 << false << false << QAbstractPrintDialog::Selection;
}

void TestQtDialogHost::printer()
{
    QFETCH(int, flags);
    QFETCH(bool, accept);
    QFETCH(bool, pageRangeOffered);
    QFETCH(QAbstractPrintDialog::PrintRange, range);

    CommonDialog dialog(&m_host);
    dialog.Flags = flags;
    dialog.DialogTitle = QStringLiteral("Print");
    // Filled in by the handler while the dialog is open, so the checks after it closes see what
    // the user was shown.
    QAbstractPrintDialog::PrintDialogOptions options;
    QAbstractPrintDialog::PrintRange shownRange = QAbstractPrintDialog::AllPages;
    ModalScript script;
    QStringList rangeChoicesShown;
    bool toLabelShown = false;
    script.on<QPrintDialog>([&](QPrintDialog *box) {
        options = box->options();
        shownRange = box->printRange();
        // Only radio buttons that are neither hidden nor disabled count as choices the user can
        // make.
        for (QRadioButton *choice : box->findChildren<QRadioButton *>()) {
            // The choices sit in the folded part of the dialog: what counts is what Options shows.
            if (!choice->isHidden() && choice->isEnabled())
                rangeChoicesShown << choice->text();
        }
        // The "to" between the page numbers goes with them.
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->isHidden() && label->text() == QLatin1String("to"))
                toLabelShown = true;
        }
        // A rejected print dialog returns before any output file is set.
        if (!accept) {
            box->reject();
            return;
        }
        // Print to a file in the test's folder so that nothing reaches a real printer.
        box->printer()->setOutputFileName(m_dir.filePath(QStringLiteral("out.pdf")));
        box->accept();
    });
    // Once the handler has run, the options, the range choices shown and the "to" label are all
    // checked against whether a page range was offered.
    const int failure = failureOf([&] { dialog.ShowPrinter(); });
    QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems()));
    QCOMPARE(options.testFlag(QAbstractPrintDialog::PrintPageRange), pageRangeOffered);
    // What the user can pick: never a page range unless it is offered.
    QVERIFY2(rangeChoicesShown.contains(QStringLiteral("Selection")), qPrintable(rangeChoicesShown.join(", ")));
    QCOMPARE(rangeChoicesShown.contains(QStringLiteral("Pages from")), pageRangeOffered);
    QCOMPARE(toLabelShown, pageRangeOffered);
    // The page-list choice appears only with a print system's printer; it is never
    // shown where page ranges are not offered.
    if (!pageRangeOffered)
        QVERIFY2(!rangeChoicesShown.contains(QStringLiteral("Pages")), qPrintable(rangeChoicesShown.join(", ")));
    // Every row expects the selection option to be offered, whatever the flags.
    QVERIFY(options.testFlag(QAbstractPrintDialog::PrintSelection));
    QCOMPARE(shownRange, range);
    if (!accept) {
        QCOMPARE(failure, err::Cancel);
        // After a cancel no printer is handed back in hDC.
        QVERIFY(!dialog.hDC);
        return;
    }
    QCOMPARE(failure, 0);
    // After confirmation hDC must hold a valid printer at high-resolution output, and its print
    // range must match the one the dialog opened on.
    QVERIFY(dialog.hDC);
    QVERIFY(dialog.hDC->isValid());
    QCOMPARE(dialog.hDC->resolution(), QPrinter(QPrinter::HighResolution).resolution());
    QCOMPARE(QAbstractPrintDialog::PrintRange(dialog.hDC->printRange()), range);
}

QTEST_MAIN(TestQtDialogHost)
#include "tst_qtdialoghost.moc"
