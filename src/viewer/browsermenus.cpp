/*
 * Builds the viewer's menu bar and keeps each menu and item in the `menus` struct, so the window's
 * handlers and the commands can reach them by name. `buildMenus` runs once from the constructor
 * and adds File, Edit, View, Online and Help in order, hiding the items that belong to the design
 * but have no use. It then connects the visible items to the window's click handlers.
 * `menuBarMenus` hands the five menus back in bar order and needs `buildMenus` to have run first.
 */
#include "viewer/frmbrowser.h"

#include "platform/menubuilder.h"

#include <QAction>
#include <QMenu>

namespace quelt {

void frmBrowser::buildMenus()
{
    BrowserMenus &m = menus;

    m.mnuFile = newMenu(this, "mnuFile", "&File");
    // Part of the menu's design, never shown.
    m.mnuNewText = addItem(m.mnuFile, "mnuNewText", "&New Text Editor");
    m.mnuNewText->setVisible(false);
    m.mnuOpen = addItem(m.mnuFile, "mnuOpen", "&Open in Surfer...");
    addSeparator(m.mnuFile, "l22");
    m.mnuClose = addItem(m.mnuFile, "mnuClose", "&Close Quelt Surfer");

    m.mnuEdit = newMenu(this, "mnuEdit", "&Edit");
    m.mnuRefresh = addItem(m.mnuEdit, "mnuRefresh", "&Refresh");

    m.mnuView = newMenu(this, "mnuView", "&View");
    m.mnuHome = addItem(m.mnuView, "mnuHome", "&Home");
    m.mnuHome->setVisible(false);
    addSeparator(m.mnuView, "l5");
    // Hides the action just added, the `l5` separator, so the View menu starts at Previous while
    // Home is hidden.
    m.mnuView->actions().constLast()->setVisible(false);
    m.mnuPrevious = addItem(m.mnuView, "mnuPrevious", "&Previous");
    m.mnuNext = addItem(m.mnuView, "mnuNext", "&Next");

    // The viewer's own links only navigate; they leave the window's size alone.
    m.mnuOnline = m_host.buildOnlineMenu(this, [this](const QString &path) {
        // Goes through `unhandled` because `NavigatePublisherPage` installs no failure handling of
        // its own.
        unhandled([this, path] { NavigatePublisherPage(path); });
    });

    m.mnuHelp = newMenu(this, "mnuHelp", "&Help");
    m.mnuAbout = addItem(m.mnuHelp, "mnuAbout", "&About Quelt Editor...", m_host.canShowAbout());

    // The hidden New Text Editor and Home items get no handler.
    bind(m.mnuOpen, &frmBrowser::mnuOpen_Click);
    bind(m.mnuClose, &frmBrowser::mnuClose_Click);
    bind(m.mnuRefresh, &frmBrowser::mnuRefresh_Click);
    bind(m.mnuPrevious, &frmBrowser::mnuPrevious_Click);
    bind(m.mnuNext, &frmBrowser::mnuNext_Click);
    bind(m.mnuAbout, &frmBrowser::mnuAbout_Click);
}

QList<QMenu *> frmBrowser::menuBarMenus() const
{
    return {menus.mnuFile, menus.mnuEdit, menus.mnuView, menus.mnuOnline, menus.mnuHelp};
}

} // namespace quelt
