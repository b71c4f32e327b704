#pragma once

#include "platform/foldedtext.h"

#include <QTextEdit>
#include <functional>
#include <optional>

class QPrinter;

namespace quelt {

struct Picture;

// Paragraph alignment values of the control: 0 left, 1 right, 2 centre.
enum class Alignment : int { Left = 0, Right = 1, Center = 2 };

// The largest point size the text engine lays out; no font may be larger.
inline constexpr double kLargestFontSize = 1638.0;

// The base font of the control: the user's font, which the Font command sets and
// the settings keep. A document loaded from a file keeps its own fonts.
struct RtfFont {
    QString Name;
    double Size = 12.0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;

    bool operator==(const RtfFont &) const = default;
};

// Which mouse button went down (button 2 is the right button).
enum class MouseButton : int { None = 0, Left = 1, Right = 2, Middle = 4 };

// The rich-text control over QTextEdit. Positions are positions in the document's
// text: a paragraph break counts one, an embedded picture counts one. For text
// without tables, lists and pictures they are positions in Text too.
// Selection attributes are std::nullopt when the selection is mixed.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The document as the plain text the program hands out (see rtf::plainText):
    // table cells separated by tabs, pictures left out.
    QString Text() const;
    void setText(const QString &text);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    // The selection as plain text, by the rules of Text.
    QString SelText() const;

    // The document's kept headers and footers, not part of its text: the first
    // non-empty header and the first non-empty footer, as the first page of a plain
    // document shows them, each as ("Header" or "Footer", its text with paragraphs
    // separated by '\n').
    struct PagePart {
        bool footer = false;
        QString text;
    };
    QList<PagePart> headerAndFooter() const;
    void setSelText(const QString &text);

    std::optional<bool> SelBold() const;
    void setSelBold(std::optional<bool> on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(std::optional<bool> on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(std::optional<bool> on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(std::optional<bool> on);

    std::optional<Alignment> SelAlignment() const;
    void setSelAlignment(std::optional<Alignment> alignment);

    // Text colour of the selection or the caret (RGB, red in the low byte);
    // nullopt when the selection has more than one colour.
    std::optional<quint32> SelColor() const;
    void setSelColor(quint32 rgb);

    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 value);

    // Whether setFont refuses a face the system does not have (a design font is
    // taken as it is and left to the font matcher).
    enum class FaceCheck { RequireInstalled, AcceptAny };

    RtfFont Font() const;
    void setFont(const RtfFont &font, FaceCheck check = FaceCheck::RequireInstalled);

    // Searches from `start` (default: the caret) to the end, ignoring case; selects
    // the match and returns its index, or returns -1 and leaves the selection alone.
    // An empty text finds nothing.
    // A line break ("\n") in `text` matches a paragraph break, a line break inside a
    // paragraph and a table's cell boundary.
    int Find(const QString &text, std::optional<int> start = std::nullopt);

    // The document's characters from the start of the selection to its end, as Find
    // matches them: every break as "\n".
    QString SelSearchText() const;

    // Runs `change` as one step of the undo history, with what it changes beside the
    // text (the base font, the back colour), so that one undo takes it all back.
    void editStep(const std::function<void()> &change);

    // The paste message: inserts what the clipboard holds at the caret, replacing
    // the selection. A picture goes in as a picture (see insertPicture), anything
    // else as the text control pastes it. A picture that cannot be used fails.
    void Paste();

    // Embeds a picture at the caret, replacing the selection. It is shown at its own
    // size, scaled down to the text width when it is wider; the document keeps the
    // picture's own encoded bytes for saving.
    void insertPicture(const Picture &picture);

    // Replace the document with a file's content (RTF, or plain text), and write the
    // document to a file as RTF. Failures raise with the file's failure number.
    // A loaded document shows in its own default font (plain text in the base
    // font); the base font itself is not changed by loading.
    void LoadFile(const QString &path);
    void SaveFile(const QString &path);

    // Prints the selection as a document of its own (its formatting, tables and
    // pictures included), or the whole document when nothing is selected, as one
    // job on the printer, laid out beside the window (see printDocument for the
    // progress box and the failures). Returns "" or the line that says which
    // characters had no font for the pages.
    QString SelPrint(QPrinter *hDC);

    void Refresh();
    void SetFocus();

    // Size in twips. Negative sizes are refused with a failure.
    double Width() const;
    void setWidth(double twips);
    double Height() const;
    void setHeight(double twips);

Q_SIGNALS:
    void SelChange();
    void MouseDown(quelt::MouseButton button, int shift, double x, double y);
    // Ctrl+B, Ctrl+I or Ctrl+U: the toolbar key of the attribute to toggle ("Bold",
    // "Italic", "Underline").
    void FormatKey(const QString &buttonKey);
    // The Menu key or Shift+F10: the pop-up menu is asked for at `globalPos`, below
    // the caret.
    void MenuKey(QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // The control's own copy and drag keep the formatting; their plain text is Text's.
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    std::optional<bool> charState(const std::function<bool(const QTextCharFormat &)> &test) const;
    void mergeFormat(const QTextCharFormat &format);
    void mergeFlag(std::optional<bool> on, const std::function<void(QTextCharFormat &, bool)> &set);

    // What the control shows beside the document's text, kept by the undo history.
    struct Look {
        RtfFont baseFont;
        quint32 backColor = 0;
        QFont defaultFont;
        bool operator==(const Look &) const = default;
    };
    Look look() const;
    void restoreLook(const Look &look);

    // Makes `document` the control's document and follows it for Find.
    void attachDocument(QTextDocument *document);

    quint32 m_backColor;
    RtfFont m_baseFont;
    FoldedText m_folded;
    int m_pictureCount = 0;
};

} // namespace quelt
