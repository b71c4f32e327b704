#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace quelt::rtf::test {

// An RTF document around `body`: default font 0 "Arial", font 1 "Courier New", and
// colours 1 red, 2 green (#008000), 3 blue.
QByteArray rtfDocument(const QByteArray &body);

// An image file of one colour, encoded in `format` ("png", "jpeg", "bmp").
QByteArray imageFile(int width, int height, const QColor &colour, const char *format);

// Bytes as the lower-case hexadecimal text of \pict data.
QByteArray hex(const QByteArray &bytes);

} // namespace quelt::rtf::test
