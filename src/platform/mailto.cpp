#include "platform/mailto.h"

#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace quelt {

namespace {

// A header field's value is one line.
QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// Words of letters, digits and the few marks a name may carry unquoted.
bool plainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[\\w!#$%&'*+/=?^`{|}~. -]*$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re.match(name).hasMatch();
}

// local@domain with nothing that a mail program reads as the end of an address.
bool plainAddress(const QString &address)
{
    static const QRegularExpression re(QStringLiteral("^[\\w!#$%&'*+/=?^`{|}~.-]+@[\\w.-]+$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re.match(address).hasMatch();
}

struct Mailbox {
    QString name;
    QString address;
};

// "Name" or "\"Name, Jr.\"": the name a mailbox gives, unquoted; nullopt when it is
// neither a plain name nor one quoted string.
std::optional<QString> nameOf(const QString &text)
{
    if (!text.startsWith(u'"'))
        return plainName(text) ? std::optional<QString>(text) : std::nullopt;
    QString name;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            name += text.at(++i);
        } else if (c == u'"') {
            return i == text.size() - 1 ? std::optional<QString>(name) : std::nullopt;
        } else {
            name += c;
        }
    }
    return std::nullopt; // the quote never ends
}

// One recipient as mail programs write it: "ann@x.example", "Ann <ann@x.example>" or
// "\"Ann, Jr.\" <ann@x.example>".
std::optional<Mailbox> mailboxIn(const QString &part)
{
    if (!part.endsWith(u'>'))
        return plainAddress(part) ? std::optional<Mailbox>(Mailbox{QString(), part}) : std::nullopt;
    const qsizetype open = part.lastIndexOf(u'<');
    if (open < 0)
        return std::nullopt;
    const QString address = part.mid(open + 1, part.size() - open - 2).trimmed();
    const std::optional<QString> name = nameOf(part.left(open).trimmed());
    if (!plainAddress(address) || !name)
        return std::nullopt;
    return Mailbox{*name, address};
}

// The recipients an entry names when it is already written as a mail program writes
// its "To" line: mailboxes separated by commas or semicolons (none inside a quoted
// name or angle brackets). nullopt when any part is no mailbox.
std::optional<QList<Mailbox>> mailboxList(const QString &entry)
{
    QStringList parts;
    QString part;
    bool quoted = false;
    bool angled = false;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const QChar c = entry.at(i);
        if (quoted && c == u'\\' && i + 1 < entry.size()) {
            part += c;
            part += entry.at(++i);
            continue;
        }
        if (c == u'"' && !angled)
            quoted = !quoted;
        else if (c == u'<' && !quoted)
            angled = true;
        else if (c == u'>' && !quoted)
            angled = false;
        if ((c == u',' || c == u';') && !quoted && !angled) {
            parts << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    parts << part.trimmed();
    QList<Mailbox> boxes;
    for (const QString &p : parts) {
        if (p.isEmpty())
            continue; // "a@x.example, " as people leave it
        const std::optional<Mailbox> box = mailboxIn(p);
        if (!box)
            return std::nullopt;
        boxes << *box;
    }
    if (boxes.isEmpty())
        return std::nullopt;
    return boxes;
}

QString crlfLines(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    out.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

// Everything but letters, digits, "-._~" and "@" is percent-encoded: none of the
// characters that separate addresses or fields survives as itself.
QByteArray encoded(const QString &value)
{
    return QUrl::toPercentEncoding(value, QByteArrayLiteral("@"));
}

} // namespace

QString mailboxOf(const QString &address, const QString &displayName)
{
    const QString addr = oneLine(address).trimmed();
    const QString name = oneLine(displayName).trimmed();
    const QString addrPart = addr.isEmpty() || plainAddress(addr) ? addr : quoted(addr);
    const QString namePart = plainName(name) ? name : quoted(name);
    if (name.isEmpty())
        return addrPart;
    if (addr.isEmpty())
        return namePart;
    return namePart + QStringLiteral(" <") + addrPart + QLatin1Char('>');
}

QString recipientsOf(const QString &address, const QString &displayName)
{
    const QString entry = oneLine(address).trimmed();
    const std::optional<QList<Mailbox>> boxes = mailboxList(entry);
    if (!boxes || (boxes->size() == 1 && !entry.endsWith(u'>')))
        return mailboxOf(address, displayName); // one address: the name box names it
    QStringList to;
    for (const Mailbox &box : *boxes) {
        // "<ann@x.example>" alone takes its name from the name box.
        const QString name = boxes->size() == 1 && box.name.isEmpty() ? displayName : box.name;
        to << mailboxOf(box.address, name);
    }
    return to.join(QStringLiteral(", "));
}

QByteArray mailtoUri(const MailMessage &message)
{
    QList<QByteArray> fields;
    const QString to = recipientsOf(message.address, message.displayName);
    if (!to.isEmpty())
        fields << "to=" + encoded(to);
    const QString subject = oneLine(message.subject);
    if (!subject.isEmpty())
        fields << "subject=" + encoded(subject);
    if (!message.body.isEmpty())
        fields << "body=" + encoded(crlfLines(message.body));
    QByteArray uri = "mailto:";
    if (!fields.isEmpty())
        uri += '?' + fields.join('&');
    return uri;
}

} // namespace quelt
