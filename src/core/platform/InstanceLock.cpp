#include "core/platform/InstanceLock.h"

#include "core/platform/RegularFile.h"

#include <QDir>
#include <QFile>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#include <memory>
#endif

namespace brivex::instancelock {

namespace {

struct Held {
    QString folder;
#if defined(Q_OS_UNIX)
    int fd = -1;
#else
    std::unique_ptr<QLockFile> lock;
#endif
};

Held &held() {
    static Held h;
    return h;
}

#if defined(Q_OS_UNIX)
// Opens the lock file without following a link and without waiting on a
// pipe; -1 when that fails, with errno set. Anything but a regular file at
// the lock's path is moved aside and the open is tried once more.
int openLockFile(const QString &path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd =
            ::open(QFile::encodeName(path).constData(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        struct stat sb {};
        if (fd >= 0 && ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode))
            return fd;
        const int e = fd >= 0 ? ESPIPE : errno;
        if (fd >= 0)
            ::close(fd);
        if (e != ESPIPE && e != ELOOP && e != EISDIR && e != ENXIO)
            return errno = e, -1;
        // A link, a folder, a pipe or a device in the lock's place.
        if (setAside(path).isEmpty() && !QFile::remove(path))
            return errno = e, -1;
    }
    return -1;
}
#endif

} // namespace

QString fileName() { return QStringLiteral("Brivex.lock"); }

Result acquire(const QString &folderIn) {
    const QString folder = QDir::cleanPath(folderIn);
    Held &h = held();
#if defined(Q_OS_UNIX)
    if (h.fd >= 0 && h.folder == folder)
        return Result::Acquired;
    release();
    const QString path = folder + QLatin1Char('/') + fileName();
    const int fd = openLockFile(path);
    if (fd < 0)
        return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? Result::HeldByOther : Result::Unavailable;
    }
    // The holder's process number, for a person who looks.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    h.fd = fd;
    h.folder = folder;
    return Result::Acquired;
#else
    if (h.lock && h.folder == folder)
        return Result::Acquired;
    release();
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + fileName());
    lock->setStaleLockTime(0); // stale only when its holder is gone
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError ? Result::HeldByOther
                                                           : Result::Unavailable;
    h.lock = std::move(lock);
    h.folder = folder;
    return Result::Acquired;
#endif
}

void release() {
    Held &h = held();
#if defined(Q_OS_UNIX)
    if (h.fd >= 0)
        ::close(h.fd); // the lock goes with the descriptor
    h.fd = -1;
#else
    h.lock.reset();
#endif
    h.folder.clear();
}

} // namespace brivex::instancelock
