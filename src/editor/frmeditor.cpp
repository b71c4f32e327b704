/*
 * Implements the editor child window. It builds its controls and command groups, lays out the text
 * control under the toolbar, and forwards menu, toolbar and control events to the groups. The
 * constructor wires everything and sizes the window. Form_Load reads the saved settings and lays
 * out, and closeEvent runs Form_Unload and the recovery journal's closing once. The destructor
 * cuts the controls' signals before the groups go. Geometry is exposed in twips and converted to
 * pixels at the edges, and a band under the text shows the document's headers and footers when it
 * has any.
 */
#include "editor/frmeditor.h"

#include "catalogue/publisher.h"
#include "editor/clipboardcommands.h"
#include "editor/documentcommands.h"
#include "editor/editorhost.h"
#include "editor/mailcommands.h"
#include "editor/printcommands.h"
#include "editor/recoveryjournal.h"
#include "editor/findcommands.h"
#include "editor/formatcommands.h"
#include "editor/settingsstore.h"
#include "editor/toolbarcommands.h"
#include "core/failure.h"
#include "platform/colorvalue.h"
#include "platform/policies.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QCursor>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QTextDocument>

namespace quelt {

namespace {

// Design measures, in twips.
constexpr double kClientWidth = 8940;
constexpr double kClientHeight = 7890;
constexpr double kRtfTop = 360;
constexpr double kRtfWidth = 1815;
constexpr double kRtfHeight = 975;
constexpr double kToolbarHeight = 330;
// The layout rule: the text area is the outer size less these.
constexpr double kLayoutHeightAllowance = 750;
// Form_Resize subtracts these: an outer size of 9000 by 6000 twips gives a text area of 8900 by
// 5250.
constexpr double kLayoutWidthAllowance = 100;

} // namespace

frmEditor::frmEditor(EditorHost &host, QWidget *parent)
    : ChildWindow(parent), frmEditorCD(host.services().dialogs), m_host(host), m_services(host.services())
{
    // A closed window is deleted, so its destructor follows closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(editorCaption());
    setWindowIcon(applicationIcon());

    m_client = new QWidget(this);
    // The filter sees the client area's resizes, which eventFilter uses to keep the toolbar
    // spanning the top edge.
    m_client->installEventFilter(this);
    setWidget(m_client);

    Toolbar1 = new Toolbar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);

    Rtf = new RichTextBox(m_client);
    Rtf->setObjectName(QStringLiteral("Rtf"));
    // A design size only; Form_Resize replaces the width and height once the window is loaded.
    Rtf->setGeometry(0, twipsToPixelsY(kRtfTop), twipsToPixelsX(kRtfWidth), twipsToPixelsY(kRtfHeight));
    Rtf->setFont(RtfFont{QStringLiteral("Verdana"), 12.0}, RichTextBox::FaceCheck::AcceptAny);
    Rtf->setBackColor(kSysWindowBackground);
    connect(Rtf, &RichTextBox::MouseDown, this, &frmEditor::Rtf_MouseDown);
    m_pageBand = new QLabel(m_client);
    m_pageBand->setObjectName(QStringLiteral("PageBand"));
    m_pageBand->setTextFormat(Qt::PlainText);
    m_pageBand->setAutoFillBackground(true);
    m_pageBand->setForegroundRole(QPalette::PlaceholderText);
    m_pageBand->setIndent(4);
    m_pageBand->hide();
    // A document opened or replaced whole may bring other headers and footers.
    connect(Rtf, &QTextEdit::textChanged, this, &frmEditor::updatePageBand);

