/*
 * Scans RTF bytes left to right, one token per next() call, keeping only a position and the length
 * of pending \bin data. next() dispatches on the current byte: braces become group tokens, a
 * backslash goes to readControl, and anything else goes to readText; bare CR and LF are skipped. A
 * \binN word sets m_pendingBinary, so the following call returns that many raw bytes, whatever
 * they contain.
 */
#include "rtf/rtftokenizer.h"

#include <limits>

namespace quelt::rtf {

namespace {

// Control words are at most 32 letters; the longest parameter that means anything
// fits an int. Longer runs are cut so that a hostile file cannot make one token huge.
constexpr qsizetype MaxWordLength = 32;
// Digits past ten are consumed but not added, and ten digits cannot overflow qint64, so the clamp
// below sees a true value.
constexpr int MaxParameterDigits = 10;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

Token token(Token::Kind kind)
{
    Token t;
    t.kind = kind;
    return t;
}

} // namespace

Token Tokenizer::next()
{
    if (m_pendingBinary >= 0) {
        const qsizetype available = m_input.size() - m_pos;
        // A \bin length beyond the input is cut to what remains, so the slice never reads past the
        // end.
        const qsizetype length = qMin(m_pendingBinary, available);
        Token t;
        t.kind = Token::Kind::Binary;
        t.data = m_input.sliced(m_pos, length);
        m_pos += length;
        m_pendingBinary = -1;
        return t;
    }
    while (m_pos < m_input.size()) {
        const char c = m_input[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            return token(Token::Kind::GroupOpen);
        case '}':
            ++m_pos;
            return token(Token::Kind::GroupClose);
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            ++m_pos;
            continue;
        default:
            return readText();
        }
    }
    return token(Token::Kind::End);
}

Token Tokenizer::readControl()
{
    // Skips the backslash; one at the very end of the input yields End.
    ++m_pos; // the backslash
    Token t;
    if (m_pos >= m_input.size())
        return token(Token::Kind::End);

    const char c = m_input[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // Each digit is checked against the input's length, so \' followed by one byte or none
            // is treated as invalid hex.
            const int hi = m_pos < m_input.size() ? hexDigitValue(m_input[m_pos]) : -1;
            const int lo = m_pos + 1 < m_input.size() ? hexDigitValue(m_input[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // Invalid hex: drop the escape and let the following bytes be read as text.
                t.kind = Token::Kind::ControlSymbol;
                t.symbol = 0;
                return t;
            }
            m_pos += 2;
            t.kind = Token::Kind::HexByte;
            t.parameter = hi * 16 + lo;
            return t;
        }
        // A backslash before a line end is a paragraph mark, like \par.
        if (c == '\r' || c == '\n') {
            t.kind = Token::Kind::ControlWord;
            t.name = "par";
            return t;
        }
        t.kind = Token::Kind::ControlSymbol;
        t.symbol = c;
        return t;
    }

    const qsizetype start = m_pos;
    while (m_pos < m_input.size() && isLetter(m_input[m_pos]))
        ++m_pos;
    t.kind = Token::Kind::ControlWord;
    // Letters beyond MaxWordLength stay consumed but are cut from the name, so an overlong word
    // reads as its first 32 letters.
    t.name = m_input.sliced(start, qMin(m_pos - start, MaxWordLength));

    bool negative = false;
    // A minus sign counts only when a digit follows it; otherwise the '-' is left to be read as
    // text.
    if (m_pos + 1 < m_input.size() && m_input[m_pos] == '-' && isDigit(m_input[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_input.size() && isDigit(m_input[m_pos])) {
            if (digits < MaxParameterDigits)
                value = value * 10 + (m_input[m_pos] - '0');
            ++digits;
            ++m_pos;
        }
        if (negative)
            value = -value;
        // Clamped to int: e.g. \fs9999999999 gives 2147483647, and -9999999999 gives the int
        // minimum.
        value = qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max()));
        t.parameter = int(value);
        t.hasParameter = true;
    }
    if (m_pos < m_input.size() && m_input[m_pos] == ' ')
        ++m_pos; // the delimiter belongs to the word

    if (t.name == "bin" && t.hasParameter)
        m_pendingBinary = qMax(0, t.parameter);
    return t;
}

Token Tokenizer::readText()
{
    const qsizetype start = m_pos;
    while (m_pos < m_input.size()) {
        const char c = m_input[m_pos];
        if (c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n')
            break;
        ++m_pos;
    }
    Token t;
    t.kind = Token::Kind::Text;
    t.data = m_input.sliced(start, m_pos - start);
    return t;
}

} // namespace quelt::rtf
