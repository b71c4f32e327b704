/*
 * Shows the program's common dialogs as Qt's non-native dialogs and copies the user's choices back
 * into the CommonDialog record it was given. Each show method builds a box parented to
 * parentWidget(), seeds it from the record's fields and flags, and runs it modally. It returns
 * false on cancel, and on acceptance writes the result into the record and returns true. Open and
 * Save share showFile and differ only in accept mode and file mode. The printer dialog works on
 * the record's shared printer, so the user's settings carry over from one use to the next.
 */
#include "platform/qtdialoghost.h"

#include "platform/colorvalue.h"
#include "core/failure.h"
#include "platform/fontdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace quelt {

namespace {

constexpr int kPrintNoSelection = 0x4; // printer: no selection choice

// Qt's print dialog keeps its "Pages from ... to" and "Pages" choices on screen
// (one of them enabled) even when page ranges are switched off; without a page
// range they are taken out of the dialog. The names are those of Qt's own form.
void hidePageRangeChoices(QPrintDialog &box)
{
    // findChildren searches recursively, so one name may match several widgets; every widget
    // hidden here is recorded for the label pass below.
    static const QStringList names = {QStringLiteral("printRange"), QStringLiteral("from"), QStringLiteral("to"),
                                      QStringLiteral("pagesRadioButton"), QStringLiteral("pagesLineEdit")};
    QList<QWidget *> hidden;
    for (const QString &name : names) {
        for (QWidget *widget : box.findChildren<QWidget *>(name)) {
            widget->hide();
            hidden << widget;
        }
    }
    // The labels of those fields: one that names its field, and the "to" between
    // the two page numbers, which names none and stands just before the second.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        // Labels with no buddy have a null buddy, which is never in the list, so they stay shown.
        if (hidden.contains(label->buddy()))
            label->hide();
    }
    for (QWidget *to : box.findChildren<QWidget *>(QStringLiteral("to"))) {
        for (QLayout *layout : box.findChildren<QLayout *>()) {
            const int at = layout->indexOf(to);
            // A result of -1 means this layout does not hold the field, and 0 means nothing stands
            // before it.
            if (at <= 0)
                continue;
            // The item before the field may be a spacer or a nested layout whose widget() is null;
            // qobject_cast then yields null and nothing is hidden.
            if (auto *label = qobject_cast<QLabel *>(layout->itemAt(at - 1)->widget()))
                label->hide();
        }
    }
}

} // namespace

QtDialogHost::QtDialogHost(ParentProvider parent) : m_parent(std::move(parent)) {}

QWidget *QtDialogHost::parentWidget() const
{
    // Without a provider the box belongs to whichever window is active when it opens; if none is
    // active, the box opens as a top-level window.
    return m_parent ? m_parent() : QApplication::activeWindow();
}

bool QtDialogHost::showOpen(CommonDialog &dialog) { return showFile(dialog, FileMode::Open); }
bool QtDialogHost::showSave(CommonDialog &dialog) { return showFile(dialog, FileMode::Save); }

