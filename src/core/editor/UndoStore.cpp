#include "core/editor/UndoStore.h"

#include "core/foundation/Helpers.h"
#include "core/platform/AppError.h"
#include "core/platform/FileNames.h"
#include "core/platform/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivex {

namespace {

// This run's folder in the temporary folder: the prefix and six characters
// of mkdtemp; the mark in it (the list of its snapshots).
const QString kFolderPrefix = QStringLiteral("brivex-undo-folder-");
const char *const kMarkName = "snapshots.lst";
// The lists of earlier versions, which kept their snapshots in the temporary
// folder itself. The oldest named theirs "brivex-undo-<pid>-<n>.lst" and kept
// a lock file beside it; later ones "brivex-snapshots-<pid>-<random>.lst".
const QString kListPrefix = QStringLiteral("brivex-snapshots-");
const QString kOldListPrefix = QStringLiteral("brivex-undo-");
const QString kListSuffix = QStringLiteral(".lst");
// The lock beside a list of earlier versions of the program.
const QString kLockSuffix = QStringLiteral(".lock");

// The names CreateTempFileName gives.
bool isSnapshotName(const QString &fileName) {
    if (fileName.size() != 10 || !fileName.startsWith(QLatin1String("bb")) ||
        !fileName.endsWith(QLatin1String(".tmp")))
        return false;
    for (qsizetype i = 2; i < 6; ++i) {
        const QChar c = fileName.at(i);
        if (!filenames::isAsciiDigit(c) && (c < QLatin1Char('A') || c > QLatin1Char('F')))
            return false;
    }
    return true;
}

bool ownedByUser(const QFileInfo &info) { return info.ownerId() == uint(::getuid()); }

// The German sentence for a snapshot that could not be stored in folder.
QString stoppedText(const QString &folder, int e) {
    QString cause;
    switch (e) {
    case EEXIST:
        cause = QStringLiteral("sind alle Namen für Sicherungsdateien vergeben.");
        break;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        cause = QStringLiteral("ist kein Platz mehr frei.");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("fehlt.");
        break;
    default:
        cause = QStringLiteral("kann nicht geschrieben werden.");
        break;
    }
    QString where = QDir::toNativeSeparators(folder);
    if (where.isEmpty())
        where = QStringLiteral("(keiner)");
    return QStringLiteral("Für \"Rückgängig\" kann kein weiterer Schritt gesichert werden: Im "
                          "temporären Ordner \"%1\" %2 Sie können weiterarbeiten; rückgängig "
                          "machen lässt sich nur, was bis hierher gesichert wurde.")
        .arg(where, cause);
}

} // namespace

// The thread that writes the snapshot files of the keys, one after the
// other, into the files backup() made (open, the user's only), and deletes
// the files of discarded slots. A job waits in the queue until it is let go
// (startAll(), once the key's drawing is done); what the thread has done
// waits in `done` until the store's own thread takes it in.
class UndoStore::Writer {
  public:
    // A file to write (fd open), or one to delete (fd -1, path).
    struct Job {
        quint64 number = 0;
        int fd = -1;
        QByteArray bytes;
        QString path;
    };
    struct Done {
        quint64 number = 0;
        int error = 0;
        qint64 size = 0;
    };
    // What may wait to be written before backup() waits for room: the bytes
    // of a few dozen keys of a very long document.
    static constexpr qint64 MaxWaitingBytes = 64 * 1024 * 1024;
    static constexpr size_t MaxWaitingJobs = 64;

    explicit Writer(std::function<void()> written) : m_written(std::move(written)) {}
    ~Writer() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
            dropWaitingLocked();
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    void setBeforeEachWrite(std::function<void()> hook) {
        const std::lock_guard lock(m_mutex);
        m_before = std::move(hook);
    }

