#pragma once

#include <QString>

namespace quelt {

class Prompts;
class RichTextBox;

// Find and Find Next of one editor window, with the window's own search text.
// Both end silently at the first step that fails.
class FindCommands {
public:
    FindCommands(RichTextBox &rtf, Prompts &prompts) : m_rtf(rtf), m_prompts(prompts) {}

    // Asks for a text (the selection offered), searches from the top of the document.
    void Find();
    // Searches on from one character past the selection's start; asks first when
    // there is no search text yet.
    void FindNext();

    // Empty until Find stores what the input box returned; never shared or saved.
    const QString &searchText() const { return m_searchText; }

private:
    RichTextBox &m_rtf;
    Prompts &m_prompts;
    QString m_searchText;
};

} // namespace quelt
