#include "viewer/browsercontrol.h"

#include "core/failure.h"
#include "platform/twips.h"
#include "viewer/downloadoffer.h"
#include "viewer/localpageserver.h"
#include "viewer/requestguard.h"
#include "viewer/viewerpage.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

namespace quelt {

BrowserControl::BrowserControl(Prompts &prompts, DialogHost *dialogs, QWidget *parent) : QWebEngineView(parent)
{
    // A profile of the viewer's own (off the record, like the engine's default), so
    // that every download it asks about is this page's: the engine's request can name
    // a page that is already gone, and asking it for its page then crashes.
    auto *profile = new QWebEngineProfile(this);
    auto *page = new ViewerPage(profile, prompts, this);
    setPage(page);
    m_downloads = new DownloadOffer(page, dialogs, [this](const QString &text) { showStatus(text); });
    page->setUrlRequestInterceptor(new RequestGuard(
        [page] { return page->url(); },
        [this](const QUrl &url, bool redirect) { m_downloads->mainFrameRequest(url, redirect); }, page));
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        if (!m_lasting)
            showStatus(QString());
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            m_downloads->navigationEnded();
    });
    // A page whose process crashed or was killed: the editors are not touched; the
    // viewer says so and offers to load the page again in a new process.
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    showStatus(QStringLiteral("This page stopped working: its process ended."), true);
            });

    m_status = new QWidget(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    // Dark text on a pale note, whatever the window around it is painted with.
    QPalette note = m_status->palette();
    note.setColor(QPalette::Window, QColor(255, 255, 225));
    note.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(note);
    m_status->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(m_status);
    layout->setContentsMargins(6, 2, 2, 2);
    m_statusText = new QLabel(m_status);
    m_reload = new QPushButton(QStringLiteral("Reload"), m_status);
    m_reload->setObjectName(QStringLiteral("reload"));
    m_reload->setAutoDefault(false);
    layout->addWidget(m_statusText);
    layout->addWidget(m_reload);
    connect(m_reload, &QPushButton::clicked, this, [this] {
        showStatus(QString());
        reload();
    });
    m_status->hide();
}

BrowserControl::~BrowserControl()
{
    // The page goes before its profile.
    delete page();
}

void BrowserControl::Navigate(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    if (url.isLocalFile())
        url = localPageUrl(url.toLocalFile());
    m_downloads->userNavigates(url);
    load(url);
}

void BrowserControl::GoBack()
{
    if (!history()->canGoBack())
        fail(err::InvalidProcedureCall);
    m_downloads->userActed();
    back();
}

void BrowserControl::GoForward()
{
    if (!history()->canGoForward())
        fail(err::InvalidProcedureCall);
    m_downloads->userActed();
    forward();
}

void BrowserControl::Refresh()
{
    m_downloads->userActed();
    if (m_reload->isVisible())
        showStatus(QString());
    reload();
}

void BrowserControl::Quit() { stop(); }

QString BrowserControl::LocationURL() const
{
    const QString local = localPagePath(url());
    return local.isEmpty() ? url().toString() : QUrl::fromLocalFile(local).toString();
}

void BrowserControl::setWidthTwips(float twips) { resize(lengthToPixelsX(twips), height()); }
void BrowserControl::setHeightTwips(float twips) { resize(width(), lengthToPixelsY(twips)); }

void BrowserControl::showStatus(const QString &text, bool offerReload, bool lasting)
{
    m_lasting = lasting && !text.isEmpty();
    m_statusText->setText(text);
    m_reload->setVisible(offerReload);
    m_status->setVisible(!text.isEmpty());
    placeStatus();
}

QString BrowserControl::statusText() const { return m_status->isVisible() ? m_statusText->text() : QString(); }

void BrowserControl::placeStatus()
{
    m_status->adjustSize();
    const QSize size(qMin(m_status->sizeHint().width(), width()), m_status->sizeHint().height());
    m_status->setGeometry(QRect(QPoint(0, height() - size.height()), size));
    m_status->raise();
}

void BrowserControl::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    placeStatus();
}

bool BrowserControl::event(QEvent *event)
{
    // The engine draws into a child widget of its own; the user's clicks and keys
    // reach that child.
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child != m_status && child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool BrowserControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_status && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        m_downloads->userActed();
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace quelt
