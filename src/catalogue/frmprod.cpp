/*
 * Builds the product showcase child window. A Backdrop widget paints the background picture and a
 * rule and takes clicks that land on it. Ten ProductImage labels and twelve text labels sit on top
 * of it. A picture click runs ImgProd_Click with that picture's index, which asks the kQuestions
 * entry and on Yes hands its path to the page opener given at construction. A background click
 * runs Form_Click, which activates the topmost other window and lowers the showcase. Labels and
 * pictures stop mouse propagation, so their clicks never reach the Backdrop.
 */
#include "catalogue/frmprod.h"

#include "catalogue/publisher.h"
#include "catalogue/showcasepictures.h"
#include "platform/prompts.h"
#include "platform/twips.h"

#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

namespace quelt {

namespace {

// Client and picture sizes in the units that twipsRect and twipsToPixelsX/Y convert; the window is
// sized from the client pair once everything is placed.
constexpr double kClientWidth = 14040;
constexpr double kClientHeight = 12735;
constexpr double kPictureWidth = 1500;
constexpr double kPictureHeight = 2010;

// A click is a press and a release over the same widget.
bool isClick(QWidget *widget, QMouseEvent *event)
{
    // Only a left-button release whose position is still inside the widget's rectangle counts, so
    // pressing on a picture and dragging off it before release does nothing.
    return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

// The window's client area: the background picture and the line, and the clicks
// that land on neither a picture nor a label.
class Backdrop : public QWidget {
public:
    Backdrop(QImage &&picture, std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), m_picture(QPixmap::fromImage(std::move(picture))), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("frmProdClient"));
        // The palette background is filled before paintEvent draws the picture, so any part the
        // picture leaves uncovered still gets the window colour.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
        // Line1, between the header and the pictures.
        painter.setPen(palette().color(QPalette::WindowText));
        const int y = twipsToPixelsY(4920);
        painter.drawLine(twipsToPixelsX(1080), y, twipsToPixelsX(12960), y);
    }
    // The press is accepted so it goes no further up to a parent; whether it was a click is
    // decided on release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (isClick(this, event))
            m_onClick();
    }

private:
    QPixmap m_picture;
    std::function<void()> m_onClick;
};

