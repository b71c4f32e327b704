#pragma once

#include "rtf/fontcoverage.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QTextDocument;

namespace quelt::rtf {

// How a document is put on paper: the page (size, orientation, margins), the
// resolution it is laid out at, and the title the PDF carries.
struct PdfPage {
    QPageLayout layout;
    int resolution = 1200;
    QString title;
};

// Which of the laid-out pages go into the PDF, how often, and in which colours. A
// print system does this itself from the job's options; a PDF written for a file
// has to carry it.
struct PdfSheets {
    enum class Set { All, Odd, Even };
    int copies = 1;
    bool collate = true; // whole copies one after the other, or each page repeated
    bool reverse = false; // last page first
    Set set = Set::All;
    bool grayscale = false; // colours as shades of grey
};

// How the work goes, told as it goes; either callback returning false stops it.
struct PdfProgress {
    // While the pages are laid out: characters laid out so far, and in all.
    std::function<bool(qsizetype done, qsizetype total)> layout;
    // Before each page is written: its place in the output (from 1), and the number
    // of pages the output will have.
    std::function<bool(int page, int pages)> page;
};

struct PdfOutcome {
    QString error;          // "" on success: why the PDF could not be written
    bool cancelled = false; // the progress callback stopped it
    MissingGlyphs missing;  // characters no installed font shows

    bool ok() const { return error.isEmpty() && !cancelled; }
};

// A4 portrait, or Letter where the locale measures in US units: the paper a printer
// of that locale holds.
QPageLayout localePageLayout();

// The document's own copy for paper, which the caller may hand to another thread:
// the window's document keeps its own layout.
std::unique_ptr<QTextDocument> pageCopy(const QTextDocument &doc);

// Lays `doc` out on pages, with the headers and footers it keeps (rtf/pageheaders.h),
// each numbered at its foot as the editor prints them unless the document has footers
// of its own, and writes the pages as one PDF to `out`, which must be open for writing. `doc` is
// given over to the page's layout and settings: a window's document goes through
// pageCopy first. Runs on the thread `doc` belongs to, whichever that is; the time it
// takes grows with the document's length, whatever the length of its paragraphs.
PdfOutcome writePdfPages(QTextDocument &doc, QIODevice &out, const PdfPage &page, const PdfSheets &sheets = {},
                         const PdfProgress &progress = {});

} // namespace quelt::rtf
