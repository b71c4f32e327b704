/*
 * Reads and writes the instruction text of RTF fields. splitArguments() cuts an instruction into
 * words and quoted strings, and both readers work on its result: hyperlinkTarget() takes the link
 * and its bookmark, and symbolField() takes a SYMBOL field's code and switches.
 * hyperlinkInstruction() escapes a target so that splitArguments() returns it unchanged, which
 * lets hyperlinkTarget() read it back. isSymbolFont() matches a family name against a fixed list.
 */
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
        // Inside quotes, a backslash is skipped only before another backslash or a quote, so
        // `"a\"b"` gives a"b. Any other backslash is kept. A quote with no closing quote runs to
        // the end of the text.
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
    // A switch is an argument of two characters starting with a backslash. \l takes the next
    // argument as the bookmark, \o and \t consume theirs, and other switches are skipped. Only the
    // first plain argument becomes the target. `HYPERLINK "x" \l "top"` gives "x#top"; with only
    // \l it gives "#top".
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

SymbolField symbolField(const QString &instruction)
{
    SymbolField symbol;
    const QStringList args = splitArguments(instruction);
    if (args.size() < 2 || args.first().compare(u"SYMBOL", Qt::CaseInsensitive) != 0)
        return symbol;
    bool ok = false;
    const QString &number = args[1];
    // "0x41" is read as hex and gives 65. Anything else is read as decimal.
    const uint code = number.startsWith(u"0x", Qt::CaseInsensitive) ? number.mid(2).toUInt(&ok, 16)
                                                                     : number.toUInt(&ok, 10);
    // Zero, unparsed text, surrogates and anything beyond the Unicode range leave `valid` false.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return symbol;
    symbol.code = char32_t(code);
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.size() != 2 || a[0] != u'\\')
            continue;
        // \f and \s consume the next argument. The font is cut to 64 characters and the size is
        // clamped to 0..1638, so a non-number gives 0, the size of the text around it. If an
        // encoding switch appears more than once, the last one wins.
        switch (a[1].toLower().unicode()) {
        case u'f':
            if (i + 1 < args.size())
                symbol.font = args[++i].left(64);
            break;
        case u's':
            if (i + 1 < args.size())
                symbol.points = qBound(0, args[++i].toInt(), 1638);
            break;
        case u'u': symbol.encoding = SymbolField::Encoding::Unicode; break;
        case u'j': symbol.encoding = SymbolField::Encoding::ShiftJis; break;
        case u'a': symbol.encoding = SymbolField::Encoding::Ansi; break;
        default: break;
        }
    }
    symbol.valid = true;
    return symbol;
}

bool isSymbolFont(const QString &family)
{
    static const char *const fonts[] = {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings",
                                        "Marlett", "ZapfDingbats", "Zapf Dingbats", "MT Extra", "Bookshelf Symbol 7"};
    // The comparison ignores case, but the whole name must match: "Wingdings 2" matches only its
    // own entry.
    for (const char *font : fonts) {
        if (family.compare(QLatin1String(font), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString hyperlinkInstruction(const QString &target)
{
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again.
    QString escaped = target;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("HYPERLINK \"%1\"").arg(escaped);
}

} // namespace quelt::rtf
