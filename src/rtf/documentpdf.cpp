#include "rtf/documentpdf.h"

#include "core/appinfo.h"
#include "rtf/pageheaders.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDevice>
#include <QImage>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextCursor>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

#include <memory>
#include <vector>

namespace quelt::rtf {

namespace {

// The pages are laid out in units of 1/96 inch and drawn scaled to the PDF's
// resolution. The text layout holds positions as 26.6 fixed-point numbers, so one
// layout reaches about 33 million units: some 29,000 A4 pages at this unit, but
// only some 2,300 at a printer's 1200 dots per inch.
constexpr int kLayoutDpi = 96;
constexpr qreal kLongestLayout = 33.0e6;
constexpr qreal kMarginInches = 2 / 2.54; // 2 cm around the text
// How many characters are laid out between two reports of progress.
constexpr qsizetype kLayoutStretch = 100'000;

// A device whose only use is to give the layout its unit.
QImage layoutDevice()
{
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

} // namespace

QPageLayout localePageLayout()
{
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

std::unique_ptr<QTextDocument> pageCopy(const QTextDocument &doc)
{
    // Qt's copy of an empty document takes over its one paragraph's format as it
    // stands, and a list item's reference to its list points nowhere in the copy
    // (Qt crashes on it): an empty document is the blank page it prints as.
    if (doc.isEmpty()) {
        auto blank = std::make_unique<QTextDocument>();
        blank->setDefaultFont(doc.defaultFont());
        setKeptParts(blank.get(), keptHeaders(doc), {}, keptHeaderPlaceWords(doc)); // printed on it
        return blank;
    }
    return std::unique_ptr<QTextDocument>(doc.clone());
}

namespace {

// The laid-out pages in the order they go out, as the sheets ask.
QList<int> pageSequence(int pages, const PdfSheets &sheets)
{
    QList<int> chosen;
    for (int i = 0; i < pages; ++i) {
        const bool odd = i % 2 == 0; // page 1 is odd
        if (sheets.set == PdfSheets::Set::All || (sheets.set == PdfSheets::Set::Odd) == odd)
            chosen << i;
    }
    if (sheets.reverse)
        std::reverse(chosen.begin(), chosen.end());
    QList<int> sequence;
    const int copies = std::clamp(sheets.copies, 1, 999);
    if (sheets.collate) {
        for (int c = 0; c < copies; ++c)
            sequence << chosen;
    } else {
        for (int page : chosen)
            for (int c = 0; c < copies; ++c)
                sequence << page;
    }
    return sequence;
}

// A paragraph's layout keeps its shaped text only while it is laid out; every later
// draw itemises and shapes the whole paragraph again. A paragraph taller than a page
// is drawn once for each of its pages, so it keeps its shaped text while its pages
// are drawn: the pages then cost what their text costs, however long the paragraph.
class ShapedTextCache {
public:
    ShapedTextCache(QTextDocument &doc, qreal pageHeight)
    {
        QAbstractTextDocumentLayout *layout = doc.documentLayout();
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QRectF rect = layout->blockBoundingRect(block);
            if (rect.height() > pageHeight)
                m_tall.push_back({rect.top(), rect.bottom(), block.layout()});
        }
    }

    // Before the page from `top` to `bottom` is drawn: the tall paragraphs on it keep
    // their shaped text, the others no longer do.
    void beforePage(qreal top, qreal bottom)
    {
        for (Tall &tall : m_tall) {
            const bool onPage = tall.top < bottom && tall.bottom > top;
            if (onPage != tall.kept) {
                tall.layout->setCacheEnabled(onPage);
                tall.kept = onPage;
            }
        }
    }

private:
    struct Tall {
        qreal top;
        qreal bottom;
        QTextLayout *layout;
        bool kept = false;
    };
    std::vector<Tall> m_tall;
};

QColor grey(const QColor &color)
{
    const int shade = qGray(color.rgb());
    return QColor(shade, shade, shade, color.alpha());
}

QBrush grey(QBrush brush)
{
    if (brush.style() != Qt::NoBrush)
        brush.setColor(grey(brush.color()));
    return brush;
}

// The document's colours as shades of grey: text, highlights, paragraph and table
// backgrounds, and its pictures.
void makeGrey(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (blockFormat.hasProperty(QTextFormat::BackgroundBrush)) {
            blockFormat.setBackground(grey(blockFormat.background()));
            cursor.setPosition(block.position());
            cursor.setBlockFormat(blockFormat);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            for (int property : {int(QTextFormat::ForegroundBrush), int(QTextFormat::BackgroundBrush),
                                 int(QTextFormat::TextUnderlineColor)}) {
                if (!format.hasProperty(property))
                    continue;
                const QVariant value = format.property(property);
                if (value.canConvert<QBrush>())
                    format.setProperty(property, grey(value.value<QBrush>()));
                else if (value.canConvert<QColor>())
                    format.setProperty(property, grey(value.value<QColor>()));
                changed = true;
            }
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                const QVariant picture = doc.resource(QTextDocument::ImageResource, name);
                if (picture.canConvert<QImage>())
                    doc.addResource(QTextDocument::ImageResource, name,
                                    picture.value<QImage>().convertToFormat(QImage::Format_Grayscale8));
            }
            if (changed) {
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(format);
            }
        }
    }
    // Tables and other frames keep their backgrounds and borders in the frame format.
    QList<QTextFrame *> frames{doc.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeLast();
        frames << frame->childFrames();
        QTextFrameFormat format = frame->frameFormat();
        if (format.hasProperty(QTextFormat::BackgroundBrush))
            format.setBackground(grey(format.background()));
        if (format.hasProperty(QTextFormat::FrameBorderBrush))
            format.setBorderBrush(grey(format.borderBrush()));
        frame->setFrameFormat(format);
    }
}

} // namespace

