#pragma once

#include <QString>

class QTextDocument;

namespace quelt::rtf::test {

// A compact, readable picture of a document's model, for comparing documents:
//   P[center] "plain " "bold"{b} <img 4x3 @8x6>
//   P[li=48,fi=-24,tabs=24 96r 120c 144d.] "1.\titem"   (tab stops in pixels from the
//                                  first line's start; r c d: right, centre, decimal)
//   P[li=8,list=1:-4:1] "item"   (list 1 in the order lists come, its QTextListFormat
//                                  style and indent)
//   T 2x2 [ "a" | "b" || "c" | "" ]
//   P "text" "1"{sup,mark=0} / P[notes] / P[footnote=0] "1"{sup,mark=0} " note"
//                                  (a note's mark, the rule above the notes, a note's text)
// Character attributes are the effective ones that differ from the document's
// default font; runs with the same attributes are merged, so two documents that show
// the same content the same way describe the same, however their fragments split.
QString describeDocument(const QTextDocument &doc);

// The default font as "Family 12pt b i u s" (attributes only when on).
QString describeDefaultFont(const QTextDocument &doc);

} // namespace quelt::rtf::test
