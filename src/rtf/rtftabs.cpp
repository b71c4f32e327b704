/*
 * Converts tab stops between the file's form and Qt's. The file measures in twips from the text
 * column's edge; Qt measures in pixels from where the first line starts. addTabStop collects \txN
 * stops while reading, and tabPositions turns them into QTextOption tabs for the builder.
 * appendTabStops writes a block's tabs back as words. The origin shift is applied on reading and
 * undone on writing, so a stop read and written again keeps its place.
 */
#include "rtf/rtftabs.h"

#include "rtf/rtfpicture.h"

#include <QTextBlockFormat>

#include <algorithm>

namespace quelt::rtf {

void addTabStop(ParaState &para, int position)
{
    // The kind chosen by \tqr, \tqc or \tqdec applies to one \txN only, so it is reset even when
    // the caps drop the stop.
    const TabKind kind = para.nextTabKind;
    para.nextTabKind = TabKind::Left;
    if (para.tabs.size() >= MaxTabStops || position < -MaxTabPosition || position > MaxTabPosition)
        return;
    para.tabs.append(TabStop{position, kind});
}

QList<QTextOption::Tab> tabPositions(const ParaState &para, double origin)
{
    QList<QTextOption::Tab> result;
    if (para.tabs.isEmpty() && !para.hangingTab)
        return result;
    auto add = [&result, origin](int twips, TabKind kind) {
        const double position = (twips - origin) / TwipsPerPixel;
        if (position <= 0)
            return; // behind the start of the first line: a tab never reaches it
        switch (kind) {
        case TabKind::Left: result.append(QTextOption::Tab(position, QTextOption::LeftTab)); break;
        case TabKind::Right: result.append(QTextOption::Tab(position, QTextOption::RightTab)); break;
        case TabKind::Center: result.append(QTextOption::Tab(position, QTextOption::CenterTab)); break;
        case TabKind::Decimal: result.append(QTextOption::Tab(position, QTextOption::DelimiterTab, u'.')); break;
        }
    };
    for (const TabStop &tab : para.tabs)
        add(tab.position, tab.kind);
    if (para.hangingTab)
        add(para.leftIndent, TabKind::Left); // after the file's stops: theirs wins a tie
    // stable_sort keeps the file's stop ahead of the hanging-indent stop at an equal position, so
    // the unique below keeps the file's kind.
    std::stable_sort(result.begin(), result.end(),
                     [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    const auto end = std::unique(result.begin(), result.end(), [](const QTextOption::Tab &a, const QTextOption::Tab &b) {
        return qFuzzyCompare(a.position, b.position);
    });
    result.erase(end, result.end());
    return result;
}

void appendTabStops(QByteArray &out, const QTextBlockFormat &format, double origin)
{
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    if (tabs.isEmpty())
        return;
    qsizetype written = 0;
    for (const QTextOption::Tab &tab : tabs) {
        const double twips = (tab.position + origin) * TwipsPerPixel;
        // The negated range test also drops NaN positions. Once MaxTabStops are written the rest
        // are skipped, matching the cap that addTabStop keeps on reading.
        if (!(twips >= -MaxTabPosition && twips <= MaxTabPosition) || written == MaxTabStops)
            continue;
        switch (tab.type) {
        case QTextOption::LeftTab: break;
        case QTextOption::RightTab: out += "\\tqr"; break;
        case QTextOption::CenterTab: out += "\\tqc"; break;
        case QTextOption::DelimiterTab: out += "\\tqdec"; break;
        }
        out += "\\tx";
        out += QByteArray::number(qRound(twips));
        ++written;
    }
}

} // namespace quelt::rtf
