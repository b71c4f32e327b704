#pragma once

#include "platform/recoverystore.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTextDocument;

namespace quelt {

class RichTextBox;

// The recovery copy of one editor window's document. While the document has changes
// that were never saved (since it was opened, saved or emptied), the store keeps a
// copy of it: written once the typing pauses and at least every so often while it
// goes on, and once more when the window closes. Saving, opening another document or
// emptying this one ends the copy; closing the window keeps it.
class RecoveryJournal : public QObject {
    Q_OBJECT
public:
    // Without a store the window keeps no copy.
    RecoveryJournal(RichTextBox &rtf, RecoveryStore *store, QObject *parent = nullptr);

    // The control shows another document (Open): its text is saved as it stands.
    void documentReplaced();
    // The document was written to a file.
    void documentSaved();
    // The window closes: the copy is brought up to date, or ended for a document with
    // nothing to keep.
    void windowClosing();
    // The document was restored from `kept`: it is unsaved text, and `kept` becomes
    // this window's copy.
    void restoredFrom(const RecoveryStore::KeptCopy &kept);

    // The copy's file while there is one, for tests and the restore.
    QString copyPath() const;

private:
    void follow(QTextDocument *doc);
    void changed();
    void writeNow();
    // Writes the changes the copy does not have yet, now.
    void writeUnwritten();
    void endCopy();
    bool hasSomethingToKeep() const;

    RichTextBox &m_rtf;
    RecoveryStore *m_store;
    QPointer<QTextDocument> m_doc;
    QString m_copy;
    bool m_unwritten = false; // changes the copy does not have yet
    bool m_again = false;     // changes came in while a write was under way
    QTimer m_pause;
    QTimer m_longest;
};

} // namespace quelt