PdfOutcome writePdfPages(QTextDocument &copy, QIODevice &out, const PdfPage &page, const PdfSheets &sheets,
                         const PdfProgress &progress)
{
    PdfOutcome outcome;
    const auto failed = [&outcome](const QString &error) {
        outcome.error = error;
        return outcome;
    };
    const qint64 start = out.pos();
    QImage device = layoutDevice();
    QPdfWriter writer(&out);
    writer.setPageLayout(page.layout);
    writer.setResolution(page.resolution);
    writer.setTitle(page.title);
    writer.setCreator(QLatin1String(kApplicationName));
    const qreal scale = qreal(page.resolution) / kLayoutDpi;
    const QSizeF pageSize(writer.width() / scale, writer.height() / scale);
    const qreal margin = kMarginInches * kLayoutDpi;

    // Every change below lays the whole document out again once it has a page size:
    // without one until all is set, it is laid out once, for the page.
    copy.setPageSize(QSizeF(0, 0)); // a null size: no layout at all
    if (sheets.grayscale)
        makeGrey(copy);
    copy.setUseDesignMetrics(true); // positions as on paper, not snapped to screen pixels
    QTextFrameFormat root = copy.rootFrame()->frameFormat();
    root.setMargin(margin);
    copy.rootFrame()->setFrameFormat(root);
    copy.documentLayout()->setPaintDevice(&device);
    copy.setPageSize(pageSize);
    if (progress.layout) {
        // Laid out a stretch at a time, so that the work can be followed and stopped.
        const qsizetype total = copy.characterCount();
        qsizetype told = 0;
        for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
            if (block.position() - told < kLayoutStretch && block.next().isValid())
                continue;
            copy.documentLayout()->blockBoundingRect(block); // lays out up to this paragraph
            told = block.position() + block.length();
            if (!progress.layout(told, total)) {
                outcome.cancelled = true;
                return outcome;
            }
        }
    }
    const int pages = copy.pageCount();
    const qreal height = copy.documentLayout()->documentSize().height();
    const qreal lastBlockTop = copy.lastBlock().layout()->position().y();
    if (pages < 1 || !(height < kLongestLayout) || lastBlockTop < 0 || lastBlockTop > height)
        return failed(QStringLiteral("the document is too long to lay out on pages"));
    outcome.missing = missingGlyphs(copy);

    const QList<int> sequence = pageSequence(pages, sheets);
    QPainter painter;
    if (!painter.begin(&writer))
        return failed(QStringLiteral("no page could be written"));
    painter.scale(scale, scale);
    // Sized in the layout's unit, like the text, so that the painter's scale applies.
    QFont numberFont = copy.defaultFont();
    if (numberFont.pointSizeF() > 0)
        numberFont.setPixelSize(qMax(1, qRound(numberFont.pointSizeF() * kLayoutDpi / 72.0)));
    const qreal numberBaseline = pageSize.height() - margin + QFontMetricsF(numberFont, &device).ascent() + 5;
    ShapedTextCache shaped(copy, pageSize.height());
    // The document's own headers and footers; a document with footers of its own
    // numbers its pages there, if at all, and gets no number of ours.
    const PageHeaders headers(copy, &device, kLayoutDpi, pageSize.width() - 2 * margin);
    const bool numbered = !headers.hasFooters();
    for (qsizetype n = 0; n < sequence.size(); ++n) {
        if (progress.page && !progress.page(int(n + 1), int(sequence.size()))) {
            outcome.cancelled = true;
            painter.end();
            return outcome;
        }
        const int i = sequence[n];
        if (n > 0 && !writer.newPage())
            return failed(QStringLiteral("page %1 could not be started").arg(n + 1));
        const QRectF view(QPointF(0, i * pageSize.height()), pageSize);
        shaped.beforePage(view.top(), view.bottom());
        painter.save();
        painter.translate(0, -view.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        copy.documentLayout()->draw(&painter, context);
        painter.restore();
        headers.draw(painter, i + 1, pages, pageSize, margin);
        if (!numbered)
            continue;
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
        return failed(file->errorString());
    if (out.pos() == start)
        return failed(QStringLiteral("no page could be written"));
    return outcome;
}

} // namespace quelt::rtf
