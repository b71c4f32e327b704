/*
 * Decodes the bytes of RTF text runs into Unicode by code page, and maps characters to and from
 * code page 1252. CodePageDecoder builds a Page the first time a code page is asked for and caches
 * it. Single-byte pages get a 256-entry table that starts as Windows 1252 and is then overlaid by
 * symbol mappings or by the page's own converter. Double-byte pages keep a stateless
 * QStringDecoder or, failing that, an iconv name. append decodes a run through its page and drops
 * control characters. The free functions map RTF charsets to code pages, tell double-byte pages
 * apart, and give the symbol-font and 1252 mappings the tables are built from.
 */
#include "rtf/rtfcodepages.h"

#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>

namespace quelt::rtf {

namespace {

// Characters of code page 1252 in 0x80..0x9F; 0 marks a byte the page leaves undefined.
// The rest of the page is Latin-1.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};


// Names of a code page for the platform's converters: the first for Qt (backed by ICU),
// the second for iconv, used when this Qt was built without ICU.
struct PageNames {
    const char *qt;
    const char *iconv;
};

// Any code page not listed gives two null names. A null iconv name leaves Qt as the only converter
// to try.
PageNames namesOf(int codePage)
{
    switch (codePage) {
    case 437: return {"IBM437", "CP437"};
    case 708: return {"ISO-8859-6", "ISO-8859-6"};
    case 720: return {"ibm-720", "CP720"};
    case 737: return {"ibm-737", "CP737"};
    case 775: return {"IBM775", "CP775"};
    case 850: return {"IBM850", "CP850"};
    case 852: return {"IBM852", "CP852"};
    case 855: return {"IBM855", "CP855"};
    case 857: return {"IBM857", "CP857"};
    case 860: return {"IBM860", "CP860"};
    case 861: return {"IBM861", "CP861"};
    case 862: return {"IBM862", "CP862"};
    case 863: return {"IBM863", "CP863"};
    case 864: return {"IBM864", "CP864"};
    case 865: return {"IBM865", "CP865"};
    case 866: return {"IBM866", "CP866"};
    case 869: return {"IBM869", "CP869"};
    case 874: return {"windows-874", "CP874"};
    case 932: return {"Shift_JIS", "CP932"};
    case 936: return {"GBK", "CP936"};
    case 949: return {"windows-949", "CP949"};
    case 950: return {"Big5", "CP950"};
    case 1250: return {"windows-1250", "CP1250"};
    case 1251: return {"windows-1251", "CP1251"};
    case 1252: return {"windows-1252", "CP1252"};
    case 1253: return {"windows-1253", "CP1253"};
    case 1254: return {"windows-1254", "CP1254"};
    case 1255: return {"windows-1255", "CP1255"};
    case 1256: return {"windows-1256", "CP1256"};
    case 1257: return {"windows-1257", "CP1257"};
    case 1258: return {"windows-1258", "CP1258"};
    case 1361: return {"johab", "JOHAB"};
    // The Mac pages. Mac Japanese, Chinese and Korean are the Shift-JIS, Big5, GB2312
    // and EUC-KR families; the few characters Apple added to them have no other home.
    case 10000: return {"macintosh", "MACINTOSH"};
    case 10001: return {"Shift_JIS", "CP932"};
    case 10002: return {"Big5", "CP950"};
    case 10003: return {"EUC-KR", "CP949"};
    case 10004: return {"x-mac-arabic", nullptr};
    case 10005: return {"x-mac-hebrew", nullptr};
    case 10006: return {"x-mac-greek", nullptr};
    case 10007: return {"x-mac-cyrillic", "MAC-CYRILLIC"};
    case 10008: return {"GBK", "CP936"};
    case 10010: return {"x-mac-romanian", nullptr};
    case 10017: return {"x-mac-ukrainian", "MACUKRAINIAN"};
    case 10021: return {"x-mac-thai", nullptr};
    case 10029: return {"x-mac-centraleurroman", "MAC-CENTRALEUROPE"};
    case 10079: return {"x-mac-icelandic", "MAC-IS"};
    case 10081: return {"x-mac-turkish", nullptr};
    case 10082: return {"x-mac-croatian", nullptr};
    case 20127: return {"US-ASCII", "ASCII"};
    case 20866: return {"KOI8-R", "KOI8-R"};
    case 20932: return {"EUC-JP", "EUC-JP"};
    case 21866: return {"KOI8-U", "KOI8-U"};
    case 28591: return {"ISO-8859-1", "ISO-8859-1"};
    case 28592: return {"ISO-8859-2", "ISO-8859-2"};
    case 28593: return {"ISO-8859-3", "ISO-8859-3"};
    case 28594: return {"ISO-8859-4", "ISO-8859-4"};
    case 28595: return {"ISO-8859-5", "ISO-8859-5"};
    case 28596: return {"ISO-8859-6", "ISO-8859-6"};
    case 28597: return {"ISO-8859-7", "ISO-8859-7"};
    case 28598: return {"ISO-8859-8", "ISO-8859-8"};
    case 28599: return {"ISO-8859-9", "ISO-8859-9"};
    case 28603: return {"ISO-8859-13", "ISO-8859-13"};
    case 28605: return {"ISO-8859-15", "ISO-8859-15"};
    case 51932: return {"EUC-JP", "EUC-JP"};
    case 51936: return {"GB2312", "EUC-CN"};
    case 51949: return {"EUC-KR", "EUC-KR"};
    case 54936: return {"GB18030", "GB18030"};
    case 65001: return {"UTF-8", "UTF-8"};
    default: return {nullptr, nullptr};
    }
}

QString decodeWithIconv(const char *name, QByteArrayView bytes)
{
    // iconv writes UTF-16LE straight into the QString's buffer. If iconv_open fails, the result is
    // an empty string.
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == iconv_t(-1))
        return {};
    QString out;
    out.resize(bytes.size() + 1); // no code page gives more than one UTF-16 unit per byte
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *dst = reinterpret_cast<char *>(out.data());
    // dstLeft counts bytes, two for each UTF-16 unit.
    size_t dstLeft = size_t(out.size()) * 2;
    while (inLeft > 0) {
        // A call that succeeds has consumed all the input. A failing call leaves in pointing at
        // the byte it stopped on.
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != size_t(-1))
            break;
        // Out of room: stop with what has been decoded so far.
        if (dstLeft < 2)
            break;
        // An invalid or incomplete sequence: show one replacement and go on after it.
        *reinterpret_cast<char16_t *>(dst) = 0xFFFD;
        dst += 2;
        dstLeft -= 2;
        // Only one byte is skipped, so the following byte is tried as the start of a new sequence.
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // Shrinks the string to the units actually written.
    out.resize((dst - reinterpret_cast<char *>(out.data())) / 2);
    return out;
}

} // namespace

