#pragma once

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <QTextListFormat>

namespace quelt::rtf {

// Caps on what a hostile file can make the reader keep.
constexpr qsizetype MaxListLevels = 9;   // \ilvl 0 to 8, as every word processor has
constexpr qsizetype MaxLists = 4096;     // \list and \listoverride entries each
// Items of one list level that become a Qt list: Qt does work in proportion to a
// list's length for every item added to it. Later items keep their \listtext.
constexpr int MaxListItems = 512;

// Twips a list item's marker takes before its text: a list item written with
// \fi-360 starts its text at \li, as the marker's hanging indent says.
constexpr int ListHanging = 360;

// A \list of \listtable: the style of each \listlevel. ListStyleUndefined is a level
// without a marker (\levelnfc255) or one this editor cannot show: no list.
struct ListDefinition {
    QList<QTextListFormat::Style> levels;
};

// The style of a \listlevel from its \levelnfcN and its \leveltext (a bullet's shape).
QTextListFormat::Style listStyle(int numberFormat, QStringView levelText);

// \listtable and \listoverridetable with one list per style: list n (from 1) has
// \listid n and \ls n, its nine levels all of that style.
void appendListTables(QByteArray &out, const QList<QTextListFormat::Style> &styles);

// The marker of the list item `number` (from 1) as text, for readers that ignore
// lists (\listtext): a bullet, or "3." "c." "iii." as Qt numbers the item.
QString listMarkerText(QTextListFormat::Style style, int number);

} // namespace quelt::rtf
