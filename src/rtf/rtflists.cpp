/*
 * Builds the RTF \listtable and \listoverridetable for the writer, and turns \levelnfc numberings
 * and \leveltext templates into Qt list styles and marker text for the reader. Qt list styles map
 * to \levelnfc values through numberFormatOf and come back through listStyle, with bullet shapes
 * decided by bulletOf and the level text. numberText renders one number in a numbering, and
 * levelMarker and levelAffixes build on it to fill a level's template from the numbers of that
 * level and the levels above it.
 */
#include "rtf/rtflists.h"

namespace quelt::rtf {

namespace {

// \levelnfcN values.
enum NumberFormat {
    Decimal = 0,
    UpperRoman = 1,
    LowerRoman = 2,
    UpperLetter = 3,
    LowerLetter = 4,
    Bullet = 23,
    NoMarker = 255,
};

// The three bullet shapes share one \levelnfc, so their shape travels only in the \leveltext
// character. Decimal, undefined and any other style are written as Decimal.
int numberFormatOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman: return UpperRoman;
    case QTextListFormat::ListLowerRoman: return LowerRoman;
    case QTextListFormat::ListUpperAlpha: return UpperLetter;
    case QTextListFormat::ListLowerAlpha: return LowerLetter;
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare: return Bullet;
    default: return Decimal;
    }
}

// Disc, and any style that is not a bullet, gets the default character, so that callers always
// have something to show.
char16_t bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle: return 0x25E6;
    case QTextListFormat::ListSquare: return 0x25AA;
    default: return 0x2022;
    }
}

} // namespace

// Numberings other than the five known ones and Bullet are shown as decimal numbers. NoMarker
// gives ListStyleUndefined, which means no list.
QTextListFormat::Style listStyle(int numberFormat, QStringView levelText)
{
    switch (numberFormat) {
    case Decimal: return QTextListFormat::ListDecimal;
    case UpperRoman: return QTextListFormat::ListUpperRoman;
    case LowerRoman: return QTextListFormat::ListLowerRoman;
    case UpperLetter: return QTextListFormat::ListUpperAlpha;
    case LowerLetter: return QTextListFormat::ListLowerAlpha;
    case NoMarker: return QTextListFormat::ListStyleUndefined;
    case Bullet:
        break;
    default:
        return QTextListFormat::ListDecimal; // other numberings: shown as numbers
    }
    // Bullets as they are written: "o" in a plain font for a circle, the square of a
    // symbol font (U+F0A7 or its byte) for a square.
    for (QChar c : levelText) {
        switch (c.unicode()) {
        case u'o':
        case 0x25E6:
        case 0x25CB:
            return QTextListFormat::ListCircle;
        case 0x25AA:
        case 0x25A0:
        case 0x00A7:
        case 0xF0A7:
            return QTextListFormat::ListSquare;
        default:
            break;
        }
    }
    return QTextListFormat::ListDisc;
}

namespace {

bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

// Text of a \leveltext: printable ASCII as it is, anything else as \uN with its fallback.
void appendLevelText(QByteArray &out, QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\' && u != u'{' && u != u'}' && u != u';')
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + " ?";
    }
}

} // namespace

void appendListTables(QByteArray &out, const QList<ListShape> &shapes)
{
    if (shapes.isEmpty())
        return;
    out += "{\\*\\listtable";
    // List n uses shapes[n - 1], so a paragraph with \ls n shows shape n.
    for (qsizetype n = 1; n <= shapes.size(); ++n) {
        const ListShape &shape = shapes[n - 1];
        const QByteArray nfc = QByteArray::number(numberFormatOf(shape.style));
        // Short affixes only: the level text's length is one byte and Word keeps it short.
        const QString prefix = shape.prefix.left(8);
        const QString suffix = shape.suffix.left(8);
        out += "\n{\\list\\listtemplateid" + QByteArray::number(n) + "\\listsimple0";
        // The placeholder at each level is \'0N for that level itself, so a nested level shows
        // only its own number, as Qt does.
        for (int level = 0; level < MaxListLevels; ++level) {
            out += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc
                   + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
            if (isBullet(shape.style)) {
                out += "{\\leveltext\\'01\\u" + QByteArray::number(int(bulletOf(shape.style))) + " ?;}{\\levelnumbers;}";
            } else {
                static const char hex[] = "0123456789abcdef";
                // For example, prefix "(" and suffix ")" give a length of 3, written as \'03, and
                // the placeholder sits at position 2 counting from 1, so \levelnumbers is \'02.
                const int length = int(prefix.size() + 1 + suffix.size());
                out += "{\\leveltext\\'";
                out += hex[length >> 4];
                out += hex[length & 15];
                appendLevelText(out, prefix);
                out += "\\'0" + QByteArray::number(level);
                appendLevelText(out, suffix);
                out += ";}{\\levelnumbers\\'";
                out += hex[(prefix.size() + 1) >> 4];
                out += hex[(prefix.size() + 1) & 15];
                out += ";}";
            }
            // Level 0 gets \fi-360\li720 and level 2 gets \li2160: the text starts at \li and the
            // marker hangs 360 twips before it.
            out += "\\fi-" + QByteArray::number(ListHanging) + "\\li"
                   + QByteArray::number((level + 1) * 2 * ListHanging) + '}';
        }
        out += "{\\listname ;}\\listid" + QByteArray::number(n) + '}';
    }
    // One override per list, with no level overrides, so that \ls n refers plainly to \listid n.
    out += "}\n{\\*\\listoverridetable";
    for (qsizetype n = 1; n <= shapes.size(); ++n)
        out += "{\\listoverride\\listid" + QByteArray::number(n) + "\\listoverridecount0\\ls" + QByteArray::number(n) + '}';
    out += "}\n";
}

