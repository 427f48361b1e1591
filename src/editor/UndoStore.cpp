#include "editor/UndoStore.h"

#include "foundation/Helpers.h"
#include "platform/AppError.h"
#include "platform/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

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

// This run's list. Earlier versions named theirs "brivex-undo-<pid>-<n>.lst"
// and kept a lock file beside it; they clean up only lists of their own
// pattern, so a list of this name is safe from an earlier version running at
// the same time.
const QString kListPrefix = QStringLiteral("brivex-snapshots-");
const QString kOldListPrefix = QStringLiteral("brivex-undo-");
const QString kListSuffix = QStringLiteral(".lst");
// The lock beside a list of earlier versions of the program.
const QString kLockSuffix = QStringLiteral(".lock");

// The names CreateTempFileName gives.
bool isSnapshotName(const QString &fileName) {
    static const QRegularExpression re(QStringLiteral("^bb[0-9A-F]{4}\\.tmp$"));
    return re.match(fileName).hasMatch();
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

// Writes snapshot files one after the other, in the order they were made, on
// a thread of its own. Ends when the store does, after the writes still
// waiting (their files are deleted by then; the writes go nowhere).
class UndoStore::Writer {
  public:
    struct Done {
        quint64 id;
        int error; // errno of the write, 0 when written
        qsizetype bytes;
    };
    ~Writer() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // Writes bytes into the file open as fd and closes it.
    quint64 submit(int fd, const QByteArray &bytes) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_jobs.push_back(Job{++m_last, fd, bytes});
        m_wake.notify_all();
        return m_last;
    }
    // Waits until write id is done (and not taken yet); its errno.
    int wait(quint64 id) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_doneChanged.wait(lock, [&] { return m_doneUpTo >= id; });
        for (const Done &d : m_done)
            if (d.id == id)
                return d.error;
        return 0;
    }
    std::vector<Done> takeDone() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_done, {});
    }

  private:
    struct Job {
        quint64 id;
        int fd;
        QByteArray bytes;
    };
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.erase(m_jobs.begin());
            lock.unlock();
            const int e = writeThrowAwayFile(job.fd, job.bytes);
            const qsizetype size = job.bytes.size();
            job.bytes = QByteArray();
            lock.lock();
            m_done.push_back(Done{job.id, e, size});
            m_doneUpTo = job.id;
            m_doneChanged.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_doneChanged;
    std::vector<Job> m_jobs;
    std::vector<Done> m_done;
    quint64 m_last = 0, m_doneUpTo = 0;
    bool m_stop = false;
    std::thread m_thread;
};

UndoStore::UndoStore(int maxSlots) : m_maxSlots(std::max(2, maxSlots)) {}

UndoStore::~UndoStore() { clear(); }

void UndoStore::setBackgroundWrites(bool on) {
    if (on && !m_writer) {
        m_writer = std::make_unique<Writer>();
    } else if (!on && m_writer) {
        m_writer.reset(); // after the writes still waiting
        reap();
    }
}

QString UndoStore::file(int n) const {
    if (n < 1 || n > count())
        return QString();
    const Slot &s = m_slots[size_t(n - 1)];
    if (s.pending && m_writer && m_writer->wait(s.pending) != 0)
        return QString(); // its write failed: the next step deletes it
    return s.path;
}

int UndoStore::position(int n) const {
    return n >= 1 && n <= count() ? m_slots[size_t(n - 1)].caret : 0;
}

bool UndoStore::usable(int n) const {
    return n >= 1 && n <= count() && !m_slots[size_t(n - 1)].path.isEmpty();
}

void UndoStore::reap() {
    if (!m_writer)
        return;
    for (const Writer::Done &d : m_writer->takeDone()) {
        auto it = std::find_if(m_slots.rbegin(), m_slots.rend(),
                               [&](const Slot &s) { return s.pending == d.id; });
        if (d.error != 0)
            m_bytesWritten -= d.bytes;
        if (it == m_slots.rend())
            continue; // dropped meanwhile, its file with it
        it->pending = 0;
        if (d.error != 0) {
            deleteFile(it->path); // an empty or partial file is never loaded
            it->path.clear();
            stopped(writeFailureNumber(d.error) == err::DiskFull ? ENOSPC : EIO);
        }
    }
}

