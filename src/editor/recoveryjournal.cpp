#include "editor/recoveryjournal.h"

#include "platform/richtextbox.h"

#include <QTextDocument>

namespace quelt {

RecoveryJournal::RecoveryJournal(RichTextBox &rtf, RecoveryStore *store, QObject *parent)
    : QObject(parent), m_rtf(rtf), m_store(store && store->isWorking() ? store : nullptr)
{
    m_pause.setSingleShot(true);
    m_longest.setSingleShot(true);
    if (m_store) {
        m_pause.setInterval(m_store->timing().pause);
        m_longest.setInterval(m_store->timing().longest);
    }
    connect(&m_pause, &QTimer::timeout, this, &RecoveryJournal::writeNow);
    connect(&m_longest, &QTimer::timeout, this, &RecoveryJournal::writeNow);
    if (m_store)
        connect(m_store, &RecoveryStore::writeUnwrittenNow, this, &RecoveryJournal::writeUnwritten);
    follow(m_rtf.document());
}

void RecoveryJournal::follow(QTextDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    if (!m_store || !doc)
        return;
    connect(doc, &QTextDocument::contentsChanged, this, &RecoveryJournal::changed);
    // Undoing back to the saved text leaves nothing to keep.
    connect(doc, &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified)
            endCopy();
    });
}

bool RecoveryJournal::hasSomethingToKeep() const
{
    return m_doc && m_doc->isModified() && !m_doc->isEmpty();
}

void RecoveryJournal::changed()
{
    if (!m_store || !m_doc)
        return;
    if (m_doc->isEmpty()) {
        // An emptied document starts afresh: nothing to keep until it changes again.
        endCopy();
        m_doc->setModified(false);
        return;
    }
    // Whether the change left something unsaved is judged when the copy is written.
    m_unwritten = true;
    // Each change moves the write back, up to the longest wait since the first one.
    m_pause.start();
    if (!m_longest.isActive())
        m_longest.start();
}

void RecoveryJournal::writeNow()
{
    m_pause.stop();
    m_longest.stop();
    if (!m_store || !hasSomethingToKeep())
        return;
    if (m_copy.isEmpty())
        m_copy = m_store->newCopy();
    if (m_store->isWriting(m_copy)) {
        // One write at a time: the next starts when this one ends.
        m_again = true;
        return;
    }
    m_unwritten = false;
    m_again = false;
    QPointer<RecoveryJournal> self(this);
    m_store->write(m_copy, *m_doc, [self](bool) {
        if (self && self->m_again)
            self->writeNow();
    });
}

void RecoveryJournal::endCopy()
{
    m_pause.stop();
    m_longest.stop();
    m_unwritten = false;
    m_again = false;
    if (m_store && !m_copy.isEmpty())
        m_store->remove(m_copy);
    m_copy.clear();
}

void RecoveryJournal::documentReplaced()
{
    endCopy();
    follow(m_rtf.document());
    // Reading the file changed the new document; as it stands it is the file.
    if (m_doc)
        m_doc->setModified(false);
}

void RecoveryJournal::documentSaved()
{
    endCopy();
    if (m_doc)
        m_doc->setModified(false);
}

void RecoveryJournal::windowClosing()
{
    if (!m_store)
        return;
    if (!hasSomethingToKeep()) {
        endCopy();
        return;
    }
    writeUnwritten();
}

void RecoveryJournal::writeUnwritten()
{
    if (!m_store || !hasSomethingToKeep())
        return;
    if (m_unwritten || m_again || m_copy.isEmpty()) {
        m_pause.stop();
        m_longest.stop();
        if (m_copy.isEmpty())
            m_copy = m_store->newCopy();
        // The snapshot is taken now; the write supersedes one still under way, and
        // the document may go with the window.
        m_store->write(m_copy, *m_doc);
        m_unwritten = m_again = false;
    }
}

void RecoveryJournal::restoredFrom(const RecoveryStore::KeptCopy &kept)
{
    follow(m_rtf.document());
    if (!m_doc)
        return;
    m_doc->setModified(true);
    if (!m_store)
        return;
    endCopy();
    m_copy = m_store->newCopy();
    if (!m_store->adopt(kept, m_copy)) {
        // The kept file stays where it is; this window writes a copy of its own.
        m_unwritten = true;
        writeNow();
    }
}

QString RecoveryJournal::copyPath() const
{
    return m_store && !m_copy.isEmpty() ? m_store->pathOf(m_copy) : QString();
}

} // namespace quelt
