/*
 * Builds the font dialog from a font list, a style list, an editable size list, an effects group
 * and a preview label, and keeps the preview and the OK button in step with every edit. setChoice
 * loads a FontChoice into the widgets, taking an empty family or a non-positive size from the
 * application font. choice reads the widgets back, turning the style item into bold and italic
 * flags and the size text into points. Every change of family, style, size, effects or colour ends
 * in updatePreview. Colour, underline and strikeout reach the preview only while the effects group
 * is shown.
 */
#include "platform/fontdialog.h"

#include "platform/richtextbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace quelt {

namespace {

// The sizes the list offers; any other size within the limits can be typed.
constexpr int kListedSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Smallest size accepted, both by the size box's validator and by enteredSize; kLargestFontSize is
// the upper bound for both.
constexpr double kMinSize = 1.0;

QString sizeText(qreal size)
{
    // Formats in the user's locale with up to six significant digits, so 12.0 shows as "12";
    // enteredSize reads the user's locale first, so the text it gets back parses.
    return QLocale().toString(size, 'g', 6);
}

QIcon swatch(const QColor &color)
{
    // A 32×16 pixmap filled with one colour, used as the colour button's icon.
    QPixmap pixmap(32, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(QWidget *parent)
    : QDialog(parent),
      m_family(new QFontComboBox(this)),
      m_style(new QComboBox(this)),
      m_size(new QComboBox(this)),
      m_effects(new QGroupBox(tr("Effects"), this)),
      m_underline(new QCheckBox(tr("&Underline"), m_effects)),
      m_strikeOut(new QCheckBox(tr("Stri&keout"), m_effects)),
      m_colorButton(new QPushButton(tr("C&olor..."), m_effects)),
      m_preview(new QLabel(tr("AaBbYyZz"), this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Font"));

    m_family->setObjectName(QStringLiteral("family"));
    m_style->setObjectName(QStringLiteral("style"));
    m_size->setObjectName(QStringLiteral("size"));
    m_effects->setObjectName(QStringLiteral("effects"));
    m_underline->setObjectName(QStringLiteral("underline"));
    m_strikeOut->setObjectName(QStringLiteral("strikeout"));
    m_colorButton->setObjectName(QStringLiteral("color"));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_buttons->setObjectName(QStringLiteral("buttons"));

    // Each item's data is its Style value. Because Italic is 1 and Bold is 2, setChoice can add
    // the two flags and find the item with findData.
    m_style->addItem(tr("Regular"), Regular);
    m_style->addItem(tr("Italic"), Italic);
    m_style->addItem(tr("Bold"), Bold);
    m_style->addItem(tr("Bold Italic"), BoldItalic);

    // Sizes can be typed, but a typed size is never added to the list.
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (const int size : kListedSizes)
        m_size->addItem(QString::number(size));
    // Limits what can be typed to kMinSize..kLargestFontSize with two decimals; standard notation
    // keeps exponent forms out.
    auto *validator = new QDoubleValidator(kMinSize, kLargestFontSize, 2, m_size);
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_size->setValidator(validator);

    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(240, 60);
    m_preview->setFrameShape(QFrame::StyledPanel);

    auto *form = new QFormLayout;
    form->addRow(tr("&Font:"), m_family);
    form->addRow(tr("Font st&yle:"), m_style);
    form->addRow(tr("&Size:"), m_size);

    auto *effectsLayout = new QHBoxLayout(m_effects);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addStretch();
    effectsLayout->addWidget(m_colorButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_effects);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_colorButton, &QPushButton::clicked, this, &FontDialog::chooseColor);
    connect(m_family, &QFontComboBox::currentFontChanged, this, &FontDialog::updatePreview);
    connect(m_style, &QComboBox::currentIndexChanged, this, &FontDialog::updatePreview);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::updatePreview);
    connect(m_underline, &QCheckBox::toggled, this, &FontDialog::updatePreview);
    connect(m_strikeOut, &QCheckBox::toggled, this, &FontDialog::updatePreview);

    // Paints the swatch for the default black and runs updatePreview, so the preview and the OK
    // button are right even if setChoice is never called.
    setColor(m_color);
    updatePreview();
}

void FontDialog::setChoice(const FontChoice &choice)
{
    const QFont base = QApplication::font();
    m_family->setCurrentFont(QFont(choice.family.isEmpty() ? base.family() : choice.family));
    // Regular is 0, so bold and italic gives 2 + 1 = 3 (BoldItalic), bold alone 2 and neither 0.
    const int style = (choice.bold ? Bold : Regular) + (choice.italic ? Italic : Regular);
    m_style->setCurrentIndex(m_style->findData(style));
    const qreal size = choice.pointSize > 0 ? choice.pointSize : base.pointSizeF();
    m_size->setEditText(sizeText(size));
    m_underline->setChecked(choice.underline);
    m_strikeOut->setChecked(choice.strikeOut);
    setColor(choice.color.isValid() ? choice.color : QColor(Qt::black));
    updatePreview();
}

FontChoice FontDialog::choice() const
{
    const int style = m_style->currentData().toInt();
    FontChoice result;
    result.family = m_family->currentFont().family();
    // enteredSize gives 0 for a missing or out-of-range size, which FontChoice reads as the
    // application font's size.
    result.pointSize = enteredSize();
    result.bold = style == Bold || style == BoldItalic;
    result.italic = style == Italic || style == BoldItalic;
    result.underline = m_underline->isChecked();
    result.strikeOut = m_strikeOut->isChecked();
    result.color = m_color;
    return result;
}

void FontDialog::setEffectsVisible(bool visible)
{
    m_effects->setVisible(visible);
    updatePreview();
}

bool FontDialog::effectsVisible() const
{
    // isHidden reflects setEffectsVisible even before the dialog is shown, when isVisible would be
    // false for every child.
    return !m_effects->isHidden();
}

QFont FontDialog::previewFont() const
{
    const FontChoice current = choice();
    QFont font(current.family);
    // With no valid size the font keeps its default size.
    if (current.pointSize > 0)
        font.setPointSizeF(current.pointSize);
    font.setBold(current.bold);
    font.setItalic(current.italic);
    // Underline and strikeout count only while the effects that offer them are shown.
    if (effectsVisible()) {
        font.setUnderline(current.underline);
        font.setStrikeOut(current.strikeOut);
    }
    return font;
}

void FontDialog::setColor(const QColor &color)
{
    m_color = color;
    m_colorButton->setIcon(swatch(color));
    updatePreview();
}

void FontDialog::chooseColor()
{
    QColorDialog dialog(m_color, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() == QDialog::Accepted)
        setColor(dialog.selectedColor());
}

void FontDialog::updatePreview()
{
    // While the size is not valid, OK is disabled and the preview keeps its last font and colour.
    const bool sizeValid = enteredSize() > 0;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(sizeValid);
    if (!sizeValid)
        return;
    m_preview->setFont(previewFont());
    QPalette palette = m_preview->palette();
    // Colour is an effect, so with effects hidden the preview text is black.
    palette.setColor(QPalette::WindowText, effectsVisible() ? m_color : QColor(Qt::black));
    m_preview->setPalette(palette);
}

qreal FontDialog::enteredSize() const
{
    const QString text = m_size->currentText().trimmed();
    bool ok = false;
    // Text the user's locale cannot read is tried again in C notation, with '.' as the decimal
    // point.
    double size = QLocale().toDouble(text, &ok);
    if (!ok)
        size = QLocale::c().toDouble(text, &ok);
    // Unreadable or out-of-range text gives 0. For example, "0.5" is below kMinSize and so returns
    // 0.
    if (!ok || size < kMinSize || size > kLargestFontSize)
        return 0;
    return size;
}

} // namespace quelt
