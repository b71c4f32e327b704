#include "rtf/rtfreader.h"

#include "rtf/rtfcontrolwords.h"
#include "rtf/rtfdocumentbuilder.h"
#include "rtf/rtffields.h"
#include "rtf/rtfpicture.h"
#include "rtf/rtftokenizer.h"

#include <QTextDocument>

#include <vector>

namespace quelt::rtf {

namespace {

// Caps on what a hostile file can make the reader keep.
constexpr qsizetype MaxColumns = TableRecording::MaxColumns;
constexpr int MaxTableWidth = 31680 * 4; // twips: four times the widest page there is
constexpr size_t MaxFields = 1 << 20;
constexpr qsizetype MaxFonts = 4096;
constexpr qsizetype MaxColours = 4096;

// A style sheet entry: the properties that \sN stands for.
struct Style {
    CharState chr;
    ParaState para;
};

// Listens to the tokenizer and sends the document's content to the builder.
class Reader
{
public:
    Reader(QByteArrayView data, QTextDocument *doc, const ReadLimits &limits)
        : m_tokens(data), m_doc(doc), m_limits(limits), m_builder(doc, m_tables)
    {
        m_stack.reserve(64);
        m_stack.emplace_back();
    }

    void run();
    void applyDefaultFont();

private:
    GroupState &state() { return m_stack.back(); }

    void openGroup();
    void closeGroup();
    void finishGroup(const GroupState &closed);
    void controlWord(const Token &token);
    void controlSymbol(char symbol);
    void hexByte(int byte);
    void text(QByteArrayView bytes);
    void binary(QByteArrayView bytes);
    void character(char32_t c);

    void setProperty(Property property, int value);
    void doAction(Action action, const Token &token);
    void enterDestination(Destination destination);

    void prepareBody();
    void prepareSurrogate();
    void commitFont();
    void commitColour();
    enum class StyleScope { ParagraphAndCharacters, Characters };
    void applyStyle(int number, StyleScope scope);
    void finishPicture();
    int codePage() { return m_tables.codePageOf(state().chr.font); }
    int fontEntryCodePage() const;
    bool consumeFallback();

    Tokenizer m_tokens;
    QTextDocument *m_doc;
    ReadLimits m_limits;
    DocumentTables m_tables;
    DocumentBuilder m_builder;
    CodePageDecoder m_decoder; // for the text of tables and field instructions

    std::vector<GroupState> m_stack;  // the outermost entry stands for "outside any group"
    int m_overflowDepth = 0;          // groups opened beyond the depth cap
    int m_fallbackToSkip = 0;         // what is left of the \uN fallback
    bool m_ignorableNext = false;     // just after \*
    char16_t m_highSurrogate = 0;

    // \fonttbl entry being read
    int m_fontNumber = 0;
    int m_fontCharset = -1;
    int m_fontCodePage = 0;
    QByteArray m_fontNameBytes;
    QString m_fontName;

    // \colortbl entry being read
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colourGiven = false;

    QHash<int, Style> m_styles;
    int m_styleNumber = 0;

