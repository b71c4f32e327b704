#include "platform/richtextbox.h"

#include "platform/clipboard.h"
#include "core/failure.h"
#include "platform/colorvalue.h"
#include "platform/printer.h"
#include "platform/twips.h"
#include "rtf/documentfile.h"
#include "rtf/plaintext.h"
#include "rtf/rtfcharformat.h"
#include "rtf/rtfkept.h"
#include "rtf/rtfpicture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QFontDatabase>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QScopeGuard>
#include <memory>

namespace quelt {

namespace {

RtfFont rtfFontOf(const QFont &f)
{
    RtfFont font;
    font.Name = f.family();
    font.Size = rtf::pointSizeOf(f);
    font.Bold = f.bold();
    font.Italic = f.italic();
    font.Underline = f.underline();
    font.Strikethrough = f.strikeOut();
    return font;
}

// `base` with the face, size and styles of `font`.
QFont qFontOf(const RtfFont &font, QFont base)
{
    base.setFamily(font.Name);
    base.setPointSizeF(font.Size);
    base.setBold(font.Bold);
    base.setItalic(font.Italic);
    base.setUnderline(font.Underline);
    base.setStrikeOut(font.Strikethrough);
    return base;
}

// A change beside the document's text (the base font, the back colour) as a step of
// the document's undo history.
class LookUndo final : public QAbstractUndoItem {
public:
    LookUndo(std::function<void()> undo, std::function<void()> redo) : m_undo(std::move(undo)), m_redo(std::move(redo)) {}
    void undo() override { m_undo(); }
    void redo() override { m_redo(); }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
};

// The selection as a document of its own. A fragment carries the text and its
// formats but not the pictures, which the document holds as resources: those are
// copied over by name.
std::unique_ptr<QTextDocument> documentOfSelection(const QTextDocument &source, const QTextCursor &selection)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(source.defaultFont());
    doc->setDefaultTextOption(source.defaultTextOption());
    doc->setDocumentMargin(source.documentMargin());
    doc->setMetaInformation(QTextDocument::DocumentTitle, source.metaInformation(QTextDocument::DocumentTitle));
    QTextCursor(doc.get()).insertFragment(selection.selection());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant picture = source.resource(QTextDocument::ImageResource, name);
            if (picture.isValid())
                doc->addResource(QTextDocument::ImageResource, name, picture);
        }
    }
    return doc;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent), m_backColor(kSysWindowBackground), m_baseFont(rtfFontOf(document()->defaultFont()))
{
    setAcceptRichText(true);
    // The editor shows its own pop-up menu on the right button (MouseDown).
    setContextMenuPolicy(Qt::NoContextMenu);
    setBackColor(m_backColor);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
    m_folded.attach(document());
}

void RichTextBox::attachDocument(QTextDocument *document)
{
    setDocument(document);
    m_folded.attach(document);
}

QString RichTextBox::Text() const
{
    return rtf::plainText(*document());
}

void RichTextBox::setText(const QString &text)
{
    QTextCursor cursor(document());
    editStep([&] {
        // Replacing the whole document with plain text drops what an opened file
        // brought with it: the text shows in the user's base font again.
        const QFont base = qFontOf(m_baseFont, document()->defaultFont());
        QTextEdit::setFont(base);
        document()->setDefaultFont(base);
        cursor.select(QTextCursor::Document);
        cursor.insertText(text, QTextCharFormat());
        cursor.setBlockFormat(QTextBlockFormat());
        rtf::dropKeptParts(document()); // its headers and comments went with its text
    });
    setTextCursor(cursor);
}

RichTextBox::Look RichTextBox::look() const
{
    return Look{m_baseFont, m_backColor, document()->defaultFont()};
}

void RichTextBox::restoreLook(const Look &look)
{
    m_baseFont = look.baseFont;
    setBackColor(look.backColor);
    QTextEdit::setFont(look.defaultFont);
    document()->setDefaultFont(look.defaultFont);
}

