// libFuzzer target for the converter's way to plain text: the RTF reader feeding the
// text sink as it reads, with no document in between. Any bytes must give text (or
// nothing) without a crash, a hang or unbounded memory, and what is written must be
// well-formed UTF-8, since the text file is UTF-8.

#include "rtf/rtfreader.h"
#include "rtf/rtftextsink.h"

#include "fuzzqt.h"

#include <QBuffer>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

QUELT_FUZZ_APPLICATION(QGuiApplication, "fuzz_rtf_text")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    QByteArray text;
    QBuffer out(&text);
    out.open(QIODevice::WriteOnly);
    quelt::rtf::TextSink sink(&out);
    quelt::rtf::readRtf(bytes, sink);
    if (!sink.ok())
        std::abort(); // a buffer in memory cannot refuse a write

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    if (utf8.hasError())
        std::abort();
    return 0;
}
