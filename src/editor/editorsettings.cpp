#include "editor/frmeditor.h"

#include "platform/policies.h"
#include "platform/settingsfile.h"

// The settings store of an editor window: the twelve keys written when the
// window closes and applied when the next one opens.

namespace quelt {

namespace {

const QString kWidth = QStringLiteral("frmEditorWidth");
const QString kHeight = QStringLiteral("frmEditorHeight");
const QString kTop = QStringLiteral("frmEditorTop");
const QString kLeft = QStringLiteral("frmEditorLeft");
const QString kWindowState = QStringLiteral("frmEditorWindowState");
const QString kBackColor = QStringLiteral("rtfBackColor");
const QString kTextSize = QStringLiteral("rtfTextSize");
const QString kUnderline = QStringLiteral("rtfTextUnderline");
const QString kStrikeThrough = QStringLiteral("rtfTextStrikeThrough");
const QString kBold = QStringLiteral("rtfTextBold");
const QString kItalic = QStringLiteral("rtfTextItalic");
const QString kName = QStringLiteral("rtfTextName");

} // namespace

QString frmEditor::settingsPath() const
{
    return AppPath() + QStringLiteral("TextEditor.set");
}

void frmEditor::readSettings()
{
    resumeNext({
        [this] { m_settingsImage = readSettingsRecord(settingsPath()); },
        [this] { m_bag.setContents(m_settingsImage); },
    });
}

void frmEditor::writeSettings()
{
    resumeNext({
        [this] { m_settingsImage = m_bag.Contents(); },
        [this] { writeSettingsRecord(settingsPath(), m_settingsImage); },
    });
}

void frmEditor::SaveSettings(SettingsBag &bag) const
{
    const auto font = [this] { return Rtf->Font(); };
    resumeNext({
        [&] { bag.WriteProperty(kWidth, float(Width())); },
        [&] { bag.WriteProperty(kHeight, float(Height())); },
        [&] { bag.WriteProperty(kTop, float(Top())); },
        [&] { bag.WriteProperty(kLeft, float(Left())); },
        [&] { bag.WriteProperty(kWindowState, qint16(windowStateValue())); },
        [&] { bag.WriteProperty(kBackColor, qint32(Rtf->BackColor())); },
        [&] { bag.WriteProperty(kTextSize, Currency::fromDouble(font().Size)); },
        [&] { bag.WriteProperty(kUnderline, font().Underline); },
        [&] { bag.WriteProperty(kStrikeThrough, font().Strikethrough); },
        [&] { bag.WriteProperty(kBold, font().Bold); },
        [&] { bag.WriteProperty(kItalic, font().Italic); },
        [&] { bag.WriteProperty(kName, font().Name); },
    });
}

void frmEditor::LoadSettings(const SettingsBag &bag)
{
    // Each font value goes to the control's font on its own, so one refused value
    // (a face the system lacks, say) leaves the others applied.
    const auto setFont = [this](const auto &change) {
        RtfFont font = Rtf->Font();
        change(font);
        Rtf->setFont(font);
    };
    resumeNext({
        [&] { setWidth(toSingle(bag.ReadProperty(kWidth))); },
        [&] { setHeight(toSingle(bag.ReadProperty(kHeight))); },
        [&] { setTop(toSingle(bag.ReadProperty(kTop))); },
        [&] { setLeft(toSingle(bag.ReadProperty(kLeft))); },
        [&] { setWindowStateValue(WindowState(toInt16(bag.ReadProperty(kWindowState)))); },
        [&] { Rtf->setBackColor(quint32(toInt32(bag.ReadProperty(kBackColor)))); },
        [&] { setFont([&](RtfFont &f) { f.Size = toCurrencyValue(bag.ReadProperty(kTextSize)); }); },
        [&] { setFont([&](RtfFont &f) { f.Underline = toBool(bag.ReadProperty(kUnderline)); }); },
        [&] { setFont([&](RtfFont &f) { f.Strikethrough = toBool(bag.ReadProperty(kStrikeThrough)); }); },
        [&] { setFont([&](RtfFont &f) { f.Bold = toBool(bag.ReadProperty(kBold)); }); },
        [&] { setFont([&](RtfFont &f) { f.Italic = toBool(bag.ReadProperty(kItalic)); }); },
        [&] { setFont([&](RtfFont &f) { f.Name = toText(bag.ReadProperty(kName)); }); },
        // The font dialog opens on the control's font.
        [&] { frmEditorCD.FontSize = float(Rtf->Font().Size); },
        [&] { frmEditorCD.FontUnderline = Rtf->Font().Underline; },
        [&] { frmEditorCD.FontStrikethru = Rtf->Font().Strikethrough; },
        [&] { frmEditorCD.FontBold = Rtf->Font().Bold; },
        [&] { frmEditorCD.FontItalic = Rtf->Font().Italic; },
        [&] { frmEditorCD.FontName = Rtf->Font().Name; },
    });
}

} // namespace quelt
