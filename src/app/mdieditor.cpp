#include "app/mdieditor.h"

#include "about/frmabout.h"
#include "app/recoveryoffer.h"
#include "catalogue/frmprod.h"
#include "catalogue/onlinemenu.h"
#include "catalogue/publisher.h"
#include "editor/frmeditor.h"
#include "platform/menubuilder.h"
#include "platform/colorvalue.h"
#include "platform/policies.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "platform/viewermodule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quelt {

namespace {

constexpr double kClientWidth = 15810;
constexpr double kClientHeight = 13365;
constexpr double kStatusHeight = 390;
// The viewer's outer size, set back on every publisher link.
constexpr double kViewerWidth = 13335;
constexpr double kViewerHeight = 9615;

} // namespace

MDIEditor::MDIEditor(Services &services, QWidget *parent)
    : QMainWindow(parent), m_services(services),
      // The viewer's About shows a box and keeps no hold on it, as the frame's does.
      m_viewerHost(services, [this] { openAboutBox(AboutReference::Drop); })
{
    setObjectName(QStringLiteral("MDIEditor"));
    setWindowTitle(frameCaption());
    setWindowIcon(applicationIcon());

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_area = new QMdiArea(client);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    // The frame's client area shows the button-face colour.
    m_area->setBackground(colorFromValue(kSysButtonFace));
    m_area->setActivationOrder(QMdiArea::CreationOrder);
    layout->addWidget(m_area, 1);

    // An empty strip along the bottom edge; nothing is ever drawn into it.
    StatusBar1 = new QWidget(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(twipsToPixelsY(kStatusHeight));
    StatusBar1->setFont(QFont(QStringLiteral("Arial"), 8));
    StatusBar1->setAutoFillBackground(true);
    layout->addWidget(StatusBar1);
    setCentralWidget(client);

    buildMenus();
    connect(m_area, &QMdiArea::subWindowActivated, this, &MDIEditor::updateMenuBar);

    // The design client area, centred on the screen and kept within it.
    QSize size(twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight) + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() * 0.95);
        resize(size);
        move(available.center() - rect().center());
    } else {
        resize(size);
    }
}

MDIEditor::~MDIEditor()
{
    // Child windows going away with the frame must not call back into it.
    disconnect(m_area, nullptr, this, nullptr);
    for (QMdiSubWindow *window : m_area->subWindowList())
        disconnect(window, nullptr, this, nullptr);
}

void MDIEditor::buildMenus()
{
    mnuFile = newMenu(this, "mnuFile", "&File");
    mnuOpen = addItem(mnuFile, "mnuOpen", "&New Editor...");
    addSeparator(mnuFile, "l8");
    mnuExit = addItem(mnuFile, "mnuExit", "E&xit Quelt Editor");

    mnuEdit = newMenu(this, "mnuEdit", "&Edit");
    mnuEdit->setEnabled(false);
    mnuRefresh = addItem(mnuEdit, "mnuRefresh", "&Refresh");

    mnuOnline = buildOnlineMenu(OnlineMenuOwner::Frame, this, [this](const QString &path) { OpenPublisherPage(path); });

    mnuWindow = newMenu(this, "mnuWindow", "&Window");
    mnuTH = addItem(mnuWindow, "mnuTH", "Tile &Horizentally");
    mnuTV = addItem(mnuWindow, "mnuTV", "Tile &Vertically");
    mnuCascade = addItem(mnuWindow, "mnuCascade", "&Cascade");
    mnuArrange = addItem(mnuWindow, "mnuArrange", "&Arrange Icons");
    attachWindowList(mnuWindow);

    mnuHelp = newMenu(this, "mnuHelp", "&Help");
    mnuAbout = addItem(mnuHelp, "mnuAbout", "&About Quelt Editor...");

    bind(mnuOpen, &MDIEditor::mnuOpen_Click);
    bind(mnuExit, &MDIEditor::mnuExit_Click);
    bind(mnuAbout, &MDIEditor::mnuAbout_Click);
    bind(mnuTH, &MDIEditor::mnuTH_Click);
    bind(mnuTV, &MDIEditor::mnuTV_Click);
    bind(mnuCascade, &MDIEditor::mnuCascade_Click);
    bind(mnuArrange, &MDIEditor::mnuArrange_Click);

    m_ownMenus = {mnuFile, mnuEdit, mnuOnline, mnuWindow, mnuHelp};
    updateMenuBar();
}

