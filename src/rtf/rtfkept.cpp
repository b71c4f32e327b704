/*
 * Keeps RTF parts that the document cannot show (headers, comments and header placement words) as
 * resources of the QTextDocument, so they can be written back later. setKeptParts() stores them
 * under one private resource type and fixed URLs, as lists of maps built by toList().
 * keptHeaders(), keptComments() and keptHeaderPlaceWords() read them back, and dropKeptParts()
 * clears them. headerPlacement() parses the stored placement words. portableGroupContent()
 * re-emits a group's tokens as RTF that can stand in another document: it drops table references
 * and binary data, escapes high bytes, balances braces, and can replace page number fields with
 * marks.
 */
#include "rtf/rtfkept.h"

#include "rtf/rtfstate.h"
#include "rtf/rtftokenizer.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace quelt::rtf {

namespace {

// Every kept part shares this resource type; the URLs below keep them apart.
constexpr int KeptResource = QTextDocument::UserResource + 3;

QUrl keptUrl(bool comments)
{
    return QUrl(comments ? QStringLiteral("quelt-rtf:comments") : QStringLiteral("quelt-rtf:headers"));
}

// Each part becomes a map with fixed keys, and fromList() must read the same keys. A missing key
// reads back as empty.
QVariantList toList(const QList<KeptPart> &parts)
{
    QVariantList list;
    for (const KeptPart &p : parts) {
        list.append(QVariantMap{{QStringLiteral("word"), p.word},
                                {QStringLiteral("rtf"), p.rtf},
                                {QStringLiteral("text"), p.text},
                                {QStringLiteral("initials"), p.initials},
                                {QStringLiteral("author"), p.author},
                                {QStringLiteral("ref"), p.ref}});
    }
    return list;
}

QList<KeptPart> fromList(const QVariant &value)
{
    QList<KeptPart> parts;
    // A value that is not a list, such as the invalid value left by dropKeptParts(), gives no
    // parts.
    for (const QVariant &entry : value.toList()) {
        const QVariantMap map = entry.toMap();
        parts.append(KeptPart{map.value(QStringLiteral("word")).toByteArray(), map.value(QStringLiteral("rtf")).toByteArray(),
                              map.value(QStringLiteral("text")).toString(), map.value(QStringLiteral("initials")).toString(),
                              map.value(QStringLiteral("author")).toString(), map.value(QStringLiteral("ref")).toString()});
    }
    return parts;
}

// These words take an index into the source's font, colour, style or list tables, or start binary
// data. portableGroupContent() drops them so the kept text holds no such index.
bool refersToTables(QByteArrayView word)
{
    return word == "f" || word == "af" || word == "cf" || word == "cb" || word == "highlight" || word == "chcbpat"
           || word == "s" || word == "cs" || word == "ls" || word == "bin";
}

} // namespace

void setKeptParts(QTextDocument *doc, const QList<KeptPart> &headers, const QList<KeptPart> &comments,
                  const QByteArray &headerPlaceWords)
{
    // An empty argument adds nothing, so a resource already stored under that URL stays as it was.
    if (!headerPlaceWords.isEmpty())
        doc->addResource(KeptResource, QUrl(QStringLiteral("quelt-rtf:header-place")), headerPlaceWords);
    if (!headers.isEmpty())
        doc->addResource(KeptResource, keptUrl(false), toList(headers));
    if (!comments.isEmpty())
        doc->addResource(KeptResource, keptUrl(true), toList(comments));
}

QList<KeptPart> keptHeaders(const QTextDocument &doc)
{
    return fromList(doc.resource(KeptResource, keptUrl(false)));
}

void dropKeptParts(QTextDocument *doc)
{
    for (const QUrl &url : {keptUrl(false), keptUrl(true), QUrl(QStringLiteral("quelt-rtf:header-place"))}) {
        // Only existing resources are overwritten, with an invalid value, which the readers then
        // treat as empty.
        if (doc->resource(KeptResource, url).isValid())
            doc->addResource(KeptResource, url, QVariant());
    }
}

QByteArray keptHeaderPlaceWords(const QTextDocument &doc)
{
    return doc.resource(KeptResource, QUrl(QStringLiteral("quelt-rtf:header-place"))).toByteArray();
}

