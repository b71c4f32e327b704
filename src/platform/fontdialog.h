#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quelt {

// What the font dialog shows and returns.
struct FontChoice {
    QString family;
    qreal pointSize = 0; // 0: the application font's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    bool operator==(const FontChoice &) const = default;
};

// The font dialog: family, style, size and, when effects are shown, underline,
// strikethrough and text colour, with a preview of the result. Qt's own font
// dialog has no colour and no way to keep the effects apart from the font, so
// the dialog is built from the plain pieces.
//
// Child widgets carry object names ("family", "style", "size", "underline",
// "strikeout", "color", "preview", "buttons") so that tests and accessibility
// tools can find them.
class FontDialog : public QDialog {
    Q_OBJECT
public:
    enum Style { Regular, Italic, Bold, BoldItalic };

    explicit FontDialog(QWidget *parent = nullptr);

    void setChoice(const FontChoice &choice);
    FontChoice choice() const;

    // Underline, strikethrough and colour are offered only with effects shown.
    void setEffectsVisible(bool visible);
    bool effectsVisible() const;

    // The font the preview shows (family, size, style and effects).
    QFont previewFont() const;
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

private:
    void chooseColor();
    void updatePreview();
    qreal enteredSize() const;

    QFontComboBox *m_family;
    QComboBox *m_style;
    QComboBox *m_size;
    QGroupBox *m_effects;
    QCheckBox *m_underline;
    QCheckBox *m_strikeOut;
    QPushButton *m_colorButton;
    QLabel *m_preview;
    QDialogButtonBox *m_buttons;
    QColor m_color = Qt::black;
};

} // namespace quelt