// A single-byte page uses table. A double-byte page uses decoder when it is set, and iconvName
// otherwise.
struct CodePageDecoder::Page {
    int codePage = 1252;
    std::array<char16_t, 256> table{}; // single-byte pages
    std::unique_ptr<QStringDecoder> decoder; // double-byte pages, when Qt knows them
    const char *iconvName = nullptr;         // double-byte pages otherwise
    bool doubleByte = false;
};

// Pages whose characters may take several bytes, UTF-8 among them; these go through a converter
// rather than the 256-entry table.
bool isDoubleByteCodePage(int codePage)
{
    switch (codePage) {
    case 932: case 936: case 949: case 950: case 1361:
    case 10001: case 10002: case 10003: case 10008:
    case 20932: case 51932: case 51936: case 51949: case 54936: case 65001:
        return true;
    default:
        return false;
    }
}

// Charsets not listed, 0 and 1 among them, give 0 and leave the choice of page to the caller.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 2: return SymbolCodePage;
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 83: return 10005;
    case 84: return 10004;
    case 85: return 10006;
    case 86: return 10081;
    case 87: return 10021;
    case 88: return 10029;
    case 89: return 10007;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 179: return 1256;
    case 180: return 1256;
    case 181: return 1255;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

// Two 95-entry tables cover the two printable halves. Codes outside them, such as 0x7F or
// 0x80..0x9F, give 0, as does a 0 entry.
char16_t symbolFontUnicode(int code)
{
    // 0x20 to 0x7E, then 0xA0 to 0xFE; 0 where the font has no such character.
    static constexpr char16_t low[95] = {
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
        0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
        0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
        0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
        0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
        0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
        0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
        0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C,
    };
    static constexpr char16_t high[95] = {
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
        0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
        0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
        0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
        0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
        0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
        0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320,
        0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
    };
    if (code >= 0x20 && code <= 0x7E)
        return low[code - 0x20];
    if (code >= 0xA0 && code <= 0xFE)
        return high[code - 0xA0];
    return 0;
}

