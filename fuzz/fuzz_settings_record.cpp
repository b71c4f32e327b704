// libFuzzer target for the settings file: the record read from "TextEditor.set",
// the settings image restored from it and every key an editor window reads, with
// each of the conversions a reader applies. Any bytes must fail cleanly or give a
// bag; a bag stored and restored again must store as the same image (texts that are
// no valid UTF-8 change on the first pass, so the first image itself may differ).

#include "platform/settingsbag.h"
#include "platform/settingsfile.h"

#include "core/failure.h"

#include "fuzzqt.h"
#include "fuzztempfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const kKeys[] = {
    "frmEditorWidth", "frmEditorHeight", "frmEditorTop", "frmEditorLeft", "frmEditorWindowState",
    "rtfBackColor", "rtfTextSize", "rtfTextUnderline", "rtfTextStrikeThrough", "rtfTextBold",
    "rtfTextItalic", "rtfTextName",
};

template <class Convert>
void convert(const quelt::SettingValue &value, Convert how)
{
    try {
        (void)how(value);
    } catch (const quelt::Failure &) {
    }
}

} // namespace

QUELT_FUZZ_APPLICATION(QCoreApplication, "fuzz_settings_record")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fuzz::InputFile file(QStringLiteral("TextEditor.set"));
    const QByteArray bytes = fuzz::bytesOf(data, size);

    QByteArray image;
    try {
        image = quelt::readSettingsRecord(file.write(bytes));
    } catch (const quelt::Failure &) {
        // A damaged record is refused; its bytes are still worth a look as an image.
        image = bytes;
    }

    quelt::SettingsBag bag;
    try {
        bag.setContents(image);
    } catch (const quelt::Failure &) {
        if (!bag.isEmpty())
            std::abort(); // a refused image leaves the bag empty
        return 0;
    }
    const QByteArray stored = bag.Contents();
    quelt::SettingsBag again;
    again.setContents(stored); // throws, and so fails the run, if the bag wrote what it cannot read
    if (again.Contents() != stored)
        std::abort();
    for (const char *key : kKeys) {
        quelt::SettingValue value;
        try {
            value = bag.ReadProperty(QString::fromLatin1(key));
        } catch (const quelt::Failure &) {
            continue;
        }
        convert(value, quelt::toSingle);
        convert(value, quelt::toInt16);
        convert(value, quelt::toInt32);
        convert(value, quelt::toCurrencyValue);
        convert(value, quelt::toBool);
        convert(value, quelt::toText);
    }
    return 0;
}
