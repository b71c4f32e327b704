#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>

namespace quelt::rtf {

// Windows code page that a font's \fcharsetN selects, or 0 when the charset means
// "the document's code page" (ANSI, default, unknown charsets).
int codePageForCharset(int charset);

// True for the code pages of more than one byte per character (932, 936, 949, 950,
// 1361, their Mac relatives, the EUC pages, GB18030 and UTF-8).
bool isDoubleByteCodePage(int codePage);

// Code page used for the symbol charset (\fcharset2): its bytes are not text in any
// real code page, so the few that matter are mapped by hand.
constexpr int SymbolCodePage = 42;
// Code page of a font named Symbol, whatever its charset: its letters are Greek and its
// signs mathematical, with Unicode characters of their own.
constexpr int SymbolFontCodePage = 43;

// Turns bytes of one code page into text. Single-byte pages are decoded through a
// 256-entry table built once; double-byte pages (932, 936, 949, 950, ...) go through
// the platform's converter. Unknown pages fall back to 1252.
class CodePageDecoder
{
public:
    CodePageDecoder();
    ~CodePageDecoder();

    void append(int codePage, QByteArrayView bytes, QString &out);

private:
    struct Page;
    const Page &page(int codePage);

    std::unordered_map<int, std::unique_ptr<Page>> m_pages;
};

// The Unicode character that a code of the Symbol font (0x20 to 0xFE) shows: its Greek
// letters and mathematical signs; 0 for codes without one.
char16_t symbolFontUnicode(int code);

// The byte of Windows code page 1252 for `c`, or -1 when the page has no such character.
int windows1252Byte(char16_t c);

// The character of Windows code page 1252 for `byte`, or 0 for the five bytes the page
// leaves undefined.
char16_t windows1252Char(uchar byte);

} // namespace quelt::rtf