void RichTextBox::editStep(const std::function<void()> &change)
{
    QTextCursor step(document());
    step.beginEditBlock();
    const Look before = look();
    // The step ends however the change ends, a failure included.
    const auto close = qScopeGuard([&] {
        const Look after = look();
        if (!(after == before))
            document()->appendUndoItem(new LookUndo([this, before] { restoreLook(before); },
                                                    [this, after] { restoreLook(after); }));
        step.endEditBlock();
    });
    change();
}

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    const int end = document()->characterCount() - 1;
    cursor.setPosition(std::clamp(start, 0, end));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = document()->characterCount() - 1;
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(length, 0), start, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QList<RichTextBox::PagePart> RichTextBox::headerAndFooter() const
{
    QList<PagePart> parts;
    bool header = false;
    bool footer = false;
    for (const rtf::KeptPart &part : rtf::keptHeaders(*document())) {
        const bool isFooter = part.word.startsWith("footer");
        bool &seen = isFooter ? footer : header;
        if (seen || part.text.isEmpty())
            continue;
        seen = true;
        parts.append({isFooter, part.text});
    }
    return parts;
}

QString RichTextBox::SelText() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    return rtf::plainText(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

QString RichTextBox::SelSearchText() const
{
    // The characters between the ends, as Find sees them: a selection of table cells
    // gives its cells' text alone in selectedText.
    const QTextCursor cursor = textCursor();
    QString text(cursor.selectionEnd() - cursor.selectionStart(), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        text[i] = document()->characterAt(cursor.selectionStart() + i);
    return FoldedText::breaksAsLines(text);
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

std::optional<bool> RichTextBox::charState(const std::function<bool(const QTextCharFormat &)> &test) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return test(cursor.charFormat());

    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<bool> state;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            if (fragment.charFormat().isImageFormat())
                continue;
            const bool value = test(fragment.charFormat());
            if (state && *state != value)
                return std::nullopt;
            state = value;
        }
    }
    // A selection of paragraph breaks or pictures alone reads as the caret's format.
    return state ? state : std::optional<bool>(test(cursor.charFormat()));
}

void RichTextBox::mergeFlag(std::optional<bool> on, const std::function<void(QTextCharFormat &, bool)> &set)
{
    // Writing the mixed state gives the whole selection the attribute, as word
    // processors do with a partly formatted selection.
    QTextCharFormat format;
    set(format, on.value_or(true));
    mergeFormat(format);
}