HeaderPlacement headerPlacement(QByteArrayView words)
{
    HeaderPlacement place;
    Tokenizer tokens(words);
    for (Token token = tokens.next(); token.kind != Token::Kind::End; token = tokens.next()) {
        if (token.kind != Token::Kind::ControlWord)
            continue;
        // A switch with no parameter, or with a non-zero one, is on: \titlepg sets titlePage,
        // \titlepg0 clears it. A later word overrides an earlier one.
        const bool on = !token.hasParameter || token.parameter != 0;
        if (token.name == "headery" && token.hasParameter)
            place.headerY = qBound(0, token.parameter, MaxLength);
        else if (token.name == "footery" && token.hasParameter)
            place.footerY = qBound(0, token.parameter, MaxLength);
        else if (token.name == "titlepg")
            place.titlePage = on;
        else if (token.name == "facingp")
            place.facingPages = on;
    }
    return place;
}

QList<KeptPart> keptComments(const QTextDocument &doc)
{
    return fromList(doc.resource(KeptResource, keptUrl(true)));
}

QByteArray portableGroupContent(QByteArrayView rtf, bool markPageNumbers)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(rtf.size());
    Tokenizer tokens(rtf);
    int depth = 0;
    // The field being read (by the depth of its group), its instruction, and the
    // depth of a page number field's result, whose text the mark stands for.
    int fieldDepth = -1;
    int instructionDepth = -1;
    QByteArray instruction;
    int markedResultDepth = -1;
    const auto mark = [&out](char16_t code) {
        out += "{\\uc1\\u" + QByteArray::number(int(code)) + " ?}";
    };
    for (;;) {
        const Token token = tokens.next();
        const bool inMarkedResult = markedResultDepth >= 0;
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
            // A close with no matching open inside the part is dropped.
            if (depth == 0)
                break; // a brace that would close the writer's group
            // Closing the group that holds a field, its instruction or its marked result ends that
            // state.
            if (depth == markedResultDepth)
                markedResultDepth = -1;
            if (depth == instructionDepth)
                instructionDepth = -1;
            if (depth == fieldDepth)
                fieldDepth = -1;
            --depth;
            out += '}';
            break;
        case Token::Kind::ControlWord:
            if (refersToTables(token.name))
                break;
            if (markPageNumbers) {
                if (token.name == "chpgn") {
                    mark(PageNumberMark);
                    break;
                }
                if (token.name == "field") {
                    fieldDepth = depth;
                    instruction.clear();
                } else if (token.name == "fldinst" && fieldDepth >= 0) {
                    instructionDepth = depth;
                } else if (token.name == "fldrslt" && fieldDepth >= 0) {
                    // For `{\field{\*\fldinst PAGE}{\fldrslt 3}}`, the field is seen at depth 1
                    // and the instruction text "PAGE" is gathered at depth 2. At \fldrslt the mark
                    // replaces the result, so "3" is dropped until the group at depth 2 closes.
                    const QByteArray kind = instruction.trimmed().split(' ').value(0).toUpper();
                    if (kind == "PAGE" || kind == "NUMPAGES") {
                        out += "\\fldrslt ";
                        mark(kind == "PAGE" ? PageNumberMark : PageCountMark);
                        markedResultDepth = depth;
                        break;
                    }
                } else if (inMarkedResult && (token.name == "u" || token.name == "tab")) {
                    break; // text of the result the mark stands for
                }
            }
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
            // Hex bytes are written back in lowercase, and the ones inside a marked result are
            // dropped.
            if (inMarkedResult)
                break;
            out += "\\'";
            out += hex[(token.parameter >> 4) & 15];
            out += hex[token.parameter & 15];
            break;
        case Token::Kind::Text:
            // The size is checked before appending, so one token can take the instruction past 256
            // bytes.
            if (instructionDepth >= 0 && instruction.size() < 256)
                instruction += token.data.toByteArray();
            if (inMarkedResult)
                break;
            for (char c : token.data) {
                // Bytes from 0x80 up become hex escapes, so byte 0xE9 is written as \'e9 and the
                // output stays 7-bit.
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
