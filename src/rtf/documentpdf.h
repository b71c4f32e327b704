#pragma once

#include <QPageLayout>
#include <QString>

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

// A4 portrait, or Letter where the locale measures in US units: the paper a printer
// of that locale holds.
QPageLayout localePageLayout();

// Lays the document out on pages, each numbered at its foot as the editor prints
// them, and writes the pages as one PDF to `out`, which must be open for writing.
// Returns "" on success, otherwise the reason the PDF could not be written.
QString writePdf(const QTextDocument &doc, QIODevice &out, const PdfPage &page);

} // namespace quelt::rtf
