#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

namespace quelt::rtf {

// Characters of a document that no font installed on this machine can show: on
// paper they would come out as empty boxes, or not at all.
struct MissingGlyphs {
    qsizetype count = 0;  // how many characters of the text
    QStringList scripts;  // their scripts ("Han", "Arabic"), the most frequent first
    QString firstCharacters; // the first few of them, each once

    bool isEmpty() const { return count == 0; }
    // One line for the user: "312 characters (Han) have no font here; install
    // fonts-noto-cjk".
    QString message() const;
};

// Looks through the document's text for characters no installed font covers.
// Safe on any thread.
MissingGlyphs missingGlyphs(const QTextDocument &doc);

} // namespace quelt::rtf