// A product picture that answers a click.
class ProductImage : public QLabel {
public:
    ProductImage(std::function<void()> onClick, QWidget *parent) : QLabel(parent), m_onClick(std::move(onClick))
    {
        // Mouse events the picture leaves unaccepted do not reach the Backdrop, so a picture click
        // never also counts as a background click.
        setAttribute(Qt::WA_NoMousePropagation);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (isClick(this, event))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Where each picture sits, by picture index.
struct Place {
    double left, top;
};
// Indexed by picture index, the same index kQuestions uses. The order is not row by row: index 4
// is (1350, 8400), first in the second row, while index 5 is (11310, 5160), last in the first row.
const Place kPictures[10] = {
    {1350, 5160}, {3840, 5160}, {6330, 5160}, {8820, 5160}, {1350, 8400},
    {11310, 5160}, {8820, 8400}, {6330, 8400}, {11310, 8400}, {3840, 8400},
};

// The captions by caption index; caption i lies under the picture of the same
// place, which does not always have the index i.
struct Caption {
    double left, top, width, height;
    const char *text;
};
// Worked case: picture 4 at (1350, 8400) has caption 5 at (1350, 10440) under it, while caption 4
// at (11430, 7200) lies under picture 5 at (11310, 5160).
const Caption kCaptions[10] = {
    {990, 7200, 2385, 1155, "Vendrake Database Application: Database software for individuals and small businesses"},
    {3630, 7200, 2010, 1065, "Vendrake Professional: Database software for businesses"},
    {6270, 7200, 1680, 1020, "Vendrake Server: Client-server database software for businesses"},
    {8790, 7200, 1635, 1020, "Squeezel: Makes your JPEG pictures smaller"},
    {11430, 7200, 1395, 945, "Creepling: Crawls the web for you"},
    {1350, 10440, 1635, 585, "Fetchwick: A download manager"},
    {3750, 10440, 1635, 390, "Sketchet: A drawing utility"},
    {6255, 10440, 1635, 585, "Roamlet: A web browsing tool"},
    {8775, 10440, 1635, 390, "Postwing: An e-mail utility"},
    {11190, 10440, 1755, 825, "Cardwhist: A card game"},
};

// What a click on each picture asks, and where Yes leads.
struct Question {
    const char *title;
    const char *text;
    const char *path;
};
// Read by ImgProd_Click with the picture index. Two entries have an empty path, which goes to the
// opener as an empty relative path when the answer is Yes.
const Question kQuestions[10] = {
    {"File Size: 11.1MB", "Do you want to download Vendrake Database\r\nApplication Trial Version?",
     "trialversion/setup.exe"},
    {"Not Released Yet!", "Maybe Vendrake Professional is not released yet!\r\nDo you want to check the website?", ""},
    {"Not Released Yet!", "Maybe Vendrake Server is not released yet!\r\nDo you want to check the website?", ""},
    {"File Size: 820KB", "Do you want to download Squeezel Trial Version?", "SqueezelTrial/setup.exe"},
    {"File Size: 215KB", "Do you want to download Fetchwick Trial Version?", "FetchwickTrial/setup.exe"},
    {"File Size: 217KB", "Do you want to download Creepling Trial Version?", "CreeplingTrial/setup.exe"},
    {"File Size: 219KB", "Do you want to download Postwing Trial Version?", "PostwingTrial/setup.exe"},
    {"File Size: 206KB", "Do you want to download Roamlet Trial Version?", "RoamletTrial/setup.exe"},
    {"File Size: 539KB", "Do you want to download Cardwhist Trial Version?", "CardwhistTrial/setup.exe"},
    {"File Size: 324KB", "Do you want to download Sketchet Trial Version?", "SketchetTrial/setup.exe"},
};

QLabel *newLabel(QWidget *parent, int index, const QRect &place, const QString &text, double points, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblInfo%1").arg(index));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    // Labels take their clicks: a click on one is not a click on the background.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

} // namespace

frmProd::frmProd(Prompts &prompts, OpenPublisherPage openPublisherPage, QWidget *parent)
    : ChildWindow(parent), m_prompts(prompts), m_openPublisherPage(std::move(openPublisherPage))
{
    // Closing deletes the window, so a QPointer that holds it, as the frame's m_showcase does,
    // turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProd"));
    // No minimise or maximise button.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Quelt Products: ") + QLatin1String(kPublisherHost));
    setWindowIcon(applicationIcon());

    // The pictures are moved out, the background into the Backdrop and each product image into its
    // label, so this object keeps none of them.
    ShowcasePictures pictures = takeShowcasePictures();
    auto *client = new Backdrop(std::move(pictures.background), [this] { Form_Click(); }, this);
    setWidget(client);

    for (int i = 0; i < 10; ++i) {
        const Place &p = kPictures[i];
        // Each lambda keeps its own copy of i, so picture i always reports index i.
        auto *image = new ProductImage([this, i] { ImgProd_Click(qint16(i)); }, client);
        image->setObjectName(QStringLiteral("ImgProd%1").arg(i));
        image->setGeometry(twipsRect(p.left, p.top, kPictureWidth, kPictureHeight));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image->setPixmap(QPixmap::fromImage(std::move(pictures.products[i])));
        image->setToolTip(QStringLiteral("Click to download"));
        ImgProd[i] = image;
    }

    for (int i = 0; i < 10; ++i) {
        const Caption &c = kCaptions[i];
        QLabel *caption = newLabel(client, i, twipsRect(c.left, c.top, c.width, c.height),
                                   QString::fromLatin1(c.text), 8.25, true);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(true);
        caption->setAutoFillBackground(true);
        // Captions take the text-entry colours, Text in front and Base behind, and fill their
        // rectangle so the backdrop picture does not show through them.
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        caption->setPalette(palette);
        lblInfo[i] = caption;
    }

    const QString address = publisherBaseAddress().chopped(1);
    lblInfo[10] = newLabel(client, 10, twipsRect(960, 11280, 11925, 300),
                           QStringLiteral("For more information, visit: ") + address + QString(35, QLatin1Char(' '))
                               + QStringLiteral("\u00A9 2026 Quelt Software"),
                           12, false);
    lblInfo[10]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette footer = lblInfo[10]->palette();
    footer.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblInfo[10]->setPalette(footer);

    // The header starts left of the client and is wider than it. Centred, its middle sits at -795
    // + 15465 / 2 = 6937.5, near the client's middle of 7020.
    lblInfo[11] = newLabel(client, 11, twipsRect(-795, 4560, 15465, 360),
                           QStringLiteral("Other Selected Products by Quelt Software (click your product to download a trial)"),
                           13.5, false);
    lblInfo[11]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    resizeForClient(QSize(twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight)));
}

frmProd::~frmProd() = default;

void frmProd::ImgProd_Click(qint16 Index)
{
    if (Index < 0 || Index > 9)
        return;
    const Question &q = kQuestions[Index];
    // Only Yes opens the page; the index was range-checked above, so the fixed ten-entry table is
    // never overrun.
    if (m_prompts.msgBox(QString::fromLatin1(q.text), MsgStyle::QuestionYesNo, QString::fromLatin1(q.title))
        == MsgResult::Yes)
        m_openPublisherPage(QString::fromLatin1(q.path));
}

void frmProd::Form_Click()
{
    // Behind every other window, and the window now in front takes the focus
    // (the click that came here had made the showcase the active one).
    if (QMdiArea *area = mdiArea()) {
        // subWindowList in stacking order runs from back to front, so the last window found that
        // is visible, not minimised and not this one is the topmost. If there is none, no window
        // is made active.
        QMdiSubWindow *front = nullptr;
        for (QMdiSubWindow *window : area->subWindowList(QMdiArea::StackingOrder)) {
            if (window != this && window->isVisible() && !window->isMinimized())
                front = window;
        }
        area->setActiveSubWindow(front);
    }
    // Lowered after the activation change so the showcase ends behind the other child windows.
    // Outside an MDI area this is the only step that runs.
    lower();
}

} // namespace quelt
