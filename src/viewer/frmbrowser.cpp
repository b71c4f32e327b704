#include "viewer/frmbrowser.h"

#include "core/failure.h"
#include "platform/policies.h"
#include "platform/twips.h"
#include "viewer/browsercontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QPainter>

namespace quelt {

namespace {

// Design measures, in twips.
constexpr double kOuterWidth = 13335;
constexpr double kOuterHeight = 9615;
constexpr double kButtonWidth = 735;
constexpr double kButtonHeight = 495;
constexpr double kAddressLeft = 2160;
constexpr double kAddressWidth = 4935;
constexpr double kBannerLeft = 9240;
constexpr double kBannerWidth = 4140;
constexpr double kBannerHeight = 540;
constexpr double kBrowserTop = 480;
// The resize rule: the browser control is the outer size less these.
constexpr double kBrowserWidthAllowance = 100;
constexpr double kBrowserHeightAllowance = 1000;

const QColor kTeal(0, 128, 128);

QPixmap banner(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    QSvgRenderer(QStringLiteral(":/viewer/banner.svg")).render(&painter);
    return pixmap;
}

} // namespace

frmBrowser::frmBrowser(ViewerHost &host, QWidget *parent) : QMdiSubWindow(parent), Opener(host.dialogs()), m_host(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(host.caption());
    setWindowIcon(QIcon(QStringLiteral(":/viewer/surfer.svg")));
    // Cancel in the open dialog ends the command; the dialog keeps its file name
    // for as long as the viewer lives.
    Opener.CancelError = true;

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    QPalette black = m_client->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_client->setPalette(black);
    m_client->setAutoFillBackground(true);
    m_client->installEventFilter(this);
    setWidget(m_client);

    buildControls();
    buildMenus();
    Form_Load();
}

frmBrowser::~frmBrowser() = default;

QPushButton *frmBrowser::addButton(const char *name, const char *icon, const char *tooltip, bool teal, double left)
{
    auto *button = new QPushButton(m_client);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QStringLiteral(":/viewer/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(QSize(32, 32));
    button->setToolTip(QString::fromLatin1(tooltip));
    button->setAutoDefault(false);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, teal ? kTeal : QColor(Qt::black));
    button->setPalette(palette);
    button->setGeometry(twipsRect(left, 0, kButtonWidth, kButtonHeight));
    return button;
}

void frmBrowser::buildControls()
{
    cmdGoto = addButton("cmdGoto", "goto", "GoTo", true, 0);
    cmdStop = addButton("cmdStop", "stop", "Stop", false, 720);
    cmdReturn = addButton("cmdReturn", "back", "Back", true, 1440);
    cmdAhead = addButton("cmdAhead", "next", "next", true, 7080);
    cmdRefresh = addButton("cmdRefresh", "refresh", "Refresh", false, 7800);
    Command5 = addButton("Command5", "open", "Browse offline", true, 8520);
    // Go answers Enter by itself (see eventFilter) and is drawn as the default.
    cmdGoto->setDefault(true);

    txtURL = new QLineEdit(m_client);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    txtURL->setFont(font);
    txtURL->setGeometry(twipsRect(kAddressLeft, 0, kAddressWidth, kButtonHeight));

    Image1 = new QLabel(m_client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(kBannerLeft, 0, kBannerWidth, kBannerHeight));
    Image1->setScaledContents(true); // the 468 x 60 picture is stretched to the box
    Image1->setPixmap(banner(QSize(468, 60)));
    Image1->setToolTip(QStringLiteral("Visit Web Page"));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);

    WebBrowser = new BrowserControl(m_host.prompts(), m_host.dialogs(), m_client);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setGeometry(twipsRect(0, kBrowserTop, kOuterWidth, kOuterHeight));

    // The address box first, so it has the focus when the viewer opens.
    const QList<QWidget *> order = {txtURL, WebBrowser, cmdAhead, cmdReturn, cmdStop, cmdRefresh, Command5, cmdGoto};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    txtURL->setFocus();

