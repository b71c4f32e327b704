/*
 * Builds the about box and shows the application's title, version and notice in it. The
 * constructor places each control at a fixed spot given in twips and turned into pixels, then
 * calls Form_Load to fill in the caption and labels. OK closes the box, and since the box is
 * deleted on close, closing also frees the launcher it holds. System Info goes through that
 * launcher. paintEvent draws an etched separator line over the normal dialog paint.
 */
#include "about/frmabout.h"

#include "core/appinfo.h"
#include "platform/machineregistry.h"
#include "platform/prompts.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace quelt {

namespace {

// Every label made here is aligned to the top left, wraps its words and shows plain text, so
// markup in the text is shown as typed.
QLabel *newLabel(QWidget *parent, const char *name, const QRect &place, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Only WindowText changes in the label's own palette; its other colours stay as they were.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// CustomizeWindowHint turns off the default title-bar parts, so only the title, system menu and
// close button listed here are shown.
frmAbout::frmAbout(Registry &registry, Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_launcher(registry, prompts, systemInformationProgramNames())
{
    setObjectName(QStringLiteral("frmAbout"));
    // Closing deletes the dialog, so anything that keeps a pointer to the box has to notice when
    // it goes away.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // A placeholder caption: Form_Load replaces it at the end of the constructor.
    setWindowTitle(QStringLiteral("frmAbout"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/about.png")));
    setFixedSize(twipsToPixelsX(5730), twipsToPixelsY(3555));

    picIcon = newLabel(this, "picIcon", twipsRect(240, 240, 1560, 2070));
    picIcon->setPixmap(QPixmap(QStringLiteral(":/pictures/about.png")));

    lblTitle = newLabel(this, "lblTitle", twipsRect(1800, 240, 3885, 480));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(15);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    setTextColour(lblTitle, Qt::black);

    lblVersion = newLabel(this, "lblVersion", twipsRect(1800, 780, 3885, 225));

    lblDescription = newLabel(this, "lblDescription", twipsRect(1800, 1125, 3885, 1170),
                              QStringLiteral("Quelt Editor is the rich-text editor of Quelt Software: write, format, "
                                             "print and send your documents."));
    setTextColour(lblDescription, Qt::black);

    lblDisclaimer = newLabel(this, "lblDisclaimer", twipsRect(255, 2625, 3870, 825),
                             QStringLiteral("Warning: Quelt Editor is \u00A9 2026 Quelt Software. It may not be "
                                            "copied, sold or passed on, whole or in part, without the "
                                            "publisher's written consent."));
    setTextColour(lblDisclaimer, Qt::black);
    QFont smallFont = lblDisclaimer->font();
    smallFont.setPointSizeF(7.5);
    lblDisclaimer->setFont(smallFont);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4245, 2625, 1260, 345));
    // Enter presses it as the default button; Esc closes the box as its cancel button.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twipsRect(4260, 3075, 1245, 345));
    // Without this, focus on System Info would let that button take the Enter key away from OK.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();

    // This call must stay after the labels are made, because Form_Load writes to lblTitle and
    // lblVersion.
    Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load()
{
    const QString title = QString::fromLatin1(kApplicationTitle);
    setWindowTitle(QStringLiteral("About ") + title);
    // Each arg fills the next placeholder in turn: major 2, minor 0 and revision 7 give "Version
    // 2.0.7".
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    lblTitle->setText(title);
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    // The base paint runs first, so the lines are drawn on top of the background.
    QDialog::paintEvent(event);
    // The etched separator: a grey line with a white one under it.
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // The grey line starts at 90 twips and the white one at 105, and the white one sits one pixel
    // lower, so together they look etched.
    painter.drawLine(twipsToPixelsX(90), twipsToPixelsY(2445), twipsToPixelsX(5654) - 1, twipsToPixelsY(2445));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(twipsToPixelsX(105), twipsToPixelsY(2460) + 1, twipsToPixelsX(5654), twipsToPixelsY(2460) + 1);
}

} // namespace quelt
