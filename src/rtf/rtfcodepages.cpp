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

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}

// Names of a code page for the platform's converters: the first for Qt (backed by ICU),
// the second for iconv, used when this Qt was built without ICU.
struct PageNames {
    const char *qt;
    const char *iconv;
};

PageNames namesOf(int codePage)
{
    switch (codePage) {
    case 437: return {"IBM437", "CP437"};
    case 850: return {"IBM850", "CP850"};
    case 852: return {"IBM852", "CP852"};
    case 866: return {"IBM866", "CP866"};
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
    case 10000: return {"macintosh", "MACINTOSH"};
    case 10007: return {"x-mac-cyrillic", "MAC-CYRILLIC"};
    default: return {nullptr, nullptr};
    }
}

QString decodeWithIconv(const char *name, QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == iconv_t(-1))
        return {};
    QString out;
    out.resize(bytes.size() + 1); // no code page gives more than one UTF-16 unit per byte
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *dst = reinterpret_cast<char *>(out.data());
    size_t dstLeft = size_t(out.size()) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (dstLeft < 2)
            break;
        // An invalid or incomplete sequence: show one replacement and go on after it.
        *reinterpret_cast<char16_t *>(dst) = 0xFFFD;
        dst += 2;
        dstLeft -= 2;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize((dst - reinterpret_cast<char *>(out.data())) / 2);
    return out;
}

} // namespace

struct CodePageDecoder::Page {
    int codePage = 1252;
    std::array<char16_t, 256> table{}; // single-byte pages
    std::unique_ptr<QStringDecoder> decoder; // double-byte pages, when Qt knows them
    const char *iconvName = nullptr;         // double-byte pages otherwise
    bool doubleByte = false;
};

int codePageForCharset(int charset)
{
    switch (charset) {
    case 2: return SymbolCodePage;
    case 77: return 10000;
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
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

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
    return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte);
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

const CodePageDecoder::Page &CodePageDecoder::page(int codePage)
{
    auto it = m_pages.find(codePage);
    if (it != m_pages.end())
        return *it->second;

    auto p = std::make_unique<Page>();
    p->codePage = codePage;
    const PageNames names = namesOf(codePage);
    if (isDoubleByte(codePage) && names.qt) {
        p->doubleByte = true;
        auto decoder = std::make_unique<QStringDecoder>(names.qt, QStringDecoder::Flag::Stateless);
        if (decoder->isValid())
            p->decoder = std::move(decoder);
        else
            p->iconvName = names.iconv;
    } else {
        // Windows 1252 unless a known page says otherwise.
        for (int b = 0; b < 256; ++b) {
            const char16_t c = windows1252Char(uchar(b));
            p->table[b] = c || b == 0 ? c : char16_t(0xFFFD);
        }
        if (codePage == SymbolCodePage) {
            p->table[0xB7] = 0x2022; // the bullet of list numbering
            p->table[0xA7] = 0x25AA;
            p->table[0xD8] = 0x2794;
        } else if (codePage != 1252 && names.qt) {
            QByteArray all(128, '\0');
            for (int b = 0; b < 128; ++b)
                all[b] = char(0x80 + b);
            QStringDecoder decoder(names.qt, QStringDecoder::Flag::Stateless);
            QString high = decoder.isValid() ? decoder.decode(all) : decodeWithIconv(names.iconv, all);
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
    if (!p.doubleByte) {
        const qsizetype start = out.size();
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
