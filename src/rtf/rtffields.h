#pragma once

#include <QString>

namespace quelt::rtf {

// The target of a HYPERLINK field instruction (`HYPERLINK "url" \l "mark"`), with
// the bookmark as a fragment; empty for any other field.
QString hyperlinkTarget(const QString &instruction);

// A SYMBOL field (`SYMBOL 253 \f "Wingdings" \s 5`): the character's code, its font
// and size in points, and how the code is meant.
struct SymbolField {
    enum class Encoding { Ansi, Unicode, ShiftJis }; // \a (the default), \u, \j
    bool valid = false;
    char32_t code = 0;
    QString font;
    int points = 0; // 0: the size of the text around it
    Encoding encoding = Encoding::Ansi;
};
SymbolField symbolField(const QString &instruction);

// True for the fonts whose characters are pictures rather than letters (Wingdings,
// Webdings, Symbol...): their codes are private-use characters of the font.
bool isSymbolFont(const QString &family);

// The instruction text that hyperlinkTarget() reads back as `target`.
QString hyperlinkInstruction(const QString &target);

} // namespace quelt::rtf