    // A file to write, or to delete (after what is queued before it, a
    // write of it included). `start`: let go at once.
    void add(Job job, bool start) {
        {
            std::unique_lock lock(m_mutex);
            const auto room = [&] {
                // A document larger than the room still goes, alone.
                return m_queuedBytes == 0 || (m_queue.size() < MaxWaitingJobs &&
                                              m_queuedBytes + job.bytes.size() <= MaxWaitingBytes);
            };
            if (!room()) {
                startAllLocked();
                m_roomOrIdle.wait(lock, room);
            }
            m_queuedBytes += job.bytes.size();
            m_queue.push_back(std::move(job));
            if (start)
                m_ready = m_queue.size();
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
    }

    void startAll() {
        const std::lock_guard lock(m_mutex);
        startAllLocked();
    }

    // A write not started yet is not done (its file is going).
    void cancel(quint64 number) {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (it->fd >= 0 && it->number == number) {
                m_queuedBytes -= it->bytes.size();
                ::close(it->fd);
                if (size_t(it - m_queue.begin()) < m_ready)
                    --m_ready;
                m_queue.erase(it);
                m_roomOrIdle.notify_all();
                return;
            }
    }

    // Every write not started is dropped, every file to delete deleted at
    // once; waits for the job under way. What was done is forgotten.
    void dropAll() {
        std::unique_lock lock(m_mutex);
        dropWaitingLocked();
        m_roomOrIdle.wait(lock, [&] { return !m_busy; });
        m_done.clear();
    }

    void waitIdle() {
        std::unique_lock lock(m_mutex);
        startAllLocked();
        m_roomOrIdle.wait(lock, [&] { return m_queue.empty() && !m_busy; });
    }

    std::vector<Done> takeDone() {
        const std::lock_guard lock(m_mutex);
        std::vector<Done> done;
        done.swap(m_done);
        return done;
    }

  private:
    void startAllLocked() {
        m_ready = m_queue.size();
        m_wake.notify_one();
    }

    void dropWaitingLocked() {
        for (const Job &j : m_queue)
            if (j.fd >= 0)
                ::close(j.fd);
            else
                QFile::remove(j.path);
        m_queue.clear();
        m_ready = 0;
        m_queuedBytes = 0;
        m_roomOrIdle.notify_all();
    }

    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_ready > 0; });
            if (m_stop)
                return;
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            --m_ready;
            m_busy = true;
            const std::function<void()> before = m_before;
            lock.unlock();
            if (job.fd < 0) {
                QFile::remove(job.path); // a file that stays is left without notice
                lock.lock();
                m_busy = false;
                m_roomOrIdle.notify_all();
                continue;
            }
            if (before)
                before();
            const int e = writeThrowAwayFile(job.fd, job.bytes);
            const qint64 size = job.bytes.size();
            job.bytes = QByteArray();
            lock.lock();
            m_busy = false;
            m_queuedBytes -= size;
            m_done.push_back(Done{job.number, e, size});
            m_roomOrIdle.notify_all();
            lock.unlock();
            m_written();
            lock.lock();
        }
    }

    const std::function<void()> m_written;
    std::function<void()> m_before;
    std::mutex m_mutex;
    std::condition_variable m_wake;       // a job or the stop, for the thread
    std::condition_variable m_roomOrIdle; // a job done or dropped
    std::deque<Job> m_queue;
    size_t m_ready = 0; // the jobs at the queue's front that are let go
    std::vector<Done> m_done;
    qint64 m_queuedBytes = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

UndoStore::UndoStore(int maxSlots) : m_maxSlots(std::max(2, maxSlots)) {}

UndoStore::~UndoStore() {
    clear();
    m_writer.reset();
}

void UndoStore::setWriteInBackground(std::function<void()> written,
                                     std::function<void()> schedule) {
    m_writer.reset();
    m_schedule = std::move(schedule);
    if (written)
        m_writer = std::make_unique<Writer>(std::move(written));
}

void UndoStore::startWrites() {
    if (m_writer)
        m_writer->startAll();
}

void UndoStore::setBeforeEachWrite(std::function<void()> hook) {
    if (m_writer)
        m_writer->setBeforeEachWrite(std::move(hook));
}

QString UndoStore::file(int n) const {
    settle();
    return n >= 1 && n <= count() ? m_slots[size_t(n - 1)].path : QString();
}