bool UndoStore::settled(int n) {
    if (n < 1 || n > count())
        return false;
    if (const quint64 id = m_slots[size_t(n - 1)].pending; id && m_writer) {
        m_writer->wait(id);
        reap();
    }
    return usable(n);
}

bool UndoStore::isLive(quint64 currentRevision) const {
    return !(m_shownKnown && currentRevision == m_shownRevision);
}

int UndoStore::usableAtOrBelow(int n) const {
    for (int i = std::min(n, count()); i >= 1; --i)
        if (usable(i))
            return i;
    return 0;
}

int UndoStore::usableAtOrAbove(int n) const {
    for (int i = std::max(n, 1); i <= count(); ++i)
        if (usable(i))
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

bool UndoStore::openList(const QString &folder) {
    const QString stem = folder + QLatin1Char('/') + kListPrefix +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path =
            stem + QString::number(QRandomGenerator::system()->generate64(), 16) + kListSuffix;
        // Never through a link, never a file that is there already, for the
        // user only from the start.
        const int fd = createUserOnlyFile(path);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            return false;
        }
        m_listFd = fd;
        m_listPath = path;
        return true;
    }
    return false;
}

void UndoStore::closeList(bool remove) {
    if (m_listFd < 0)
        return;
    if (remove)
        ::unlink(QFile::encodeName(m_listPath).constData());
    ::close(m_listFd); // releases the lock
    m_listFd = -1;
    m_listPath.clear();
}

void UndoStore::listFile(const QString &path) {
    if (m_listFd < 0 && !openList(QFileInfo(path).absolutePath()))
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
        deleteFile(m_slots[size_t(i - 1)].path);
    m_slots.resize(size_t(m_index));
    m_capacity = m_index + 10;
}

bool UndoStore::addSlot(const UndoDocument &doc) {
    if (count() >= m_maxSlots) {
        // The counter is full: the oldest slot goes, never the newest.
        deleteFile(m_slots.front().path);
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
    if (lookForName && CreateTempFileName(path, &fd)) {
        m_noNameSince.invalidate();
        listFile(path);
        const QByteArray bytes = doc.save();
        // Written into the file just made (exclusively, never through a link,
        // the user's only from its first byte) and not synced: the next start
        // removes snapshot files anyway.
        const int e = m_writer ? 0 : writeThrowAwayFile(fd, bytes);
        if (m_writer) {
            s.path = path;
            s.pending = m_writer->submit(fd, bytes);
            m_bytesWritten += bytes.size();
        } else if (e == 0) {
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
    reap();
    const bool live = isLive(doc.revision());
    dropAfterIndex();
    if (live)
        addSlot(doc);
}

bool UndoStore::load(const UndoDocument &doc, int n) {
    if (!settled(n))
        return false;
    QFile f(file(n));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    doc.restore(bytes, position(n));
    m_index = n;
    m_shownKnown = true;
    m_shownRevision = doc.revision();
    return true;
}

bool UndoStore::undo(const UndoDocument &doc) {
    reap();
    if (!canUndo(doc.revision()))
        return false;
    if (isLive(doc.revision())) {
        // The shown state is stored first, so redo can come back to it; if
        // it cannot be stored, the undo does not take place.
        dropAfterIndex();
        if (!addSlot(doc) || !settled(count())) {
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
    reap();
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
    reap();
    for (const Slot &s : m_slots)
        deleteFile(s.path);
    m_slots.clear();
    m_index = 0;
    m_capacity = 10;
    m_shownKnown = false;
    closeList(true);
}

int UndoStore::removeLeftovers(const QString &folder) {
    int removed = 0;
    const QDir dir(folder);
    const QStringList lists = dir.entryList({kListPrefix + QStringLiteral("*") + kListSuffix,
                                             kOldListPrefix + QStringLiteral("*") + kListSuffix},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : lists) {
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