ListShape listShapeOf(const QTextListFormat &format)
{
    return ListShape{format.style(), format.numberPrefix(),
                     format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".")};
}

// Bullets ignore the prefix and suffix. Decimal and any style not listed fall through to a plain
// number between them.
QString listMarkerText(const ListShape &shape, int number)
{
    switch (shape.style) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return QString(QChar(bulletOf(shape.style)));
    case QTextListFormat::ListLowerAlpha: return shape.prefix + numberText(LowerLetter, number) + shape.suffix;
    case QTextListFormat::ListUpperAlpha: return shape.prefix + numberText(UpperLetter, number) + shape.suffix;
    case QTextListFormat::ListLowerRoman: return shape.prefix + numberText(LowerRoman, number) + shape.suffix;
    case QTextListFormat::ListUpperRoman: return shape.prefix + numberText(UpperRoman, number) + shape.suffix;
    default:
        break;
    }
    return shape.prefix + QString::number(number) + shape.suffix;
}

QString numberText(int numberFormat, int number)
{
    switch (numberFormat) {
    case LowerLetter:
    case UpperLetter: {
        if (number < 1)
            break;
        const char16_t a = numberFormat == LowerLetter ? u'a' : u'A';
        QString letters;
        // Letters count from 1 with no zero digit: 1 gives "a", 26 gives "z", 27 gives "aa". For
        // 28, the first pass adds 'b' (27 % 26 = 1), n becomes 1, and the second pass prepends
        // 'a', giving "ab". Numbers below 1 fall back to decimal digits.
        for (int n = number; n > 0; n = (n - 1) / 26)
            letters.prepend(QChar(char16_t(a + (n - 1) % 26)));
        return letters;
    }
    case LowerRoman:
    case UpperRoman: {
        // The cap at 5000 keeps the result to at most four 'm'. For example, 1994 takes m, cm, xc
        // and iv to give "mcmxciv". Zero, negative numbers and larger ones are written in decimal.
        if (number < 1 || number >= 5000)
            break;
        static const std::pair<int, const char *> numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
        QString roman;
        int n = number;
        for (const auto &[value, letters] : numerals) {
            for (; n >= value; n -= value)
                roman += QLatin1String(letters);
        }
        return numberFormat == UpperRoman ? roman.toUpper() : roman;
    }
    default:
        break;
    }
    return QString::number(number);
}

// `numbers` must hold at least level + 1 entries, one for each level used by the template.
QString levelMarker(const QList<ListLevel> &levels, int level, const int *numbers)
{
    if (level < 0 || level >= levels.size())
        return {};
    const ListLevel &own = levels[level];
    if (own.numberFormat == NoMarker)
        return {};
    // A bullet level with an empty template still shows the character for its shape.
    if (own.numberFormat == Bullet && own.text.isEmpty())
        return QString(QChar(bulletOf(own.style)));
    QString marker;
    for (QChar c : own.text) {
        const int placeholder = c.unicode();
        // Characters below MaxListLevels are placeholders. One for a deeper level, or for a level
        // past the end of `levels`, gives nothing, and other control characters below 0x20 are
        // dropped. For example, the text "\x00.\x01." with numbers {2, 1} at level 1 gives "2.1.".
        if (placeholder < int(MaxListLevels)) {
            if (placeholder <= level && placeholder < levels.size())
                marker += numberText(levels[placeholder].numberFormat, numbers[placeholder]);
        } else if (placeholder >= 0x20) {
            marker += c;
        }
    }
    if (own.numberFormat == Bullet) {
        // A symbol font's private-use bullet shows as the bullet it stands for.
        for (QChar &c : marker) {
            if (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF)
                c = QChar(bulletOf(own.style));
        }
    }
    return marker;
}

bool levelAffixes(const QList<ListLevel> &levels, int own, const int *numbers, QString &prefix, QString &suffix)
{
    if (own < 0 || own >= levels.size())
        return false;
    const ListLevel &level = levels[own];
    if (level.numberFormat == Bullet || level.numberFormat == NoMarker)
        return false;
    QString before;
    qsizetype at = -1;
    // Literal text before the level's own placeholder and the numbers of higher levels go into
    // `before`. A placeholder after its own, or one for a deeper level, rejects the level. For
    // example, "\x00.\x01." at own level 1 with numbers[0] = 2 gives the prefix "2." and the
    // suffix ".".
    for (qsizetype i = 0; i < level.text.size(); ++i) {
        const char16_t c = level.text[i].unicode();
        if (c >= MaxListLevels) {
            if (at < 0 && c >= 0x20)
                before += level.text[i];
            continue;
        }
        if (at >= 0 || c > own)
            return false; // a number after the level's own
        if (c == own)
            at = i;
        else
            before += numberText(levels[c].numberFormat, numbers[c]);
    }
    // A template without the level's own placeholder has no number to put the affixes around.
    // `prefix` and `suffix` are written only when the result is true.
    if (at < 0)
        return false;
    prefix = before;
    suffix = level.text.mid(at + 1);
    return true;
}

} // namespace quelt::rtf
