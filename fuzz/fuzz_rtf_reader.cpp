// libFuzzer target for the RTF reader: any bytes must give a document (or one clear
// failure) without a crash, a hang or unbounded memory. The document read is then laid
// out, written and read again, since the editor does all three with what it opens.

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        qFatal("%s", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // Qt keeps pointers to argc and argv for the whole run; the fuzzer's own arguments
    // are none of its business.
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Not NUL-terminated on purpose: a read past the end shows as an overflow.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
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