void MDIEditor::updateMenuBar()
{
    // The active child's menus stand in place of the frame's own while it has any.
    QList<QMenu *> wanted = m_ownMenus;
    QList<QMenu *> childMenus;
    QMdiSubWindow *current = m_area->currentSubWindow();
    if (current && current == m_viewerWindow)
        childMenus = m_viewer->menuBarMenus();
    else if (auto *child = qobject_cast<ChildWindow *>(current))
        childMenus = child->menuBarMenus();
    if (!childMenus.isEmpty())
        wanted = childMenus;
    if (wanted == m_shownMenus)
        return;
    menuBar()->clear();
    for (QMenu *m : wanted)
        menuBar()->addMenu(m);
    m_shownMenus = wanted;
}

void MDIEditor::attachWindowList(QMenu *windowMenu)
{
    // The list is built afresh each time the menu opens, one entry per child window.
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] {
        const QList<QAction *> actions = windowMenu->actions();
        for (QAction *action : actions) {
            if (action->property("windowListEntry").toBool())
                delete action;
        }
        const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
        if (windows.isEmpty())
            return;
        QAction *sep = windowMenu->addSeparator();
        sep->setProperty("windowListEntry", true);
        int number = 1;
        for (QMdiSubWindow *window : windows) {
            const QString caption = window->windowTitle().simplified();
            QAction *entry = windowMenu->addAction(
                number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(caption) : QStringLiteral("%1 %2").arg(number).arg(caption));
            ++number;
            entry->setProperty("windowListEntry", true);
            entry->setCheckable(true);
            entry->setChecked(window == m_area->currentSubWindow());
            QPointer<QMdiSubWindow> target(window);
            connect(entry, &QAction::triggered, this, [this, target] {
                if (target) {
                    if (target->isMinimized())
                        target->showNormal();
                    m_area->setActiveSubWindow(target);
                }
            });
        }
    });
}

void MDIEditor::MDIForm_Load()
{
    // The showcase first, at the front; the primary editor then opens in front of it.
    showcase()->raise();
    frmEditor *editor = createEditor();
    m_primaryEditor = editor;
    editor->Show();
    // Once the primary editor is on screen, the text earlier programs could not save.
    if (m_services.recovery) {
        QTimer::singleShot(0, this, [this] {
            offerKeptDocuments(*this, *m_services.recovery, *m_services.prompts);
        });
    }
}

void MDIEditor::openDocuments(const QStringList &paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        frmEditor *editor = nullptr;
        if (i == 0 && m_primaryEditor && m_primaryEditor->isUntouched()) {
            editor = m_primaryEditor;
        } else {
            editor = createEditor();
            editor->Show();
        }
        m_area->setActiveSubWindow(editor);
        editor->openDocument(paths.at(i));
    }
}

frmProd *MDIEditor::showcase()
{
    if (!m_showcase) {
        // A Yes to one of its questions opens the link through OpenPublisherPage.
        m_showcase = new frmProd(*m_services.prompts, [this](const QString &path) { OpenPublisherPage(path); });
        m_area->addSubWindow(m_showcase);
        connect(m_showcase, &QObject::destroyed, this, &MDIEditor::updateMenuBar, Qt::QueuedConnection);
        fitIntoArea(m_showcase, m_area->viewport()->rect());
        m_showcase->show();
    }
    return m_showcase;
}

frmEditor *MDIEditor::createEditor()
{
    auto *editor = new frmEditor(*this);
    m_area->addSubWindow(editor);
    connect(editor, &QObject::destroyed, this, &MDIEditor::updateMenuBar, Qt::QueuedConnection);
    editor->Form_Load();
    fitIntoArea(editor, m_area->viewport()->rect());
    return editor;
}

void MDIEditor::OpenPublisherPage(const QString &relativePath)
{
    // Every step may fail on its own (a minimised viewer cannot be sized) and the
    // others still run; nothing reaches the caller. An existing viewer is neither
    // activated nor raised: it is navigated where it lies.
    const QString address = publisherBaseAddress() + relativePath;
    resumeNext({
        [this] { viewer().setWidth(kViewerWidth); },
        [this] { viewer().setHeight(kViewerHeight); },
        [this, &address] { viewer().Navigate(address); },
        [this, &address] { viewer().setAddressText(address); },
        [this] { fitIntoArea(viewer().window(), m_area->viewport()->rect()); },
    });
}