    Prompts &prompts = *m_services.prompts;
    m_find = std::make_unique<FindCommands>(*Rtf, prompts);
    m_format = std::make_unique<FormatCommands>(*Rtf, frmEditorCD);
    m_clipboard = std::make_unique<ClipboardCommands>(*Rtf);
    m_picture = std::make_unique<PictureCommands>(*Rtf, frmEditorCD, ImageForRtf, prompts);
    ToolbarTargets targets;
    targets.newPage = [this] { mnuNew_Click(); };
    targets.open = [this] { mnuOpen_Click(); };
    targets.saveAs = [this] { mnuSaveAs_Click(); };
    targets.print = [this] { mnuPrint_Click(); };
    // Goes to the mail group's toolbar path, not a menu handler; m_mail is made further down,
    // which works because the lambda runs only on a click after construction.
    targets.mail = [this] { m_mail->sendFromToolbar(); };
    targets.cut = [this] { mnuCut_Click(); };
    targets.copy = [this] { mnuCopy_Click(); };
    targets.paste = [this] { mnuPaste_Click(); };
    targets.find = [this] { mnuFind_Click(); };
    ToolbarCommands::build(*Toolbar1);
    m_toolbar = std::make_unique<ToolbarCommands>(*Toolbar1, *Rtf, std::move(targets));
    connect(Toolbar1, &Toolbar::ButtonClick, this, &frmEditor::Toolbar1_ButtonClick);
    connect(Rtf, &RichTextBox::SelChange, this, &frmEditor::Rtf_SelChange);
    // The control's formatting keys press the toolbar's buttons.
    connect(Rtf, &RichTextBox::FormatKey, this,
            [this](const QString &key) { Toolbar1_ButtonClick(Toolbar1->Buttons(key)); });

    // Set before any command group can show the dialog, whose cancel the commands end on through
    // CancelRule::EndsCommand and endSilently.
    frmEditorCD.CancelError = true;
    // context() hands out Rtf and frmEditorCD, so these groups come after the controls are made.
    m_settings = std::make_unique<SettingsStore>(context());
    m_document = std::make_unique<DocumentCommands>(context());
    m_print = std::make_unique<PrintCommands>(*Rtf, frmEditorCD, *m_services.prompts);
    m_mail = std::make_unique<MailCommands>(*Rtf, *m_services.prompts);
    m_journal = std::make_unique<RecoveryJournal>(*Rtf, m_services.recovery);
    // Menus come last because buildMenus binds items to handlers that reach every group made
    // above.
    buildMenus();
    connect(Rtf, &RichTextBox::MenuKey, this, [this](QPoint at) { menus.mnuRClick->popup(at); });

    // Sized so that the client area, not the outer frame, takes the 8940 by 7890 twip design size.
    resizeForClient(QSize(twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight)));
}

frmEditor::~frmEditor()
{
    // The controls outlive the command groups by a moment (they go with the widget
    // tree); nothing they report while going may reach the groups.
    disconnect(Rtf, nullptr, this, nullptr);
    disconnect(Toolbar1, nullptr, this, nullptr);
}

EditorContext frmEditor::context()
{
    return EditorContext{*this, m_host, m_services, *Rtf, frmEditorCD};
}

QString frmEditor::AppPath() const
{
    const QString folder = QDir::toNativeSeparators(m_services.applicationFolder());
    // A trailing separator is added only when missing, so callers can append a file name directly.
    return folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
}

void frmEditor::Form_Load()
{
    // Each step runs even if one before it failed, so a missing or broken settings file still
    // leaves a laid-out window.
    resumeNext({
        [this] { m_settings->clear(); },
        [this] { m_settings->readFile(); },
        [this] { m_settings->applyToWindow(); },
        [this] { Form_Resize(); },
    });
    // Set after the first layout; until then resizeEvent skips Form_Resize and updatePageBand only
    // places the band.
    m_loaded = true;
}

void frmEditor::restoreDocument(const RecoveryStore::KeptCopy &kept)
{
    // No step policy here: a failed load goes to the caller, and the journal is not told.
    Rtf->LoadFile(kept.path);
    m_journal->documentReplaced();
    m_journal->restoredFrom(kept);
}

void frmEditor::Show()
{
    show();
    // A state stored while hidden is applied only after show(), and reset first so it applies
    // once.
    if (m_pendingState) {
        const WindowState state = *m_pendingState;
        m_pendingState.reset();
        setWindowStateValue(state);
    }
}

void frmEditor::openDocument(const QString &path)
{
    m_document->openFile(path);
}

bool frmEditor::isUntouched() const
{
    const QTextDocument *doc = Rtf->document();
    // Untouched means empty, unmodified and with no undo history, so a window where text was typed
    // and deleted does not count.
    return doc->isEmpty() && !doc->isModified() && !doc->isUndoAvailable();
}

