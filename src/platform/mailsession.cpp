/*
 * Keeps the handles of signed-on sessions in one set for the whole program. MailMessages checks
 * its SessionID against that set before composing or sending. Send turns the message into a
 * mailto: address and starts the desktop's mail program on it.
 */
#include "platform/mailsession.h"

#include "platform/desktopmail.h"
#include "core/failure.h"
#include "platform/mailto.h"

#include <QSet>

namespace quelt {

namespace {

// The sessions signed on in this program, by handle.
QSet<qint32> &liveSessions()
{
    // Shared by every MailSession. Handles come from a counter that starts at 1, so 0 never names
    // a session.
    static QSet<qint32> sessions;
    return sessions;
}

void requireSession(qint32 id)
{
    if (id == 0 || !liveSessions().contains(id))
        throw Failure(err::MailNotSignedOn, QStringLiteral("The mail session is not signed on"));
}

} // namespace

MailSession::~MailSession()
{
    liveSessions().remove(m_id);
}

void MailSession::SignOn()
{
    // The mail program is looked up on every SignOn, even for a session already signed on.
    if (!defaultMailProgram())
        throw Failure(err::MailLoginFailed, QStringLiteral("No mail program is set up on this desktop"));
    // A session still signed on (its last send was abandoned) is taken up again.
    if (m_id != 0)
        return;
    static qint32 lastId = 0;
    m_id = ++lastId;
    liveSessions().insert(m_id);
}

void MailSession::SignOff()
{
    requireSession(m_id);
    liveSessions().remove(m_id);
    m_id = 0;
}

void MailMessages::Compose()
{
    requireSession(SessionID);
    MsgIndex = -1;
    RecipAddress.clear();
    RecipDisplayName.clear();
    MsgSubject.clear();
    MsgNoteText.clear();
}

void MailMessages::Send(bool withDialog)
{
    requireSession(SessionID);
    if (!withDialog)
        throw Failure(err::MailDialogOnly, QStringLiteral("A message can only be sent from the mail program's window"));
    // The whole message becomes one mailto: address, whose encoded length is what counts against
    // kLongestHandOver.
    const QByteArray uri = mailtoUri({RecipAddress, RecipDisplayName, MsgSubject, MsgNoteText});
    // Cutting the message to fit would send something the user did not write.
    if (uri.size() > kLongestHandOver) {
        throw Failure(err::MailTooLong, QStringLiteral("The message is too long to hand to the mail program: %1 bytes "
                                               "once encoded, and at most %2 can be handed over. Nothing was sent.")
                                    .arg(uri.size())
                                    .arg(kLongestHandOver));
    }
    const QString error = startMailProgram(uri);
    if (!error.isEmpty())
        throw Failure(err::MailHandOverFailed, QStringLiteral("The mail program could not be started: %1").arg(error));
}

} // namespace quelt
