#include "rtf/rtfkept.h"

#include "rtf/rtftokenizer.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace quelt::rtf {

namespace {

constexpr int KeptResource = QTextDocument::UserResource + 3;

QUrl keptUrl(bool comments)
{
    return QUrl(comments ? QStringLiteral("quelt-rtf:comments") : QStringLiteral("quelt-rtf:headers"));
}

QVariantList toList(const QList<KeptPart> &parts)
{
    QVariantList list;
    for (const KeptPart &p : parts) {
        list.append(QVariantMap{{QStringLiteral("word"), p.word},
                                {QStringLiteral("rtf"), p.rtf},
                                {QStringLiteral("text"), p.text},
                                {QStringLiteral("initials"), p.initials},
                                {QStringLiteral("author"), p.author}});
    }
    return list;
}

QList<KeptPart> fromList(const QVariant &value)
{
    QList<KeptPart> parts;
    for (const QVariant &entry : value.toList()) {
        const QVariantMap map = entry.toMap();
        parts.append(KeptPart{map.value(QStringLiteral("word")).toByteArray(), map.value(QStringLiteral("rtf")).toByteArray(),
                              map.value(QStringLiteral("text")).toString(), map.value(QStringLiteral("initials")).toString(),
                              map.value(QStringLiteral("author")).toString()});
    }
    return parts;
}

bool refersToTables(QByteArrayView word)
{
    return word == "f" || word == "af" || word == "cf" || word == "cb" || word == "highlight" || word == "chcbpat"
           || word == "s" || word == "cs" || word == "ls" || word == "bin";
}

} // namespace

void setKeptParts(QTextDocument *doc, const QList<KeptPart> &headers, const QList<KeptPart> &comments)
{
    if (!headers.isEmpty())
        doc->addResource(KeptResource, keptUrl(false), toList(headers));
    if (!comments.isEmpty())
        doc->addResource(KeptResource, keptUrl(true), toList(comments));
}

QList<KeptPart> keptHeaders(const QTextDocument &doc)
{
    return fromList(doc.resource(KeptResource, keptUrl(false)));
}

QList<KeptPart> keptComments(const QTextDocument &doc)
{
    return fromList(doc.resource(KeptResource, keptUrl(true)));
}

QByteArray portableGroupContent(QByteArrayView rtf)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(rtf.size());
    Tokenizer tokens(rtf);
    int depth = 0;
    for (;;) {
        const Token token = tokens.next();
        switch (token.kind) {
        case Token::Kind::End:
            // Groups the part left open close here: the writer's groups stay balanced.
            out += QByteArray(depth, '}');
            return out;
        case Token::Kind::GroupOpen:
            ++depth;
            out += '{';
            break;
        case Token::Kind::GroupClose:
            if (depth == 0)
                break; // a brace that would close the writer's group
            --depth;
            out += '}';
            break;
        case Token::Kind::ControlWord:
            if (refersToTables(token.name))
                break;
            out += '\\';
            out += token.name.toByteArray();
            if (token.hasParameter)
                out += QByteArray::number(token.parameter);
            out += ' ';
            break;
        case Token::Kind::ControlSymbol:
            out += '\\';
            out += token.symbol;
            break;
        case Token::Kind::HexByte:
            out += "\\'";
            out += hex[(token.parameter >> 4) & 15];
            out += hex[token.parameter & 15];
            break;
        case Token::Kind::Text:
            for (char c : token.data) {
                if (uchar(c) < 0x80) {
                    out += c;
                } else {
                    out += "\\'";
                    out += hex[uchar(c) >> 4];
                    out += hex[uchar(c) & 15];
                }
            }
            break;
        case Token::Kind::Binary:
            break; // binary data is not kept: a picture in it goes
        }
    }
}

} // namespace quelt::rtf