    std::vector<QString> m_fieldInstructions;
    PictureData m_picture;
    bool m_choiceTaken = false; // a \shppict / \nonshppict alternative was shown
    bool m_borderSidePending = false;
    ParaState m_lastRootPara;
};

void Reader::run()
{
    for (;;) {
        const Token token = m_tokens.next();
        switch (token.kind) {
        case Token::Kind::End:
            m_fallbackToSkip = 0;
            prepareSurrogate();
            m_builder.finish(m_stack.size() > 1 ? state().para : m_lastRootPara);
            return;
        case Token::Kind::GroupOpen:
            m_fallbackToSkip = 0;
            m_ignorableNext = false;
            openGroup();
            break;
        case Token::Kind::GroupClose:
            m_fallbackToSkip = 0;
            m_ignorableNext = false;
            closeGroup();
            break;
        case Token::Kind::ControlWord:
            controlWord(token);
            break;
        case Token::Kind::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case Token::Kind::HexByte:
            if (!consumeFallback())
                hexByte(token.parameter);
            break;
        case Token::Kind::Text:
            text(token.data);
            break;
        case Token::Kind::Binary:
            binary(token.data);
            break;
        }
    }
}

void Reader::openGroup()
{
    if (m_overflowDepth > 0 || int(m_stack.size()) > m_limits.maxGroupDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
    GroupState &s = state();
    if (s.destination == Destination::StyleSheet) {
        // Each style entry describes its properties from plain text.
        s.chr = m_tables.defaultChar;
        s.para = m_tables.defaultPara;
        m_styleNumber = 0;
    }
}

void Reader::closeGroup()
{
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // more closing braces than opening ones: ignore the extra ones
    prepareSurrogate();
    const GroupState closed = m_stack.back();
    m_stack.pop_back();
    if (m_stack.size() == 1)
        m_lastRootPara = closed.para; // what the last paragraph ends with
    finishGroup(closed);
}

void Reader::finishGroup(const GroupState &closed)
{
    const Destination outer = state().destination;
    switch (closed.destination) {
    case Destination::FontTable:
        if (!m_fontNameBytes.isEmpty() || !m_fontName.isEmpty())
            commitFont();
        if (outer != Destination::FontTable)
            m_builder.invalidateFormats();
        break;
    case Destination::ColorTable:
        if (outer != Destination::ColorTable)
            m_builder.invalidateFormats();
        break;
    case Destination::StyleSheet:
        if (outer == Destination::StyleSheet)
            m_styles.insert(m_styleNumber, Style{closed.chr, closed.para});
        break;
    case Destination::DefaultChar:
        if (outer != Destination::DefaultChar) {
            m_tables.defaultChar = closed.chr;
            if (closed.chr.font >= 0)
                m_tables.defaultFont = closed.chr.font;
            m_tables.defaultChar.font = -1;
            state().chr = m_tables.defaultChar;
            m_builder.invalidateFormats();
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
    default:
        break;
    }
}

void Reader::controlWord(const Token &token)
{
    const Destination d = state().destination;
    if (d == Destination::Skip)
        return;
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;

    const ControlWord *word = findControlWord(token.name);
    if (d == Destination::UnicodeChoice) {
        if (word && word->kind == WordKind::Action && Action(word->code) == Action::UnicodeText)
            doAction(Action::UnicodeText, token);
        return;
    }
    if (m_fallbackToSkip > 0 && !(word && word->kind == WordKind::Action && Action(word->code) == Action::Unicode)) {
        --m_fallbackToSkip;
        return;
    }
    if (!word) {
        if (ignorable)
            state().destination = Destination::Skip;
        return;
    }
    switch (word->kind) {
    case WordKind::Toggle:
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
        m_ignorableNext = true;
        return;
    }
    if (consumeFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}': {
        const char c = symbol;
        text(QByteArrayView(&c, 1));
        break;
    }
    case '~':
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
        prepareBody();
        m_builder.appendBytes(QByteArrayView(&b, 1), codePage(), state().chr);
        break;
    case Destination::FontTable:
        m_fontNameBytes.append(b);
        break;
    case Destination::FieldInstruction: {
        if (state().field >= 0)
            m_decoder.append(codePage(), QByteArrayView(&b, 1), m_fieldInstructions[size_t(state().field)]);
        break;
    }
    default:
        break;
    }
}

void Reader::text(QByteArrayView bytes)
{
    if (m_fallbackToSkip > 0) {
        const qsizetype n = qMin<qsizetype>(m_fallbackToSkip, bytes.size());
        m_fallbackToSkip -= int(n);
        bytes = bytes.sliced(n);
    }
    if (bytes.isEmpty())
        return;
    switch (state().destination) {
    case Destination::Body:
        prepareBody();
        m_builder.appendBytes(bytes, codePage(), state().chr);
        break;
    case Destination::FontTable:
        for (char c : bytes) {
            if (c == ';')
                commitFont();
            else
                m_fontNameBytes.append(c);
        }
        break;
    case Destination::ColorTable:
        for (char c : bytes) {
            if (c == ';')
                commitColour();
        }
        break;
    case Destination::FieldInstruction:
        if (state().field >= 0)
            m_decoder.append(codePage(), bytes, m_fieldInstructions[size_t(state().field)]);
        break;
    case Destination::Picture:
        m_picture.appendHex(bytes, m_limits.maxPictureBytes);
        break;
    default:
        break;
    }
}

void Reader::binary(QByteArrayView bytes)
{
    if (state().destination == Destination::Picture)
        m_picture.appendBinary(bytes, m_limits.maxPictureBytes);
}

void Reader::character(char32_t c)
{
    if (m_highSurrogate) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (QChar::isLowSurrogate(c)) {
            const char16_t pair[2] = {high, char16_t(c)};
            if (state().destination == Destination::Body) {
                prepareBody();
                m_builder.appendText(QStringView(pair, 2), state().chr);
            }
            return;
        }
        character(0xFFFD);
    }
    if (QChar::isHighSurrogate(c)) {
        m_highSurrogate = char16_t(c);
        return;
    }
    if (QChar::isLowSurrogate(c))
        c = 0xFFFD;
    const char16_t unit = char16_t(c);
    switch (state().destination) {
    case Destination::Body:
        prepareBody();
        m_builder.appendText(QStringView(&unit, 1), state().chr);
        break;
    case Destination::FontTable:
        m_decoder.append(fontEntryCodePage(), m_fontNameBytes, m_fontName);
        m_fontNameBytes.clear();
        m_fontName += QChar(unit);
        break;
    case Destination::FieldInstruction:
        if (state().field >= 0)
            m_fieldInstructions[size_t(state().field)] += QChar(unit);
        break;
    default:
        break;
    }
}

// The document's default font is the RTF default font (\deffN) at the size and with
// the attributes of \defchp: the editor shows it as its base font.
void Reader::applyDefaultFont()
{
    QFont font = m_doc->defaultFont();
    const QString family = m_tables.fontName(-1);
    if (!family.isEmpty())
        font.setFamilies({family});
    const CharState &chr = m_tables.defaultChar;
    font.setPointSizeF(qBound(2, chr.halfPoints, 3276) / 2.0);
    font.setBold(chr.bold);
    font.setItalic(chr.italic);
    font.setUnderline(chr.underline != 0);
    font.setStrikeOut(chr.strike);
    m_doc->setDefaultFont(font);
}

void Reader::setProperty(Property property, int value)
{
    GroupState &s = state();
    CharState &chr = s.chr;
    ParaState &para = s.para;
    switch (property) {
    case Property::Bold: chr.bold = value != 0; break;
    case Property::Italic: chr.italic = value != 0; break;
    case Property::Strike: chr.strike = value != 0; break;
    case Property::Hidden: chr.hidden = value != 0; break;
    case Property::Caps: chr.caps = value != 0; break;
    case Property::SmallCaps: chr.smallCaps = value != 0; break;
    case Property::Underline: chr.underline = quint8(qBound(0, value, 6)); break;
    case Property::FontSize: chr.halfPoints = value; break;
    case Property::Font:
        if (s.destination == Destination::FontTable)
            m_fontNumber = value;
        else
            chr.font = value;
        break;
    case Property::Foreground: chr.foreground = value; break;
    case Property::Background: chr.background = value; break;
    case Property::Position: chr.position = VerticalPosition(value); break;

    case Property::Alignment: para.alignment = ParagraphAlignment(value); break;
    case Property::LeftIndent: para.leftIndent = value; break;
    case Property::RightIndent: para.rightIndent = value; break;
    case Property::FirstIndent: para.firstIndent = value; break;
    case Property::SpaceBefore: para.spaceBefore = value; break;
    case Property::SpaceAfter: para.spaceAfter = value; break;
    case Property::LineSpacing: para.lineSpacing = value; break;
    case Property::LineMultiple: para.lineMultiple = value != 0; break;
    case Property::InTable: para.inTable = value != 0; break;
    case Property::NestLevel:
        para.nestLevel = value;
        para.inTable = value > 0;
        break;

    case Property::UnicodeSkip: s.unicodeSkip = qBound(0, value, 16); break;

    case Property::CharacterSet:
    case Property::AnsiCodePage:
        if (value > 0)
            m_tables.codePage = value;
        break;
    case Property::DefaultFont:
        m_tables.defaultFont = value;
        m_builder.invalidateFormats();
        break;

    case Property::FontCharset: m_fontCharset = value; break;
    case Property::FontCodePage: m_fontCodePage = value; break;
    case Property::Red: m_red = value; m_colourGiven = true; break;
    case Property::Green: m_green = value; m_colourGiven = true; break;
    case Property::Blue: m_blue = value; m_colourGiven = true; break;

    case Property::PictureType: m_picture.type = PictureType(value); break;
    case Property::PictureWidth: m_picture.width = value; break;
    case Property::PictureHeight: m_picture.height = value; break;
    case Property::PictureGoalWidth: m_picture.goalWidth = value; break;
    case Property::PictureGoalHeight: m_picture.goalHeight = value; break;
    case Property::PictureScaleX: m_picture.scaleX = value; break;
    case Property::PictureScaleY: m_picture.scaleY = value; break;
    case Property::BitmapBitsPerPixel: m_picture.bitsPerPixel = value; break;
    case Property::BitmapWidthBytes: m_picture.widthBytes = value; break;

    case Property::CellPadding: m_builder.row().cellPadding = qBound(0, value, MaxTableWidth); break;
    }
}

void Reader::doAction(Action action, const Token &token)
{
    GroupState &s = state();
    switch (action) {
    case Action::Paragraph:
        if (s.destination == Destination::Body) {
            prepareBody();
            m_builder.endParagraph(s.para, s.chr);
        }
        break;
    case Action::ParagraphReset:
        s.para = m_tables.defaultPara;
        m_borderSidePending = false;
        break;
    case Action::PlainReset: {
        const int link = s.chr.link;
        s.chr = m_tables.defaultChar;
        s.chr.link = link;
        break;
    }
    case Action::Unicode: {
        int value = token.parameter;
        if (value < 0 && value >= -32768)
            value += 65536;
        if (token.hasParameter && value >= 0 && value <= 0xFFFF)
            character(char32_t(value));
        m_fallbackToSkip = s.unicodeSkip;
        break;
    }
    case Action::Cell:
        if (s.destination == Destination::Body) {
            if (s.para.nestLevel > 1)
                break; // a nested table's \cell (old writers): kept in the outer cell
            m_builder.place(Placement::Table);
            m_builder.endCell(s.para);
        }
        break;
    case Action::Row:
        if (s.destination == Destination::Body && s.para.nestLevel <= 1)
            m_builder.endRow();
        break;
    case Action::NestedCell:
    case Action::NestedRow:
        // Nested tables are read as paragraphs of the outer cell.
        if (s.destination == Destination::Body && action == Action::NestedCell) {
            prepareBody();
            m_builder.endParagraph(s.para, s.chr);
        }
        break;
    case Action::RowReset:
        if (s.para.nestLevel <= 1)
            m_builder.row() = RowDefinition{};
        break;
    case Action::CellBoundary:
        if (s.para.nestLevel <= 1 && m_builder.row().cellRights.size() < MaxColumns)
            m_builder.row().cellRights.append(qBound(0, token.parameter, MaxTableWidth));
        break;
    case Action::Style:
        if (s.destination == Destination::StyleSheet)
            m_styleNumber = token.parameter;
        else if (token.name == "s")
            applyStyle(token.parameter, StyleScope::ParagraphAndCharacters);
        else if (token.name == "cs")
            applyStyle(token.parameter, StyleScope::Characters);
        break;
    case Action::BorderSide:
        m_borderSidePending = token.name.startsWith("clbrdr") || token.name.startsWith("trbrdr");
        break;
    case Action::BorderStyle:
        if (m_borderSidePending)
            m_builder.row().bordered = true;
        m_borderSidePending = false;
        break;
    case Action::BorderNone:
        m_borderSidePending = false;
        break;
    case Action::ShapePicture:
        if (m_choiceTaken)
            s.destination = Destination::Skip;
        else
            s.pictureChoice = true;
        break;
    case Action::Field:
        if (m_fieldInstructions.size() < MaxFields) {
            m_fieldInstructions.emplace_back();
            s.field = int(m_fieldInstructions.size() - 1);
        } else {
            s.field = -1;
        }
        break;
    case Action::FieldResult:
        if (s.field >= 0) {
            const QString target = hyperlinkTarget(m_fieldInstructions[size_t(s.field)]);
            if (!target.isEmpty()) {
                m_tables.links.append(target);
                s.chr.link = int(m_tables.links.size() - 1);
            }
        }
        if (s.destination == Destination::FieldInstruction)
            s.destination = Destination::Body;
        break;
    case Action::UnicodeText:
        if (s.destination == Destination::UnicodeChoice)
            s.destination = s.choiceOuter;
        break;
    }
}

void Reader::enterDestination(Destination destination)
{
    GroupState &s = state();
    switch (destination) {
    case Destination::FontTable:
        m_fontNumber = 0;
        m_fontCharset = -1;
        m_fontCodePage = 0;
        m_fontNameBytes.clear();
        m_fontName.clear();
        break;
    case Destination::ColorTable:
        m_tables.colours.clear();
        m_red = m_green = m_blue = 0;
        m_colourGiven = false;
        break;
    case Destination::DefaultChar:
        s.chr = CharState{};
        break;
    case Destination::DefaultPara:
        s.para = ParaState{};
        break;
    case Destination::Picture:
        m_picture = PictureData{};
        break;
    case Destination::UnicodeChoice:
        s.choiceOuter = s.destination;
        break;
    default:
        break;
    }
    // A destination inside an ignored one stays ignored.
    if (s.destination != Destination::Skip)
        s.destination = destination;
}

// A high surrogate that no low one follows is not text: show a replacement.
void Reader::prepareSurrogate()
{
    if (!m_highSurrogate)
        return;
    m_highSurrogate = 0;
    if (state().destination == Destination::Body) {
        const char16_t replacement = 0xFFFD;
        m_builder.appendText(QStringView(&replacement, 1), state().chr);
    }
}

void Reader::prepareBody()
{
    prepareSurrogate();
    const GroupState &s = state();
    m_builder.place(s.para.inTable ? Placement::Table : Placement::Body);
    if (!s.pictureChoice)
        m_choiceTaken = false;
}

int Reader::fontEntryCodePage() const
{
    if (m_fontCodePage > 0)
        return m_fontCodePage;
    const int fromCharset = codePageForCharset(m_fontCharset);
    return fromCharset ? fromCharset : m_tables.codePage;
}

void Reader::commitFont()
{
    m_decoder.append(fontEntryCodePage(), m_fontNameBytes, m_fontName);
    FontEntry entry;
    entry.name = m_fontName.trimmed();
    entry.codePage = m_fontCodePage > 0 ? m_fontCodePage : codePageForCharset(m_fontCharset);
    if (m_tables.fonts.size() < MaxFonts || m_tables.fonts.contains(m_fontNumber))
        m_tables.fonts.insert(m_fontNumber, entry);
    m_fontNameBytes.clear();
    m_fontName.clear();
    m_fontCharset = -1;
    m_fontCodePage = 0;
}

void Reader::commitColour()
{
    if (m_tables.colours.size() < MaxColours) {
        m_tables.colours.append(m_colourGiven ? QColor(qBound(0, m_red, 255), qBound(0, m_green, 255),
                                                       qBound(0, m_blue, 255))
                                              : QColor());
    }
    m_red = m_green = m_blue = 0;
    m_colourGiven = false;
}

void Reader::applyStyle(int number, StyleScope scope)
{
    const auto it = m_styles.constFind(number);
    if (it == m_styles.cend())
        return;
    GroupState &s = state();
    const int link = s.chr.link;
    s.chr = it->chr;
    s.chr.link = link;
    if (scope == StyleScope::Characters)
        return;
    const bool inTable = s.para.inTable;
    const int nestLevel = s.para.nestLevel;
    s.para = it->para;
    s.para.inTable = inTable;
    s.para.nestLevel = nestLevel;
}

void Reader::finishPicture()
{
    if (state().destination != Destination::Body)
        return;
    const DecodedPicture picture = decodePicture(m_picture, m_limits);
    m_picture = PictureData{};
    if (picture.outcome != PictureOutcome::Decoded)
        return;
    prepareBody();
    m_builder.appendImage(picture.image, picture.shownSize, state().chr);
    if (state().pictureChoice)
        m_choiceTaken = true;
}

} // namespace

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

ReadResult readRtf(const QByteArray &data, QTextDocument *doc, const ReadLimits &limits)
{
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    if (!looksLikeRtf(data)) {
        doc->setUndoRedoEnabled(undo);
        return {false, QStringLiteral("The file is not an RTF document.")};
    }
    {
        QTextCursor editBlock(doc);
        editBlock.beginEditBlock();
        Reader reader(data, doc, limits);
        reader.run();
        reader.applyDefaultFont();
        editBlock.endEditBlock();
    }
    doc->setUndoRedoEnabled(undo);
    return {};
}

} // namespace quelt::rtf
