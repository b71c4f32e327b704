#pragma once

#include <QByteArray>
#include <QString>

namespace quelt {

// A message as the mail session hands it to the mail program.
struct MailMessage {
    QString address;     // the recipient's address, as entered
    QString displayName; // the recipient's full name, as entered
    QString subject;
    QString body;        // plain text
};

// The recipient as one mailbox: "Name <address>", the name and the address each
// quoted where they hold characters that would end the mailbox or start another
// (commas, semicolons, angle brackets, quotes, ...). Line breaks become blanks, so
// no entry can start a header of its own. Empty when both are empty.
QString mailboxOf(const QString &address, const QString &displayName);

// The recipients of a message. An address entry already written as a mail program
// writes its "To" line ("Ann <ann@x.example>", or addresses and such mailboxes
// separated by commas or semicolons) names its own recipients; the name entry goes
// only to a lone address without a name. Any other entry is one mailbox of the
// address and the name (mailboxOf). Every mailbox is written again by mailboxOf, so
// no entry can end a recipient where it should not, nor start a header.
QString recipientsOf(const QString &address, const QString &displayName);

// One mailto: address (RFC 6068) for the message: the recipients as the one "to"
// field, then "subject" and "body", each percent-encoded as UTF-8 so that no
// character of an entry can add a recipient or a field. Empty fields are left out;
// the body's line breaks are written as CR LF.
QByteArray mailtoUri(const MailMessage &message);

} // namespace quelt
