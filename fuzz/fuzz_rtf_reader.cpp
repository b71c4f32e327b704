// libFuzzer target for the RTF reader: any bytes must give a document (or one clear
// failure) without a crash, a hang or unbounded memory. The document read is then laid
// out, written and read again, since the editor does all three with what it opens.

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include "fuzzqt.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

QUELT_FUZZ_APPLICATION(QGuiApplication, "fuzz_rtf_reader")

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    QTextDocument doc;
    const quelt::rtf::ReadResult read = quelt::rtf::readRtf(bytes, &doc);
    if (!read.ok)
        return 0;

    doc.setTextWidth(600);
    doc.documentLayout()->documentSize();

    const QByteArray written = quelt::rtf::writeRtf(doc);
    QTextDocument again;
    quelt::rtf::readRtf(written, &again);
    return 0;
}
