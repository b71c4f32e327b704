#include "platform/commondialog.h"

#include "core/failure.h"

#include <QStringList>

namespace quelt {

namespace {

// A dialog with nowhere to show itself cannot run; that is a program fault, not a
// cancellation, so it must not be swallowed by a command's cancel rule.
DialogHost &hostOf(DialogHost *host)
{
    if (!host)
        fail(err::InvalidProcedureCall);
    return *host;
}

// Qt's file dialogs read a name filter as "description (patterns)", the patterns
// separated by blanks and made of a limited set of characters. A pattern with a
// blank or another character outside that set would make Qt read the whole filter
// as patterns, so such a pattern is left out rather than spoiling the entry.
bool qtCanCarry(const QString &pattern)
{
    static const QString allowed = QStringLiteral("_.,*?+;#-[]@{}/!<>$%&=^~:|");
    for (const QChar c : pattern) {
        const bool ascii = c.unicode() < 128;
        if (!(ascii && (c.isLetterOrNumber() || allowed.contains(c))))
            return false;
    }
    return true;
}

} // namespace

void CommonDialog::ShowOpen() { finish(hostOf(m_host).showOpen(*this)); }
void CommonDialog::ShowSave() { finish(hostOf(m_host).showSave(*this)); }
void CommonDialog::ShowColor() { finish(hostOf(m_host).showColor(*this)); }
void CommonDialog::ShowFont() { finish(hostOf(m_host).showFont(*this)); }
void CommonDialog::ShowPrinter() { finish(hostOf(m_host).showPrinter(*this)); }

void CommonDialog::finish(bool accepted)
{
    if (!accepted && CancelError)
        throw Failure::cancel();
}

QList<FilterEntry> parseFilter(const QString &filter)
{
    QList<FilterEntry> entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        FilterEntry entry;
        entry.description = parts.at(i);
        if (i + 1 < parts.size()) {
            for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'))) {
                const QString trimmed = pattern.trimmed();
                if (!trimmed.isEmpty())
                    entry.patterns.append(trimmed);
            }
        } else if (entry.description.trimmed().isEmpty()) {
            // A trailing "|" leaves an empty last part: it is no entry.
            break;
        }
        entries.append(entry);
    }
    return entries;
}

QStringList toQtNameFilters(const QString &filter)
{
    QStringList nameFilters;
    for (const FilterEntry &entry : parseFilter(filter)) {
        QStringList patterns;
        for (const QString &pattern : entry.patterns) {
            if (qtCanCarry(pattern))
                patterns.append(pattern);
        }
        // An entry that lists no pattern would show every file: leave it out.
        if (patterns.isEmpty())
            continue;
        const QString joined = patterns.join(QLatin1Char(' '));
        // Qt takes the last parenthesised group as the patterns, so parentheses
        // inside the description ("Text(txt, rtf) ") do no harm.
        QString description = entry.description.trimmed();
        if (description.isEmpty())
            description = joined;
        nameFilters.append(description + QStringLiteral(" (") + joined + QLatin1Char(')'));
    }
    return nameFilters;
}

QString applyDefaultExt(const QString &path, const QString &defaultExt)
{
    QString ext = defaultExt.trimmed();
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty() || path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + ext;
}

} // namespace quelt