// The inverse of windows1252Char. ASCII and 0xA0..0xFF map to themselves, and a character in the
// 0x80..0x9F table maps to 0x80 plus its index. Anything else, a CJK character for one, gives -1.
int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (Windows1252High[i] == c && c != 0)
            return 0x80 + i;
    }
    return -1;
}

char16_t windows1252Char(uchar byte)
{
    // Bytes 0x80..0x9F go through the table and give 0 where it marks a byte undefined; every
    // other byte is its own Latin-1 character.
    return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte);
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

// Pages are held through unique_ptr, so a returned reference stays valid while later pages are
// added to m_pages.
const CodePageDecoder::Page &CodePageDecoder::page(int codePage)
{
    auto it = m_pages.find(codePage);
    if (it != m_pages.end())
        return *it->second;

    auto p = std::make_unique<Page>();
    p->codePage = codePage;
    const PageNames names = namesOf(codePage);
    if (isDoubleByteCodePage(codePage) && names.qt) {
        p->doubleByte = true;
        auto decoder = std::make_unique<QStringDecoder>(names.qt, QStringDecoder::Flag::Stateless);
        // A Qt build without the page yields an invalid decoder; the iconv name is kept instead.
        if (decoder->isValid())
            p->decoder = std::move(decoder);
        else
            p->iconvName = names.iconv;
    } else {
        // Windows 1252 unless a known page says otherwise.
        for (int b = 0; b < 256; ++b) {
            const char16_t c = windows1252Char(uchar(b));
            // Undefined bytes become U+FFFD, while byte 0 stays 0.
            p->table[b] = c || b == 0 ? c : char16_t(0xFFFD);
        }
        if (codePage == SymbolFontCodePage) {
            // Bytes where the symbol font has no character keep their 1252 value.
            for (int b = 0x20; b < 256; ++b) {
                if (const char16_t c = symbolFontUnicode(b))
                    p->table[b] = c;
            }
        } else if (codePage == SymbolCodePage) {
            p->table[0xB7] = 0x2022; // the bullet of list numbering
            p->table[0xA7] = 0x25AA;
            p->table[0xD8] = 0x2794;
        } else if (codePage != 1252 && names.qt) {
            // All 128 high bytes are decoded in one call to fill the top half of the table.
            QByteArray all(128, '\0');
            for (int b = 0; b < 128; ++b)
                all[b] = char(0x80 + b);
            QStringDecoder decoder(names.qt, QStringDecoder::Flag::Stateless);
            QString high = decoder.isValid() ? decoder.decode(all)
                           : names.iconv     ? decodeWithIconv(names.iconv, all)
                                             : QString();
            // Only a result of one unit per byte lines up with the bytes. Any other length, such
            // as the empty result of a failed converter, leaves the 1252 top half.
            if (high.size() == 128) {
                for (int b = 0; b < 128; ++b)
                    p->table[0x80 + b] = high.at(b).unicode();
            }
        }
    }
    const Page &ref = *p;
    m_pages.emplace(codePage, std::move(p));
    return ref;
}

void CodePageDecoder::append(int codePage, QByteArrayView bytes, QString &out)
{
    const Page &p = page(codePage);
    // Bytes below 0x20 other than tab are dropped, so "A\r\nB" appends "AB".
    if (!p.doubleByte) {
        const qsizetype start = out.size();
        // Grows the string by the most that can be written, then shrinks it to what was.
        out.resize(start + bytes.size());
        char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + start;
        char16_t *dst = begin;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            if (b >= 0x20 || b == '\t')
                *dst++ = p.table[b];
        }
        out.resize(start + (dst - begin));
        return;
    }
    const qsizetype start = out.size();
    if (p.decoder) {
        // Resetting first decodes each run on its own, with nothing carried over from the previous
        // run.
        p.decoder->resetState();
        out += p.decoder->decode(bytes);
    } else if (p.iconvName) {
        out += decodeWithIconv(p.iconvName, bytes);
    } else {
        out += QString::fromLatin1(bytes);
    }
    // Control characters are not text in RTF; a tab is written as \tab but accepted.
    out.erase(std::remove_if(out.begin() + start, out.end(),
                             [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; }),
              out.end());
}

} // namespace quelt::rtf