Viewer &MDIEditor::viewer()
{
    if (m_viewerWindow)
        return *m_viewer;
    // The viewer module (and with it the web engine) is loaded here, on first use.
    Viewer *viewer = viewerModule().createViewer(m_viewerHost);
    m_viewer = viewer;
    m_viewerWindow = viewer->window();
    m_area->addSubWindow(m_viewerWindow);
    connect(m_viewerWindow, &QObject::destroyed, this, &MDIEditor::updateMenuBar, Qt::QueuedConnection);
    // A new child comes up in front.
    m_viewerWindow->show();
    return *viewer;
}

void MDIEditor::mnuOpen_Click()
{
    // Unlike the editor's own New Editor, this copies no size.
    createEditor()->Show();
}

void MDIEditor::mnuExit_Click()
{
    m_services.endProgram();
}

void MDIEditor::mnuAbout_Click()
{
    // The reference is let go, so the next use opens one more box.
    openAboutBox(AboutReference::Drop);
}

void MDIEditor::showAboutBox()
{
    openAboutBox(AboutReference::Keep);
}

frmAbout *MDIEditor::aboutBoxReference() const
{
    return m_aboutBox;
}

void MDIEditor::openAboutBox(AboutReference after)
{
    // A window of its own, not a child of the frame, and nobody waits for it.
    if (!m_aboutBox)
        m_aboutBox = new frmAbout(*m_services.registry, *m_services.prompts);
    m_aboutBox->show();
    m_aboutBox->raise();
    m_aboutBox->activateWindow();
    if (after == AboutReference::Drop)
        m_aboutBox.clear();
}

void MDIEditor::Arrange(ArrangeMode mode)
{
    switch (mode) {
    case ArrangeMode::Cascade: m_area->cascadeSubWindows(); break;
    case ArrangeMode::TileHorizontal: tile(TileDirection::TopToBottom); break;
    case ArrangeMode::TileVertical: tile(TileDirection::SideBySide); break;
    case ArrangeMode::Icons: arrangeIcons(); break;
    }
}

void MDIEditor::tile(TileDirection direction)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows.prepend(w); // the active window first
    }
    if (windows.isEmpty())
        return;
    // Minimised windows keep a row along the bottom; the others share the rest.
    const QList<QMdiSubWindow *> all = m_area->subWindowList();
    const bool haveIcons =
        std::any_of(all.cbegin(), all.cend(), [](const QMdiSubWindow *w) { return w->isVisible() && w->isMinimized(); });
    QRect area = m_area->viewport()->rect();
    if (haveIcons)
        area.setBottom(area.bottom() - m_area->fontMetrics().height() * 2);
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows.at(i);
        if (w->isMaximized())
            w->showNormal();
        if (direction == TileDirection::TopToBottom) {
            const int top = area.top() + area.height() * i / n;
            const int bottom = area.top() + area.height() * (i + 1) / n;
            w->setGeometry(area.left(), top, area.width(), bottom - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            const int right = area.left() + area.width() * (i + 1) / n;
            w->setGeometry(left, area.top(), right - left, area.height());
        }
    }
    if (haveIcons)
        arrangeIcons();
}

void MDIEditor::arrangeIcons()
{
    const QRect area = m_area->viewport()->rect();
    int x = area.left();
    int y = -1;
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible() || !w->isMinimized())
            continue;
        const QSize size = w->size();
        if (y < 0)
            y = area.bottom() + 1 - size.height();
        if (x + size.width() > area.right() + 1 && x > area.left()) {
            x = area.left();
            y -= size.height();
        }
        w->move(x, y);
        x += size.width();
    }
}

void MDIEditor::closeEvent(QCloseEvent *event)
{
    // Every child closes first; each editor writes the settings file as it goes.
    m_area->closeAllSubWindows();
    MDIForm_Unload();
    event->accept();
}

void MDIEditor::MDIForm_Unload()
{
    resumeNext({
        [this] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window != this && window->isVisible())
                    window->close();
            }
        },
        [this] {
            if (m_aboutBox)
                m_aboutBox->close();
        },
        [this] { m_aboutBox.clear(); },
    });
}

} // namespace quelt