void RichTextBox::mergeFormat(const QTextCharFormat &format)
{
    // The selection's text, or the typing format at the caret: one undo step.
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::SelBold() const
{
    const bool base = document()->defaultFont().bold();
    return charState([base](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base;
    });
}

void RichTextBox::setSelBold(std::optional<bool> on)
{
    mergeFlag(on, [](QTextCharFormat &format, bool value) { format.setFontWeight(value ? QFont::Bold : QFont::Normal); });
}

std::optional<bool> RichTextBox::SelItalic() const
{
    const bool base = document()->defaultFont().italic();
    return charState([base](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base;
    });
}

void RichTextBox::setSelItalic(std::optional<bool> on)
{
    mergeFlag(on, [](QTextCharFormat &format, bool value) { format.setFontItalic(value); });
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    const bool base = document()->defaultFont().underline();
    return charState([base](const QTextCharFormat &f) {
        if (f.hasProperty(QTextFormat::TextUnderlineStyle))
            return f.underlineStyle() != QTextCharFormat::NoUnderline;
        return f.hasProperty(QTextFormat::FontUnderline) ? f.fontUnderline() : base;
    });
}

void RichTextBox::setSelUnderline(std::optional<bool> on)
{
    mergeFlag(on, [](QTextCharFormat &format, bool value) { format.setFontUnderline(value); });
}

std::optional<bool> RichTextBox::SelStrikeThru() const
{
    const bool base = document()->defaultFont().strikeOut();
    return charState([base](const QTextCharFormat &f) {
        return f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : base;
    });
}

void RichTextBox::setSelStrikeThru(std::optional<bool> on)
{
    mergeFlag(on, [](QTextCharFormat &format, bool value) { format.setFontStrikeOut(value); });
}

std::optional<Alignment> RichTextBox::SelAlignment() const
{
    const auto alignmentOf = [](const QTextBlock &block) {
        const Qt::Alignment a = block.blockFormat().alignment();
        if (a & (Qt::AlignRight | Qt::AlignTrailing))
            return Alignment::Right;
        if (a & Qt::AlignHCenter)
            return Alignment::Center;
        return Alignment::Left;
    };
    const QTextCursor cursor = textCursor();
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    QTextBlock block = document()->findBlock(cursor.selectionStart());
    const Alignment first = alignmentOf(block);
    while (block.isValid() && block != last) {
        block = block.next();
        if (block.isValid() && alignmentOf(block) != first)
            return std::nullopt;
    }
    return first;
}

void RichTextBox::setSelAlignment(std::optional<Alignment> alignment)
{
    if (!alignment)
        return;
    QTextBlockFormat format;
    switch (*alignment) {
    case Alignment::Left: format.setAlignment(Qt::AlignLeft); break;
    case Alignment::Right: format.setAlignment(Qt::AlignRight); break;
    case Alignment::Center: format.setAlignment(Qt::AlignHCenter); break;
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock(); // the paragraphs of the selection: one undo step
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

std::optional<quint32> RichTextBox::SelColor() const
{
    const QColor plain = palette().color(QPalette::Text);
    const auto colorOf = [&plain](const QTextCharFormat &f) {
        return valueFromColor(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : plain);
    };
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return colorOf(cursor.charFormat());
    std::optional<quint32> color;
    bool mixed = false;
    // Reuse the tri-state walk: a colour differing from the first one found is mixed.
    charState([&](const QTextCharFormat &f) {
        const quint32 c = colorOf(f);
        if (color && *color != c)
            mixed = true;
        color = c;
        return true;
    });
    if (mixed)
        return std::nullopt;
    return color ? color : std::optional<quint32>(colorOf(cursor.charFormat()));
}

void RichTextBox::setSelColor(quint32 rgb)
{
    QTextCharFormat format;
    format.setForeground(colorFromValue(rgb & 0x00FFFFFFu));
    mergeFormat(format);
}

void RichTextBox::setBackColor(quint32 value)
{
    m_backColor = value;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colorFromValue(value));
    setPalette(pal);
}

RtfFont RichTextBox::Font() const
{
    return m_baseFont;
}

void RichTextBox::setFont(const RtfFont &font, FaceCheck check)
{
    if (!(font.Size > 0.0 && font.Size <= kLargestFontSize) || font.Name.trimmed().isEmpty())
        fail(err::InvalidPropertyValue);
    if (check == FaceCheck::RequireInstalled && font.Name != m_baseFont.Name && !QFontDatabase::hasFamily(font.Name))
        fail(err::InvalidPropertyValue); // a face the system does not have
    // The base font becomes the document's default font too, so that the text
    // shows in it.
    const QFont f = qFontOf(font, document()->defaultFont());
    m_baseFont = font;
    QTextEdit::setFont(f);
    document()->setDefaultFont(f);
}

int RichTextBox::Find(const QString &text, std::optional<int> start)
{
    const int from = start ? *start : textCursor().position();
    const int found = m_folded.indexOf(text, from);
    if (found < 0)
        return -1;
    QTextCursor cursor(document());
    cursor.setPosition(found);
    cursor.setPosition(found + int(text.size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return found;
}

namespace {

// A clipboard or drop that carries a picture and no text is a picture; one that
// carries text as well is a text selection (which may hold pictures of its own).
bool offersPicture(const QMimeData &source)
{
    if (source.hasText())
        return false;
    if (source.hasImage())
        return true;
    const QStringList formats = source.formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString &f) { return f.startsWith(QLatin1String("image/")); });
}

} // namespace

void RichTextBox::Paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && offersPicture(*data)) {
        if (const std::optional<Picture> picture = pictureFromMimeData(*data)) {
            insertPicture(*picture);
            return;
        }
    }
    paste();
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // Qt's own fills its plain text in only when it is first asked for: the formats
    // are taken over here, and the plain text replaced.
    const std::unique_ptr<QMimeData> rich(QTextEdit::createMimeDataFromSelection());
    auto *data = new QMimeData;
    if (rich) {
        for (const QString &format : rich->formats())
            data->setData(format, rich->data(format));
    }
    data->setText(SelText());
    return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return (source && offersPicture(*source)) || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && offersPicture(*source)) {
        // The control's own paste and drop: a picture that cannot be used inserts
        // nothing, as no failure may reach the event loop from here.
        try {
            if (const std::optional<Picture> picture = pictureFromMimeData(*source)) {
                insertPicture(*picture);
                return;
            }
        } catch (const Failure &) {
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

void RichTextBox::insertPicture(const Picture &picture)
{
    if (picture.isEmpty())
        fail(err::InvalidPicture);
    const QSize natural = picture.image.size();
    // The width a line offers: the wrap width less the document's margins.
    const qreal margins = 2 * document()->documentMargin();
    const qreal lineWidth = (document()->textWidth() > 0 ? document()->textWidth() : viewport()->width()) - margins;
    QSizeF shown(natural);
    if (lineWidth >= 1 && shown.width() > lineWidth)
        shown = QSizeF(lineWidth, natural.height() * lineWidth / natural.width());
    shown = QSizeF(std::max(1.0, std::round(shown.width())), std::max(1.0, std::round(shown.height())));

    // The screen gets an image of the shown size (sharp on high-density screens);
    // the file gets the picture's own bytes.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    const QSize screenSize = (shown * ratio).toSize().boundedTo(natural);
    const QImage onScreen = screenSize == natural
                                ? picture.image
                                : picture.image.scaled(screenSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QUrl name(QStringLiteral("quelt-picture-%1").arg(++m_pictureCount));
    document()->addResource(QTextDocument::ImageResource, name, onScreen);
    document()->addResource(rtf::OriginalPictureResource, rtf::originalPictureUrl(name.toString()), picture.bytes);

    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertImage(format);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void RichTextBox::LoadFile(const QString &path)
{
    // Read into a new document so that a failed load leaves the text as it was.
    // A file without fonts of its own (plain text) shows in the base font.
    auto *loaded = new QTextDocument(this);
    loaded->setDefaultFont(qFontOf(m_baseFont, document()->defaultFont()));
    const rtf::FileResult result = rtf::loadDocumentFile(path, loaded);
    if (!result.ok()) {
        delete loaded;
        throw Failure(result.number, result.description);
    }
    const QFont fileFont = loaded->defaultFont();
    // The text control deletes a document it made itself; ours we delete here.
    QTextDocument *old = document();
    const bool ownedHere = old->parent() == this;
    // The widget's font follows the document, as the control would otherwise put
    // its own font back into the document at the next font change; the base font
    // (m_baseFont) stays the user's. It is set while the old document is still the
    // control's: every font change of the shown document starts its layout afresh,
    // and the new one is laid out once, lazily, as it comes into view (a big file
    // shows at once and is laid out further while the window answers).
    QTextEdit::setFont(fileFont);
    attachDocument(loaded);
    if (ownedHere)
        delete old;
    moveCursor(QTextCursor::Start);
}

void RichTextBox::SaveFile(const QString &path)
{
    const rtf::FileResult result = rtf::saveDocumentFile(path, *document());
    if (!result.ok())
        throw Failure(result.number, result.description);
}

QString RichTextBox::SelPrint(QPrinter *hDC)
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return printDocument(*document(), hDC, this);
    const std::unique_ptr<QTextDocument> selection = documentOfSelection(*document(), cursor);
    return printDocument(*selection, hDC, this);
}

void RichTextBox::Refresh()
{
    viewport()->update();
}

void RichTextBox::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

double RichTextBox::Width() const { return pixelsToTwipsX(width()); }
double RichTextBox::Height() const { return pixelsToTwipsY(height()); }

void RichTextBox::setWidth(double twips)
{
    if (twips < 0)
        fail(err::InvalidPropertyValue);
    resize(twipsToPixelsX(twips), height());
}

void RichTextBox::setHeight(double twips)
{
    if (twips < 0)
        fail(err::InvalidPropertyValue);
    resize(width(), twipsToPixelsY(twips));
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
        const char *key = nullptr;
        switch (event->key()) {
        case Qt::Key_B: key = "Bold"; break;
        case Qt::Key_I: key = "Italic"; break;
        case Qt::Key_U: key = "Underline"; break;
        default: break;
        }
        if (key) {
            event->accept();
            Q_EMIT FormatKey(QString::fromLatin1(key));
            return;
        }
    }
    if ((event->key() == Qt::Key_Menu && mods == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT MenuKey(viewport()->mapToGlobal(cursorRect().bottomLeft()));
        return;
    }
    const bool history = event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
    QTextEdit::keyPressEvent(event);
    // Undo and redo may leave the caret where it was while the format under it
    // changed: the toolbar is told all the same.
    if (history)
        Q_EMIT SelChange();
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    MouseButton button = MouseButton::None;
    switch (event->button()) {
    case Qt::LeftButton: button = MouseButton::Left; break;
    case Qt::RightButton: button = MouseButton::Right; break;
    case Qt::MiddleButton: button = MouseButton::Middle; break;
    default: break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0)
                      | (mods & Qt::AltModifier ? 4 : 0);
    QTextEdit::mousePressEvent(event);
    Q_EMIT MouseDown(button, shift, pixelsToTwipsX(int(event->position().x())),
                     pixelsToTwipsY(int(event->position().y())));
}

} // namespace quelt