void frmEditor::Form_Resize()
{
    resumeNext({
        [this] { Rtf->setHeight(Height() - kLayoutHeightAllowance); },
        [this] { Rtf->setWidth(Width() - kLayoutWidthAllowance); },
    });
    // Runs after the resize steps because placePageBand takes the band's height out of the text
    // area they just set.
    placePageBand();
}

void frmEditor::updatePageBand()
{
    const QTextDocument *doc = Rtf->document();
    QStringList parts;
    // Each part becomes "Header: line / line", with newlines turned into slashes; the parts are
    // joined by a spaced middle dot.
    for (const RichTextBox::PagePart &part : Rtf->headerAndFooter()) {
        const QString kind = part.footer ? tr("Footer") : tr("Header");
        parts << kind + QStringLiteral(": ") + QString(part.text).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    }
    const QString text = parts.join(QStringLiteral("   \u00B7   "));
    // Returns early when nothing shown would change, so a textChanged from every keystroke causes
    // no relayout; a different document object always goes on.
    if (doc == m_pageBandDocument && text == m_pageBand->text() && m_pageBand->isHidden() == text.isEmpty())
        return;
    m_pageBandDocument = doc;
    m_pageBand->setText(text);
    m_pageBand->setToolTip(parts.join(QLatin1Char('\n')));
    m_pageBand->setVisible(!text.isEmpty());
    // Once loaded the whole layout reruns, so the text area regains the old band's height before
    // the new band is taken out; before load only the band is placed.
    if (m_loaded)
        Form_Resize();
    else
        placePageBand();
}

void frmEditor::placePageBand()
{
    if (!m_pageBand || m_pageBand->isHidden())
        return;
    const int band = m_pageBand->sizeHint().height();
    // The text must keep more than twice the band: a 20-pixel band needs a text area over 40
    // pixels high.
    if (Rtf->height() <= 2 * band)
        return; // no room: the text keeps it
    Rtf->resize(Rtf->width(), Rtf->height() - band);
    m_pageBand->setGeometry(Rtf->x(), Rtf->y() + Rtf->height(), Rtf->width(), band);
}

void frmEditor::Form_Unload()
{
    resumeNext({
        [this] {
            // Restored first so the size and place taken into the settings are the normal ones.
            if (isMinimized())
                showNormal();
        },
        [this] { m_settings->clear(); },
        [this] { m_settings->takeFromWindow(); },
        [this] { m_settings->writeFile(); },
    });
}

void frmEditor::closeEvent(QCloseEvent *event)
{
    // Closing never asks and never refuses; the closing steps run exactly once.
    if (!m_unloaded) {
        // Set before the steps, so a close reached again while they run does not repeat them.
        m_unloaded = true;
        Form_Unload();
        // Closing asks nothing; unsaved text stays in its recovery copy.
        m_journal->windowClosing();
    }
    ChildWindow::closeEvent(event);
    event->accept();
}

void frmEditor::resizeEvent(QResizeEvent *event)
{
    ChildWindow::resizeEvent(event);
    if (m_loaded)
        Form_Resize();
}

bool frmEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The toolbar strip keeps itself along the top edge of the client area.
    if (watched == m_client && event->type() == QEvent::Resize)
        Toolbar1->setGeometry(0, 0, m_client->width(), twipsToPixelsY(kToolbarHeight));
    return ChildWindow::eventFilter(watched, event);
}

double frmEditor::Width() const { return pixelsToTwipsX(width()); }
double frmEditor::Height() const { return pixelsToTwipsY(height()); }
double frmEditor::Left() const { return pixelsToTwipsX(x()); }
double frmEditor::Top() const { return pixelsToTwipsY(y()); }

void frmEditor::setWidth(double twips) { resize(lengthToPixelsX(twips), height()); }
void frmEditor::setHeight(double twips) { resize(width(), lengthToPixelsY(twips)); }
void frmEditor::setLeft(double twips) { move(placeToPixelsX(twips), y()); }
void frmEditor::setTop(double twips) { move(x(), placeToPixelsY(twips)); }