    connect(cmdGoto, &QPushButton::clicked, this, &frmBrowser::cmdGoto_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmBrowser::cmdStop_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &frmBrowser::cmdReturn_Click);
    connect(cmdAhead, &QPushButton::clicked, this, &frmBrowser::cmdAhead_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmBrowser::cmdRefresh_Click);
    connect(Command5, &QPushButton::clicked, this, &frmBrowser::Command5_Click);
}

double frmBrowser::Width() const { return pixelsToTwipsX(width()); }
double frmBrowser::Height() const { return pixelsToTwipsY(height()); }

void frmBrowser::setWidth(double twips)
{
    if (isMinimized() || isMaximized())
        fail(err::CannotSizeWindow);
    resize(lengthToPixelsX(twips), height());
}

void frmBrowser::setHeight(double twips)
{
    if (isMinimized() || isMaximized())
        fail(err::CannotSizeWindow);
    resize(width(), lengthToPixelsY(twips));
}

void frmBrowser::Navigate(const QString &address) { WebBrowser->Navigate(address); }
void frmBrowser::setAddressText(const QString &text) { txtURL->setText(text); }

void frmBrowser::Form_Load()
{
    resumeNext({
        [this] { setWidth(kOuterWidth); },
        [this] { setHeight(kOuterHeight); },
    });
    m_loaded = true;
    Form_Resize();
}

void frmBrowser::Form_Resize()
{
    // Each dimension on its own: a length the control refuses leaves it as it was.
    resumeNext({
        [this] { WebBrowser->setWidthTwips(float(Width() - kBrowserWidthAllowance)); },
        [this] { WebBrowser->setHeightTwips(float(Height() - kBrowserHeightAllowance)); },
    });
}

void frmBrowser::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // The banner answers the left button only.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        Image1_Click();
        return true;
    }
    // Enter reaches the window when the focused control leaves it unused (the
    // address box, the buttons); keys typed into a page stay the page's. On a
    // button, Enter runs that button; anywhere else, Go.
    if (watched == m_client && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QWidget *focus = QApplication::focusWidget();
        const bool inPage = focus && (focus == WebBrowser || WebBrowser->isAncestorOf(focus));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !inPage) {
            auto *button = qobject_cast<QPushButton *>(focus);
            if (button && button->parentWidget() == m_client)
                button->click();
            else
                cmdGoto_Click();
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void frmBrowser::cmdGoto_Click()
{
    // The text exactly as typed: no trimming, no scheme added.
    resumeNext({[this] { WebBrowser->Navigate(txtURL->text()); }});
}

void frmBrowser::cmdReturn_Click()
{
    // The location is read at once, without waiting for the step to load, and
    // replaces whatever was typed, also when there was nothing to go back to.
    resumeNext({
        [this] { WebBrowser->GoBack(); },
        [this] { txtURL->setText(WebBrowser->LocationURL()); },
    });
}

void frmBrowser::cmdAhead_Click()
{
    resumeNext({
        [this] { WebBrowser->GoForward(); },
        [this] { txtURL->setText(WebBrowser->LocationURL()); },
    });
}

void frmBrowser::cmdRefresh_Click() { resumeNext({[this] { WebBrowser->Refresh(); }}); }
void frmBrowser::cmdStop_Click() { resumeNext({[this] { WebBrowser->Quit(); }}); }
void frmBrowser::Command5_Click() { mnuOpen_Click(); }
void frmBrowser::Image1_Click() { unhandled([this] { NavigatePublisherPage(QString()); }); }
void frmBrowser::mnuRefresh_Click() { resumeNext({[this] { WebBrowser->Refresh(); }}); }
void frmBrowser::mnuPrevious_Click() { cmdReturn_Click(); }
void frmBrowser::mnuNext_Click() { cmdAhead_Click(); }
void frmBrowser::mnuClose_Click() { close(); }

void frmBrowser::mnuAbout_Click()
{
    // The host shows an about box without waiting for it and keeps no hold on it,
    // so a second use shows a second box.
    m_host.showAbout();
}

void frmBrowser::NavigatePublisherPage(const QString &relativePath)
{
    const QString address = m_host.publisherBaseAddress() + relativePath;
    WebBrowser->Navigate(address);
    txtURL->setText(address);
}

void frmBrowser::unhandled(const std::function<void()> &handler) { runUnhandled(m_host.prompts(), handler); }

} // namespace quelt
