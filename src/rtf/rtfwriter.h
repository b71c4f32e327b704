#pragma once

#include <QByteArray>

class QTextDocument;

namespace quelt::rtf {

// Writes `doc` as a complete RTF document. The document's default font is written
// as the RTF default font (\deff0), so it comes back as the base font on reading.
QByteArray writeRtf(const QTextDocument &doc);

} // namespace quelt::rtf