int UndoStore::position(int n) const {
    return n >= 1 && n <= count() ? m_slots[size_t(n - 1)].caret : 0;
}

bool UndoStore::usable(int n) const { return !file(n).isEmpty(); }

qint64 UndoStore::bytesWritten() const {
    settle();
    return m_bytesWritten;
}

void UndoStore::finishWrite() {
    if (!m_writer)
        return;
    m_writer->waitIdle();
    collectWrites();
}

void UndoStore::collectWrites() {
    if (!m_writer)
        return;
    for (const Writer::Done &d : m_writer->takeDone()) {
        // the newest slots are the ones written last
        auto it = std::find_if(m_slots.rbegin(), m_slots.rend(),
                               [&](const Slot &s) { return s.job == d.number; });
        if (it == m_slots.rend())
            continue; // its slot has gone with its file
        it->pending = QByteArray();
        it->job = 0;
        if (d.error == 0) {
            m_bytesWritten += d.size;
            continue;
        }
        deleteFile(it->path); // an empty or partial file is never loaded
        it->path.clear();
        stopped(writeFailureNumber(d.error) == err::DiskFull ? ENOSPC : EIO);
    }
}

bool UndoStore::isLive(quint64 currentRevision) const {
    return !(m_shownKnown && currentRevision == m_shownRevision);
}

// A slot whose file is still to be written counts as usable here.
int UndoStore::usableAtOrBelow(int n) const {
    for (int i = std::min(n, count()); i >= 1; --i)
        if (!m_slots[size_t(i - 1)].path.isEmpty())
            return i;
    return 0;
}

int UndoStore::usableAtOrAbove(int n) const {
    for (int i = std::max(n, 1); i <= count(); ++i)
        if (!m_slots[size_t(i - 1)].path.isEmpty())
            return i;
    return 0;
}

bool UndoStore::canUndo(quint64 currentRevision) const {
    return isLive(currentRevision) ? usableAtOrBelow(m_index) != 0
                                   : usableAtOrBelow(m_index - 1) != 0;
}

bool UndoStore::canRedo(quint64 currentRevision) const {
    return !isLive(currentRevision) && usableAtOrAbove(m_index + 1) != 0;
}

void UndoStore::deleteFile(const QString &path) {
    if (!path.isEmpty())
        QFile::remove(path); // a file that stays is left without notice
}

void UndoStore::dropFile(const Slot &s) {
    if (!m_writer) {
        deleteFile(s.path);
        return;
    }
    // Deleting a long file takes the disk's time too: the writer does it.
    if (s.job != 0)
        m_writer->cancel(s.job);
    if (!s.path.isEmpty()) {
        m_writer->add(Writer::Job{0, -1, QByteArray(), s.path}, !m_schedule);
        if (m_schedule)
            m_schedule();
    }
}

bool UndoStore::openFolder() {
    const QString base = QDir::tempPath();
    if (base.isEmpty()) {
        errno = ENOENT; // the folder named by the environment does not exist
        return false;
    }
    if (m_listFd >= 0)
        return true;
    // Made new, for the user only, under a name nobody can guess.
    QByteArray folder = QFile::encodeName(base + QLatin1Char('/') + kFolderPrefix) + "XXXXXX";
    if (!::mkdtemp(folder.data()))
        return false;
    const QString path = QFile::decodeName(folder) + QLatin1Char('/') + kMarkName;
    const int fd = createUserOnlyFile(path);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
        }
        ::rmdir(folder.constData());
        errno = e;
        return false;
    }
    m_folder = QFile::decodeName(folder);
    m_listFd = fd;
    m_listPath = path;
    return true;
}

void UndoStore::closeList(bool remove) {
    if (m_listFd < 0)
        return;
    if (remove) {
        ::unlink(QFile::encodeName(m_listPath).constData());
        // empty by now: the snapshots went before
        ::rmdir(QFile::encodeName(m_folder).constData());
    }
    ::close(m_listFd); // releases the lock
    m_listFd = -1;
    m_listPath.clear();
    m_folder.clear();
}

