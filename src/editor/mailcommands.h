#pragma once

#include "platform/mailsession.h"

#include <QString>

namespace quelt {

class Prompts;
class RichTextBox;

// The Send command of an editor window: three input boxes, then the document's
// plain text goes to the desktop's mail program as a new message through the
// window's mail session.
class MailCommands {
public:
    MailCommands(RichTextBox &rtf, Prompts &prompts);

    // Send from the menus: the input boxes and the reading of the text handle no
    // failure of their own.
    void send();
    // The same steps from the toolbar, each skipped when it fails.
    void sendFromToolbar();

    // Signs on, composes, hands the message to the mail program and signs off,
    // step by step under the Abort / Retry / Ignore box (a cancel is no exception).
    void SendMail(const QString &address, const QString &name, const QString &subject, const QString &text);

    MailSession MSession;
    MailMessages MMessages;

private:
    QString askAddress();
    QString askName();
    QString askSubject();

    RichTextBox &m_rtf;
    Prompts &m_prompts;
};

} // namespace quelt
