/*
 * Lookups over the document's header tables. A negative font number stands for the default font
 * when finding a font's name or code page. A paragraph's list level is followed from its \lsN
 * override to the \listidN definition, and from there to the level index.
 */
#include "rtf/rtftables.h"

#include "rtf/rtfcodepages.h"

namespace quelt::rtf {

QString DocumentTables::fontName(int font) const
{
    const auto it = fonts.constFind(font < 0 ? defaultFont : font);
    return it == fonts.cend() ? QString() : it->name;
}

int DocumentTables::codePageOf(int font) const
{
    const auto it = fonts.constFind(font < 0 ? defaultFont : font);
    if (it == fonts.cend())
        return codePage;
    // A font's own code page wins. A font absent from the table, or an ANSI font while no
    // double-byte font exists, uses the document's code page.
    if (it->codePage != 0)
        return it->codePage;
    // Beside double-byte fonts, an ANSI font is a Western one: its bytes are never
    // halves of the document page's double-byte characters.
    if (it->charset == 0 && doubleByteFonts)
        return 1252;
    return codePage;
}

const ListLevel *DocumentTables::listLevelOf(const ParaState &para) const
{
    if (para.list == 0)
        return nullptr;
    const auto override = listOverrides.constFind(para.list);
    if (override == listOverrides.cend())
        return nullptr;
    const auto list = lists.constFind(*override);
    // A level past the list's defined levels is no level: e.g. \ilvl3 in a list of two levels
    // gives nullptr rather than indexing past the end.
    if (list == lists.cend() || para.listLevel >= list->levels.size())
        return nullptr;
    return &list->levels[para.listLevel];
}

QTextListFormat::Style DocumentTables::listStyleOf(const ParaState &para) const
{
    const ListLevel *level = listLevelOf(para);
    return level ? level->style : QTextListFormat::ListStyleUndefined;
}

} // namespace quelt::rtf
