/*
 * Runs an editor window's Find and Find Next through endSilently, so the first failing step, such
 * as a cancelled input box, ends the command with nothing shown. Find stores the entered text as
 * the window's search text and searches from the start. Find Next reuses that text from just past
 * the selection.
 */
#include "editor/findcommands.h"

#include "platform/policies.h"
#include "platform/prompts.h"
#include "platform/richtextbox.h"

namespace quelt {

namespace {

const QString kTitle = QStringLiteral("TextEditor");

} // namespace

void FindCommands::Find()
{
    QString selected;
    QString entered;
    int found = -1;
    endSilently({
        // The selection as Find matches it, so that the default finds what is selected.
        [&] { selected = m_rtf.SelSearchText(); },
        [&] { entered = m_prompts.inputBox(QStringLiteral("Type Text to Find"), QStringLiteral("Find"), selected); },
        [&] { m_searchText = entered; },
        [&] { m_rtf.setSelStart(0); },
        [&] { found = m_rtf.Find(m_searchText); },
        [&] {
            if (found == -1)
                m_prompts.msgBox(QStringLiteral("Cannot Find ") + m_searchText, MsgStyle::InformationOk, kTitle);
        },
        [&] { m_rtf.SetFocus(); },
    });
}

void FindCommands::FindNext()
{
    if (m_searchText.isEmpty()) {
        Find();
        return;
    }
    int start = 0;
    int found = -1;
    endSilently({
        [&] { start = m_rtf.SelStart() + 1; },
        [&] { found = m_rtf.Find(m_searchText, start); },
        [&] {
            if (found == -1)
                m_prompts.msgBox(QStringLiteral("No more \"") + m_searchText + QStringLiteral("\" to find"),
                                 MsgStyle::ExclamationOk, kTitle);
        },
    });
}

} // namespace quelt
