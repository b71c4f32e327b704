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
// indented by the level.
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
    if (!entry.list) {
        QTextListFormat format;
        format.setStyle(style);
        format.setIndent(para.listLevel + 1);
        // "1)" or "(a)": the level's own text around the number, where Qt can show it.
        QString prefix;
        QString suffix;
        if (const ListLevel *level = tables().listLevelOf(para);
            level && levelAffixes(*level, para.listLevel, prefix, suffix) && (!prefix.isEmpty() || suffix != u".")) {
            format.setNumberPrefix(prefix);
            format.setNumberSuffix(suffix);
        }
        entry.list = m_cursor.createList(format);
    } else {
        entry.list->add(m_cursor.block());
    }
}

} // namespace quelt::rtf
