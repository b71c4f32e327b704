#include "rtf/rtfdocumentbuilder.h"

#include <QTextDocument>
#include <QTextList>

// The builder's lists: list items joining QTextLists, and the list text of items held
// until their paragraph says whether Qt draws the marker.

namespace quelt::rtf {

void DocumentBuilder::beginListText()
{
    m_listTextOpen = true;
}

void DocumentBuilder::endListText()
{
    m_listTextOpen = false;
}

void DocumentBuilder::resolveListText(const ParaState &para)
{
    if (m_heldListText.empty() || m_listTextOpen)
        return;
    if (!isListItem(para)) {
        for (const auto &[text, chr] : m_heldListText) {
            if (m_table)
                m_table->addText(text, chr);
            else
                m_cursor.insertText(text, charFormat(chr));
        }
    }
    m_heldListText.clear();
}

bool DocumentBuilder::isListItem(const ParaState &para) const
{
    if (tables().listStyleOf(para) == QTextListFormat::ListStyleUndefined)
        return false;
    const auto it = m_lists.constFind({para.list, para.listLevel});
    return it == m_lists.cend() || it->items < MaxListItems;
}

// A list item joins the list of its \lsN and level; each level is one QTextList,
// indented by the level. A numbered level starts again after an item of a higher
// level, in a QTextList of its own, whose prefix holds the higher levels' numbers
// where the level shows them ("2." of "2.1.").
void DocumentBuilder::addToList(const ParaState &para)
{
    const QTextListFormat::Style style = tables().listStyleOf(para);
    if (style == QTextListFormat::ListStyleUndefined)
        return;
    ListInProgress &entry = m_lists[{para.list, para.listLevel}];
    if (m_cursor.block().textList())
        return; // already an item (the last paragraph, after its empty follower went)
    if (entry.items >= MaxListItems)
        return;
    ++entry.items;
    const int own = qBound(0, para.listLevel, int(MaxListLevels) - 1);
    std::array<int, 9> &numbers = m_listNumbers[para.list];
    std::array<int, 9> &counts = m_listItemCounts[para.list];
    const ListLevel *level = tables().listLevelOf(para);
    numbers[size_t(own)] = qMax(numbers[size_t(own)], level ? level->start - 1 : 0) + 1;
    for (size_t deeper = size_t(own) + 1; deeper < numbers.size(); ++deeper)
        numbers[deeper] = 0;
    ++counts[size_t(own)];
    int higherItems = 0;
    for (int higher = 0; higher < own; ++higher)
        higherItems += counts[size_t(higher)];
    const bool numbered = style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
    if (entry.list && numbered && entry.higherItems != higherItems)
        entry.list = nullptr; // an item of a higher level came between: numbered from 1 again
    entry.higherItems = higherItems;
    if (!entry.list) {
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(para.listLevel + 1);
        // "1)", "(a)" or "2.1.": the level's own text around the number, where Qt can show it.
        QString prefix;
        QString suffix;
        const auto list = tables().lists.constFind(tables().listOverrides.value(para.list));
        if (list != tables().lists.cend() && levelAffixes(list->levels, own, numbers.data(), prefix, suffix)
            && (!prefix.isEmpty() || suffix != u".")) {
            format.setNumberPrefix(prefix);
            format.setNumberSuffix(suffix);
        }
        entry.list = m_cursor.createList(format);
    } else {
        entry.list->add(m_cursor.block());
    }
}

} // namespace quelt::rtf
