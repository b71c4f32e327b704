#pragma once

class QTextDocument;

namespace quelt::bench {

// The benchmarks' large document: `paragraphs` paragraphs (60,000 make about 6.7
// million characters) of 18 to 32 words in runs of mixed bold, italic, underline,
// strike, colour and size, with mixed alignment and some non-Latin words. Seeded,
// so every run builds the same document.
void buildDocument(QTextDocument *doc, int paragraphs);

} // namespace quelt::bench
