/*
 * Feeds small RTF byte strings to Tokenizer and checks the token stream it produces. describe()
 * pulls tokens with next() until an End token and turns each one into a short word: braces,
 * backslash words with any number, sym(code), hex(value), text(...) and bin(...), joined by
 * spaces. tokens_data() pairs each input with the expected string, and tokens() compares the two.
 * The cases cover where delimiters and line ends go, cut-off or bad input, and clamped parameters
 * and names.
 */
#include "rtf/rtftokenizer.h"

#include <QtTest>

using namespace quelt::rtf;

class TestRtfTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data();
    void tokens();
};

namespace {

// A compact picture of the token stream: one line per token.
QString describe(QByteArrayView input)
{
    Tokenizer tokenizer(input);
    QStringList out;
    // The cap of 1000 tokens means a tokenizer that never reports End makes describe() return "<no
    // end>", so the comparison fails and the test does not loop for ever.
    for (int guard = 0; guard < 1000; ++guard) {
        const Token t = tokenizer.next();
        switch (t.kind) {
        case Token::Kind::End:
            return out.join(u' ');
        case Token::Kind::GroupOpen: out << QStringLiteral("{"); break;
        case Token::Kind::GroupClose: out << QStringLiteral("}"); break;
        case Token::Kind::ControlWord:
            out << QStringLiteral("\\") + QString::fromLatin1(t.name)
                    + (t.hasParameter ? QString::number(t.parameter) : QString());
            break;
        case Token::Kind::ControlSymbol: out << QStringLiteral("sym(%1)").arg(int(t.symbol)); break;
        // The byte shows in decimal, so "\'e9" becomes hex(233).
        case Token::Kind::HexByte: out << QStringLiteral("hex(%1)").arg(t.parameter); break;
        case Token::Kind::Text: out << QStringLiteral("text(%1)").arg(QString::fromLatin1(t.data)); break;
        case Token::Kind::Binary: out << QStringLiteral("bin(%1)").arg(QString::fromLatin1(t.data)); break;
        }
    }
    return QStringLiteral("<no end>");
}

} // namespace

void TestRtfTokenizer::tokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("groups and words") << QByteArray("{\\rtf1\\b bold\\b0}")
                                      << "{ \\rtf1 \\b text(bold) \\b0 }";
    // Only the single space that ends "\par" is eaten; the second space starts the text, so the
    // result is text( x).
    QTest::newRow("delimiting space is eaten, the next is text")
        << QByteArray("\\par  x") << "\\par text( x)";
    QTest::newRow("negative parameter") << QByteArray("\\u-3913?") << "\\u-3913 text(?)";
    QTest::newRow("line ends vanish from text") << QByteArray("ab\r\ncd") << "text(ab) text(cd)";
    QTest::newRow("hex byte") << QByteArray("\\'e9t") << "hex(233) text(t)";
    // A hex escape whose digits are not hex comes out as a control symbol with code 0, and the
    // letters after it stay text.
    QTest::newRow("invalid hex is dropped, the rest is text") << QByteArray("\\'zq") << "sym(0) text(zq)";
    QTest::newRow("hex cut by the end") << QByteArray("\\'e") << "sym(0) text(e)";
    QTest::newRow("control symbols") << QByteArray("\\{\\}\\\\\\~") << "sym(123) sym(125) sym(92) sym(126)";
    QTest::newRow("backslash before line end is a paragraph") << QByteArray("a\\\nb") << "text(a) \\par text(b)";
    QTest::newRow("binary data may hold braces") << QByteArray("{\\bin3 {}\\x}") << "{ \\bin3 bin({}\\) text(x) }";
    QTest::newRow("binary claim past the end is cut") << QByteArray("\\bin999999999 ab") << "\\bin999999999 bin(ab)";
    // The parameter does not fit in an int and comes out as 2147483647, the largest int value.
    QTest::newRow("huge parameter is clamped") << QByteArray("\\fs99999999999999") << "\\fs2147483647";
    QTest::newRow("trailing backslash") << QByteArray("x\\") << "text(x)";
    // A word of 40 letters comes out as its first 32.
    QTest::newRow("overlong word is cut")
        << QByteArray("\\") + QByteArray(40, 'a') << QStringLiteral("\\") + QString(32, u'a');
}

void TestRtfTokenizer::tokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(describe(input), expected);
}

// No application object is created, since the tokenizer only works on bytes.
QTEST_APPLESS_MAIN(TestRtfTokenizer)
#include "tst_rtftokenizer.moc"
