/*
 * Lays out a document's kept headers and footers and draws them on each printed page. The
 * constructor reads each kept part's RTF into a QTextDocument of its own and files it under one of
 * four kinds for headers or footers. It lays out at once the parts without page-number marks.
 * partFor picks a page's part from the title-page and facing-pages placement. For a numbered part,
 * pageDocument clones it with the page's numbers filled in before draw or text uses it. The
 * device, dpi and width given to the constructor serve every later layout, so the device must stay
 * valid while draw or text is called.
 */
#include "rtf/pageheaders.h"

#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace quelt::rtf {

struct PageHeaders::Part {
    // A numbered part's doc is a template that still holds its marks; only its per-page clones are
    // laid out.
    std::unique_ptr<QTextDocument> doc; // laid out, unless it is numbered
    bool numbered = false;              // has marks for page numbers, filled in for each page
};

namespace {

// Twips are the unit of \headery and \footery; draw converts them to device units with m_dpi.
constexpr int TwipsPerInch = 1440;
// A header or footer is laid out again for each page only when it shows the page's
// number and is of a header's length; a longer one (a hostile file's) gets the first
// page's numbers once, so that printing stays linear in the pages.
constexpr int MaxRenumberedCharacters = 10'000;

// Which header or footer a kept part is, by its word; -1 for neither.
int kindOf(QByteArrayView word, QByteArrayView base)
{
    // "header" gives 0 (Plain), "headerl" 1 (Left), "headerr" 2 (Right) and "headerf" 3 (First).
    // "headerx", or a word with another base, gives -1.
    if (!word.startsWith(base))
        return -1;
    const QByteArrayView rest = word.sliced(base.size());
    if (rest.isEmpty())
        return 0;
    if (rest == "l")
        return 1;
    if (rest == "r")
        return 2;
    if (rest == "f")
        return 3;
    return -1;
}

void fillInMarks(QTextDocument &doc, char16_t mark, const QString &number)
{
    const QString marked{QChar(mark)};
    // find() returns a cursor that selects the mark, and insertText replaces that selection. The
    // search then continues from after the inserted text, so the number is never rescanned. An
    // empty number simply deletes each mark.
    for (QTextCursor at = doc.find(marked); !at.isNull(); at = doc.find(marked, at))
        at.insertText(number);
}

} // namespace

PageHeaders::PageHeaders(const QTextDocument &doc, QPaintDevice *device, int dpi, qreal textWidth)
    : m_device(device), m_dpi(dpi), m_width(textWidth), m_place(headerPlacement(keptHeaderPlaceWords(doc)))
{
    // Ties Kind to the values kindOf returns, which index m_headers and m_footers directly.
    static_assert(Plain == 0 && Left == 1 && Right == 2 && First == 3);
    const QList<KeptPart> kept = keptHeaders(doc);
    if (kept.isEmpty())
        return;
    // The prologue sets the default size in half points from the document's font, so 11 pt gives
    // \fs22. A font with no point size gives 24.
    const qreal points = doc.defaultFont().pointSizeF();
    const QByteArray start = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\*\\defchp\\fs"
                             + QByteArray::number(points > 0 ? qRound(points * 2) : 24) + "}";
    for (const KeptPart &part : kept) {
        const int header = kindOf(part.word, "header");
        const int footer = kindOf(part.word, "footer");
        // When the word is neither kind, the slot bound here is only a placeholder that the test
        // below skips.
        std::unique_ptr<Part> &slot = header >= 0 ? m_headers[size_t(header)]
                                      : footer >= 0 ? m_footers[size_t(footer)]
                                                    : m_headers[0];
        // The first part of each kind wins.
        if ((header < 0 && footer < 0) || slot)
            continue; // a later section's
        auto read = std::make_unique<Part>();
        read->doc = std::make_unique<QTextDocument>();
        read->doc->setDefaultFont(doc.defaultFont());
        // Wrapping the group content in the prologue and a closing brace gives readRtf a whole
        // document.
        readRtf(start + portableGroupContent(part.rtf, true) + '}', read->doc.get());
        const QString text = read->doc->toPlainText();
        read->numbered = text.contains(QChar(PageNumberMark)) || text.contains(QChar(PageCountMark));
        // Over the limit, the marks are filled once with page 1 and an empty count, and the part
        // is then handled as unnumbered.
        if (read->numbered && read->doc->characterCount() > MaxRenumberedCharacters) {
            fillInMarks(*read->doc, PageNumberMark, QStringLiteral("1"));
            fillInMarks(*read->doc, PageCountMark, QString());
            read->numbered = false;
        }
        // Unnumbered parts are laid out here, once, and drawn unchanged on every page.
        if (!read->numbered)
            prepare(*read->doc);
        slot = std::move(read);
    }
}

