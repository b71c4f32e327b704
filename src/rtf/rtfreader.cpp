#include "rtf/rtfreader.h"

#include "rtf/rtfreaderimpl.h"

#include "rtf/rtfdocumentbuilder.h"

#include <QTextCursor>
#include <QTextDocument>

namespace quelt::rtf {

namespace {

bool structuralWord(QByteArrayView name)
{
    return name == "tab" || name == "par" || name == "line" || name == "cell" || name == "row"
        || name == "nestcell" || name == "sect" || name == "page";
}

} // namespace

Reader::Reader(QByteArrayView data, DocumentSink &sink, const ReadLimits &limits)
    : m_data(data), m_tokens(data), m_out(sink), m_sink(&sink), m_limits(limits), m_wantsPictures(sink.wantsPictures())
{
    m_out.attach(m_tables);
    m_notes.attach(m_tables);
    m_pictureBytesLeft = limits.maxDocumentPictureBytes;
    m_stack.reserve(64);
    // This root entry stands for "outside any group". `closeGroup` never pops it, so `state()`
    // always has an entry to return.
    m_stack.emplace_back();
}

void Reader::run()
{
    for (;;) {
        const Token token = m_tokens.next();
        // Read before it is cleared, so a '*' counts as a pending star only when it is the very
        // first token after '{'.
        const bool groupStart = m_groupJustOpened;
        m_groupJustOpened = false;
        // The group opened with a '*' that is not followed by a word, so it was plain text. It is
        // emitted before this token so the order of the text is kept.
        if (m_starPending && token.kind != Token::Kind::ControlWord) {
            m_starPending = false; // a '*' that is only text
            text("*");
        }
        switch (token.kind) {
        case Token::Kind::End:
            finishDocument();
            return;
        case Token::Kind::GroupOpen:
            m_fallbackToSkip = 0;
            m_ignorableNext = false;
            openGroup();
            m_groupJustOpened = true;
            break;
        case Token::Kind::GroupClose:
            m_fallbackToSkip = 0;
            m_ignorableNext = false;
            closeGroup();
            // The document is its first group: what comes after it is no part of it.
            if (m_stack.size() == 1 && m_overflowDepth == 0) {
                finishDocument();
                return;
            }
            break;
        case Token::Kind::ControlWord:
            if (m_starPending) {
                // "{*\\word": a writer that dropped the backslash of \\*.
                m_starPending = false;
                m_ignorableNext = true;
            }
            controlWord(token);
            break;
        case Token::Kind::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case Token::Kind::HexByte:
            // A hex byte counts as one fallback character; only when none is pending does it
            // become content.
            if (!consumeFallback())
                hexByte(token.parameter);
            break;
        case Token::Kind::Text:
            // A lone '*' right after '{' is held until the next token shows whether it stood for
            // \*. While a fallback is pending it is text and is skipped as fallback instead.
            if (groupStart && token.data == QByteArrayView("*") && m_fallbackToSkip == 0) {
                m_starPending = true;
                break;
            }
            text(token.data);
            break;
        case Token::Kind::Binary:
            binary(token.data);
            break;
        }
    }
}

void Reader::finishDocument()
{
    m_fallbackToSkip = 0;
    prepareSurrogate();
    // Groups left open at the end close here, so notes and shapes end properly.
    while (m_stack.size() > 1 && (state().note || state().shapeText))
        closeGroup();
    flushText();
    // If groups are still open, the innermost group's paragraph is the last one; otherwise it is
    // the paragraph saved when the last root-level group closed.
    const ParaState &last = m_stack.size() > 1 ? state().para : m_lastRootPara;
    m_sink->endListText();
    m_listTextOpen = false;
    m_sink->resolveListText(last);
    finishNotes(last);
    m_out.finish(last);
}

void Reader::openGroup()
{
    // Past the depth cap, groups are only counted and not pushed, so their content is read into
    // the enclosing state. Once `m_overflowDepth` is above zero every further open counts too,
    // which keeps it matched with the closes.
    if (m_overflowDepth > 0 || int(m_stack.size()) > m_limits.maxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    // This is reset on the parent before the copy, so the new group also starts with no run kind.
    m_stack.back().runKind = 0; // a group ends the run kind, as LibreOffice reads it
    // The new group starts as a copy of its parent; whatever it changes vanishes when it is
    // popped.
    m_stack.push_back(m_stack.back());
    GroupState &s = state();
    // `m_styleSheetDepth` is the stack size at the \stylesheet group. For example, a style sheet
    // at size 3 has its entries at size 4, and each entry starts from the default properties.
    if (s.destination == Destination::StyleSheet && m_stack.size() == m_styleSheetDepth + 1) {
        // Each style entry describes its properties from plain text.
        s.chr = m_tables.defaultChar;
        s.para = m_tables.defaultPara;
        s.explicitProperties = 0;
        m_styleNumber = 0;
        m_styleKind = StyleKind::Paragraph;
        m_styleBasedOn = -1;
        m_styleNext = -1;
        m_styleNameBytes.clear();
        m_styleName.clear();
    }
}

void Reader::closeGroup()
{
    // Overflow groups close without touching the stack.
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // more closing braces than opening ones: ignore the extra ones
    prepareSurrogate();
    // The group is copied before the pop because the handlers below need it after `state()` has
    // become the parent.
    const GroupState closed = m_stack.back();
    m_stack.pop_back();
    if (m_stack.size() == 1)
        m_lastRootPara = closed.para; // what the last paragraph ends with
    // These endings happen only when the outermost group with the flag closes; a nested group
    // whose parent has the same flag changes nothing.
    if (closed.listText && !state().listText) {
        flushText();
        m_sink->endListText();
        m_listTextOpen = false;
    }
    if (closed.shapeText && !state().shapeText)
        endShapeText(closed);
    if (closed.note && !state().note)
        endNote(closed);
    // A field without a result still shows its symbol.
    if (closed.field >= 0 && closed.field != state().field && !m_fields[size_t(closed.field)].resultSeen) {
        m_fields[size_t(closed.field)].resultSeen = true;
        showSymbol(closed.field);
    }
    finishGroup(closed);
}

void Reader::finishGroup(const GroupState &closed)
{
    // Most cases act only when the destination itself ends (the parent's destination differs), not
    // when a subgroup inside it closes.
    const Destination outer = state().destination;
    switch (closed.destination) {
    case Destination::FontTable:
        // The last font entry is committed here even without its closing ';'.
        if (!m_fontNameBytes.isEmpty() || !m_fontName.isEmpty())
            commitFont();
        if (outer != Destination::FontTable) {
            flushText();
            // The pending run is flushed before the sink's formats are invalidated.
            m_sink->invalidateFormats();
        }
        break;
    case Destination::ColorTable:
        if (outer != Destination::ColorTable) {
            flushText();
            m_sink->invalidateFormats();
        }
        break;
    case Destination::StyleSheet:
        // After the pop, a stack size equal to `m_styleSheetDepth` means an entry just closed:
        // with the style sheet at 3, an entry pops from 4 to 3 and is committed.
        if (outer == Destination::StyleSheet && m_stack.size() == m_styleSheetDepth)
            commitStyle(closed);
        break;
    case Destination::DefaultChar:
        if (outer != Destination::DefaultChar) {
            // A font given in \defchp moves to `defaultFont`: `closed.chr.font` 3 gives
            // `defaultFont` 3, while `defaultChar.font` stays -1.
            m_tables.defaultChar = closed.chr;
            if (closed.chr.font >= 0)
                m_tables.defaultFont = closed.chr.font;
            m_tables.defaultChar.font = -1;
            state().chr = m_tables.defaultChar;
            flushText();
            m_sink->invalidateFormats();
        }
        break;
    case Destination::DefaultPara:
        if (outer != Destination::DefaultPara) {
            m_tables.defaultPara = closed.para;
            state().para = m_tables.defaultPara;
        }
        break;
    case Destination::Picture:
        if (outer != Destination::Picture)
            finishPicture();
        break;
    case Destination::ShapeInstance:
        // Back in the \shp group: its \shprslt only repeats what was read.
        if (outer == Destination::Shape)
            state().shapeInstanceRead = true;
        break;
    case Destination::FieldInstruction:
        // Pending bytes of the instruction are decoded when its group closes, so none are left for
        // another field.
        flushFieldBytes();
        break;
    case Destination::Kept:
        if (outer != Destination::Kept)
            endKept();
        break;
    case Destination::CommentRangeStart:
    case Destination::CommentRangeEnd:
        if (outer == Destination::Body) {
            flushText();
            // `std::exchange` empties the id for the next range before it is passed on trimmed.
            m_sink->commentRange(closed.destination == Destination::CommentRangeStart,
                                 std::exchange(m_commentRangeId, QString()).trimmed());
        }
        break;
    case Destination::ListLevel:
    case Destination::List:
    case Destination::ListOverride:
    case Destination::ListOverrideLevel:
        if (outer != closed.destination)
            finishListGroup(closed.destination);
        break;
    case Destination::OldNumbering:
        if (outer != Destination::OldNumbering)
            finishOldNumbering();
        break;
    default:
        break;
    }
}

void Reader::controlWord(const Token &token)
{
    const Destination d = state().destination;
    if (d == Destination::Skip)
        return;
    // \* applies only to the word right after it, so the flag is cleared whatever that word turns
    // out to be.
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;

    const ControlWord *word = findControlWord(token.name);
    // Inside a Unicode choice, every word but the one that carries its Unicode text is ignored.
    if (d == Destination::UnicodeChoice) {
        if (word && word->kind == WordKind::Action && Action(word->code) == Action::UnicodeText)
            doAction(Action::UnicodeText, token);
        return;
    }
    if (m_fallbackToSkip > 0 && !(word && word->kind == WordKind::Action && Action(word->code) == Action::Unicode)) {
        // A tab or a paragraph's end is never a character's fallback: writers that
        // leave the fallback out still mean them.
        if (!structuralWord(token.name)) {
            --m_fallbackToSkip;
            return;
        }
        m_fallbackToSkip = 0;
    }
    if (!word) {
        // An unknown word after \* makes the whole group skipped; any other unknown word is
        // ignored.
        if (ignorable)
            state().destination = Destination::Skip;
        return;
    }
    switch (word->kind) {
    case WordKind::Toggle:
        // A toggle is off only with parameter 0: \b0 gives 0, while \b and \b1 give `word->value`.
        setProperty(Property(word->code), token.hasParameter && token.parameter == 0 ? 0 : word->value);
        break;
    case WordKind::Value:
        setProperty(Property(word->code), token.hasParameter ? token.parameter : word->value);
        break;
    case WordKind::Flag:
        setProperty(Property(word->code), word->value);
        break;
    case WordKind::Symbol:
        character(char32_t(word->value));
        break;
    case WordKind::Destination:
        // Only a kept destination opened from the body is recorded, and this happens before
        // `enterDestination` changes the destination.
        if (Destination(word->code) == Destination::Kept && state().destination == Destination::Body)
            beginKept(token.name);
        enterDestination(Destination(word->code));
        break;
    case WordKind::Action:
        doAction(Action(word->code), token);
        break;
    }
}

void Reader::controlSymbol(char symbol)
{
    const Destination d = state().destination;
    if (d == Destination::Skip || d == Destination::UnicodeChoice)
        return;
    if (symbol == '*') {
        // Checked before the fallback, so \* never uses up a fallback character.
        m_ignorableNext = true;
        return;
    }
    // Every other symbol counts as one fallback character.
    if (consumeFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    // Escaped braces and backslashes go through `text()`, so each destination treats them as its
    // own text.
    case '}': {
        const char c = symbol;
        text(QByteArrayView(&c, 1));
        break;
    }
    case '~':
        // \~ is a non-breaking space, \- a soft hyphen, and \_ a non-breaking hyphen.
        character(0x00A0);
        break;
    case '-':
        character(0x00AD);
        break;
    case '_':
        character(0x2011);
        break;
    case '\t':
        character(u'\t');
        break;
    default:
        break; // \: \| and unknown symbols mean nothing here
    }
}

// The bytes of a field instruction are held, like a font name's, until the text they
// belong to is complete: a double-byte character comes in two \'hh symbols.
void Reader::appendFieldBytes(QByteArrayView bytes)
{
    const int field = state().field;
    // Instruction bytes outside a field are dropped.
    if (field < 0)
        return;
    const int page = codePage();
    // Bytes of another field or code page are decoded first, so one decode never mixes them.
    if (field != m_fieldBytesField || page != m_fieldBytesCodePage)
        flushFieldBytes();
    m_fieldBytesField = field;
    m_fieldBytesCodePage = page;
    m_fieldBytes.append(bytes);
}

void Reader::flushFieldBytes()
{
    if (m_fieldBytes.isEmpty())
        return;
    // The bytes are decoded into the instruction of the field they were gathered for, not the
    // current one.
    m_decoder.append(m_fieldBytesCodePage, m_fieldBytes, m_fields[size_t(m_fieldBytesField)].instruction);
    m_fieldBytes.clear();
}

bool Reader::consumeFallback()
{
    if (m_fallbackToSkip <= 0)
        return false;
    --m_fallbackToSkip;
    return true;
}

void Reader::hexByte(int byte)
{
    const char b = char(byte);
    switch (state().destination) {
    case Destination::Body:
        appendBodyBytes(QByteArrayView(&b, 1));
        break;
    case Destination::FontTable:
        m_fontNameBytes.append(b);
        break;
    case Destination::StyleSheet:
        appendStyleNameBytes(QByteArrayView(&b, 1));
        break;
    case Destination::Kept: {
        QString decoded;
        m_decoder.append(codePage(), QByteArrayView(&b, 1), decoded);
        appendKeptText(decoded);
        break;
    }
    case Destination::FieldInstruction:
        appendFieldBytes(QByteArrayView(&b, 1));
        break;
    case Destination::OldNumberingBefore:
    case Destination::OldNumberingAfter: {
        QString decoded;
        m_decoder.append(m_tables.codePageOf(m_pnFont), QByteArrayView(&b, 1), decoded);
        appendOldNumberingText(decoded);
        break;
    }
    case Destination::LevelText:
        // The bytes below a blank are the level text's length and its placeholders.
        if (m_levelText.size() < MaxLevelText) {
            // For example, \'02\'00. keeps U+0002 and U+0000 as they are, then decodes the period.
            if (byte < 0x20)
                m_levelText += QChar(char16_t(byte));
            else
                m_decoder.append(codePage(), QByteArrayView(&b, 1), m_levelText);
        }
        break;
    default:
        break;
    }
}

void Reader::text(QByteArrayView bytes)
{
    // A pending fallback consumes text one byte each. With 1 pending and "?abc", the '?' is
    // skipped and "abc" goes on.
    if (m_fallbackToSkip > 0) {
        const qsizetype n = qMin<qsizetype>(m_fallbackToSkip, bytes.size());
        m_fallbackToSkip -= int(n);
        bytes = bytes.sliced(n);
    }
    if (bytes.isEmpty())
        return;
    switch (state().destination) {
    case Destination::Body:
        appendBodyBytes(bytes);
        break;
    case Destination::FontTable:
        // Each ';' ends a font entry; other bytes wait in `m_fontNameBytes` until the entry's code
        // page is known.
        for (char c : bytes) {
            if (c == ';')
                commitFont();
            else
                m_fontNameBytes.append(c);
        }
        break;
    case Destination::StyleSheet:
        appendStyleNameBytes(bytes);
        break;
    case Destination::Kept: {
        QString decoded;
        m_decoder.append(codePage(), bytes, decoded);
        appendKeptText(decoded);
        break;
    }
    case Destination::CommentRangeStart:
    case Destination::CommentRangeEnd:
        // Appended only while shorter than 64, at most 64 bytes at a time, so the id stays under
        // 128 characters (63 + 64 = 127).
        if (m_commentRangeId.size() < 64)
            m_commentRangeId += QString::fromLatin1(bytes.first(qMin<qsizetype>(bytes.size(), 64)));
        break;
    case Destination::ColorTable:
        // In the colour table only ';' matters: each one commits the colour read since the last.
        for (char c : bytes) {
            if (c == ';')
                commitColour();
        }
        break;
    case Destination::FieldInstruction:
        appendFieldBytes(bytes);
        break;
    case Destination::Picture:
        // Picture text is gathered only when the sink wants pictures, and `appendHex` enforces the
        // per-picture byte limit.
        if (m_wantsPictures)
            m_picture.appendHex(bytes, m_limits.maxPictureBytes);
        break;
    case Destination::ShapePropertyName:
        if (m_shapePropertyName.size() < 64)
            m_shapePropertyName += QString::fromLatin1(bytes.first(qMin<qsizetype>(bytes.size(), 64)));
        break;
    case Destination::LevelText:
        if (m_levelText.size() < MaxLevelText)
            m_decoder.append(codePage(), bytes.first(qMin<qsizetype>(bytes.size(), MaxLevelText)), m_levelText);
        break;
    case Destination::OldNumberingBefore:
    case Destination::OldNumberingAfter: {
        QString decoded;
        m_decoder.append(m_tables.codePageOf(m_pnFont), bytes.first(qMin<qsizetype>(bytes.size(), MaxLevelText)), decoded);
        appendOldNumberingText(decoded);
        break;
    }
    default:
        break;
    }
}

void Reader::binary(QByteArrayView bytes)
{
    if (state().destination == Destination::Picture && m_wantsPictures)
        m_picture.appendBinary(bytes, m_limits.maxPictureBytes);
}

void Reader::character(char32_t c)
{
    // A held high surrogate followed by a low one forms a pair, which is shown only in the body.
    // Any other character turns the held one into U+FFFD and is then handled on its own.
    if (m_highSurrogate) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (QChar::isLowSurrogate(c)) {
            const char16_t pair[2] = {high, char16_t(c)};
            if (state().destination == Destination::Body)
                appendBodyText(QStringView(pair, 2));
            return;
        }
        character(0xFFFD);
    }
    if (QChar::isHighSurrogate(c)) {
        m_highSurrogate = char16_t(c);
        return;
    }
    // A low surrogate without a high one before it becomes U+FFFD.
    if (QChar::isLowSurrogate(c))
        c = 0xFFFD;
    char16_t unit = char16_t(c);
    switch (state().destination) {
    case Destination::Body:
        if (unit >= 0xF020 && unit <= 0xF0FF) {
            // Private-use codes of symbol fonts: the Symbol font's have Unicode
            // equivalents, and a list marker's bullets show as bullets in any font.
            if (codePage() == SymbolFontCodePage && symbolFontUnicode(unit - 0xF000))
                unit = symbolFontUnicode(unit - 0xF000);
            else if (state().listText && unit == 0xF0B7)
                unit = 0x2022;
            else if (state().listText && unit == 0xF0A7)
                unit = 0x25AA;
        }
        appendBodyText(QStringView(&unit, 1));
        break;
    case Destination::OldNumberingBefore:
    case Destination::OldNumberingAfter:
        appendOldNumberingText(QStringView(&unit, 1));
        break;
    case Destination::Kept:
        // A line separator in kept text becomes a newline.
        if (unit == 0x2028)
            unit = u'\n';
        appendKeptText(QStringView(&unit, 1));
        break;
    case Destination::FontTable:
        // Name bytes gathered so far are decoded first, so they stay ahead of this character.
        m_decoder.append(fontEntryCodePage(), m_fontNameBytes, m_fontName);
        m_fontNameBytes.clear();
        m_fontName += QChar(unit);
        break;
    case Destination::StyleSheet:
        // The cap counts undecoded bytes too; characters beyond `MaxStyleName` are dropped.
        if (m_styleName.size() + m_styleNameBytes.size() < MaxStyleName) {
            m_decoder.append(codePage(), m_styleNameBytes, m_styleName);
            m_styleNameBytes.clear();
            m_styleName += QChar(unit);
        }
        break;
    case Destination::FieldInstruction:
        if (state().field >= 0) {
            // Flushed first, so bytes read before this character stay ahead of it in the
            // instruction.
            flushFieldBytes();
            m_fields[size_t(state().field)].instruction += QChar(unit);
        }
        break;
    case Destination::LevelText:
        if (m_levelText.size() < MaxLevelText)
            m_levelText += QChar(unit);
        break;
    default:
        break;
    }
}

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    // Leading spaces, tabs and line breaks are skipped; empty or all-blank data fails the check.
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

ReadResult readRtf(const QByteArray &data, DocumentSink &sink, const ReadLimits &limits)
{
    // Only the signature can make the read fail; past it, damaged input still gives an ok result.
    if (!looksLikeRtf(data))
        return {false, QStringLiteral("The file is not an RTF document.")};
    Reader reader(data, sink, limits);
    reader.run();
    return {};
}

ReadResult readRtf(const QByteArray &data, QTextDocument *doc, const ReadLimits &limits)
{
    // With undo off, the load is no undo step; the previous setting is restored after the read.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    ReadResult result;
    {
        // All changes go into one edit block, which ends before undo is switched back on.
        QTextCursor editBlock(doc);
        editBlock.beginEditBlock();
        DocumentBuilder builder(doc);
        result = readRtf(data, builder, limits);
        editBlock.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    return result;
}

} // namespace quelt::rtf
