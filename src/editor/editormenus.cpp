#include "catalogue/onlinemenu.h"
#include "editor/editorhost.h"
#include "editor/frmeditor.h"

#include "platform/menubuilder.h"

#include <QMenu>

namespace quelt {

namespace {

// Commands whose implementation has not landed yet stay visible but disabled.
constexpr bool kPending = false;

} // namespace

void frmEditor::buildMenus()
{
    EditorMenus &m = menus;

    m.mnuFile = newMenu(this, "mnuFile", "&File");
    m.mnuNewEditor = addItem(m.mnuFile, "mnuNewEditor", "New &Editor");
    m.mnuNew = addItem(m.mnuFile, "mnuNew", "&New Page");
    m.mnuOpen = addItem(m.mnuFile, "mnuOpen", "&Open...");
    m.mnuSaveAs = addItem(m.mnuFile, "mnuSaveAs", "&Save As...");
    addSeparator(m.mnuFile, "l18");
    m.mnuPrint = addItem(m.mnuFile, "mnuPrint", "&Print", kPending);
    m.mnuSend = addItem(m.mnuFile, "mnuSend", "Se&nd...", kPending);
    addSeparator(m.mnuFile, "l4");
    m.mnuExit = addItem(m.mnuFile, "mnuExit", "Close Text&Editor");

    m.mnuEdit = newMenu(this, "mnuEdit", "&Edit");
    m.mnuInsertImage = addItem(m.mnuEdit, "mnuInsertImage", "Insert &Image...", kPending);
    addSeparator(m.mnuEdit, "l13");
    m.mnuAL = addItem(m.mnuEdit, "mnuAL", "Align &Left", kPending);
    m.mnuAC = addItem(m.mnuEdit, "mnuAC", "Align &Center", kPending);
    m.mnuAR = addItem(m.mnuEdit, "mnuAR", "Align &Right", kPending);
    addSeparator(m.mnuEdit, "l123");
    m.mnuFind = addItem(m.mnuEdit, "mnuFind", "&Find", kPending);
    m.mnuFindNext = addItem(m.mnuEdit, "mnuFindNext", "Find Next", kPending);
    addSeparator(m.mnuEdit, "l8");
    m.mnuCopy = addItem(m.mnuEdit, "mnuCopy", "C&opy", kPending);
    m.mnuCut = addItem(m.mnuEdit, "mnuCut", "C&ut", kPending);
    m.mnuPaste = addItem(m.mnuEdit, "mnuPaste", "P&aste", kPending);
    addSeparator(m.mnuEdit, "l3");
    m.mnuSelect = addItem(m.mnuEdit, "mnuSelect", "&Select All", kPending);
    m.mnuClear = addItem(m.mnuEdit, "mnuClear", "Cl&ear All", kPending);
    addSeparator(m.mnuEdit, "l25");
    m.mnuRefresh = addItem(m.mnuEdit, "mnuRefresh", "&Refresh");

    m.mnuOnline = buildOnlineMenu(OnlineMenuOwner::Editor, this,
                                  [this](const QString &path) { m_host.OpenPublisherPage(path); });

    m.mnuWindow = newMenu(this, "mnuWindow", "&Window");
    m.mnuTH = addItem(m.mnuWindow, "mnuTH", "Tile &Horizentally");
    m.mnuTV = addItem(m.mnuWindow, "mnuTV", "Tile &Vertically");
    m.mnuCascade = addItem(m.mnuWindow, "mnuCascade", "&Cascade");
    m.mnuArrange = addItem(m.mnuWindow, "mnuArrange", "&Arrange Icons");
    m_host.attachWindowList(m.mnuWindow);

    m.mnuHelp = newMenu(this, "mnuHelp", "&Help");
    m.mnuAbout = addItem(m.mnuHelp, "mnuAbout", "&About Quelt Editor...");

    m.mnuRClick = newMenu(this, "mnuRClick", "RightClick");
    m.mnuRInsertImage = addItem(m.mnuRClick, "mnuRInsertImage", "Insert Image...", kPending);
    addSeparator(m.mnuRClick, "l14");
    m.mnuROpen = addItem(m.mnuRClick, "mnuROpen", "Open...");
    m.mnuRSaveAS = addItem(m.mnuRClick, "mnuRSaveAS", "Save As...");
    addSeparator(m.mnuRClick, "l10");
    m.mnuRPrint = addItem(m.mnuRClick, "mnuRPrint", "Print", kPending);
    m.mnuRSend = addItem(m.mnuRClick, "mnuRSend", "Send...", kPending);
    addSeparator(m.mnuRClick, "l9");
    m.mnuRFont = addItem(m.mnuRClick, "mnuRFont", "Font", kPending);
    m.mnuRBC = addItem(m.mnuRClick, "mnuRBC", "BackColor", kPending);
    addSeparator(m.mnuRClick, "l6");
    m.mnuRAL = addItem(m.mnuRClick, "mnuRAL", "Align Left", kPending);
    m.mnuRAC = addItem(m.mnuRClick, "mnuRAC", "Align Center", kPending);
    m.mnuRAR = addItem(m.mnuRClick, "mnuRAR", "Align Right", kPending);
    addSeparator(m.mnuRClick, "l5");
    m.mnuRFind = addItem(m.mnuRClick, "mnuRFind", "Find", kPending);
    m.mnuRFindNext = addItem(m.mnuRClick, "mnuRFindNext", "Find Next", kPending);
    addSeparator(m.mnuRClick, "l12");
    m.mnuRCopy = addItem(m.mnuRClick, "mnuRCopy", "Copy", kPending);
    m.mnuRCut = addItem(m.mnuRClick, "mnuRCut", "Cut", kPending);
    m.mnuRPaste = addItem(m.mnuRClick, "mnuRPaste", "Paste", kPending);
    addSeparator(m.mnuRClick, "l2");
    m.mnuRSelectAll = addItem(m.mnuRClick, "mnuRSelectAll", "Select All", kPending);
    m.mnuRClear = addItem(m.mnuRClick, "mnuRClear", "Clear All", kPending);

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
}

QList<QMenu *> frmEditor::menuBarMenus() const
{
    return {menus.mnuFile, menus.mnuEdit, menus.mnuOnline, menus.mnuWindow, menus.mnuHelp};
}

} // namespace quelt
