/*
 * Builds an editor window's menus in code and wires each item to its handler. Items are made with
 * object names and captions and stored in the window's EditorMenus record. The Online menu comes
 * from the shared builder, with a callback into the host. The Window menu gets the host's live
 * window list, and a right-click menu repeats most commands. menuBarMenus then gives the five
 * top-level menus in bar order, while the context menu stays off the bar.
 */
#include "catalogue/onlinemenu.h"
#include "editor/editorhost.h"
#include "editor/frmeditor.h"

#include "platform/menubuilder.h"

#include <QKeySequence>
#include <QMenu>

namespace quelt {

void frmEditor::buildMenus()
{
    // A short alias; every pointer made below is stored here, so handlers and menuBarMenus reach
    // the items through menus.
    EditorMenus &m = menus;

    m.mnuFile = newMenu(this, "mnuFile", "&File");
    m.mnuNewEditor = addItem(m.mnuFile, "mnuNewEditor", "New &Editor");
    m.mnuNew = addItem(m.mnuFile, "mnuNew", "&New Page");
    m.mnuOpen = addItem(m.mnuFile, "mnuOpen", "&Open...");
    m.mnuSaveAs = addItem(m.mnuFile, "mnuSaveAs", "&Save As...");
    // Items appear in the order they are added, so this sequence of calls fixes each menu's
    // layout, separators included.
    addSeparator(m.mnuFile, "l18");
    m.mnuPrint = addItem(m.mnuFile, "mnuPrint", "&Print");
    m.mnuSend = addItem(m.mnuFile, "mnuSend", "Se&nd...");
    addSeparator(m.mnuFile, "l4");
    m.mnuExit = addItem(m.mnuFile, "mnuExit", "Close Text&Editor");

    m.mnuEdit = newMenu(this, "mnuEdit", "&Edit");
    m.mnuInsertImage = addItem(m.mnuEdit, "mnuInsertImage", "Insert &Image...");
    addSeparator(m.mnuEdit, "l13");
    m.mnuAL = addItem(m.mnuEdit, "mnuAL", "Align &Left");
    m.mnuAC = addItem(m.mnuEdit, "mnuAC", "Align &Center");
    m.mnuAR = addItem(m.mnuEdit, "mnuAR", "Align &Right");
    addSeparator(m.mnuEdit, "l123");
    m.mnuFind = addItem(m.mnuEdit, "mnuFind", "&Find");
    m.mnuFindNext = addItem(m.mnuEdit, "mnuFindNext", "Find Next");
    addSeparator(m.mnuEdit, "l8");
    m.mnuCopy = addItem(m.mnuEdit, "mnuCopy", "C&opy");
    m.mnuCut = addItem(m.mnuEdit, "mnuCut", "C&ut");
    m.mnuPaste = addItem(m.mnuEdit, "mnuPaste", "P&aste");
    addSeparator(m.mnuEdit, "l3");
    m.mnuSelect = addItem(m.mnuEdit, "mnuSelect", "&Select All");
    m.mnuClear = addItem(m.mnuEdit, "mnuClear", "Cl&ear All");
    addSeparator(m.mnuEdit, "l25");
    m.mnuRefresh = addItem(m.mnuEdit, "mnuRefresh", "&Refresh");

    // The callback captures this window, so a page chosen from Online goes to this window's host,
    // whose viewer call never fails back into the menu.
    m.mnuOnline = buildOnlineMenu(OnlineMenuOwner::Editor, this,
                                  [this](const QString &path) { m_host.OpenPublisherPage(path); });

    m.mnuWindow = newMenu(this, "mnuWindow", "&Window");
    m.mnuTH = addItem(m.mnuWindow, "mnuTH", "Tile &Horizentally");
    m.mnuTV = addItem(m.mnuWindow, "mnuTV", "Tile &Vertically");
    m.mnuCascade = addItem(m.mnuWindow, "mnuCascade", "&Cascade");
    m.mnuArrange = addItem(m.mnuWindow, "mnuArrange", "&Arrange Icons");
    // Called after the four arrangement items, so the host's list of open windows is appended
    // below them each time the menu opens.
    m_host.attachWindowList(m.mnuWindow);

    m.mnuHelp = newMenu(this, "mnuHelp", "&Help");
    m.mnuAbout = addItem(m.mnuHelp, "mnuAbout", "&About Quelt Editor...");

    // Built like the bar menus but left out of menuBarMenus; Rtf_MouseDown and the control's menu
    // key pop it up.
    m.mnuRClick = newMenu(this, "mnuRClick", "RightClick");
    m.mnuRInsertImage = addItem(m.mnuRClick, "mnuRInsertImage", "Insert Image...");
    addSeparator(m.mnuRClick, "l14");
    m.mnuROpen = addItem(m.mnuRClick, "mnuROpen", "Open...");
    m.mnuRSaveAS = addItem(m.mnuRClick, "mnuRSaveAS", "Save As...");
    addSeparator(m.mnuRClick, "l10");
    m.mnuRPrint = addItem(m.mnuRClick, "mnuRPrint", "Print");
    m.mnuRSend = addItem(m.mnuRClick, "mnuRSend", "Send...");
    addSeparator(m.mnuRClick, "l9");
    // Font and BackColor exist only here, not on the bar's Edit menu.
    m.mnuRFont = addItem(m.mnuRClick, "mnuRFont", "Font");
    m.mnuRBC = addItem(m.mnuRClick, "mnuRBC", "BackColor");
    addSeparator(m.mnuRClick, "l6");
    m.mnuRAL = addItem(m.mnuRClick, "mnuRAL", "Align Left");
    m.mnuRAC = addItem(m.mnuRClick, "mnuRAC", "Align Center");
    m.mnuRAR = addItem(m.mnuRClick, "mnuRAR", "Align Right");
    addSeparator(m.mnuRClick, "l5");
    m.mnuRFind = addItem(m.mnuRClick, "mnuRFind", "Find");
    m.mnuRFindNext = addItem(m.mnuRClick, "mnuRFindNext", "Find Next");
    addSeparator(m.mnuRClick, "l12");
    m.mnuRCopy = addItem(m.mnuRClick, "mnuRCopy", "Copy");
    m.mnuRCut = addItem(m.mnuRClick, "mnuRCut", "Cut");
    m.mnuRPaste = addItem(m.mnuRClick, "mnuRPaste", "Paste");
    addSeparator(m.mnuRClick, "l2");
    m.mnuRSelectAll = addItem(m.mnuRClick, "mnuRSelectAll", "Select All");
    m.mnuRClear = addItem(m.mnuRClick, "mnuRClear", "Clear All");

    // Each item built above is bound to its own handler; a context item and its bar twin have
    // separate handlers that reach the same command group.
    bind(m.mnuNewEditor, &frmEditor::mnuNewEditor_Click);
    bind(m.mnuNew, &frmEditor::mnuNew_Click);
    bind(m.mnuOpen, &frmEditor::mnuOpen_Click);
    bind(m.mnuSaveAs, &frmEditor::mnuSaveAs_Click);
    bind(m.mnuExit, &frmEditor::mnuExit_Click);
    bind(m.mnuRefresh, &frmEditor::mnuRefresh_Click);
    bind(m.mnuTH, &frmEditor::mnuTH_Click);
    bind(m.mnuTV, &frmEditor::mnuTV_Click);
    bind(m.mnuCascade, &frmEditor::mnuCascade_Click);
    bind(m.mnuArrange, &frmEditor::mnuArrange_Click);
    bind(m.mnuAbout, &frmEditor::mnuAbout_Click);
    bind(m.mnuROpen, &frmEditor::mnuROpen_Click);
    bind(m.mnuRSaveAS, &frmEditor::mnuRSaveAS_Click);
    bind(m.mnuPrint, &frmEditor::mnuPrint_Click);
    bind(m.mnuRPrint, &frmEditor::mnuRPrint_Click);
    bind(m.mnuSend, &frmEditor::mnuSend_Click);
    bind(m.mnuRSend, &frmEditor::mnuRSend_Click);

    // Only the bar's Find items carry shortcuts: Ctrl+F asks for a text, and F3 searches on one
    // character past the selection's start, or asks first when nothing has been searched yet.
    m.mnuFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m.mnuFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    bind(m.mnuFind, &frmEditor::mnuFind_Click);
    bind(m.mnuFindNext, &frmEditor::mnuFindNext_Click);
    bind(m.mnuRFind, &frmEditor::mnuRFind_Click);
    bind(m.mnuRFindNext, &frmEditor::mnuRFindNext_Click);
    bind(m.mnuAL, &frmEditor::mnuAL_Click);
    bind(m.mnuAC, &frmEditor::mnuAC_Click);
    bind(m.mnuAR, &frmEditor::mnuAR_Click);
    bind(m.mnuRAL, &frmEditor::mnuRAL_Click);
    bind(m.mnuRAC, &frmEditor::mnuRAC_Click);
    bind(m.mnuRAR, &frmEditor::mnuRAR_Click);
    bind(m.mnuRBC, &frmEditor::mnuRBC_Click);
    bind(m.mnuRFont, &frmEditor::mnuRFont_Click);
    bind(m.mnuCopy, &frmEditor::mnuCopy_Click);
    bind(m.mnuCut, &frmEditor::mnuCut_Click);
    bind(m.mnuPaste, &frmEditor::mnuPaste_Click);
    bind(m.mnuSelect, &frmEditor::mnuSelect_Click);
    bind(m.mnuClear, &frmEditor::mnuClear_Click);
    bind(m.mnuRCopy, &frmEditor::mnuRCopy_Click);
    bind(m.mnuRCut, &frmEditor::mnuRCut_Click);
    bind(m.mnuRPaste, &frmEditor::mnuRPaste_Click);
    bind(m.mnuRSelectAll, &frmEditor::mnuRSelectAll_Click);
    bind(m.mnuRClear, &frmEditor::mnuRClear_Click);
    bind(m.mnuInsertImage, &frmEditor::mnuInsertImage_Click);
    bind(m.mnuRInsertImage, &frmEditor::mnuRInsertImage_Click);
}

QList<QMenu *> frmEditor::menuBarMenus() const
{
    // Bar order is File, Edit, Online, Window, Help; mnuRClick is left out because it opens only
    // as a popup.
    return {menus.mnuFile, menus.mnuEdit, menus.mnuOnline, menus.mnuWindow, menus.mnuHelp};
}

} // namespace quelt
