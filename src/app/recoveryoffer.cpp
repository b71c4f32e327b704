/*
 * Asks once at start-up whether to restore the copies the recovery store claims. Declined, all of
 * them are set aside; accepted, each opens in a new editor, and only those whose restore throws
 * Failure are set aside.
 */
#include "app/recoveryoffer.h"

#include "editor/editorhost.h"
#include "editor/frmeditor.h"
#include "core/failure.h"
#include "platform/prompts.h"
#include "platform/recoverystore.h"

#include <QDir>
#include <QLocale>

namespace quelt {

namespace {

// Needs a non-empty list, since the date comes from the first copy's written time. For three
// copies the plural text reads "3 documents ... the first since" that date: the first .arg fills
// %1 with the count, and the two-string .arg then fills the lowest ones left, %2 and %3.
QString offerText(const QList<RecoveryStore::KeptCopy> &kept, const RecoveryStore &store)
{
    const QString since = QLocale::system().toString(kept.first().written, QLocale::ShortFormat);
    const QString aside = QDir::toNativeSeparators(store.asideFolder());
    if (kept.size() == 1) {
        return QStringLiteral("1 document with unsaved text was kept, since %1.\n\nRestore it? If not, it is kept "
                              "for a week in %2.")
            .arg(since, aside);
    }
    return QStringLiteral("%1 documents with unsaved text were kept, the first since %2.\n\nRestore them? If not, "
                          "they are kept for a week in %3.")
        .arg(kept.size())
        .arg(since, aside);
}

} // namespace

void offerKeptDocuments(EditorHost &host, RecoveryStore &store, Prompts &prompts)
{
    // Every path after this claim ends with finishClaim, the empty one included.
    const QList<RecoveryStore::KeptCopy> kept = store.claimLeftCopies();
    if (kept.isEmpty()) {
        store.finishClaim();
        return;
    }
    if (prompts.msgBox(offerText(kept, store), MsgStyle::QuestionYesNo, QStringLiteral("Restore Documents"))
        != MsgResult::Yes) {
        store.setAside(kept);
        store.finishClaim();
        return;
    }
    QList<RecoveryStore::KeptCopy> unreadable;
    for (const RecoveryStore::KeptCopy &copy : kept) {
        frmEditor *editor = host.createEditor();
        try {
            editor->restoreDocument(copy);
        } catch (const Failure &) {
            // A copy that cannot be read is kept aside rather than lost.
            unreadable.append(copy);
            editor->close();
            continue;
        }
        editor->Show(); // the last one shown is the active one
    }
    store.setAside(unreadable);
    store.finishClaim();
}

} // namespace quelt
