#include "catalogue/onlinemenu.h"
#include "editor/editorhost.h"
#include "editor/frmeditor.h"

#include <QMenu>

namespace quelt {

namespace {

QAction *item(QMenu *menu, const char *name, const char *caption, bool enabled = true)
{
    QAction *action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

void separator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

QMenu *menu(QWidget *owner, const char *name, const char *caption)
{
    auto *m = new QMenu(QString::fromLatin1(caption), owner);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// Commands whose implementation has not landed yet stay visible but disabled.
constexpr bool kPending = false;

} // namespace

void frmEditor::buildMenus()
{
    EditorMenus &m = menus;

    m.mnuFile = menu(this, "mnuFile", "&File");
    m.mnuNewEditor = item(m.mnuFile, "mnuNewEditor", "New &Editor");
    m.mnuNew = item(m.mnuFile, "mnuNew", "&New Page");
    m.mnuOpen = item(m.mnuFile, "mnuOpen", "&Open...");
    m.mnuSaveAs = item(m.mnuFile, "mnuSaveAs", "&Save As...");
    separator(m.mnuFile, "l18");
    m.mnuPrint = item(m.mnuFile, "mnuPrint", "&Print", kPending);
    m.mnuSend = item(m.mnuFile, "mnuSend", "Se&nd...", kPending);
    separator(m.mnuFile, "l4");
    m.mnuExit = item(m.mnuFile, "mnuExit", "Close Text&Editor");

    m.mnuEdit = menu(this, "mnuEdit", "&Edit");
    m.mnuInsertImage = item(m.mnuEdit, "mnuInsertImage", "Insert &Image...", kPending);
    separator(m.mnuEdit, "l13");
    m.mnuAL = item(m.mnuEdit, "mnuAL", "Align &Left", kPending);
    m.mnuAC = item(m.mnuEdit, "mnuAC", "Align &Center", kPending);
    m.mnuAR = item(m.mnuEdit, "mnuAR", "Align &Right", kPending);
    separator(m.mnuEdit, "l123");
    m.mnuFind = item(m.mnuEdit, "mnuFind", "&Find", kPending);
    m.mnuFindNext = item(m.mnuEdit, "mnuFindNext", "Find Next", kPending);
    separator(m.mnuEdit, "l8");
    m.mnuCopy = item(m.mnuEdit, "mnuCopy", "C&opy", kPending);
    m.mnuCut = item(m.mnuEdit, "mnuCut", "C&ut", kPending);
    m.mnuPaste = item(m.mnuEdit, "mnuPaste", "P&aste", kPending);
    separator(m.mnuEdit, "l3");
    m.mnuSelect = item(m.mnuEdit, "mnuSelect", "&Select All", kPending);
    m.mnuClear = item(m.mnuEdit, "mnuClear", "Cl&ear All", kPending);
    separator(m.mnuEdit, "l25");
    m.mnuRefresh = item(m.mnuEdit, "mnuRefresh", "&Refresh");

    // The catalogue's links open in the viewer, which arrives with its own module.
    m.mnuOnline = buildOnlineMenu(OnlineMenuOwner::Editor, this, {});

    m.mnuWindow = menu(this, "mnuWindow", "&Window");
    m.mnuTH = item(m.mnuWindow, "mnuTH", "Tile &Horizentally");
    m.mnuTV = item(m.mnuWindow, "mnuTV", "Tile &Vertically");
    m.mnuCascade = item(m.mnuWindow, "mnuCascade", "&Cascade");
    m.mnuArrange = item(m.mnuWindow, "mnuArrange", "&Arrange Icons");
    m_host.attachWindowList(m.mnuWindow);

    m.mnuHelp = menu(this, "mnuHelp", "&Help");
    m.mnuAbout = item(m.mnuHelp, "mnuAbout", "&About Quelt Editor...", kPending);

    m.mnuRClick = menu(this, "mnuRClick", "RightClick");
    m.mnuRInsertImage = item(m.mnuRClick, "mnuRInsertImage", "Insert Image...", kPending);
    separator(m.mnuRClick, "l14");
    m.mnuROpen = item(m.mnuRClick, "mnuROpen", "Open...");
    m.mnuRSaveAS = item(m.mnuRClick, "mnuRSaveAS", "Save As...");
    separator(m.mnuRClick, "l10");
    m.mnuRPrint = item(m.mnuRClick, "mnuRPrint", "Print", kPending);
    m.mnuRSend = item(m.mnuRClick, "mnuRSend", "Send...", kPending);
    separator(m.mnuRClick, "l9");
    m.mnuRFont = item(m.mnuRClick, "mnuRFont", "Font", kPending);
    m.mnuRBC = item(m.mnuRClick, "mnuRBC", "BackColor", kPending);
    separator(m.mnuRClick, "l6");
    m.mnuRAL = item(m.mnuRClick, "mnuRAL", "Align Left", kPending);
    m.mnuRAC = item(m.mnuRClick, "mnuRAC", "Align Center", kPending);
    m.mnuRAR = item(m.mnuRClick, "mnuRAR", "Align Right", kPending);
    separator(m.mnuRClick, "l5");
    m.mnuRFind = item(m.mnuRClick, "mnuRFind", "Find", kPending);
    m.mnuRFindNext = item(m.mnuRClick, "mnuRFindNext", "Find Next", kPending);
    separator(m.mnuRClick, "l12");
    m.mnuRCopy = item(m.mnuRClick, "mnuRCopy", "Copy", kPending);
    m.mnuRCut = item(m.mnuRClick, "mnuRCut", "Cut", kPending);
    m.mnuRPaste = item(m.mnuRClick, "mnuRPaste", "Paste", kPending);
    separator(m.mnuRClick, "l2");
    m.mnuRSelectAll = item(m.mnuRClick, "mnuRSelectAll", "Select All", kPending);
    m.mnuRClear = item(m.mnuRClick, "mnuRClear", "Clear All", kPending);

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
