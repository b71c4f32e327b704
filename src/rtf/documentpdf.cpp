#include "rtf/documentpdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDevice>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace quelt::rtf {

namespace {

// The pages are laid out in units of 1/96 inch and drawn scaled to the PDF's
// resolution. The text layout holds positions as 26.6 fixed-point numbers, so one
// layout reaches about 33 million units: some 29,000 A4 pages at this unit, but
// only some 2,300 at a printer's 1200 dots per inch.
constexpr int kLayoutDpi = 96;
constexpr qreal kLongestLayout = 33.0e6;
constexpr qreal kMarginInches = 2 / 2.54; // 2 cm around the text

// A device whose only use is to give the layout its unit.
QImage layoutDevice()
{
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

// The document's copy for the page; the window's document keeps its own layout.
std::unique_ptr<QTextDocument> pageCopy(const QTextDocument &doc)
{
    // Qt's copy of an empty document takes over its one paragraph's format as it
    // stands, and a list item's reference to its list points nowhere in the copy
    // (Qt crashes on it): an empty document is the blank page it prints as.
    if (doc.isEmpty()) {
        auto blank = std::make_unique<QTextDocument>();
        blank->setDefaultFont(doc.defaultFont());
        return blank;
    }
    return std::unique_ptr<QTextDocument>(doc.clone());
}

} // namespace

QPageLayout localePageLayout()
{
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

QString writePdf(const QTextDocument &doc, QIODevice &out, const PdfPage &page)
{
    const qint64 start = out.pos();
    const std::unique_ptr<QTextDocument> copy = pageCopy(doc);
    QImage device = layoutDevice();
    copy->documentLayout()->setPaintDevice(&device);
    copy->setUseDesignMetrics(true); // positions as on paper, not snapped to screen pixels

    QPdfWriter writer(&out);
    writer.setPageLayout(page.layout);
    writer.setResolution(page.resolution);
    writer.setTitle(page.title);
    writer.setCreator(QStringLiteral("QueltEditor"));
    const qreal scale = qreal(page.resolution) / kLayoutDpi;
    const QSizeF pageSize(writer.width() / scale, writer.height() / scale);
    const qreal margin = kMarginInches * kLayoutDpi;

    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(margin);
    copy->rootFrame()->setFrameFormat(root);
    copy->setPageSize(pageSize);
    const int pages = copy->pageCount();
    const qreal height = copy->documentLayout()->documentSize().height();
    const qreal lastBlockTop = copy->lastBlock().layout()->position().y();
    if (pages < 1 || !(height < kLongestLayout) || lastBlockTop < 0 || lastBlockTop > height)
        return QStringLiteral("the document is too long to lay out on pages");

    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("no page could be written");
    painter.scale(scale, scale);
    // Sized in the layout's unit, like the text, so that the painter's scale applies.
    QFont numberFont = copy->defaultFont();
    if (numberFont.pointSizeF() > 0)
        numberFont.setPixelSize(qMax(1, qRound(numberFont.pointSizeF() * kLayoutDpi / 72.0)));
    const qreal numberBaseline = pageSize.height() - margin + QFontMetricsF(numberFont, &device).ascent() + 5;
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !writer.newPage())
            return QStringLiteral("page %1 could not be started").arg(i + 1);
        const QRectF view(QPointF(0, i * pageSize.height()), pageSize);
        painter.save();
        painter.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
        // Each page numbered at its foot, on the right.
        const QString number = QString::number(i + 1);
        painter.setFont(numberFont);
        const qreal width = QFontMetricsF(numberFont, &device).horizontalAdvance(number);
        painter.drawText(QPointF(pageSize.width() - margin - width, numberBaseline), number);
    }
    painter.end();

    // Neither the painter nor the writer reports a device that took nothing or
    // refused a write: judge by the device.
    if (auto *file = qobject_cast<QFileDevice *>(&out); file && file->error() != QFileDevice::NoError)
        return file->errorString();
    if (out.pos() == start)
        return QStringLiteral("no page could be written");
    return {};
}

} // namespace quelt::rtf
