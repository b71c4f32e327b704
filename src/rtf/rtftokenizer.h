#pragma once

#include <QByteArrayView>

namespace quelt::rtf {

// The value of one hexadecimal digit, or -1 for any other byte.
inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One lexical event of an RTF stream.
struct Token {
    enum class Kind {
        GroupOpen,     // {
        GroupClose,    // }
        ControlWord,   // \name or \nameN; `name`, `hasParameter`, `parameter`
        ControlSymbol, // \x for a non-letter x (other than '); `symbol`
        HexByte,       // \'hh; `parameter` is the byte
        Text,          // a run of literal bytes, CR and LF removed; `data`
        Binary,        // the bytes following \binN; `data` (cut short at the end of input)
        End,
    };

    Kind kind = Kind::End;
    QByteArrayView name;
    QByteArrayView data;
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
};

// Splits RTF bytes into tokens. Linear in the input, never reads past its end, and
// accepts any bytes: malformed escapes become nothing or text, never a failure.
class Tokenizer
{
public:
    explicit Tokenizer(QByteArrayView input) : m_input(input) {}

    Token next();

    // The word that a \binN names is also returned as a ControlWord token, so the
    // reader can count it for \uc skipping; the data follows as the next token.
    qsizetype position() const { return m_pos; }

private:
    Token readControl();
    Token readText();

    QByteArrayView m_input;
    qsizetype m_pos = 0;
    qsizetype m_pendingBinary = -1; // length announced by the last \binN
};

} // namespace quelt::rtf
