#include "editor/clipboardcommands.h"

#include "platform/clipboard.h"
#include "platform/policies.h"
#include "platform/richtextbox.h"

#include <QTextDocument>

namespace quelt {

void ClipboardCommands::Copy()
{
    resumeNext({[this] { Clipboard::SetText(m_rtf.SelText()); }});
}

void ClipboardCommands::Cut()
{
    resumeNext({
        [this] { Clipboard::SetText(m_rtf.SelText()); },
        [this] { m_rtf.setSelText(QString()); },
    });
}

void ClipboardCommands::Paste()
{
    QString text;
    resumeNext({
        [&] { text = Clipboard::GetText(); },
        [&] { m_rtf.setSelText(text); },
        [&] { m_rtf.Refresh(); },
    });
}

void ClipboardCommands::SelectAll()
{
    resumeNext({
        [this] { m_rtf.setSelStart(0); },
        // All the document's positions: the plain text of a table or a picture is not
        // as long as the positions they take.
        [this] { m_rtf.setSelLength(m_rtf.document()->characterCount()); },
    });
}

void ClipboardCommands::ClearAll()
{
    m_rtf.setText(QString());
}

} // namespace quelt