void UndoStore::listFile(const QString &path) {
    if (m_listFd < 0)
        return;
    const QByteArray line = QFile::encodeName(path) + '\n';
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(m_listFd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

void UndoStore::stopped(int errnoValue) {
    if (m_noticeGiven)
        return;
    m_noticeGiven = true;
    QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        // The folder named by the environment does not exist.
        folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
        errnoValue = ENOENT;
    }
    if (m_notice)
        m_notice(stoppedText(folder, errnoValue));
}

void UndoStore::dropAfterIndex() {
    if (m_index >= count())
        return;
    for (int i = m_index + 1; i <= count(); ++i)
        dropFile(m_slots[size_t(i - 1)]);
    m_slots.resize(size_t(m_index));
    m_capacity = m_index + 10;
}

bool UndoStore::addSlot(const UndoDocument &doc, bool mayWait) {
    collectWrites();
    if (count() >= m_maxSlots) {
        // The counter is full: the oldest slot goes, never the newest.
        dropFile(m_slots.front());
        m_slots.pop_front();
        m_index = std::max(0, m_index - 1);
    }
    if (count() % 10 == 0)
        m_capacity = std::max(m_capacity, count() + 10);
    Slot s;
    s.caret = doc.caret();
    QString path;
    errno = 0;
    // After a search for a free name came back empty, the next ones wait a
    // little: each goes through every name, which the keys would feel.
    const bool lookForName = !m_noNameSince.isValid() || m_noNameSince.elapsed() >= 2000;
    int fd = -1;
    if (lookForName && openFolder() && CreateTempFileNameIn(m_folder, path, &fd)) {
        m_noNameSince.invalidate();
        listFile(path);
        const QByteArray bytes = doc.save();
        // Written into the file just made (exclusively, never through a link,
        // the user's only from its first byte) and not synced: the next start
        // removes snapshot files anyway.
        if (mayWait && m_writer) {
            s.path = path;
            s.pending = bytes;
            s.job = ++m_lastJob;
            m_writer->add(Writer::Job{s.job, fd, bytes, path}, !m_schedule);
            if (m_schedule)
                m_schedule();
        } else if (const int e = writeThrowAwayFile(fd, bytes); e == 0) {
            s.path = path;
            m_bytesWritten += bytes.size();
        } else {
            deleteFile(path); // an empty or partial file is never loaded
            stopped(writeFailureNumber(e) == err::DiskFull ? ENOSPC : EIO);
        }
    } else if (lookForName) {
        const int e = errno ? errno : EIO;
        if (e == EEXIST)
            m_noNameSince.start();
        stopped(e);
    }
    m_slots.push_back(s);
    m_index = count();
    m_shownKnown = true;
    m_shownRevision = doc.revision();
    return !s.path.isEmpty();
}

void UndoStore::backup(const UndoDocument &doc) {
    collectWrites();
    const bool live = isLive(doc.revision());
    dropAfterIndex();
    if (live)
        addSlot(doc, true);
}

bool UndoStore::load(const UndoDocument &doc, int n) {
    const Slot &s = m_slots[size_t(n - 1)];
    QByteArray bytes = s.pending; // not written yet
    if (s.job == 0) {
        QFile f(s.path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return false;
    }
    doc.restore(bytes, position(n));
    m_index = n;
    m_shownKnown = true;
    m_shownRevision = doc.revision();
    return true;
}

bool UndoStore::undo(const UndoDocument &doc) {
    collectWrites();
    if (!canUndo(doc.revision()))
        return false;
    if (isLive(doc.revision())) {
        // The shown state is stored first, so redo can come back to it; if
        // it cannot be stored, the undo does not take place.
        dropAfterIndex();
        if (!addSlot(doc)) {
            m_slots.pop_back();
            m_index = count();
            m_shownKnown = false;
            return false;
        }
    }
    for (int n = usableAtOrBelow(m_index - 1); n != 0; n = usableAtOrBelow(n - 1)) {
        if (load(doc, n))
            return true;
        m_slots[size_t(n - 1)].path.clear(); // vanished or unreadable: passed over from now on
    }
    return false;
}

bool UndoStore::redo(const UndoDocument &doc) {
    collectWrites();
    if (!canRedo(doc.revision()))
        return false;
    for (int n = usableAtOrAbove(m_index + 1); n != 0; n = usableAtOrAbove(n + 1)) {
        if (load(doc, n))
            return true;
        m_slots[size_t(n - 1)].path.clear();
    }
    return false;
}

void UndoStore::clear() {
    if (m_writer)
        m_writer->dropAll(); // the files go with their slots below
    for (const Slot &s : m_slots)
        deleteFile(s.path);
    m_slots.clear();
    m_index = 0;
    m_capacity = 10;
    m_shownKnown = false;
    closeList(true);
}

namespace {

// Deletes what the run that made the folder `name` in `dir` left in it: its
// snapshots, its mark and the folder itself when nothing else is in it.
// Only a folder of the user's only (never one reached through a link) with
// the mark in it, of the user's own, that no running copy holds locked.
int removeLeftoverFolder(const QDir &dir, const QString &name) {
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    const int dfd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0)
        return 0;
    int removed = 0;
    struct stat st {};
    const int mark = ::fstat(dfd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
                             (st.st_mode & 077) == 0
                         ? ::openat(dfd, kMarkName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                         : -1;
    struct stat ms {};
    if (mark >= 0 && ::fstat(mark, &ms) == 0 && S_ISREG(ms.st_mode) && ms.st_uid == ::getuid() &&
        ::flock(mark, LOCK_EX | LOCK_NB) == 0) {
        const QStringList entries =
            QDir(QFile::decodeName(path)).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            const QByteArray e = QFile::encodeName(entry);
            struct stat fs {};
            if (isSnapshotName(entry) &&
                ::fstatat(dfd, e.constData(), &fs, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(fs.st_mode) && fs.st_uid == ::getuid() &&
                ::unlinkat(dfd, e.constData(), 0) == 0)
                ++removed;
        }
        ::unlinkat(dfd, kMarkName, 0);
        ::rmdir(path.constData()); // stays when anything else is in it
    }
    if (mark >= 0)
        ::close(mark);
    ::close(dfd);
    return removed;
}

} // namespace

int UndoStore::removeLeftovers(const QString &folder) {
    int removed = 0;
    const QDir dir(folder);
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : folders)
        if (name.startsWith(kFolderPrefix) && name.size() == kFolderPrefix.size() + 6)
            removed += removeLeftoverFolder(dir, name);
    // The lists of this version and of earlier ones (names tested here, not
    // by a name filter, which would build a pattern for each look).
    const auto isList = [](const QString &name) {
        return (name.startsWith(kListPrefix) || name.startsWith(kOldListPrefix)) &&
               name.endsWith(kListSuffix);
    };
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : entries) {
        if (!isList(name))
            continue;
        const QString listPath = dir.filePath(name);
        const QFileInfo listInfo(listPath);
        // Only a list of the user's own, never one reached through a link.
        const int fd =
            ::open(QFile::encodeName(listPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        // A lock that is held belongs to a run still going.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // Earlier versions kept their lock in a file beside the list.
        std::unique_ptr<QLockFile> oldLock;
        if (QFileInfo::exists(listPath + kLockSuffix)) {
            oldLock = std::make_unique<QLockFile>(listPath + kLockSuffix);
            oldLock->setStaleLockTime(0);
            if (!oldLock->tryLock(0)) {
                ::close(fd);
                continue;
            }
        }
        QFile list;
        if (list.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            while (!list.atEnd()) {
                const QString path = QFile::decodeName(list.readLine().trimmed());
                const QFileInfo info(path);
                if (path.isEmpty() || !isSnapshotName(info.fileName()) ||
                    info.absolutePath() != listInfo.absolutePath() || !isPlainFile(path) ||
                    !ownedByUser(info))
                    continue;
                if (QFile::remove(path))
                    ++removed;
            }
            list.close();
        }
        QFile::remove(listPath);
        ::close(fd);
        if (oldLock)
            oldLock->unlock();
    }
    return removed;
}

} // namespace brivex
