#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <sys/types.h>
#include <functional>
#include <memory>
#include <vector>

class QLockFile;
class QSocketNotifier;
class QTextDocument;

namespace quelt {

// Recovery copies of documents with unsaved changes, kept in the user's state folder
// ($XDG_STATE_HOME/quelt-editor/recovery, by default ~/.local/state/...) so that
// closing a window, a crash, kill -9 or the end of a session loses no text.
//
// Each running program keeps its copies in a session folder of its own, held by a
// lock file for as long as it runs; a program only ever takes the copies of sessions
// whose owner no longer runs, so two programs at once never take each other's copies.
// Copies the user declines to restore are moved aside and removed after a week.
//
// A copy is written from a snapshot of the document taken by forking the program: the
// child process has the document exactly as it was at that moment, writes it as RTF
// (0600, to a temporary file renamed over the copy) and ends, while the window goes on
// at once. Copying a large document inside the program would hold up the window for
// as long as the copying takes; a fork costs a few milliseconds. The child touches
// nothing but the document and the file.
//
// A state folder that cannot be written costs the copies and nothing else: one note
// goes to the error output and every operation does nothing.
class RecoveryStore : public QObject {
    Q_OBJECT
public:
    // When copies are written: after the typing pauses this long, and at least this
    // often while it goes on.
    struct Timing {
        std::chrono::milliseconds pause{2000};
        std::chrono::milliseconds longest{30000};
    };

    // A copy that a program no longer running left behind.
    struct KeptCopy {
        QString path;
        QDateTime written;
    };

    // `stateHome` is the folder in which "quelt-editor/recovery" lives.
    explicit RecoveryStore(const QString &stateHome = defaultStateHome());
    RecoveryStore(const QString &stateHome, Timing timing);
    ~RecoveryStore() override;

    // $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
    static QString defaultStateHome();

    // How long declined copies are kept.
    static constexpr std::chrono::hours kAsideFor{24 * 7};

    bool isWorking() const { return m_working; }
    const Timing &timing() const { return m_timing; }
    QString folder() const { return m_folder; }
    QString sessionFolder() const { return m_session; }
    QString asideFolder() const;

    // A new copy's name in this program's session; nothing is written yet.
    QString newCopy();
    QString pathOf(const QString &copy) const;

    // Writes `doc` as the copy `copy` from a snapshot taken now; the caller may change
    // or delete the document at once. A write of the same copy still under way is
    // given up for this one. `done` runs on this thread when the copy is written (true)
    // or could not be (false).
    void write(const QString &copy, const QTextDocument &doc, std::function<void(bool)> done = {});
    bool isWriting(const QString &copy) const { return m_writers.contains(copy); }
    // Ends the copy: a write under way is stopped and the file removed.
    void remove(const QString &copy);
    // Waits until every write under way has finished (the program is about to end).
    void waitForWrites();
    // The program ends at once: every window writes what its copy does not have yet,
    // and the writes are waited for.
    void finishBeforeEnd();

Q_SIGNALS:
    // Asks every window to write its unwritten changes now.
    void writeUnwrittenNow();

public:

    // Takes over the sessions of programs that no longer run and returns their copies,
    // oldest first. Each of them is then adopted or set aside, and finishClaim removes
    // the sessions taken over.
    QList<KeptCopy> claimLeftCopies();
    // Makes a claimed copy this session's copy `copy`.
    bool adopt(const KeptCopy &kept, const QString &copy);
    // Moves claimed copies aside, where they stay for a week.
    void setAside(const QList<KeptCopy> &kept);
    void finishClaim();

private:
    struct Writer {
        pid_t pid = -1;
        int pipe = -1;
        QSocketNotifier *notifier = nullptr;
        QByteArray temporary;
        std::function<void(bool)> done;
    };

    void open(const QString &stateHome);
    void noteOnce(const QString &what);
    void finishWrite(const QString &copy);
    void stopWriter(Writer &writer);
    void removeOldAside();

    Timing m_timing;
    bool m_working = false;
    bool m_noted = false;
    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    int m_nextCopy = 0;
    QHash<QString, Writer> m_writers;
    // Sessions taken over from programs that no longer run, with their locks.
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> m_claimed;
};

} // namespace quelt
