#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

namespace quelt::tool {

// The formats the converter writes, chosen by the output file's extension.
enum class OutputFormat { Rtf, Text, Html, Pdf, Unknown };

OutputFormat formatForPath(const QString &path);

// The document as plain text: one line per paragraph, the cells of a table row on one
// line separated by tabs, line breaks inside a paragraph as new lines, pictures left out.
QString documentText(const QTextDocument &doc);

// Reads `in` as the editor opens files and writes it to `out` in the format its
// extension chooses. Returns an empty string on success, otherwise a one-line reason.
// What the user should know of a conversion that succeeded (characters a PDF cannot
// show for want of a font) goes to `notes`, one line each.
QString convertFile(const QString &in, const QString &out, QStringList *notes = nullptr);

} // namespace quelt::tool