bool QtDialogHost::showFile(CommonDialog &dialog, FileMode mode)
{
    const bool save = mode == FileMode::Save;
    QFileDialog box(parentWidget());
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // FileMustExist only restricts the Open dialog; Save always accepts any name, so that a new
    // file can be named.
    box.setFileMode(!save && (dialog.Flags & cdl::FileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The Qt option is the inverse of OverwritePrompt: with the flag clear, Qt is told not to ask
    // before replacing.
    box.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Flags & cdl::OverwritePrompt));
    box.setWindowTitle(!dialog.DialogTitle.isEmpty() ? dialog.DialogTitle
                                                      : (save ? QObject::tr("Save As") : QObject::tr("Open")));

    // An empty list leaves Qt's own default filter in place.
    const QStringList nameFilters = toQtNameFilters(dialog.Filter);
    if (!nameFilters.isEmpty())
        box.setNameFilters(nameFilters);

    // Every leading dot and the surrounding blanks go, so " ..rtf " becomes "rtf"; the same bare
    // suffix is given to applyDefaultExt after the dialog closes.
    QString suffix = dialog.DefaultExt.trimmed();
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    box.setDefaultSuffix(suffix);

    if (!dialog.FileName.isEmpty()) {
        const QFileInfo initial(dialog.FileName);
        if (initial.isDir()) {
            box.setDirectory(initial.absoluteFilePath());
        } else {
            // A bare name such as "notes.rtf" keeps the dialog's own starting folder, because only
            // a name containing a slash moves the dialog to that name's folder.
            if (dialog.FileName.contains(QLatin1Char('/')))
                box.setDirectory(initial.absolutePath());
            box.selectFile(initial.fileName());
        }
    }

    if (box.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // Only the first selected file is used; cleanPath folds "." and ".." parts and duplicate
    // slashes before the default extension is applied.
    dialog.FileName = applyDefaultExt(QDir::cleanPath(chosen.first()), suffix);
    return true;
}

bool QtDialogHost::showColor(CommonDialog &dialog)
{
    QColorDialog box(parentWidget());
    box.setOption(QColorDialog::DontUseNativeDialog, true);
    box.setWindowTitle(QObject::tr("Color"));
    // Color travels as the record's packed value, converted by colorFromValue here and by
    // valueFromColor on the way back.
    box.setCurrentColor((dialog.Flags & cdl::ColorRgbInit) ? colorFromValue(dialog.Color) : QColor(Qt::black));
    if (box.exec() != QDialog::Accepted)
        return false;
    dialog.Color = valueFromColor(box.selectedColor());
    return true;
}

bool QtDialogHost::showFont(CommonDialog &dialog)
{
    FontDialog box(parentWidget());
    const bool effects = dialog.Flags & cdl::FontEffects;
    box.setEffectsVisible(effects);

    // The box is seeded with every field, effects included, even when the effects are hidden.
    FontChoice shown;
    shown.family = dialog.FontName;
    shown.pointSize = dialog.FontSize;
    shown.bold = dialog.FontBold;
    shown.italic = dialog.FontItalic;
    shown.underline = dialog.FontUnderline;
    shown.strikeOut = dialog.FontStrikethru;
    shown.color = colorFromValue(dialog.Color);
    box.setChoice(shown);

    if (box.exec() != QDialog::Accepted)
        return false;
    const FontChoice chosen = box.choice();
    dialog.FontName = chosen.family;
    dialog.FontSize = float(chosen.pointSize);
    dialog.FontBold = chosen.bold;
    dialog.FontItalic = chosen.italic;
    // Without effects the dialog offered no underline, strikethrough or colour:
    // those keep the values they had.
    if (effects) {
        dialog.FontUnderline = chosen.underline;
        dialog.FontStrikethru = chosen.strikeOut;
        dialog.Color = valueFromColor(chosen.color);
    }
    return true;
}

bool QtDialogHost::showPrinter(CommonDialog &dialog)
{
    // The dialog keeps its printer, and what the user set on it, between uses.
    std::shared_ptr<QPrinter> printer = dialog.hDC ? dialog.hDC : std::make_shared<QPrinter>(QPrinter::HighResolution);
    // QPrintDialog works directly on this printer, so an accepted box leaves the user's choices on
    // the shared printer.
    QPrintDialog box(printer.get(), parentWidget());
    box.setWindowTitle(dialog.DialogTitle.isEmpty() ? QObject::tr("Print") : dialog.DialogTitle);

    QAbstractPrintDialog::PrintDialogOptions options = box.options();
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(dialog.Flags & kPrintNoSelection));
    // PrintNoPageNums turns off the current-page choice as well as the page range.
    if (dialog.Flags & cdl::PrintNoPageNums) {
        options.setFlag(QAbstractPrintDialog::PrintPageRange, false);
        options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
    }
    box.setOptions(options);
    if (dialog.Flags & cdl::PrintNoPageNums)
        hidePageRangeChoices(box);
    // Selection is preselected only while the selection choice is offered; with both the selection
    // and no-selection flags set, the box opens on all pages.
    const bool selection = (dialog.Flags & cdl::PrintSelection) && !(dialog.Flags & kPrintNoSelection);
    box.setPrintRange(selection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);

    if (box.exec() != QDialog::Accepted)
        return false;
    // An accepted dialog with an invalid printer raises NoPrinter instead of returning, and hDC is
    // left as it was.
    if (!printer->isValid())
        fail(err::NoPrinter);
    dialog.hDC = std::move(printer);
    return true;
}

} // namespace quelt
