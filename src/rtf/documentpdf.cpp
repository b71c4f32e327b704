#include "rtf/documentpdf.h"

#include <QFileDevice>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace quelt::rtf {

QPageLayout localePageLayout()
{
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

QString writePdf(const QTextDocument &doc, QIODevice &out, const PdfPage &page)
{
    const qint64 start = out.pos();
    {
        QPdfWriter writer(&out);
        writer.setPageLayout(page.layout);
        writer.setResolution(page.resolution);
        writer.setTitle(page.title);
        writer.setCreator(QStringLiteral("QueltEditor"));
        // The document's own layout follows the window; printing lays out a copy
        // on the page, so the window's document is left as it is. The copy of an
        // empty document takes over its one paragraph's format as it stands, and a
        // list item's reference to its list points nowhere in the copy (Qt crashes
        // on it): an empty document prints as the blank page it is.
        if (doc.isEmpty()) {
            QTextDocument blank;
            blank.setDefaultFont(doc.defaultFont());
            blank.print(&writer);
        } else {
            doc.print(&writer);
        }
    }
    // Neither the painter nor the writer reports a device that took nothing or
    // refused a write: judge by the device.
    if (auto *file = qobject_cast<QFileDevice *>(&out); file && file->error() != QFileDevice::NoError)
        return file->errorString();
    if (out.pos() == start)
        return QStringLiteral("no page could be written");
    return {};
}

} // namespace quelt::rtf
