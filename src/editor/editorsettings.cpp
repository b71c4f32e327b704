#include "editor/editorsettings.h"

#include "core/failure.h"

// The settings value of an editor window and its keys in the settings bag.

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

// Reads one key through the reader's conversion; a missing key or a value that
// does not convert leaves the field empty.
template <class T, class Convert>
void readKey(const SettingsBag &bag, const QString &key, Convert convert, std::optional<T> &field)
{
    try {
        field = T(convert(bag.ReadProperty(key)));
    } catch (const Failure &) {
        field.reset();
    }
}

template <class T>
void writeKey(SettingsBag &bag, const QString &key, const std::optional<T> &field)
{
    if (field)
        bag.WriteProperty(key, *field);
}

} // namespace

EditorSettings EditorSettings::readFrom(const SettingsBag &bag)
{
    EditorSettings s;
    readKey(bag, kWidth, toSingle, s.width);
    readKey(bag, kHeight, toSingle, s.height);
    readKey(bag, kTop, toSingle, s.top);
    readKey(bag, kLeft, toSingle, s.left);
    readKey(bag, kWindowState, toInt16, s.windowState);
    readKey(bag, kBackColor, toInt32, s.backColor);
    readKey(bag, kTextSize, toCurrencyValue, s.textSize);
    readKey(bag, kUnderline, toBool, s.underline);
    readKey(bag, kStrikeThrough, toBool, s.strikeThrough);
    readKey(bag, kBold, toBool, s.bold);
    readKey(bag, kItalic, toBool, s.italic);
    readKey(bag, kName, toText, s.name);
    return s;
}

void EditorSettings::writeTo(SettingsBag &bag) const
{
    writeKey(bag, kWidth, width);
    writeKey(bag, kHeight, height);
    writeKey(bag, kTop, top);
    writeKey(bag, kLeft, left);
    writeKey(bag, kWindowState, windowState);
    writeKey(bag, kBackColor, backColor);
    if (textSize) {
        try {
            bag.WriteProperty(kTextSize, Currency::fromDouble(*textSize));
        } catch (const Failure &) {
            // A size beyond the currency range is left out alone, like a refused value.
        }
    }
    writeKey(bag, kUnderline, underline);
    writeKey(bag, kStrikeThrough, strikeThrough);
    writeKey(bag, kBold, bold);
    writeKey(bag, kItalic, italic);
    writeKey(bag, kName, name);
}

} // namespace quelt
