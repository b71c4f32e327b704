/*
 * Collects a recipient address, name and subject from three input boxes, reads the control's plain
 * text and passes all four to SendMail. SendMail then drives the window's mail session and message
 * objects. The menus and the toolbar run the same gathering steps and differ only in how a failure
 * among them is handled.
 */
#include "editor/mailcommands.h"

#include "platform/policies.h"
#include "platform/prompts.h"
#include "platform/richtextbox.h"

namespace quelt {

MailCommands::MailCommands(RichTextBox &rtf, Prompts &prompts) : m_rtf(rtf), m_prompts(prompts) {}

// A cancelled box gives "" and the command goes on: nothing checks the entries.
QString MailCommands::askAddress() { return m_prompts.inputBox(QStringLiteral("Enter recipient mail"), QStringLiteral("To:")); }
QString MailCommands::askName() { return m_prompts.inputBox(QStringLiteral("Enter recipient full name"), QStringLiteral("name:")); }
QString MailCommands::askSubject() { return m_prompts.inputBox(QStringLiteral("Enter subject"), QStringLiteral("subject:")); }

void MailCommands::send()
{
    const QString address = askAddress();
    const QString name = askName();
    const QString subject = askSubject();
    const QString text = m_rtf.Text();
    SendMail(address, name, subject, text);
}

void MailCommands::sendFromToolbar()
{
    // Every value starts empty, so a step that fails and is skipped hands "" on to SendMail.
    QString address, name, subject, text;
    resumeNext({
        [&] { address = askAddress(); },
        [&] { name = askName(); },
        [&] { subject = askSubject(); },
        [&] { text = m_rtf.Text(); },
        [&] { SendMail(address, name, subject, text); },
    });
}

void MailCommands::SendMail(const QString &address, const QString &name, const QString &subject, const QString &text)
{
    // The order matters: the message takes its session ID only after SignOn, is composed before
    // its fields are filled, and the session signs off only after Send.
    stepRetry(m_prompts, CancelRule::IsFailure,
              {
                  [&] { MSession.DownLoadMail = false; },
                  [&] { MSession.SignOn(); },
                  [&] { MMessages.SessionID = MSession.SessionID(); },
                  [&] { MMessages.MsgIndex = -1; },
                  [&] { MMessages.Compose(); },
                  [&] { MMessages.RecipAddress = address; },
                  [&] { MMessages.RecipDisplayName = name; },
                  [&] { MMessages.MsgSubject = subject; },
                  [&] { MMessages.MsgNoteText = text; },
                  [&] { MMessages.Send(true); },
                  [&] { MSession.SignOff(); },
              });
}

} // namespace quelt
