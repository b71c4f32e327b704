#pragma once

#include <QByteArray>
#include <QString>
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

// A \listlevel of a \list. Its style is ListStyleUndefined for a level without a
// marker (\levelnfc255) or one this editor cannot show: no list.
struct ListLevel {
    QTextListFormat::Style style = QTextListFormat::ListStyleUndefined;
    int numberFormat = 0; // \levelnfcN
    QString text;         // \leveltext without its length: \'00 to \'08 stand for level numbers
    int start = 1;        // \levelstartatN

    bool operator==(const ListLevel &) const = default;
};

// A \list of \listtable: its levels.
struct ListDefinition {
    QList<ListLevel> levels;
};

// The style of a \listlevel from its \levelnfcN and its \leveltext (a bullet's shape).
QTextListFormat::Style listStyle(int numberFormat, QStringView levelText);

// How a list shows its markers: its style, and the text around a number ("(" and ")").
struct ListShape {
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    QString prefix;
    QString suffix = QStringLiteral(".");
};

// The shape of a list in the document; Qt puts a '.' after the number unless the
// list says otherwise.
ListShape listShapeOf(const QTextListFormat &format);

// \listtable and \listoverridetable with one list per shape: list n (from 1) has
// \listid n and \ls n, its nine levels all of that shape.
void appendListTables(QByteArray &out, const QList<ListShape> &shapes);

// The marker of the list item `number` (from 1) as text, for readers that ignore
// lists (\listtext): a bullet, or "3." "c)" "(iii)" as Qt numbers the item.
QString listMarkerText(const ListShape &shape, int number);

// `number` written as a \levelnfcN numbering gives it: "3", "c", "iii", "C", "III".
QString numberText(int numberFormat, int number);

// The marker of a list item as its level's \leveltext gives it ("1.", "a)", "2.1",
// a bullet), from the numbers of this and the higher levels (`numbers`[0..level]).
QString levelMarker(const QList<ListLevel> &levels, int level, const int *numbers);

// The text before and after the number of a numbered level whose text shows its own
// number once, after those of the higher levels: "(" and ")" for "(1)", and "2." and
// "." for "2.1." when `numbers`[0] is 2. False for other levels (bullets, "1.a.1"
// where the own number is not the last).
bool levelAffixes(const QList<ListLevel> &levels, int own, const int *numbers, QString &prefix, QString &suffix);

} // namespace quelt::rtf
