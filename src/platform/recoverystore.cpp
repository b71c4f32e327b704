#include "platform/recoverystore.h"

#include "core/appinfo.h"

#include "rtf/rtfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelt {

namespace {

const QString kSessionPrefix = QStringLiteral("session-");
const QString kLockName = QStringLiteral("owner.lock");
const QString kCopySuffix = QStringLiteral(".rtf");
const QString kAsideName = QStringLiteral("declined");

// A folder only the user may enter.
bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

// Runs in the forked child: the document as it was when the program forked, written
// as RTF to `temporary` (0600), flushed to the disk and renamed over `target`. Only
// the document and plain system calls are used here.
bool writeSnapshot(const QTextDocument &doc, const QByteArray &temporary, const QByteArray &target)
{
    QByteArray rtf;
    try {
        rtf = rtf::writeRtf(doc);
    } catch (...) {
        return false;
    }
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, rtf) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = target.left(target.lastIndexOf('/'));
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Waits for a child to end, giving up on it (and ending it) after `patience`.
void reap(pid_t pid, std::chrono::milliseconds patience)
{
    for (auto waited = std::chrono::milliseconds(0); waited < patience; waited += std::chrono::milliseconds(10)) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return;
        QThread::msleep(10);
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

RecoveryStore::RecoveryStore(const QString &stateHome) : RecoveryStore(stateHome, Timing()) {}

RecoveryStore::RecoveryStore(const QString &stateHome, Timing timing) : m_timing(timing)
{
    open(stateHome);
}

RecoveryStore::~RecoveryStore()
{
    waitForWrites();
    finishClaim();
    if (!m_working)
        return;
    // A session that keeps no copy leaves nothing behind; one with copies keeps its
    // folder, to be offered at the next start once its lock is stale.
    QDir session(m_session);
    const QStringList copies = session.entryList({QStringLiteral("*") + kCopySuffix}, QDir::Files);
    m_lock->unlock();
    if (copies.isEmpty()) {
        session.removeRecursively();
    }
}

QString RecoveryStore::defaultStateHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_STATE_HOME");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

void RecoveryStore::open(const QString &stateHome)
{
    m_folder = QDir(stateHome).filePath(QLatin1String(kProgramName) + QStringLiteral("/recovery"));
    if (!makePrivateFolder(m_folder)) {
        noteOnce(m_folder);
        return;
    }
    // A folder of this program's own, named for its start and its process.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    for (int n = 0; n < 100 && m_session.isEmpty(); ++n) {
        const QString candidate =
            QDir(m_folder).filePath(kSessionPrefix + stamp + (n ? QStringLiteral(".%1").arg(n) : QString()) + '-' + pid);
        if (::mkdir(QFile::encodeName(candidate).constData(), S_IRWXU) == 0)
            m_session = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (m_session.isEmpty()) {
        noteOnce(m_folder);
        return;
    }
    m_lock = std::make_unique<QLockFile>(QDir(m_session).filePath(kLockName));
    // The lock is stale only once its owner no longer runs, however long it lives.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        noteOnce(m_session);
        return;
    }
    m_working = true;
    removeOldAside();
}

void RecoveryStore::noteOnce(const QString &what)
{
    if (m_noted)
        return;
    m_noted = true;
    qWarning("%s: recovery copies of unsaved documents are not kept: %s cannot be written", kProgramName,
             qPrintable(QDir::toNativeSeparators(what)));
}

QString RecoveryStore::asideFolder() const
{
    return QDir(m_folder).filePath(kAsideName);
}

QString RecoveryStore::newCopy()
{
    return QStringLiteral("document-%1").arg(++m_nextCopy);
}

QString RecoveryStore::pathOf(const QString &copy) const
{
    return QDir(m_session).filePath(copy + kCopySuffix);
}

void RecoveryStore::write(const QString &copy, const QTextDocument &doc, std::function<void(bool)> done)
{
    if (auto it = m_writers.find(copy); it != m_writers.end()) {
        stopWriter(*it);
        m_writers.erase(it);
    }
    if (!m_working) {
        if (done)
            done(false);
        return;
    }
    const QByteArray target = QFile::encodeName(pathOf(copy));
    const QByteArray temporary = target + ".part";
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        noteOnce(m_session);
        if (done)
            done(false);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The program's own handling of the session's end is not this process's.
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        // The window has the processor first.
        ::setpriority(PRIO_PROCESS, 0, 10);
        const char ok = writeSnapshot(doc, temporary, target) ? 1 : 0;
        (void)!::write(fds[1], &ok, 1);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        noteOnce(m_session);
        if (done)
            done(false);
        return;
    }
    Writer writer;
    writer.pid = pid;
    writer.pipe = fds[0];
    writer.temporary = temporary;
    writer.done = std::move(done);
    writer.notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
    connect(writer.notifier, &QSocketNotifier::activated, this, [this, copy] { finishWrite(copy); });
    m_writers.insert(copy, std::move(writer));
}