PageHeaders::~PageHeaders() = default;

bool PageHeaders::hasFooters() const
{
    for (const auto &footer : m_footers)
        if (footer)
            return true;
    return false;
}

const PageHeaders::Part *PageHeaders::partFor(bool footer, int number) const
{
    const auto &parts = footer ? m_footers : m_headers;
    // There is no fallback here: page 1 shows its own First part or nothing.
    if (m_place.titlePage && number == 1)
        return parts[First].get(); // none when the first page has none of its own
    if (m_place.facingPages) {
        // Even pages are left and odd pages right, and a missing side falls back to Plain. With
        // facing pages, on page 4, given only \headerr and \header, the Plain header is shown.
        const Kind side = number % 2 == 0 ? Left : Right;
        return parts[side] ? parts[side].get() : parts[Plain].get();
    }
    // Without facing pages, Plain serves every page, and a Right part stands in when there is no
    // Plain.
    return parts[Plain] ? parts[Plain].get() : parts[Right].get();
}

void PageHeaders::prepare(QTextDocument &doc) const
{
    // A zero margin puts the text's top left at the painter's translated origin; the shared device
    // and width make every part lay out alike.
    doc.setDocumentMargin(0);
    doc.setUseDesignMetrics(true);
    doc.documentLayout()->setPaintDevice(m_device);
    doc.setTextWidth(m_width);
}

std::unique_ptr<QTextDocument> PageHeaders::pageDocument(const Part &part, int number, int pages) const
{
    if (!part.numbered)
        return nullptr;
    // Cloning leaves the template untouched for later pages; the caller owns the copy.
    std::unique_ptr<QTextDocument> page(part.doc->clone());
    fillInMarks(*page, PageNumberMark, QString::number(number));
    fillInMarks(*page, PageCountMark, QString::number(pages));
    prepare(*page);
    return page;
}

void PageHeaders::draw(QPainter &painter, int number, int pages, const QSizeF &pageSize, qreal leftMargin) const
{
    for (const bool footer : {false, true}) {
        const Part *part = partFor(footer, number);
        if (!part)
            continue;
        // Kept alive until the loop body ends, because doc may refer to it.
        const std::unique_ptr<QTextDocument> numbered = pageDocument(*part, number, pages);
        QTextDocument &doc = numbered ? *numbered : *part->doc;
        const qreal height = doc.documentLayout()->documentSize().height();
        // headerY 720 at 300 dpi puts the header's top 150 units down. The footer's top is the
        // page height less the converted footerY less the laid-out height: for example 3300 - 150
        // - 60 = 3090.
        const qreal top = footer ? pageSize.height() - qreal(m_place.footerY) * m_dpi / TwipsPerInch - height
                                 : qreal(m_place.headerY) * m_dpi / TwipsPerInch;
        painter.save();
        painter.translate(leftMargin, top);
        QAbstractTextDocumentLayout::PaintContext context;
        // The clip is given in translated coordinates, hence the negated offsets, so it covers
        // exactly the page.
        context.clip = QRectF(QPointF(-leftMargin, -top), pageSize); // no more than the page shows
        // Text with no colour of its own is drawn black, whatever the application palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

QString PageHeaders::text(bool footer, int number, int pages) const
{
    const Part *part = partFor(footer, number);
    if (!part)
        return QString();
    const std::unique_ptr<QTextDocument> numbered = pageDocument(*part, number, pages);
    // An unnumbered part is read from the shared laid-out document, a numbered one from its filled
    // clone.
    return (numbered ? *numbered : *part->doc).toPlainText();
}

} // namespace quelt::rtf
