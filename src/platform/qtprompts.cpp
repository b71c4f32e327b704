/*
 * Shows message boxes and input boxes as Qt dialogs and maps the outcome back to MsgResult or
 * text. msgBox gets the icon, buttons, default button and escape button for a style from lookOf,
 * runs the box modally, and converts the clicked button with resultOf. If no known button was
 * clicked, it answers with the escape button's result. inputBox returns the typed text, or an
 * empty string when the box is not accepted. Both methods parent the box on the provider's widget
 * or on the active window.
 */
#include "platform/qtprompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace quelt {

namespace {

struct BoxLook {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton; // the first button, as the user expects
    QMessageBox::StandardButton escapeButton;  // the answer of Esc and the close button
};

// Each known style fixes all four parts; for example, QuestionYesNo opens with Yes as the default
// and answers No on Esc.
BoxLook lookOf(MsgStyle style)
{
    switch (style) {
    case MsgStyle::CriticalAbortRetryIgnore:
        return {QMessageBox::Critical, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                QMessageBox::Abort, QMessageBox::Abort};
    case MsgStyle::QuestionYesNoCancel:
        return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Yes, QMessageBox::Cancel};
    case MsgStyle::QuestionYesNo:
        return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case MsgStyle::ExclamationOk:
        return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    case MsgStyle::InformationOk:
        return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    case MsgStyle::OkOnly:
        break;
    }
    // Unknown style values show the plainest box rather than failing.
    return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

// Buttons outside the seven answers map to the fallback, which is in turn mapped with Ok as its
// own fallback, so an unknown fallback ends as Ok after at most two calls.
MsgResult resultOf(QMessageBox::StandardButton button, QMessageBox::StandardButton fallback)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return resultOf(fallback, QMessageBox::Ok);
    }
}

} // namespace

QtPrompts::QtPrompts(ParentProvider parent) : m_parent(std::move(parent)) {}

QWidget *QtPrompts::parentWidget() const
{
    return m_parent ? m_parent() : QApplication::activeWindow();
}

MsgResult QtPrompts::msgBox(const QString &text, MsgStyle style, const QString &title)
{
    const BoxLook look = lookOf(style);
    // effectiveTitle replaces an empty title with the application title.
    QMessageBox box(look.icon, effectiveTitle(title), text, look.buttons, parentWidget());
    // Failure texts and user data are shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(look.defaultButton);
    box.setEscapeButton(look.escapeButton);
    box.exec();
    // When the box closes without a standard button, standardButton gives NoButton and resultOf
    // answers with the escape button's result.
    return resultOf(box.standardButton(box.clickedButton()), look.escapeButton);
}

QString QtPrompts::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog dialog(parentWidget());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(effectiveTitle(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // Any close other than OK, including Esc and the window's close button, counts as Cancel.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

} // namespace quelt
