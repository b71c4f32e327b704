#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class QPrinter;

namespace quelt {

class DialogHost;

// Flag values the program uses.
namespace cdl {
inline constexpr int OverwritePrompt = 0x2;      // file save: ask before replacing a file
inline constexpr int ColorRgbInit = 0x1;         // colour: open on Color
inline constexpr int FontBoth = 0x3;             // font: screen and printer fonts
inline constexpr int FontEffects = 0x100;        // font: offer colour, underline, strikethrough
inline constexpr int PrintSelection = 0x1;       // printer: open with the selection as the range
inline constexpr int PrintNoPageNums = 0x8;      // printer: no page range choice
inline constexpr int PrintReturnDC = 0x100;      // printer: return a device context in hDC
inline constexpr int FileMustExist = 0x1000;     // file open: the file must exist
inline constexpr int HideReadOnly = 0x4;         // file dialogs: no read-only box
} // namespace cdl

// The common dialog as plain data. It keeps every property between uses; the Show
// calls go through the dialog host, which shows the real dialog (or a scripted one
// in tests) and writes back what the user chose.
class CommonDialog {
public:
    explicit CommonDialog(DialogHost *host = nullptr) : m_host(host) {}

    QString FileName;
    QString DialogTitle;
    QString Filter;
    QString DefaultExt;
    int Flags = 0;
    bool CancelError = true;
    quint32 Color = 0; // RGB, red in the low byte
    QString FontName;
    float FontSize = 0.0f;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    std::shared_ptr<QPrinter> hDC; // the printer chosen in the printer dialog

    // Each returns when the user confirms. On Cancel they raise the cancel
    // condition (32755) when CancelError is on, and return quietly otherwise.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    void ShowPrinter();

    DialogHost *host() const { return m_host; }

private:
    void finish(bool accepted);
    DialogHost *m_host;
};

// Shows the dialogs. Each function reads what it needs from the dialog, writes back
// what the user chose, and returns false when the user cancelled.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual bool showOpen(CommonDialog &dialog) = 0;
    virtual bool showSave(CommonDialog &dialog) = 0;
    virtual bool showColor(CommonDialog &dialog) = 0;
    virtual bool showFont(CommonDialog &dialog) = 0;
    virtual bool showPrinter(CommonDialog &dialog) = 0;
};

// One entry of a dialog filter: "Text |*.txt; *.rtf" gives description "Text "
// and patterns {"*.txt", "*.rtf"}.
struct FilterEntry {
    QString description;
    QStringList patterns;
};

// Splits a filter string into its entries: description and pattern list alternate,
// separated by "|"; patterns are separated by ";" with blanks around them ignored.
QList<FilterEntry> parseFilter(const QString &filter);

// The same entries as Qt name filters, e.g. "Text (*.txt *.rtf)".
QStringList toQtNameFilters(const QString &filter);

// Adds ".ext" to a file name that has no extension (the dialog's DefaultExt rule).
QString applyDefaultExt(const QString &path, const QString &defaultExt);

} // namespace quelt
