/*
 * Finds the characters of a QTextDocument that no installed font can show, and sums them up for
 * the user. The union of every installed font's character set is read from fontconfig once per
 * process and kept in a function-local static. missingGlyphs walks each paragraph's text and
 * checks each distinct non-ASCII character against that union once, tallying misses by ICU script.
 * MissingGlyphs::message then turns the tally into one line that names the scripts and the font
 * packages to install.
 */
#include "rtf/fontcoverage.h"

#include <QHash>
#include <QMutex>
#include <QTextBlock>
#include <QTextDocument>

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <map>
#include <memory>

namespace quelt::rtf {

namespace {

// At most this many distinct missing characters are kept for firstCharacters; later ones still add
// to the count and to their script's tally.
constexpr int kFirstCharacters = 8;

// Every character some installed font has, gathered once from fontconfig: the font
// matcher falls back to any installed font for a character its own font lacks, so a
// character none of them has is one no text can show.
class InstalledCoverage {
public:
    // An empty pattern matches every font fontconfig lists, and the object set asks only for each
    // font's character set. A font with no charset is skipped, and a null font list leaves the
    // union empty.
    InstalledCoverage()
    {
        FcPattern *all = FcPatternCreate();
        FcObjectSet *objects = FcObjectSetBuild(FC_CHARSET, nullptr);
        FcFontSet *fonts = FcFontList(nullptr, all, objects);
        m_chars = FcCharSetCreate();
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcCharSet *set = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &set) == FcResultMatch)
                FcCharSetMerge(m_chars, set, nullptr);
        }
        // The pattern, object set and font list are needed only while merging; the merged set is a
        // separate one that this object owns.
        if (fonts)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(all);
    }
    ~InstalledCoverage() { FcCharSetDestroy(m_chars); }
    // The object owns m_chars and destroys it, so a copy would destroy it a second time.
    InstalledCoverage(const InstalledCoverage &) = delete;
    InstalledCoverage &operator=(const InstalledCoverage &) = delete;

    bool has(char32_t c) const { return FcCharSetHasChar(m_chars, c); }

private:
    FcCharSet *m_chars;
};

const InstalledCoverage &installedCoverage()
{
    // C++ runs this initialisation once even when threads reach it together; after that the set is
    // only read.
    static const InstalledCoverage coverage;
    return coverage;
}

// Characters that are never drawn as a glyph of their own: controls, format marks,
// separators, combining marks drawn with their base, the placeholder of a picture.
bool drawnOnItsOwn(char32_t c)
{
    // A false answer makes missingGlyphs count the character as shown without asking fontconfig.
    // For example, U+00A0 (a space separator) and a lone surrogate both pass as shown.
    switch (u_charType(UChar32(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SURROGATE:
    case U_UNASSIGNED:
        return false;
    default:
        break;
    }
    return c != 0xFFFC && !u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Common, Inherited, Unknown and a failed lookup all fall into one "symbols" bucket. Otherwise the
// result is ICU's long name with underscores made spaces, so "Old_Italic" becomes "Old Italic".
QString scriptName(char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(c), &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
        return QStringLiteral("symbols");
    QString name = QString::fromLatin1(uscript_getName(script));
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

bool isCjk(const QString &script)
{
    static const QStringList cjk = {QStringLiteral("Han"), QStringLiteral("Hiragana"), QStringLiteral("Katakana"),
                                    QStringLiteral("Hangul"), QStringLiteral("Bopomofo")};
    return cjk.contains(script);
}

} // namespace

// With count 1 and scripts {"Arabic", "Han"} this gives "1 character (Arabic, Han) has no font
// here; install fonts-noto-cjk and fonts-noto". The CJK package is named first, and each package
// at most once.
QString MissingGlyphs::message() const
{
    if (isEmpty())
        return {};
    const QString names = scripts.join(QStringLiteral(", "));
    // Debian's Noto families: the CJK fonts come on their own, the rest together.
    const bool cjk = std::any_of(scripts.begin(), scripts.end(), isCjk);
    const bool others = std::any_of(scripts.begin(), scripts.end(), [](const QString &s) { return !isCjk(s); });
    QStringList packages;
    if (cjk)
        packages << QStringLiteral("fonts-noto-cjk");
    if (others)
        packages << QStringLiteral("fonts-noto");
    // The single-value arg() fills %1 with the count. The multi-argument arg() then fills %2 to %5
    // in order.
    return QStringLiteral("%1 %2 (%3) %4 no font here; install %5")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("character") : QStringLiteral("characters"), names,
             count == 1 ? QStringLiteral("has") : QStringLiteral("have"), packages.join(QStringLiteral(" and ")));
}

MissingGlyphs missingGlyphs(const QTextDocument &doc)
{
    const InstalledCoverage &coverage = installedCoverage();
    // Holds the verdict for each distinct character, so fontconfig and ICU are asked once per
    // character however often it repeats.
    QHash<char32_t, bool> known; // character -> shown
    // A std::map keeps scripts in name order, and the stable sort below preserves that order among
    // equal counts.
    std::map<QString, qsizetype> perScript;
    MissingGlyphs missing;
    QList<char32_t> first;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (c < 0x7F)
                continue; // ASCII: every installed text font has it
            // A surrogate pair is joined into one code point and both units are consumed. A lone
            // surrogate is looked up as itself.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            auto it = known.find(c);
            if (it == known.end())
                it = known.insert(c, !drawnOnItsOwn(c) || coverage.has(c));
            if (*it)
                continue;
            // Each occurrence counts, so a character repeated 300 times adds 300.
            ++missing.count;
            ++perScript[scriptName(c)];
            if (first.size() < kFirstCharacters && !first.contains(c))
                first << c;
        }
    }
    std::vector<std::pair<QString, qsizetype>> ranked(perScript.begin(), perScript.end());
    // With Thai 9, Arabic 5 and Han 5 the order is Thai, Arabic, Han, with the tie left
    // alphabetical.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const auto &entry : ranked)
        missing.scripts << entry.first;
    for (char32_t c : first)
        missing.firstCharacters += QString::fromUcs4(&c, 1);
    return missing;
}

} // namespace quelt::rtf
