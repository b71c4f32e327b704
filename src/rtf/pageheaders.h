#pragma once

#include "rtf/rtfkept.h"

#include <QSizeF>

#include <array>
#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace quelt::rtf {

// The headers and footers a document keeps, as its pages carry them: each laid out
// with its own formatting across the text column, the header from \headery below the
// page's top edge, the footer ending \footery above its bottom edge. The first page
// has its own with \titlepg, left and right pages theirs with \facingp; the page's
// number and the number of pages go where the text has them (\chpgn, PAGE and
// NUMPAGES fields). Of a document of several sections, the first section's are used.
class PageHeaders {
public:
    // `doc` gives the headers, the font they start from and the paint device they are
    // laid out for, in units of `dpi` per inch.
    PageHeaders(const QTextDocument &doc, QPaintDevice *device, int dpi, qreal textWidth);
    ~PageHeaders();

    // True when some page has a footer of the document's own.
    bool hasFooters() const;

    // Draws page `number`'s (from 1, of `pages`) header and footer. The painter's unit
    // is the layout's; the page's top left corner is at (0, 0).
    void draw(QPainter &painter, int number, int pages, const QSizeF &pageSize, qreal leftMargin) const;

    // The text of the header (or footer) on page `number`, pages numbered; "" where
    // that page has none. Paragraphs are separated by '\n'.
    QString text(bool footer, int number, int pages) const;

private:
    struct Part;
    enum Kind { Plain, Left, Right, First, Kinds };
    const Part *partFor(bool footer, int number) const;
    std::unique_ptr<QTextDocument> pageDocument(const Part &part, int number, int pages) const;
    void prepare(QTextDocument &doc) const;

    QPaintDevice *m_device;
    int m_dpi;
    qreal m_width;
    HeaderPlacement m_place;
    std::array<std::unique_ptr<Part>, Kinds> m_headers;
    std::array<std::unique_ptr<Part>, Kinds> m_footers;
};

} // namespace quelt::rtf