void RecoveryStore::finishWrite(const QString &copy)
{
    auto it = m_writers.find(copy);
    if (it == m_writers.end())
        return;
    Writer writer = std::move(*it);
    m_writers.erase(it);
    char ok = 0;
    ssize_t got;
    do {
        got = ::read(writer.pipe, &ok, 1);
    } while (got < 0 && errno == EINTR);
    delete writer.notifier;
    ::close(writer.pipe);
    // The child has said its word and is ending.
    reap(writer.pid, std::chrono::seconds(10));
    const bool written = got == 1 && ok == 1;
    if (!written) {
        QFile::remove(QFile::decodeName(writer.temporary));
        noteOnce(m_session);
    }
    if (writer.done)
        writer.done(written);
}

void RecoveryStore::stopWriter(Writer &writer)
{
    ::kill(writer.pid, SIGKILL);
    reap(writer.pid, std::chrono::seconds(10));
    delete writer.notifier;
    ::close(writer.pipe);
    QFile::remove(QFile::decodeName(writer.temporary));
}

void RecoveryStore::remove(const QString &copy)
{
    if (auto it = m_writers.find(copy); it != m_writers.end()) {
        stopWriter(*it);
        m_writers.erase(it);
    }
    if (m_working)
        QFile::remove(pathOf(copy));
}

void RecoveryStore::waitForWrites()
{
    // The children finish on their own; the program only waits for them, so that its
    // session is never given up while a copy is still being written.
    const QStringList copies = m_writers.keys();
    for (const QString &copy : copies) {
        Writer &writer = m_writers[copy];
        reap(writer.pid, std::chrono::minutes(2));
        delete writer.notifier;
        ::close(writer.pipe);
        QFile::remove(QFile::decodeName(writer.temporary));
    }
    m_writers.clear();
}

void RecoveryStore::finishBeforeEnd()
{
    Q_EMIT writeUnwrittenNow();
    waitForWrites();
}

QList<RecoveryStore::KeptCopy> RecoveryStore::claimLeftCopies()
{
    QList<KeptCopy> kept;
    if (!m_working)
        return kept;
    const QFileInfoList sessions =
        QDir(m_folder).entryInfoList({kSessionPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &session : sessions) {
        if (session.absoluteFilePath() == QFileInfo(m_session).absoluteFilePath())
            continue;
        auto lock = std::make_unique<QLockFile>(QDir(session.absoluteFilePath()).filePath(kLockName));
        lock->setStaleLockTime(0);
        // A lock held by a running program is not ours to take: that program's
        // copies stay where they are.
        if (!lock->tryLock(0))
            continue;
        const QFileInfoList copies =
            QDir(session.absoluteFilePath()).entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files);
        for (const QFileInfo &copy : copies)
            kept.append({copy.absoluteFilePath(), copy.lastModified()});
        m_claimed.emplace_back(session.absoluteFilePath(), std::move(lock));
    }
    std::sort(kept.begin(), kept.end(), [](const KeptCopy &a, const KeptCopy &b) { return a.written < b.written; });
    return kept;
}

bool RecoveryStore::adopt(const KeptCopy &kept, const QString &copy)
{
    return m_working && QFile::rename(kept.path, pathOf(copy));
}

void RecoveryStore::setAside(const QList<KeptCopy> &kept)
{
    if (!m_working || kept.isEmpty() || !makePrivateFolder(asideFolder()))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    for (const KeptCopy &copy : kept) {
        const QFileInfo from(copy.path);
        // Named after their session, so that copies of two sessions never meet.
        const QString to = QDir(asideFolder()).filePath(from.dir().dirName() + QLatin1Char('-') + from.fileName());
        if (!QFile::rename(copy.path, to))
            continue;
        // The week runs from the moment the copy was declined.
        QFile moved(to);
        if (moved.open(QIODevice::ReadWrite))
            moved.setFileTime(now, QFileDevice::FileModificationTime);
    }
}

void RecoveryStore::finishClaim()
{
    for (auto &[path, lock] : m_claimed) {
        // What is left is the session's lock and the remains of unfinished writes.
        QDir session(path);
        for (const QFileInfo &file : session.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (file.fileName() != kLockName && !file.fileName().endsWith(kCopySuffix))
                QFile::remove(file.absoluteFilePath());
        }
        const bool empty = session.entryList({QStringLiteral("*") + kCopySuffix}, QDir::Files).isEmpty();
        lock->unlock();
        if (empty)
            QDir().rmdir(path);
    }
    m_claimed.clear();
}

void RecoveryStore::removeOldAside()
{
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-std::chrono::seconds(kAsideFor).count());
    const QFileInfoList aside = QDir(asideFolder()).entryInfoList(QDir::Files);
    for (const QFileInfo &copy : aside) {
        if (copy.lastModified() < limit)
            QFile::remove(copy.absoluteFilePath());
    }
}

} // namespace quelt
