#pragma once

#include <QString>
#include <QtGlobal>

namespace quelt {

// A session with the desktop's mail program, in the manner of a simple messaging
// interface: sign on, compose in the message object, send with the mail program's
// own window, sign off. Signing on finds the program; nothing is fetched.
//
// Failures (number, text):
//   32003 "No mail program is set up on this desktop": SignOn found no handler of
//         mailto: addresses;
//   32053 "The mail session is not signed on": Compose, Send or SignOff without a
//         session signed on;
//   32002 "The mail program could not be started: ...": Send could not start it;
//   32012 "The message is too long to hand to the mail program ...": Send with a
//         message whose mailto: address exceeds the 128 KiB a program is handed;
//   32009 "A message can only be sent from the mail program's window": Send without
//         the dialog, which the desktop's mail programs do not offer.
class MailSession {
public:
    MailSession() = default;
    MailSession(const MailSession &) = delete;
    MailSession &operator=(const MailSession &) = delete;
    ~MailSession(); // a session left signed on ends with its owner

    // Kept for the messaging interface; the desktop hands over, it never fetches.
    bool DownLoadMail = true;

    void SignOn();
    void SignOff();
    // The session's handle while signed on, 0 otherwise.
    qint32 SessionID() const { return m_id; }

private:
    qint32 m_id = 0;
};

// The message object: one message in the compose buffer (index -1) with one
// primary recipient, handed to the mail program on Send.
class MailMessages {
public:
    qint32 SessionID = 0;
    int MsgIndex = 0;
    QString RecipAddress;
    QString RecipDisplayName;
    QString MsgSubject;
    QString MsgNoteText;

    // Starts a new message in the compose buffer: recipient, subject and text cleared.
    void Compose();
    // Hands the message to the mail program, which shows it in its own window for
    // the user to change, send or discard. Returns once the program has started.
    void Send(bool withDialog);
};

} // namespace quelt
