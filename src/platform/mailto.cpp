#include "platform/mailto.h"

#include <QRegularExpression>
#include <QUrl>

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

QByteArray mailtoUri(const MailMessage &message)
{
    QList<QByteArray> fields;
    const QString to = mailboxOf(message.address, message.displayName);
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
