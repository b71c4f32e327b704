#include "convert.h"

#include "rtf/documentfile.h"
#include "rtf/documentpdf.h"
#include "rtf/plaintext.h"

#include <QBuffer>
#include "rtf/rtfreader.h"
#include "rtf/rtftextsink.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>


namespace quelt::tool {

namespace {

QString writeFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

QString writeFailure(const QString &path, const rtf::FileResult &result)
{
    return writeFailure(path, QStringLiteral("%1 (%2)").arg(result.description).arg(result.number));
}

// As the editor saves: a device or pipe (say /dev/stdout) is written to; a file is
// replaced only once the new one is complete.
QString writeBytes(const QString &path, const QByteArray &bytes)
{
    const rtf::FileResult saved = rtf::saveFile(path, bytes);
    return saved.ok() ? QString() : writeFailure(path, saved);
}

// The document printed as the editor prints it, on the locale's paper.
// Characters no installed font shows are told in `notes`. `doc` is laid out for the
// page.
QString writePdfFile(const QString &path, QTextDocument &doc, QStringList *notes)
{
    rtf::PdfPage page;
    page.layout = rtf::localePageLayout();
    page.title = QFileInfo(path).completeBaseName();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    // The document is ours alone: laid out for the page as it is, with no copy.
    const rtf::PdfOutcome outcome = rtf::writePdfPages(doc, pdf, page);
    if (!outcome.error.isEmpty())
        return writeFailure(path, outcome.error);
    if (notes && !outcome.missing.isEmpty())
        *notes << outcome.missing.message();
    return writeBytes(path, pdf.data());
}

// RTF to plain text needs no document: the reader's text sink writes as it reads,
// from the file mapped into memory. Returns false when `in` is no RTF file that can be
// read so, for the general way to deal with it (and to report why it cannot be read).
bool streamRtfToText(const QString &in, const QString &out, QString *error)
{
    if (!QFileInfo(in).isFile())
        return false;
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    const uchar *mapped = file.map(0, file.size());
    const QByteArray data = mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size())
                                   : file.readAll();
    if (!rtf::looksLikeRtf(data))
        return false;
    const rtf::FileResult saved = rtf::saveFile(out, [&data](QIODevice &output) {
        rtf::TextSink sink(&output);
        rtf::readRtf(data, sink);
        return sink.ok();
    });
    if (!saved.ok())
        *error = writeFailure(out, saved);
    return true;
}

} // namespace

OutputFormat formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rtf"))
        return OutputFormat::Rtf;
    if (suffix == QLatin1String("txt"))
        return OutputFormat::Text;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return OutputFormat::Html;
    if (suffix == QLatin1String("pdf"))
        return OutputFormat::Pdf;
    return OutputFormat::Unknown;
}

QString documentText(const QTextDocument &doc)
{
    // A text file's every line ends in a line break.
    return rtf::plainText(doc) + u'\n';
}

QString convertFile(const QString &in, const QString &out, QStringList *notes)
{
    const OutputFormat format = formatForPath(out);
    if (format == OutputFormat::Unknown)
        return QStringLiteral("cannot write %1: unknown output format (use .rtf, .txt, .html or .pdf)").arg(out);
    if (QString error; format == OutputFormat::Text && streamRtfToText(in, out, &error))
        return error;

    QTextDocument doc;
    const rtf::FileResult loaded = rtf::loadDocumentFile(in, &doc);
    if (!loaded.ok())
        return QStringLiteral("cannot read %1: %2 (%3)").arg(in, loaded.description).arg(loaded.number);

    switch (format) {
    case OutputFormat::Rtf: {
        const rtf::FileResult saved = rtf::saveDocumentFile(out, doc);
        return saved.ok() ? QString() : writeFailure(out, saved);
    }
    case OutputFormat::Text:
        return writeBytes(out, documentText(doc).toUtf8());
    case OutputFormat::Html:
        return writeBytes(out, doc.toHtml().toUtf8());
    case OutputFormat::Pdf:
        return writePdfFile(out, doc, notes);
    case OutputFormat::Unknown:
        break;
    }
    return {};
}

} // namespace quelt::tool
