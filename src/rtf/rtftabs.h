#pragma once

#include "rtf/rtfstate.h"

#include <QByteArray>
#include <QList>
#include <QTextOption>

class QTextBlockFormat;

namespace quelt::rtf {

// Caps on what a hostile file can make a paragraph keep.
constexpr qsizetype MaxTabStops = 64;
constexpr int MaxTabPosition = MaxLength; // twips

// \txN: adds a stop of the kind that \tqr \tqc \tqdec chose (left without them).
void addTabStop(ParaState &para, int position);

// The paragraph's stops as Qt measures them: from where the first line starts
// (`origin`, twips from the text column's edge: the left indent plus the first-line
// indent), in the builder's pixels, sorted, each position once. The file measures
// from the text column's edge; tabs after a line break in a paragraph with a
// first-line indent therefore land that indent away from the file's place. With
// `hangingTab`, the left indent of a hanging indent is a stop too.
QList<QTextOption::Tab> tabPositions(const ParaState &para, double origin);

// \tqr \tqc \tqdec and \txN for a block's tab stops, for the reader to give back the
// same; `origin` is where the block's first line starts, in pixels.
void appendTabStops(QByteArray &out, const QTextBlockFormat &format, double origin);

} // namespace quelt::rtf
