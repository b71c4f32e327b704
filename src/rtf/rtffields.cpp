#include "rtf/rtffields.h"

#include <QStringList>

namespace quelt::rtf {

namespace {

// Splits a field instruction into arguments: quoted strings (with \\ and \" escapes)
// or runs without blanks.
QStringList splitArguments(QStringView text)
{
    QStringList args;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i >= text.size())
            break;
        QString arg;
        if (text[i] == u'"') {
            ++i;
            while (i < text.size() && text[i] != u'"') {
                if (text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'\\' || text[i + 1] == u'"'))
                    ++i;
                arg += text[i++];
            }
            ++i; // closing quote
        } else {
            while (i < text.size() && !text[i].isSpace())
                arg += text[i++];
        }
        args.append(arg);
    }
    return args;
}

} // namespace

QString hyperlinkTarget(const QString &instruction)
{
    const QStringList args = splitArguments(instruction);
    if (args.isEmpty() || args.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString target;
    QString bookmark;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.size() == 2 && a[0] == u'\\') {
            const QChar sw = a[1].toLower();
            if (sw == u'l' && i + 1 < args.size())
                bookmark = args[++i];
            else if ((sw == u'o' || sw == u't') && i + 1 < args.size())
                ++i; // tooltip, target frame: not kept
            continue;
        }
        if (target.isEmpty())
            target = a;
    }
    if (!bookmark.isEmpty())
        target += u'#' + bookmark;
    return target;
}

QString hyperlinkInstruction(const QString &target)
{
    QString escaped = target;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("HYPERLINK \"%1\"").arg(escaped);
}

} // namespace quelt::rtf