WindowState frmEditor::windowStateValue() const
{
    if (isMinimized())
        return WindowState::Minimized;
    if (isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

void frmEditor::setWindowStateValue(WindowState state)
{
    // The value can come from stored settings, where a code outside the three states fails with
    // err::InvalidPropertyValue.
    if (state != WindowState::Normal && state != WindowState::Minimized && state != WindowState::Maximized)
        fail(err::InvalidPropertyValue);
    if (!isVisible()) {
        // A child window takes its state when it is first shown.
        m_pendingState = state;
        return;
    }
    switch (state) {
    case WindowState::Normal: showNormal(); break;
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Maximized: showMaximized(); break;
    }
}

// Document commands.
void frmEditor::mnuNew_Click() { m_document->newPage(); }
void frmEditor::mnuNewEditor_Click() { m_document->newEditor(); }
void frmEditor::mnuOpen_Click() { m_document->open(); }
void frmEditor::mnuROpen_Click() { m_document->open(); }
void frmEditor::mnuSaveAs_Click() { m_document->saveAs(); }
void frmEditor::mnuRSaveAS_Click() { m_document->saveAs(); }
void frmEditor::mnuRefresh_Click() { m_document->refresh(); }

// Print and Send.
void frmEditor::mnuPrint_Click() { m_print->print(); }
void frmEditor::mnuRPrint_Click() { mnuPrint_Click(); }
void frmEditor::mnuSend_Click() { m_mail->send(); }
void frmEditor::mnuRSend_Click() { m_mail->send(); }

// Window commands: the window itself and the frame's arrangement.
void frmEditor::mnuExit_Click() { close(); }
void frmEditor::mnuCascade_Click() { m_host.Arrange(ArrangeMode::Cascade); }
void frmEditor::mnuTH_Click() { m_host.Arrange(ArrangeMode::TileHorizontal); }
void frmEditor::mnuTV_Click() { m_host.Arrange(ArrangeMode::TileVertical); }
void frmEditor::mnuArrange_Click() { m_host.Arrange(ArrangeMode::Icons); }

void frmEditor::mnuAbout_Click() { m_host.showAboutBox(); }

void frmEditor::Rtf_MouseDown(MouseButton button, int, double, double)
{
    // Only the right button opens the context menu, at the pointer's screen position.
    if (button == MouseButton::Right)
        menus.mnuRClick->popup(QCursor::pos());
}

const QString &frmEditor::searchText() const { return m_find->searchText(); }

void frmEditor::mnuFind_Click() { m_find->Find(); }
void frmEditor::mnuFindNext_Click() { m_find->FindNext(); }
void frmEditor::mnuRFind_Click() { mnuFind_Click(); }
void frmEditor::mnuRFindNext_Click() { mnuFindNext_Click(); }

void frmEditor::Toolbar1_ButtonClick(ToolbarButton &Button) { m_toolbar->ButtonClick(Button); }
void frmEditor::Rtf_SelChange() { m_toolbar->SelChange(); }

void frmEditor::mnuAL_Click() { mnuRAL_Click(); }
void frmEditor::mnuAC_Click() { mnuRAC_Click(); }
void frmEditor::mnuAR_Click() { mnuRAR_Click(); }
void frmEditor::mnuRAL_Click() { m_format->Align(Alignment::Left); }
void frmEditor::mnuRAC_Click() { m_format->Align(Alignment::Center); }
void frmEditor::mnuRAR_Click() { m_format->Align(Alignment::Right); }
void frmEditor::mnuRBC_Click() { m_format->BackColor(); }
void frmEditor::mnuRFont_Click() { m_format->Font(); }

void frmEditor::mnuCopy_Click() { m_clipboard->Copy(); }
void frmEditor::mnuCut_Click() { m_clipboard->Cut(); }
void frmEditor::mnuPaste_Click() { m_clipboard->Paste(); }
void frmEditor::mnuSelect_Click() { m_clipboard->SelectAll(); }
void frmEditor::mnuClear_Click() { m_clipboard->ClearAll(); }
void frmEditor::mnuRCopy_Click() { m_clipboard->Copy(); }
void frmEditor::mnuRCut_Click() { m_clipboard->Cut(); }
void frmEditor::mnuRPaste_Click() { m_clipboard->Paste(); }
void frmEditor::mnuRSelectAll_Click() { mnuSelect_Click(); }
void frmEditor::mnuRClear_Click() { m_clipboard->ClearAll(); }

void frmEditor::mnuInsertImage_Click() { m_picture->InsertImage(); }
void frmEditor::mnuRInsertImage_Click() { mnuInsertImage_Click(); }

} // namespace quelt
