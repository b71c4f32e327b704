/*
 * Builds the RTF inputs the reader tests use: a document that wraps a body in one fixed font table
 * and colour table, a one-colour image encoded in memory through a QBuffer in a named format, and
 * bytes as the hexadecimal text that \pict data holds.
 */
#include "rtftestdata.h"

#include <QBuffer>
#include <QImage>

namespace quelt::rtf::test {

QByteArray rtfDocument(const QByteArray &body)
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0"
                             "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\n"
                             "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}\n")
        + body + "}";
}

QByteArray imageFile(int width, int height, const QColor &colour, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

} // namespace quelt::rtf::test
